#include "app/warehouse/csv_sheet.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace vendello::app {

namespace {

// A file larger than this is not a product list.
constexpr qint64 kLargestFile = qint64{200} << 20;

// Windows-1251 from 0x80 on; 0x98 is unassigned.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

QString decode_cp1251(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.append(QChar(byte));
        } else if (byte < 0xC0) {
            out.append(QChar(kCp1251High[byte - 0x80]));
        } else {
            // А..я run on from U+0410.
            out.append(QChar(char16_t(0x0410 + (byte - 0xC0))));
        }
    }
    return out;
}

}  // namespace

QString decode_csv_bytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return decode_cp1251(bytes);
}

QChar detect_csv_delimiter(const QString& text) {
    int semicolons = 0;
    int tabs = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            break;
        } else if (c == QLatin1Char(';')) {
            ++semicolons;
        } else if (c == QLatin1Char('\t')) {
            ++tabs;
        } else if (c == QLatin1Char(',')) {
            ++commas;
        }
    }
    if (commas > semicolons && commas > tabs) {
        return QLatin1Char(',');
    }
    if (tabs > semicolons) {
        return QLatin1Char('\t');
    }
    return QLatin1Char(';');
}

ImportSheet parse_csv(const QString& text) {
    const QChar delimiter = detect_csv_delimiter(text);
    ImportSheet out;
    QStringList cells;
    QString cell;
    bool quoted = false;
    int number = 0;
    const auto end_record = [&] {
        cells.append(cell);
        cell.clear();
        ++number;
        if (!blank_row(cells)) {
            out.rows.push_back({number, cells});
        }
        cells.clear();
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                cell.append(c);
            } else if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                cell.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == delimiter) {
            cells.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            end_record();
        } else {
            cell.append(c);
        }
    }
    if (!cell.isEmpty() || !cells.isEmpty()) {
        end_record();
    }
    return out;
}

ImportSheet read_csv_sheet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The system's reason is English; the user reads a sentence of ours.
        throw SheetReadError("Не удалось открыть файл");
    }
    if (file.size() > kLargestFile) {
        throw SheetReadError("Файл слишком большой для списка товаров");
    }
    return parse_csv(decode_csv_bytes(file.readAll()));
}

}  // namespace vendello::app
