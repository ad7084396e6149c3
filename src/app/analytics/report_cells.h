#pragma once

// How the reports table shows a report's cells: which columns hold money and the text of a
// money cell, a count and any other cell.

#include <QString>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vendello::app {

// The summary's money_columns, plus every column whose whole header is a money word
// ("Сумма", "Выручка" …) whatever its letter case.
std::vector<bool> money_columns_of(const std::vector<std::string>& columns,
                                   const nlohmann::ordered_json& summary);

// "—" for null, empty text and amounts within half a kopeck of zero; other text as it is; a
// whole number is a count ("1 234"); an amount is whole roubles with its sign ("-1 500 ₽").
QString money_cell_text(const nlohmann::json& value);
// "—" for null and empty text; numbers in their shortest form (3.0 stays "3.0", 12 is "12").
QString plain_cell_text(const nlohmann::json& value);

}  // namespace vendello::app
