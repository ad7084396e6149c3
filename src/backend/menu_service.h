#pragma once

#include <cstdint>
#include <optional>

#include "backend/dish_for_sale.h"
#include "backend/service_core.h"

namespace vendello::backend {

class MenuService {
public:
    explicit MenuService(ServiceCore& core);

    // The dish as a sale line needs it, read inside the caller's operation; nullopt when unknown.
    std::optional<DishForSale> dish_for_sale(Operation& op, std::int64_t dish_id);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
