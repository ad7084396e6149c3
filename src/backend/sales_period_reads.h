#pragma once

// Reading the sales of a period: a page of them, newest first, and their figures, both found
// through the created_at indexes however many sales the shop has made.

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/sale_period.h"
#include "backend/sale_period_records.h"
#include "backend/sales_records.h"

namespace vendello::backend {

class ServiceCore;

// Newest first (by the moment of sale, then id); at most `limit` sales of the period. With
// `before_id`, the sales that follow that sale in this order; when that sale is gone meanwhile,
// those with a lower id, as ids grow with the sales made.
std::vector<SaleOut> list_period_sales(ServiceCore& core, std::int64_t limit,
                                       const SalePeriod& period = {},
                                       std::optional<std::int64_t> before_id = std::nullopt);

// Count, revenue, average and profit of every sale of the period, added up in SQL.
SaleSummaryOut summarize_sales(ServiceCore& core, const SalePeriod& period);

}  // namespace vendello::backend
