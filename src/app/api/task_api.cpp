#include "app/api/task_api.h"

#include "app/api/api_answer.h"
#include "app/api/request_parts.h"

namespace vendello::app {

namespace {

// The list calls pass kStatus; creating, changing, completing, selling and deleting pass kDetail.
constexpr auto kDetail = ApiClient::ErrorStyle::detail;
constexpr auto kStatus = ApiClient::ErrorStyle::status;

// The narrowing parameters every page call shares.
ApiClient::Query page_query(const std::string& search, int limit,
                            std::optional<std::int64_t> before_id) {
    ApiClient::Query query;
    if (!search.empty()) {
        query.emplace_back("q", search);
    }
    query.emplace_back("limit", std::to_string(limit));
    if (before_id) {
        query.emplace_back("before_id", std::to_string(*before_id));
    }
    return query;
}

}  // namespace

std::vector<backend::TaskOut> TaskApi::tasks(std::optional<bool> active) {
    ApiClient::Query query;
    // There are three cases: true and false are both sent as a filter, and std::nullopt sends
    // none. The test is on the optional, not on its value, so false is not lost.
    if (active) {
        query.emplace_back("active", flag(*active));
    }
    return ask<std::vector<backend::TaskOut>>(m_client, "GET", "/api/tasks", query, std::nullopt,
                                              kStatus);
}

std::vector<backend::TaskOut> TaskApi::task_page(bool active, const std::string& search, int limit,
                                                 std::optional<std::int64_t> before_id) {
    ApiClient::Query query = page_query(search, limit, before_id);
    query.emplace_back("active", flag(active));
    return ask<std::vector<backend::TaskOut>>(m_client, "GET", "/api/tasks", query, std::nullopt,
                                              kStatus);
}

std::vector<backend::TaskOut> TaskApi::sellable_page(const std::string& search, int limit,
                                                     std::optional<std::int64_t> before_id) {
    return ask<std::vector<backend::TaskOut>>(m_client, "GET", "/api/tasks/sellable",
                                              page_query(search, limit, before_id), std::nullopt,
                                              kStatus);
}

std::vector<backend::TaskOut> TaskApi::sellable_tasks() {
    return ask<std::vector<backend::TaskOut>>(m_client, "GET", "/api/tasks/sellable", {},
                                              std::nullopt, kStatus);
}

backend::TaskOut TaskApi::create_task(const Json& payload) {
    return ask<backend::TaskOut>(m_client, "POST", "/api/tasks", {}, payload, kDetail);
}

backend::TaskOut TaskApi::update_task(std::int64_t task_id, const Json& payload) {
    return ask<backend::TaskOut>(m_client, "PATCH", id_path("/api/tasks/", task_id), {}, payload,
                                 kDetail);
}

// Completion sends no body, so any other change to the job has to go through update_task.
backend::TaskOut TaskApi::complete_task(std::int64_t task_id) {
    return ask<backend::TaskOut>(m_client, "POST", id_path("/api/tasks/", task_id, "/complete"), {},
                                 std::nullopt, kDetail);
}

// The caller gets the new SaleOut, not the changed job, and must fetch the tasks again to see the
// job's state. For id 12 the path is /api/tasks/12/sell.
backend::SaleOut TaskApi::sell_task(std::int64_t task_id, const Json& payload) {
    return ask<backend::SaleOut>(m_client, "POST", id_path("/api/tasks/", task_id, "/sell"), {},
                                 payload, kDetail);
}

void TaskApi::delete_task(std::int64_t task_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/tasks/", task_id), {}, std::nullopt,
                     kDetail);
}

std::vector<backend::PreorderOut> TaskApi::preorders() {
    return ask<std::vector<backend::PreorderOut>>(m_client, "GET", "/api/preorders", {},
                                                  std::nullopt, kStatus);
}

std::vector<backend::PreorderOut> TaskApi::preorder_page(const std::optional<std::string>& status,
                                                         const std::string& search, int limit,
                                                         std::optional<std::int64_t> before_id) {
    ApiClient::Query query = page_query(search, limit, before_id);
    if (status) {
        query.emplace_back("status", *status);
    }
    return ask<std::vector<backend::PreorderOut>>(m_client, "GET", "/api/preorders", query,
                                                  std::nullopt, kStatus);
}

backend::PreorderSummaryOut TaskApi::preorder_summary() {
    return ask<backend::PreorderSummaryOut>(m_client, "GET", "/api/preorders/summary", {},
                                            std::nullopt, kStatus);
}

backend::PreorderOut TaskApi::create_preorder(const Json& payload) {
    return ask<backend::PreorderOut>(m_client, "POST", "/api/preorders", {}, payload, kDetail);
}

// Only the preorder's id is in the path; the fields to change are whatever the payload holds.
backend::PreorderOut TaskApi::update_preorder(std::int64_t preorder_id, const Json& payload) {
    return ask<backend::PreorderOut>(m_client, "PATCH", id_path("/api/preorders/", preorder_id), {},
                                     payload, kDetail);
}

void TaskApi::delete_preorder(std::int64_t preorder_id) {
    return ask<void>(m_client, "DELETE", id_path("/api/preorders/", preorder_id), {}, std::nullopt,
                     kDetail);
}

}  // namespace vendello::app
