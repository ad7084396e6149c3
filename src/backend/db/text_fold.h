#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace vendello::backend {

// Folds letter case for every alphabet (Cyrillic included) so that two texts that differ only
// in case compare equal. Invalid UTF-8 is returned unchanged.
std::string fold_case(std::string_view text);

// Lowers A-Z only: for protocol words, names and keys, whose case carries no meaning.
std::string ascii_lower(std::string_view text);

// Registers the SQL function casefold(text) on a connection; NULL stays NULL.
void register_fold_function(sqlite3* db);

}  // namespace vendello::backend
