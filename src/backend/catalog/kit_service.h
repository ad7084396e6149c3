#pragma once

#include <cstdint>
#include <optional>

#include "backend/db/service_core.h"
#include "backend/wire/kit_records.h"

namespace vendello::backend {

class CatalogService;

// Kits (products assembled from component stock) and inventory counts.
class KitService {
public:
    explicit KitService(ServiceCore& core, CatalogService& catalog);

    // Assembles `qty` kits, taking the components out of stock.
    KitOut create_kit(const KitCreate& data);
    // The kit with its composition, retired ones included; nothing when it is not a kit.
    std::optional<KitOut> get_kit(std::int64_t product_id);
    // Changes the kit; a new composition moves component stock for the kits already assembled.
    // Nothing when the product is not a kit.
    std::optional<KitOut> update_kit(std::int64_t product_id, const KitUpdate& data);
    // Sets counted stock: surpluses are bought in from the account, shortages journalled at 0.
    InventoryApplyOut apply_inventory(const InventoryApplyIn& data);

    // get_kit inside another domain's operation.
    std::optional<KitOut> get_kit_in(Operation& op, std::int64_t product_id);

private:
    ServiceCore& m_core;
    CatalogService& m_catalog;
};

}  // namespace vendello::backend
