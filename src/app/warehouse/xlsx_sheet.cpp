/*
 * Reads the first sheet of an .xlsx workbook into rows of plain text. The workbook is a zip
 * archive of XML parts: the shared strings are loaded first, then the workbook and its
 * relationships lead to the sheet's part, and that part is walked element by element. Cells that
 * refer to a shared string are resolved by index, and numbers are rewritten in a readable form.
 * The helpers share one forward-only XML reader, so each must stop on the end of the element it
 * was given. Failures detected here are thrown as SheetReadError with a message for the user.
 */
#include "app/warehouse/xlsx_sheet.h"

#include <zip.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace vendello::app {

namespace {

// A part of the workbook larger than this, unpacked, is not a product list.
constexpr zip_uint64_t kLargestPart = zip_uint64_t{256} << 20;
// Excel's last column, XFD.
constexpr int kColumnLimit = 16384;

const char* const kDamaged = "Файл Excel повреждён или не читается";

// The workbook's archive, open for reading while this lives.
class XlsxArchive {
public:
    // A throw here skips the destructor, which is fine because it happens only when there is no
    // archive to close.
    explicit XlsxArchive(const QString& path) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (m_zip == nullptr) {
            throw SheetReadError(error == ZIP_ER_OPEN || error == ZIP_ER_NOENT
                                     ? "Не удалось открыть файл"
                                     : "Файл не похож на книгу Excel (.xlsx)");
        }
    }
    // Discarding closes the archive without writing anything to it.
    ~XlsxArchive() { zip_discard(m_zip); }
    XlsxArchive(const XlsxArchive&) = delete;
    XlsxArchive& operator=(const XlsxArchive&) = delete;

    // The part unpacked; nothing when the archive has no such part.
    std::optional<QByteArray> part(const QString& name) const {
        const QByteArray key = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_zip, key.constData(), ZIP_FL_NOCASE, &stat) != 0) {
            return std::nullopt;
        }
        // Checked before the buffer is allocated, so the declared size cannot ask for more than
        // 256 × 1,048,576 = 268,435,456 bytes. A part of unknown size is refused too.
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kLargestPart) {
            throw SheetReadError("Файл слишком большой для списка товаров");
        }
        zip_file_t* file = zip_fopen(m_zip, key.constData(), ZIP_FL_NOCASE);
        if (file == nullptr) {
            throw SheetReadError(kDamaged);
        }
        QByteArray out(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, out.data(), stat.size);
        zip_fclose(file);
        // The buffer started uninitialised, so a short read would leave garbage at its tail; it
        // counts as damage.
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
            throw SheetReadError(kDamaged);
        }
        return out;
    }

private:
    zip_t* m_zip = nullptr;
};

// The reader's atEnd() is also true after an error, so a loop that ran out must call this to tell
// a finished document from a broken one.
void check(const QXmlStreamReader& xml) {
    if (xml.hasError()) {
        throw SheetReadError(kDamaged);
    }
}

// The text of the <t> elements inside the current element (a shared or inline string), its
// phonetic runs left out. Ends on the element's end.
QString string_item(QXmlStreamReader& xml) {
    QString out;
    int phonetic = 0;
    // Copied, because the name the reader returns is only a view that the next read may
    // invalidate.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // Formatted text is split into runs with a <t> each, so the pieces are joined:
                // "Mi" and "lk" give "Milk".
                out += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            } else if (xml.name() == end) {
                break;
            }
        }
    }
    check(xml);
    return out;
}

// Cells refer to these strings by position, so empty ones are kept as well. A workbook without
// this part gives an empty list, which is no error in itself.
std::vector<QString> shared_strings(const XlsxArchive& archive) {
    std::vector<QString> out;
    const auto part = archive.part(QStringLiteral("xl/sharedStrings.xml"));
    if (!part) {
        return out;
    }
    QXmlStreamReader xml(*part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            out.push_back(string_item(xml));
        }
    }
    check(xml);
    return out;
}

// The first element named `name` of the document, its attributes.
std::optional<QXmlStreamAttributes> first_element(const QByteArray& document, QLatin1String name) {
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == name) {
            // Reading stops at the first match, so damage further on in the document goes
            // unnoticed here.
            return xml.attributes();
        }
    }
    check(xml);
    return std::nullopt;
}

// The first sheet's part, as the workbook and its relationships name it.
QString first_sheet_part(const XlsxArchive& archive) {
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = archive.part(QStringLiteral("xl/workbook.xml"));
    const auto rels = archive.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels) {
        return fallback;
    }
    const auto sheet = first_element(*workbook, QLatin1String("sheet"));
    if (!sheet) {
        throw SheetReadError("В книге Excel нет листов");
    }
    QString id;
    for (const QXmlStreamAttribute& attribute : *sheet) {
        // The wanted id is the one with a namespace prefix, usually written r:id; a plain id
        // attribute does not count.
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty()) {
            id = attribute.value().toString();
        }
    }
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == id) {
            const QString target = xml.attributes().value(QLatin1String("Target")).toString();
            // A relative target is resolved against xl/, so "worksheets/sheet2.xml" becomes
            // "xl/worksheets/sheet2.xml". An absolute one only loses its leading slash, which
            // archive names do not have.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                       : QStringLiteral("xl/") + target;
        }
    }
    check(xml);
    return fallback;
}

// "AB12" → 27; -1 without letters.
int column_of(QStringView reference) {
    int out = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        // isLetter() also accepts letters of other alphabets, which cannot name a column.
        if (c < u'A' || c > u'Z') {
            throw SheetReadError(kDamaged);
        }
        // Base 26 with digits 1 to 26: for "AB", A gives 1, then 1 × 26 + 2 = 28, and the final -
        // 1 makes it 27, counted from zero.
        out = out * 26 + (c - u'A' + 1);
        // Tested inside the loop so that a long run of letters stops before the int can overflow.
        // XFD comes to exactly 16384 and still passes.
        if (out > kColumnLimit) {
            throw SheetReadError(kDamaged);
        }
    }
    return i == 0 ? -1 : out - 1;
}

// A stored number as a person would type it: 4600123456789, not 4.600123456789E+12; 12.5,
// not 12.499999999999998.
QString number_text(const QString& stored) {
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        // Text that is not a finite number, an empty cell included, is passed on unchanged.
        return stored;
    }
    // Below 9e15 a double holds every whole number exactly and the cast to a 64-bit integer cannot
    // overflow.
    if (value == std::trunc(value) && std::abs(value) < 9e15) {
        return QString::number(static_cast<qlonglong>(value));
    }
    // Fifteen significant digits drop the noise of binary fractions: 0.30000000000000004 becomes
    // 0.3.
    return QString::number(value, 'g', 15);
}

// One <c> element's text; the reader ends on its end.
QString cell_text(QXmlStreamReader& xml, const QString& type, const std::vector<QString>& strings) {
    QString value;
    QString inline_text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
            } else if (xml.name() == QLatin1String("is")) {
                inline_text = string_item(xml);
            } else {
                // Skips other children whole, such as a formula in <f>, so that only the stored
                // result is taken.
                xml.skipCurrentElement();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    check(xml);
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        // An index that is missing, not a number or past the list means the sheet and its strings
        // do not match, so reading stops rather than showing a wrong text.
        if (!ok || index < 0 || static_cast<std::size_t>(index) >= strings.size()) {
            throw SheetReadError(kDamaged);
        }
        return strings[static_cast<std::size_t>(index)];
    }
    if (type == QLatin1String("inlineStr")) {
        return inline_text;
    }
    // A cell without a type is a number.
    if (type.isEmpty() || type == QLatin1String("n")) {
        return number_text(value);
    }
    // "str" (a formula's text), "b", "e": as stored.
    return value;
}

}  // namespace

ImportSheet read_xlsx_sheet(const QString& path) {
    const XlsxArchive archive(path);
    const std::vector<QString> strings = shared_strings(archive);
    const auto part = archive.part(first_sheet_part(archive));
    if (!part) {
        throw SheetReadError(kDamaged);
    }
    ImportSheet out;
    QXmlStreamReader xml(*part);
    SheetRow row;
    int next_column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the one before it: after row 5 comes 6.
            row = SheetRow{ok ? number : row.number + 1, {}};
            next_column = 0;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const int found = column_of(xml.attributes().value(QLatin1String("r")));
            // A cell without a reference goes right after the previous one: after B2 (column 1) it
            // lands in column 2.
            const int column = found < 0 ? next_column : found;
            // Bounds the padding below. column_of() has its own limit, so this catches cells
            // without references that run on past the last column.
            if (column >= kColumnLimit) {
                throw SheetReadError(kDamaged);
            }
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            const QString text = cell_text(xml, type, strings);
            // Sheets may leave out empty cells, so gaps are filled: with A1 followed by D1, B and
            // C are added as empty and D lands at index 3.
            while (row.cells.size() <= column) {
                row.cells.append(QString());
            }
            row.cells[column] = text;
            next_column = column + 1;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            // Blank rows are dropped, but the others keep their sheet numbers, so positions in
            // `rows` need not match them.
            if (!blank_row(row.cells)) {
                out.rows.push_back(row);
            }
        }
    }
    check(xml);
    return out;
}

}  // namespace vendello::app
