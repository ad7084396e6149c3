#include "app/warehouse/import_mapping.h"

#include <algorithm>
#include <cmath>

#include "app/api/error_text.h"
#include "app/ui/number_text.h"

namespace vendello::app {

namespace {

struct FieldWords {
    ImportField field;
    const char* title;
    // Header titles, as normalized (lower case, "ё" as "е", words only).
    std::vector<const char*> words;
};

const std::vector<FieldWords>& field_words() {
    static const std::vector<FieldWords> out = {
        {ImportField::name,
         "Название",
         {"название", "наименование", "товар", "наименование товара", "название товара", "name",
          "product"}},
        {ImportField::sku, "Артикул", {"артикул", "sku", "код", "код товара", "article"}},
        {ImportField::barcode,
         "Штрихкод",
         {"штрихкод", "штрих код", "barcode", "ean", "ean13", "ean 13"}},
        {ImportField::category,
         "Категория",
         {"категория", "категории", "группа", "раздел", "category"}},
        {ImportField::purchase_price,
         "Цена закупки",
         {"цена закупки", "закупочная цена", "закупка", "закупочная", "себестоимость",
          "purchase price", "cost"}},
        {ImportField::sale_price,
         "Цена продажи",
         {"цена продажи", "розничная цена", "цена", "продажа", "розница", "sale price", "price"}},
        {ImportField::stock,
         "Остаток",
         {"остаток", "количество", "кол во", "склад", "stock", "qty", "quantity"}},
        {ImportField::unit, "Ед. изм.", {"ед изм", "ед", "единица", "единица измерения", "unit"}},
    };
    return out;
}

QString normalized(const QString& title) {
    QString out;
    for (QChar c : title.toLower()) {
        if (c == QChar(u'ё')) {
            c = QChar(u'е');
        }
        out.append(c.isLetterOrNumber() ? c : QLatin1Char(' '));
    }
    return out.simplified();
}

// The field a title names and how strongly (the length of the words matched), or nothing.
std::optional<std::pair<ImportField, qsizetype>> named_field(const QString& title) {
    const QString text = normalized(title);
    std::optional<std::pair<ImportField, qsizetype>> best;
    for (const FieldWords& entry : field_words()) {
        for (const char* word : entry.words) {
            const QString key = QString::fromUtf8(word);
            // "Цена продажи, ₽" names the sale price, "Ценник" nothing.
            const bool names = text == key || text.startsWith(key + QLatin1Char(' '));
            if (names && (!best || key.size() > best->second)) {
                best = std::pair{entry.field, key.size()};
            }
        }
    }
    return best;
}

}  // namespace

QString import_field_title(ImportField field) {
    return QString::fromUtf8(field_words()[static_cast<std::size_t>(field)].title);
}

ImportMapping guess_import_mapping(const QStringList& header) {
    ImportMapping out;
    out.fill(kNotLoaded);
    for (int column = 0; column < header.size(); ++column) {
        if (const auto named = named_field(header[column])) {
            int& taken = column_of(out, named->first);
            if (taken == kNotLoaded) {
                taken = column;
            }
        }
    }
    return out;
}

bool looks_like_header(const QStringList& row) {
    const ImportMapping mapping = guess_import_mapping(row);
    return std::count_if(mapping.begin(), mapping.end(),
                         [](int column) { return column != kNotLoaded; }) >= 2;
}

QString mapping_problem(const ImportMapping& mapping) {
    if (column_of(mapping, ImportField::name) == kNotLoaded ||
        column_of(mapping, ImportField::sku) == kNotLoaded) {
        return QStringLiteral("Укажите столбцы «Название» и «Артикул».");
    }
    return {};
}

std::optional<double> parse_sheet_number(const QString& text) {
    QString clean;
    for (const QChar c : text) {
        // Thousands come apart with blanks, including the no-break ones spreadsheets write.
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F)) {
            clean.append(c);
        }
    }
    for (const char* tail : {"₽", "руб.", "руб", "р.", "шт.", "шт"}) {
        const QString suffix = QString::fromUtf8(tail);
        if (clean.endsWith(suffix, Qt::CaseInsensitive)) {
            clean.chop(suffix.size());
            break;
        }
    }
    return parse_number(clean);
}

ImportBatch build_import_batch(const ImportSheet& sheet, const ImportMapping& mapping,
                               bool first_row_is_header) {
    ImportBatch out;
    const auto cell = [&mapping](const SheetRow& row, ImportField field) -> QString {
        const int column = column_of(mapping, field);
        return column == kNotLoaded || column >= row.cells.size() ? QString()
                                                                  : row.cells[column].trimmed();
    };
    static constexpr std::pair<ImportField, const char*> kNumbers[] = {
        {ImportField::purchase_price, "purchase_price"},
        {ImportField::sale_price, "sale_price"},
        {ImportField::stock, "stock"}};
    static constexpr std::pair<ImportField, const char*> kTexts[] = {
        {ImportField::barcode, "barcode"},
        {ImportField::category, "category_path"},
        {ImportField::unit, "unit"}};

    for (std::size_t i = first_row_is_header ? 1 : 0; i < sheet.rows.size(); ++i) {
        const SheetRow& row = sheet.rows[i];
        nlohmann::json entry = {{"name", cell(row, ImportField::name).toStdString()},
                                {"sku", cell(row, ImportField::sku).toStdString()}};
        for (const auto& [field, key] : kTexts) {
            if (const QString text = cell(row, field); !text.isEmpty()) {
                entry[key] = text.toStdString();
            }
        }
        bool readable = true;
        for (const auto& [field, key] : kNumbers) {
            const QString text = cell(row, field);
            if (text.isEmpty()) {
                continue;
            }
            if (const auto value = parse_sheet_number(text)) {
                entry[key] = *value;
            } else {
                out.problems.push_back(
                    {row.number,
                     QStringLiteral("%1: «%2» — не число").arg(import_field_title(field), text)});
                readable = false;
            }
        }
        if (readable) {
            out.rows.push_back(std::move(entry));
            out.row_numbers.push_back(row.number);
        }
    }
    return out;
}

QString problem_line(const ImportProblem& problem) {
    return QString::fromStdString(
        row_problem_text(std::to_string(problem.row), problem.message.toStdString()));
}

}  // namespace vendello::app
