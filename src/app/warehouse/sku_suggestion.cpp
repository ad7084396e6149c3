/*
 * Fixes the prefix and lowest number of the article series, leaving the search to
 * suggest_numbered_sku.
 */
#include "app/warehouse/sku_suggestion.h"

#include "app/warehouse/numbered_sku.h"

namespace vendello::app {

QString suggest_sku(const std::vector<QString>& skus) {
    return suggest_numbered_sku(skus, QStringLiteral("ART-"), 10000);
}

}  // namespace vendello::app
