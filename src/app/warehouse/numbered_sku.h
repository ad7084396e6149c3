#pragma once

// The next free article of a numbered series ("ART-10001", "KIT-01000"): the forms suggest one
// so that a new product or kit needs no article invented by hand.

#include <QString>

#include <vector>

namespace vendello::app {

// The largest N among `skus` that begin with `prefix` (any case) and continue with digits only,
// plus 1, but at least `floor`; written as `prefix` and N with at least five digits.
QString suggest_numbered_sku(const std::vector<QString>& skus, const QString& prefix,
                             long long floor);

}  // namespace vendello::app
