#pragma once

#include <string>
#include <vector>

#include "backend/records.h"

namespace vendello::backend {

// A cell: text, number or null.
using ReportCell = ordered_json;
using ReportRow = std::vector<ReportCell>;

struct ReportOut {
    std::string key;
    std::string title;
    std::string description;
    std::string period;
    std::vector<std::string> columns;
    std::vector<ReportRow> rows;
    // Totals named per report, and money_columns (indexes of the money columns).
    ordered_json summary = ordered_json::object();

    static constexpr auto fields() {
        return std::tuple{field("key", &ReportOut::key),
                          field("title", &ReportOut::title),
                          field("description", &ReportOut::description),
                          field("period", &ReportOut::period),
                          field("columns", &ReportOut::columns),
                          field("rows", &ReportOut::rows),
                          field("summary", &ReportOut::summary)};
    }
};

}  // namespace vendello::backend
