#pragma once

// Reads the product list answers straight into cache entries, row by row, without building a
// JSON tree first: the whole list of a large shop is tens of megabytes of text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

struct ProductAnswer {
    // The server's token for the list it answered from; "" when it gave none.
    std::string version;
    // True: `products` is the whole list in the server's order. False: only the rows that
    // changed since the version asked about, and the ids that left the list.
    bool full = true;
    std::vector<Product> products;
    std::vector<std::int64_t> removed_ids;
};

// Accepts the changes object {"version", "full", "products", "removed_ids"} and the plain list
// (a whole list without a version). Throws std::runtime_error on any other text.
ProductAnswer read_product_answer(std::string_view text);

}  // namespace vendello::app
