#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// The sale already made by this checkout attempt (a client-chosen id, at most 100 characters),
// so that a retry after a lost answer gets it back instead of a second sale.
std::optional<std::int64_t> sale_of_request(Operation& op,
                                            const std::optional<std::string>& request_id);
// Records the attempt with the sale it made; nothing without an id.
void remember_sale_request(Operation& op, const std::optional<std::string>& request_id,
                           std::int64_t sale_id);

// True when `detail` names sale `sale_id`: "продажа", any blanks, "#" and the number not
// followed by another digit, letter case ignored.
bool detail_names_sale(const std::string& detail, std::int64_t sale_id);

}  // namespace vendello::backend
