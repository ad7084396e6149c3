#pragma once

// Service jobs and preorders. Each call sends exactly its request and returns the record the
// server answers with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/sales_records.h"
#include "backend/wire/task_records.h"

namespace vendello::app {

class TaskApi {
public:
    explicit TaskApi(ApiClient& client) : m_client(client) {}

    std::vector<backend::TaskOut> tasks(std::optional<bool> active = true);
    // One page of a tab, highest number first: at most `limit` tasks after task `before_id`,
    // those the server's search finds when `search` is not empty.
    std::vector<backend::TaskOut> task_page(bool active, const std::string& search, int limit,
                                            std::optional<std::int64_t> before_id = std::nullopt);
    std::vector<backend::TaskOut> sellable_tasks();
    std::vector<backend::TaskOut> sellable_page(const std::string& search, int limit,
                                                std::optional<std::int64_t> before_id = {});
    backend::TaskOut create_task(const Json& payload);
    backend::TaskOut update_task(std::int64_t task_id, const Json& payload);
    backend::TaskOut complete_task(std::int64_t task_id);
    backend::SaleOut sell_task(std::int64_t task_id, const Json& payload);
    void delete_task(std::int64_t task_id);
    std::vector<backend::PreorderOut> preorders();
    // Newest first; no status gives them all.
    std::vector<backend::PreorderOut> preorder_page(const std::optional<std::string>& status,
                                                    const std::string& search, int limit,
                                                    std::optional<std::int64_t> before_id = {});
    backend::PreorderSummaryOut preorder_summary();
    backend::PreorderOut create_preorder(const Json& payload);
    backend::PreorderOut update_preorder(std::int64_t preorder_id, const Json& payload);
    void delete_preorder(std::int64_t preorder_id);

private:
    // A borrowed reference: the client has to live longer than this object.
    ApiClient& m_client;
};

}  // namespace vendello::app
