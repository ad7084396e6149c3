#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/sales/sale_period.h"
#include "backend/wire/sale_period_records.h"
#include "backend/wire/sales_records.h"

namespace vendello::backend {

class MoneyService;
class MenuService;

// Sales: creating, reading, listing and deleting them.
class SalesService {
public:
    explicit SalesService(ServiceCore& core, MoneyService& money, MenuService& menu);

    // `repeated`, when given, tells whether the answer is a sale made before by the same
    // request_id.
    SaleOut create_sale(const SaleCreate& in, bool* repeated = nullptr);
    // The same sale inside the caller's operation (a kiosk order, a task sold through a sale);
    // the caller commits.
    SaleOut create_sale_in(Operation& op, const SaleCreate& in, bool* repeated = nullptr);

    std::optional<SaleOut> get_sale(std::int64_t sale_id);
    std::optional<SaleOut> get_sale_in(Operation& op, std::int64_t sale_id);
    // Newest first (by the moment of sale, then id); at most `limit` sales of the period, found
    // through the created_at indexes however many sales the shop has made. With `before_id`,
    // the sales that follow that sale in this order; when that sale is gone meanwhile, those
    // with a lower id, as ids grow with the sales made.
    std::vector<SaleOut> list_sales(std::int64_t limit, const SalePeriod& period = {},
                                    std::optional<std::int64_t> before_id = std::nullopt);
    // Every sale whose client still owes more than the tolerance, newest first, however many
    // (credit_sale_reads.cpp); with `client_id` only that client's.
    std::vector<SaleOut> credit_sales(std::optional<std::int64_t> client_id);
    // Count, revenue, average and profit of every sale of the period, added up in SQL.
    SaleSummaryOut summarize_sales(const SalePeriod& period);
    // False when there is no such sale. A sale with returns or debt payments is refused.
    bool delete_sale(std::int64_t sale_id);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
    MenuService& m_menu;
};

// Builds the sales with the given ids, in the order given (unknown ids are skipped), with their
// lines, client names and returned quantities loaded in batched queries.
std::vector<SaleOut> read_sales(Operation& op, const std::vector<std::int64_t>& ids);

// A checkout attempt as a till identifies it: its id (client-chosen, at most 100 characters)
// and a fingerprint of what it asked for: the road ("sale" for goods, "task 5" for a task) and
// the request as read, its id aside. Nothing without an id.
struct SaleRequest {
    std::string id;
    std::string fingerprint;
};
std::optional<SaleRequest> sale_request(const std::optional<std::string>& request_id,
                                        std::string_view road, std::string_view request_text);

// The sale already made by this checkout attempt, so that a retry after a lost answer gets it
// back instead of a second sale. The same id with another request is refused (ConflictError);
// an id stored before fingerprints were kept answers its sale as it always did.
std::optional<std::int64_t> sale_of_request(Operation& op,
                                            const std::optional<SaleRequest>& request);
// Records the attempt with the sale it made; nothing without an id.
void remember_sale_request(Operation& op, const std::optional<SaleRequest>& request,
                           std::int64_t sale_id);

// True when `detail` names sale `sale_id`: "продажа", any blanks, "#" and the number not
// followed by another digit, letter case ignored.
bool detail_names_sale(const std::string& detail, std::int64_t sale_id);

}  // namespace vendello::backend
