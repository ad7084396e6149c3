#pragma once

// A report saved as an .xlsx workbook: the table on its first sheet under the title and the
// period, the totals on "Итоги", the warehouse movements on "Движение", and any further tables
// on sheets of their own. Rows go to the file as they are written (the writer's constant-memory
// mode), so a report of half a million rows is never held twice.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vendello::app {

struct WorkbookSheet {
    std::string title;
    std::vector<std::string> columns;
    std::vector<std::vector<nlohmann::json>> rows;
};

// Called from the writing thread with the rows written so far and the rows to write.
using WorkbookProgress = std::function<void(std::size_t done, std::size_t total)>;

// Writes the workbook to a temporary file beside `path` and renames it into place, so a failed
// write leaves an older file whole; missing parent folders are made. Returns the path written;
// a failure throws std::runtime_error with the user's sentence.
QString export_report_to_excel(
    const QString& path, const std::string& title, const std::string& period,
    const std::vector<std::string>& columns, const std::vector<std::vector<nlohmann::json>>& rows,
    const nlohmann::ordered_json& summary = nlohmann::ordered_json::object(),
    const std::vector<WorkbookSheet>& extra_sheets = {}, const WorkbookProgress& progress = {});

// [ ] : * ? / \ become "_", blanks at both ends go, an empty name becomes `fallback`, at most
// 31 characters.
QString sheet_name(const std::string& title, const QString& fallback = QStringLiteral("Отчёт"));

// Distinct sheet names in the order asked: a name already taken (letter case aside, as the
// spreadsheet compares them) gets " (2)", " (3)" …, its stem cut to stay within 31 characters.
class SheetNamesRegistry {
public:
    QString take(const QString& name);

private:
    std::vector<QString> m_taken;
};

// The text a cell's value reads as in the file's width count and in "Итоги": numbers in their
// shortest form, a list as "[3, 4]", null as nothing.
std::string workbook_value_text(const nlohmann::json& value);

}  // namespace vendello::app
