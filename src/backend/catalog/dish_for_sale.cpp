#include "backend/catalog/dish_for_sale.h"

#include <array>
#include <string_view>

#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"

namespace vendello::backend {

bool is_gram_unit(const std::string& unit) {
    static constexpr std::array<std::string_view, 5> kGramUnits = {"гр", "грамм", "г", "граммов",
                                                                   "g"};
    const std::string folded = fold_case(trim(unit));
    for (std::string_view gram : kGramUnits) {
        if (folded == gram) {
            return true;
        }
    }
    return false;
}

double ingredient_stock_qty(const std::string& unit, double grams) {
    return is_gram_unit(unit) ? grams : grams / 1000.0;
}

}  // namespace vendello::backend
