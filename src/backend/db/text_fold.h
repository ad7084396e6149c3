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

// The order of names as a Russian reader expects it: letter case folded in every alphabet, "Ё"
// beside "Е" (after it only when the names are otherwise equal), Latin letters and digits
// among themselves as NOCASE puts them, Cyrillic after Latin. Negative, 0 or positive.
int compare_names(std::string_view a, std::string_view b);
// A text whose byte order is that order: for sorting many names, each folded once.
std::string name_sort_key(std::string_view name);
// The SQL name of that order: ORDER BY name COLLATE russian.
inline constexpr const char* kNameCollation = "russian";

// Registers the SQL function casefold(text) (NULL stays NULL) and the collation "russian" on a
// connection; every connection the program opens has them.
void register_text_functions(sqlite3* db);

}  // namespace vendello::backend
