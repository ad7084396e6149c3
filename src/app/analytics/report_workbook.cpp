#include "app/analytics/report_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr int kMaxSheetName = 31;
constexpr std::size_t kMinWidth = 10;
constexpr std::size_t kMaxWidth = 48;
constexpr lxw_color_t kAccent = 0x6E4BF8;
constexpr std::size_t kProgressStep = 2000;

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// Column widths by the longest text of each column, counted while the cells are written.
class ColumnWidths {
public:
    void see(int column, const std::string& text) {
        if (text.empty()) {
            return;
        }
        if (static_cast<std::size_t>(column) >= m_widths.size()) {
            m_widths.resize(column + 1, kMinWidth);
        }
        const std::size_t width = std::min(backend::char_count(text) + 2, kMaxWidth);
        m_widths[column] = std::max(m_widths[column], width);
    }
    void apply(lxw_worksheet* sheet) const {
        for (std::size_t c = 0; c < m_widths.size(); ++c) {
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 static_cast<double>(m_widths[c]), nullptr);
        }
    }

private:
    std::vector<std::size_t> m_widths;
};

struct Formats {
    lxw_format* title = nullptr;
    lxw_format* period = nullptr;
    lxw_format* header = nullptr;
};

class WorkbookWriter {
public:
    WorkbookWriter(const QString& path, std::size_t total, const WorkbookProgress& progress)
        : m_total(total), m_progress(progress) {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        const QByteArray file = QFile::encodeName(path);
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book) {
            fail(QStringLiteral("Не удалось создать файл %1").arg(path));
        }
        m_formats.title = workbook_add_format(m_book);
        format_set_bold(m_formats.title);
        format_set_font_size(m_formats.title, 14);
        m_formats.period = workbook_add_format(m_book);
        format_set_font_color(m_formats.period, 0x666666);
        format_set_font_size(m_formats.period, 10);
        m_formats.header = workbook_add_format(m_book);
        format_set_bold(m_formats.header);
        format_set_font_color(m_formats.header, LXW_COLOR_WHITE);
        format_set_bg_color(m_formats.header, kAccent);
        format_set_pattern(m_formats.header, LXW_PATTERN_SOLID);
        format_set_align(m_formats.header, LXW_ALIGN_CENTER);
        format_set_align(m_formats.header, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(m_formats.header);
    }
    ~WorkbookWriter() {
        if (m_book) {
            // A write that failed half-way still frees the writer's memory and temp files.
            workbook_close(m_book);
        }
    }
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    lxw_worksheet* add_sheet(const QString& wanted) {
        const QByteArray name = m_names.take(wanted).toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.constData());
        if (!sheet) {
            fail(QStringLiteral("Недопустимое имя листа: %1").arg(QString::fromUtf8(name)));
        }
        return sheet;
    }
    const Formats& formats() const { return m_formats; }

    void write_text(lxw_worksheet* sheet, int row, int column, const std::string& text,
                    lxw_format* format, ColumnWidths& widths) {
        worksheet_write_string(sheet, row, column, text.c_str(), format);
        widths.see(column, text);
    }
    void write_header(lxw_worksheet* sheet, int row, const std::vector<std::string>& columns,
                      ColumnWidths& widths) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            write_text(sheet, row, static_cast<int>(c), columns[c], m_formats.header, widths);
        }
    }
    // Null is an empty cell; numbers and booleans stay numbers and booleans; anything else is
    // written as its text.
    void write_value(lxw_worksheet* sheet, int row, int column, const json& value,
                     ColumnWidths& widths) {
        if (value.is_null()) {
            return;
        }
        if (value.is_boolean()) {
            worksheet_write_boolean(sheet, row, column, value.get<bool>() ? 1 : 0, nullptr);
        } else if (value.is_number()) {
            worksheet_write_number(sheet, row, column, value.get<double>(), nullptr);
        } else {
            worksheet_write_string(sheet, row, column, workbook_value_text(value).c_str(), nullptr);
        }
        widths.see(column, workbook_value_text(value));
    }
    void write_rows(lxw_worksheet* sheet, int first_row, const std::vector<std::vector<json>>& rows,
                    ColumnWidths& widths) {
        int row = first_row;
        for (const std::vector<json>& cells : rows) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                write_value(sheet, row, static_cast<int>(c), cells[c], widths);
            }
            ++row;
            step();
        }
    }
    void step() {
        ++m_done;
        if (m_progress && (m_done % kProgressStep == 0 || m_done == m_total)) {
            m_progress(m_done, m_total);
        }
    }
    void close() {
        lxw_workbook* book = std::exchange(m_book, nullptr);
        const lxw_error error = workbook_close(book);
        if (error != LXW_NO_ERROR) {
            fail(QStringLiteral("Ошибка записи книги: %1")
                     .arg(QString::fromUtf8(lxw_strerror(error))));
        }
    }

private:
    lxw_workbook* m_book = nullptr;
    Formats m_formats;
    SheetNamesRegistry m_names;
    std::size_t m_done = 0;
    std::size_t m_total = 0;
    const WorkbookProgress& m_progress;
};

std::vector<std::vector<json>> movement_rows(const ordered_json& summary) {
    std::vector<std::vector<json>> out;
    const auto it = summary.find("movement_rows");
    if (it == summary.end() || !it->is_array()) {
        return out;
    }
    for (const ordered_json& row : *it) {
        out.push_back(row.is_array() ? std::vector<json>(row.begin(), row.end())
                                     : std::vector<json>{json(row)});
    }
    return out;
}

std::vector<std::string> movement_columns(const ordered_json& summary) {
    std::vector<std::string> out;
    const auto it = summary.find("movement_columns");
    if (it != summary.end() && it->is_array()) {
        for (const ordered_json& column : *it) {
            out.push_back(workbook_value_text(json(column)));
        }
    }
    return out;
}

void write_book(const QString& path, const std::string& title, const std::string& period,
                const std::vector<std::string>& columns, const std::vector<std::vector<json>>& rows,
                const ordered_json& summary, const std::vector<WorkbookSheet>& extra_sheets,
                const WorkbookProgress& progress) {
    const std::vector<std::string> moves_header = movement_columns(summary);
    const std::vector<std::vector<json>> moves =
        moves_header.empty() ? std::vector<std::vector<json>>{} : movement_rows(summary);
    std::size_t total = rows.size() + moves.size();
    for (const WorkbookSheet& extra : extra_sheets) {
        total += extra.rows.size();
    }
    WorkbookWriter book(path, total, progress);
    const Formats& formats = book.formats();

    ColumnWidths widths;
    lxw_worksheet* first = book.add_sheet(sheet_name(title));
    book.write_text(first, 0, 0, title, formats.title, widths);
    book.write_text(first, 1, 0, period.empty() ? std::string() : "Период: " + period,
                    formats.period, widths);
    book.write_header(first, 3, columns, widths);
    book.write_rows(first, 4, rows, widths);
    widths.apply(first);

    if (summary.is_object() && !summary.empty()) {
        ColumnWidths totals_widths;
        lxw_worksheet* totals = book.add_sheet(QStringLiteral("Итоги"));
        book.write_text(totals, 0, 0, "Итоги", formats.title, totals_widths);
        book.write_header(totals, 2, {"Параметр", "Значение"}, totals_widths);
        int row = 3;
        for (const auto& [key, entry] : summary.items()) {
            if (key == "movement_columns" || key == "movement_rows") {
                continue;
            }
            const json value = entry;
            book.write_text(totals, row, 0, key, nullptr, totals_widths);
            if (value.is_array()) {
                book.write_text(totals, row, 1, workbook_value_text(value), nullptr, totals_widths);
            } else {
                book.write_value(totals, row, 1, value, totals_widths);
            }
            ++row;
        }
        totals_widths.apply(totals);
    }

    if (!moves_header.empty()) {
        ColumnWidths moves_widths;
        lxw_worksheet* sheet = book.add_sheet(QStringLiteral("Движение"));
        book.write_header(sheet, 0, moves_header, moves_widths);
        book.write_rows(sheet, 1, moves, moves_widths);
        moves_widths.apply(sheet);
    }

    for (const WorkbookSheet& extra : extra_sheets) {
        ColumnWidths extra_widths;
        lxw_worksheet* sheet = book.add_sheet(sheet_name(extra.title, QStringLiteral("Лист")));
        book.write_header(sheet, 0, extra.columns, extra_widths);
        book.write_rows(sheet, 1, extra.rows, extra_widths);
        extra_widths.apply(sheet);
    }
    book.close();
}

}  // namespace

QString sheet_name(const std::string& title, const QString& fallback) {
    QString name = QString::fromStdString(title);
    for (QChar& ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch)) {
            ch = QLatin1Char('_');
        }
    }
    name = name.trimmed();
    if (name.isEmpty()) {
        name = fallback;
    }
    // The spreadsheet refuses a name that begins or ends with an apostrophe.
    if (name.startsWith(QLatin1Char('\''))) {
        name[0] = QLatin1Char('_');
    }
    name = name.left(kMaxSheetName);
    if (name.endsWith(QLatin1Char('\''))) {
        name[name.size() - 1] = QLatin1Char('_');
    }
    return name;
}

QString SheetNamesRegistry::take(const QString& name) {
    const auto taken = [this](const QString& candidate) {
        const QString folded = candidate.toCaseFolded();
        return std::any_of(m_taken.begin(), m_taken.end(),
                           [&](const QString& other) { return other == folded; });
    };
    QString out = name.left(kMaxSheetName);
    for (int n = 2; taken(out); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        out = name.left(kMaxSheetName - suffix.size()).trimmed() + suffix;
    }
    m_taken.push_back(out.toCaseFolded());
    return out;
}

std::string workbook_value_text(const json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number()) {
        return backend::number_short(value.get<double>());
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i ? ", " : "") + workbook_value_text(value[i]);
        }
        return out + "]";
    }
    return value.dump();
}

QString export_report_to_excel(const QString& path, const std::string& title,
                               const std::string& period, const std::vector<std::string>& columns,
                               const std::vector<std::vector<json>>& rows,
                               const ordered_json& summary,
                               const std::vector<WorkbookSheet>& extra_sheets,
                               const WorkbookProgress& progress) {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        fail(QStringLiteral("Не удалось создать папку %1").arg(target.absolutePath()));
    }
    // The name is reserved beside the target, so the rename below stays on one file system.
    QTemporaryFile temp(target.absolutePath() +
                        QStringLiteral("/.%1.XXXXXX").arg(target.fileName()));
    if (!temp.open()) {
        fail(QStringLiteral("Не удалось создать файл в папке %1").arg(target.absolutePath()));
    }
    // A temporary file is the owner's alone; the saved workbook reads as any other file does.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    write_book(temp.fileName(), title, period, columns, rows, summary, extra_sheets, progress);
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(QFile::encodeName(temp.fileName()).toStdString()),
        std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), error);
    if (error) {
        fail(QStringLiteral("Не удалось записать %1: %2")
                 .arg(target.absoluteFilePath(), QString::fromStdString(error.message())));
    }
    temp.setAutoRemove(false);
    return target.absoluteFilePath();
}

}  // namespace vendello::app
