#pragma once

// A cache entry as the files of this workstation keep it (the till's receipts, the kept product
// list): every field, read back leniently, so a file of an older build still reads.

#include <nlohmann/json.hpp>

#include "app/api/product_cache.h"

namespace vendello::app {

// A text or number member of an object; empty or 0 when missing or of another type.
QString json_text(const nlohmann::json& object, const char* key);
double json_number(const nlohmann::json& object, const char* key);

nlohmann::json product_json(const Product& product);
// Missing or mistyped fields keep their defaults; an empty unit is "шт".
Product product_of_json(const nlohmann::json& row);

}  // namespace vendello::app
