#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/supply_records.h"

namespace vendello::backend {

class MoneyService;

// Suppliers and supply orders. An order is paid from an account when it is placed, puts the
// goods into stock when it is accepted, and is refunded when it is deleted while pending.
class SupplyService {
public:
    explicit SupplyService(ServiceCore& core, MoneyService& money);

    std::vector<SupplierOut> list_suppliers(const std::string& q);
    std::optional<SupplierOut> get_supplier(std::int64_t supplier_id);
    SupplierOut create_supplier(const SupplierCreate& data);
    SupplierOut update_supplier(std::int64_t supplier_id, const SupplierUpdate& data);
    bool delete_supplier(std::int64_t supplier_id);

    // Newest `created_at` first. `before_id` keeps the orders below that id; with a `limit`
    // the orders come newest id first, at most that many, so that the last id of one page
    // is `before_id` of the next and no order is listed twice or missed.
    std::vector<SupplyOut> list_supplies(const std::optional<std::string>& status,
                                         std::optional<std::int64_t> before_id = std::nullopt,
                                         std::optional<std::int64_t> limit = std::nullopt);
    SupplyOut create_supply(const SupplyCreate& data);
    // Nothing when there is no such order or it is no longer pending.
    std::optional<SupplyOut> accept_supply(std::int64_t supply_id);
    bool delete_supply(std::int64_t supply_id);

    // The next free generated SKU, "ART-10000" and up; reused by other domains that create
    // products inside their own operation.
    static std::string next_product_sku(Operation& op);

private:
    ServiceCore& m_core;
    MoneyService& m_money;
};

}  // namespace vendello::backend
