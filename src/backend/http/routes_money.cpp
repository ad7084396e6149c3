#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"

namespace vendello::backend {

namespace {

// An edit is checked by the creation record itself, so the two cannot drift apart: the fields
// it gives are read as a new client's would be, an absent name standing in as text.
ClientUpdate client_update_of(const ApiRequest& req) {
    json as_created = req.json_body();
    if (as_created.is_object() && !as_created.contains("name")) {
        as_created["name"] = "";
    }
    parse_record<ClientCreate>(as_created, "body");
    return req.body<ClientUpdate>();
}

}  // namespace

void register_money_routes(ApiRouter& router, BackendService& service) {
    MoneyService& money = service.money();

    router.get("/api/clients", Errors::plain, [&money](const ApiRequest& req) {
        const auto query = req.query<ClientListQuery>();
        return ApiResponse::record(money.list_clients(query.q));
    });
    router.describe_last().query<ClientListQuery>().answers<std::vector<ClientOut>>();
    router.post("/api/clients", Errors::plain, [&money](const ApiRequest& req) {
        return ApiResponse::record(money.create_client(req.body<ClientCreate>()), 201);
    });
    router.describe_last().body<ClientCreate>().answers<ClientOut>(201);
    router.get("/api/clients/summary", Errors::plain,
               [&money](const ApiRequest&) { return ApiResponse::record(money.client_summary()); });
    router.describe_last().answers<ClientSummaryOut>();
    router.get("/api/clients/{client_id}", Errors::plain, [&money](const ApiRequest& req) {
        return ApiResponse::record(
            found(money.get_client(req.path_id("client_id")), "Клиент не найден"));
    });
    router.describe_last().answers<ClientOut>().not_found("Клиент не найден");
    router.get("/api/debtors", Errors::plain,
               [&money](const ApiRequest&) { return ApiResponse::record(money.list_debtors()); });
    router.describe_last().answers<std::vector<DebtorOut>>();
    router.patch("/api/clients/{client_id}", Errors::plain, [&money](const ApiRequest& req) {
        const std::int64_t id = req.path_id("client_id");
        const ClientUpdate in = client_update_of(req);
        return ApiResponse::record(found(money.update_client(id, in), "Клиент не найден"));
    });
    router.describe_last().body<ClientUpdate>().answers<ClientOut>().not_found("Клиент не найден");
    router.del("/api/clients/{client_id}", Errors::plain, [&money](const ApiRequest& req) {
        found(money.delete_client(req.path_id("client_id")), "Клиент не найден");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Клиент не найден");

    router.get("/api/accounts", Errors::plain,
               [&money](const ApiRequest&) { return ApiResponse::record(money.list_accounts()); });
    router.describe_last().answers<std::vector<AccountOut>>();
    router.post("/api/accounts", Errors::rule, [&money](const ApiRequest& req) {
        return ApiResponse::record(money.create_account(req.body<AccountCreate>()), 201);
    });
    router.describe_last().body<AccountCreate>().answers<AccountOut>(201);
    // The fixed path differs from /api/accounts/{account_id}/adjust by its length.
    router.post("/api/accounts/transfer", Errors::rule, [&money](const ApiRequest& req) {
        return ApiResponse::record(money.transfer(req.body<AccountTransfer>()));
    });
    router.describe_last().body<AccountTransfer>().answers<TransferOut>();
    // Rule errors too: an account still holding money is refused with a message.
    router.del("/api/accounts/{account_id}", Errors::rule, [&money](const ApiRequest& req) {
        found(money.delete_account(req.path_id("account_id")), "Счёт не найден");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Счёт не найден");
    router.post("/api/accounts/{account_id}/adjust", Errors::rule, [&money](const ApiRequest& req) {
        const std::int64_t id = req.path_id("account_id");
        return ApiResponse::record(money.adjust_account(id, req.body<AccountAdjust>()));
    });
    router.describe_last().body<AccountAdjust>().answers<AccountOut>();

    router.get("/api/operations", Errors::plain, [&money](const ApiRequest& req) {
        const auto query = req.query<OperationListQuery>();
        return ApiResponse::record(
            money.list_operations(query.q, query.limit, req.query<OperationPageQuery>()));
    });
    router.describe_last()
        .query<OperationListQuery>()
        .query<OperationPageQuery>()
        .answers<std::vector<OperationOut>>();
    router.get("/api/operations/summary", Errors::plain, [&money](const ApiRequest& req) {
        return ApiResponse::record(money.summarize_operations(req.query<OperationPageQuery>()));
    });
    router.describe_last().query<OperationPageQuery>().answers<OperationSummaryOut>();
}

}  // namespace vendello::backend
