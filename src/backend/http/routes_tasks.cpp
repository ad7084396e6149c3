#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

namespace {

constexpr const char* kTaskNotFound = "Задача не найдена";
constexpr const char* kPreorderNotFound = "Предзаказ не найден";

void register_tasks(ApiRouter& router, TaskService& tasks) {
    router.get("/api/tasks", Errors::rule, [&tasks](const ApiRequest& req) {
        const auto query = req.query<TaskListQuery>();
        return ApiResponse::record(tasks.list_task_page({.active = query.active,
                                                         .status = query.status,
                                                         .q = query.q,
                                                         .limit = query.limit,
                                                         .before_id = query.before_id}));
    });
    router.describe_last().query<TaskListQuery>().answers<std::vector<TaskOut>>();
    router.get("/api/tasks/sellable", Errors::rule, [&tasks](const ApiRequest& req) {
        const auto query = req.query<SellableTaskQuery>();
        return ApiResponse::record(tasks.list_sellable_page(
            {.q = query.q, .limit = query.limit, .before_id = query.before_id}));
    });
    router.describe_last().query<SellableTaskQuery>().answers<std::vector<TaskOut>>();
    router.post("/api/tasks", Errors::rule, [&tasks](const ApiRequest& req) {
        return ApiResponse::record(tasks.create_task(req.body<TaskCreate>()), 201);
    });
    router.describe_last().body<TaskCreate>().answers<TaskOut>(201);
    router.patch("/api/tasks/{task_id}", Errors::rule, [&tasks](const ApiRequest& req) {
        const std::int64_t id = req.path_id("task_id");
        auto task = tasks.update_task(id, req.body<TaskUpdate>());
        return ApiResponse::record(found(std::move(task), kTaskNotFound));
    });
    router.describe_last().body<TaskUpdate>().answers<TaskOut>().not_found(kTaskNotFound);
    router.post("/api/tasks/{task_id}/complete", Errors::rule, [&tasks](const ApiRequest& req) {
        auto task = tasks.complete_task(req.path_id("task_id"));
        return ApiResponse::record(found(std::move(task), kTaskNotFound));
    });
    router.describe_last().answers<TaskOut>().not_found(kTaskNotFound);
    // A missing task is a rule error here (400), as every other refusal of a sale.
    router.post("/api/tasks/{task_id}/sell", Errors::rule, [&tasks](const ApiRequest& req) {
        const std::int64_t id = req.path_id("task_id");
        return ApiResponse::record(tasks.sell_task(id, req.body<TaskSellIn>()));
    });
    router.describe_last().body<TaskSellIn>().answers<SaleOut>();
    router.del("/api/tasks/{task_id}", Errors::rule, [&tasks](const ApiRequest& req) {
        found(tasks.delete_task(req.path_id("task_id")), kTaskNotFound);
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found(kTaskNotFound);
}

void register_preorders(ApiRouter& router, TaskService& tasks) {
    router.get("/api/preorders", Errors::rule, [&tasks](const ApiRequest& req) {
        return ApiResponse::record(tasks.list_preorder_page(req.query<PreorderListQuery>()));
    });
    router.describe_last().query<PreorderListQuery>().answers<std::vector<PreorderOut>>();
    router.get("/api/preorders/summary", Errors::rule, [&tasks](const ApiRequest&) {
        return ApiResponse::record(tasks.summarize_preorders());
    });
    router.describe_last().answers<PreorderSummaryOut>();
    router.post("/api/preorders", Errors::rule, [&tasks](const ApiRequest& req) {
        return ApiResponse::record(tasks.create_preorder(req.body<PreorderCreate>()), 201);
    });
    router.describe_last().body<PreorderCreate>().answers<PreorderOut>(201);
    router.patch("/api/preorders/{preorder_id}", Errors::rule, [&tasks](const ApiRequest& req) {
        const std::int64_t id = req.path_id("preorder_id");
        auto preorder = tasks.update_preorder(id, req.body<PreorderUpdate>());
        return ApiResponse::record(found(std::move(preorder), kPreorderNotFound));
    });
    router.describe_last().body<PreorderUpdate>().answers<PreorderOut>().not_found(
        kPreorderNotFound);
    router.del("/api/preorders/{preorder_id}", Errors::rule, [&tasks](const ApiRequest& req) {
        found(tasks.delete_preorder(req.path_id("preorder_id")), kPreorderNotFound);
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found(kPreorderNotFound);
}

}  // namespace

void register_task_routes(ApiRouter& router, BackendService& service) {
    register_tasks(router, service.tasks());
    register_preorders(router, service.tasks());
}

}  // namespace vendello::backend
