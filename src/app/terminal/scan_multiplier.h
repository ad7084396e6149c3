#pragma once

// A count typed before a scan or a tile: "5*" or "5×" in the scan or search field sells the next
// product five times. The count is kept as typed and checked against the product it meets, by
// the receipt's own quantity rule (whole for pieces, three decimals for weighed units).

#include <QString>

#include <optional>

#include "app/api/product_cache.h"

namespace vendello::app {

struct TypedMultiplier {
    // The number before the sign, as typed ("5", "1,5").
    QString count;
    // What follows the sign: a code scanned straight after it, or empty.
    QString code;
};

// "5*", " 1,5 × ", "3*4600000000011"; none for any other text.
std::optional<TypedMultiplier> split_multiplier(const QString& text);

// The quantity `count` times `measured` (a scale label's weight, else 1) gives for the product;
// none when the product's unit does not allow it or it is a job, which is sold once.
std::optional<double> multiplied_quantity(const QString& count, const Product& product,
                                          double measured = 1);
// Why the count does not fit the product.
QString multiplier_refusal(const QString& count, const Product& product);
// "× 5", shown while the count waits for its product.
QString multiplier_badge(const QString& count);

}  // namespace vendello::app
