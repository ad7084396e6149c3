#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

// A cell of a report row: text, a number or null. A text cell only refers to its text, so a
// cell lives no longer than the ReportRows::add call it is made for.
class ReportCell {
public:
    ReportCell() = default;
    ReportCell(std::nullptr_t) {}
    ReportCell(const char* text) : m_kind(Kind::text), m_text(text) {}
    ReportCell(const std::string& text) : m_kind(Kind::text), m_text(text) {}
    ReportCell(std::string_view text) : m_kind(Kind::text), m_text(text) {}
    ReportCell(double number) : m_kind(Kind::real), m_real(number) {}
    ReportCell(std::int64_t number) : m_kind(Kind::integer), m_integer(number) {}
    ReportCell(int number) : ReportCell(static_cast<std::int64_t>(number)) {}

    void write_json(std::string& out) const;

private:
    enum class Kind { null, text, real, integer };
    Kind m_kind = Kind::null;
    std::string_view m_text;
    double m_real = 0;
    std::int64_t m_integer = 0;
};

// The rows of a report, written as JSON text as they are added. A year's journal is a million
// rows; held as cells they took hundreds of megabytes.
class ReportRows {
public:
    void add(std::initializer_list<ReportCell> cells);
    std::size_t size() const { return m_count; }
    void write_json(std::string& out) const;
    // The same text handed over as pieces (see write_record_pieces); leaves no rows behind.
    void move_json_pieces(std::vector<std::string>& pieces);
    // Rows of cells, each a text, a number or null.
    static ordered_json json_schema() {
        const ordered_json cell = {{"type", ordered_json::array({"string", "number", "null"})}};
        return {{"type", "array"}, {"items", {{"type", "array"}, {"items", cell}}}};
    }

private:
    TextPieces m_text;
    std::size_t m_count = 0;
};

struct ReportOut {
    std::string key;
    std::string title;
    std::string description;
    std::string period;
    std::vector<std::string> columns;
    ReportRows rows;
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
