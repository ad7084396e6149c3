#pragma once

// The article offered for a new product: the next free number of the shop's "ART-" series.

#include <QString>

#include <vector>

namespace vendello::app {

// One above the largest N of the SKUs "ART-N" (prefix in any case, N all digits), at least
// 10000, written "ART-" with at least five digits: {"art-12345", "ART-12A"} gives "ART-12346",
// none gives "ART-10000".
QString suggest_sku(const std::vector<QString>& skus);

}  // namespace vendello::app
