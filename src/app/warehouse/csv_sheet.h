#pragma once

// CSV as shops get it: saved by Excel in Windows-1251 or by anything else in UTF-8, with ";"
// (a Russian Excel, whose decimals carry ",") or "," or a tab between the cells.

#include <QByteArray>
#include <QChar>
#include <QString>

#include "app/warehouse/import_sheet.h"

namespace vendello::app {

// UTF-8 (with or without its mark) when the bytes are valid UTF-8, UTF-16 with its mark, else
// Windows-1251.
QString decode_csv_bytes(const QByteArray& bytes);

// The one of ";", "\t" and "," that the first record holds most often outside quotes; ";" when
// it holds none of them or a tie.
QChar detect_csv_delimiter(const QString& text);

// Records split by the delimiter detected; quoted cells may hold the delimiter, line breaks and
// doubled quotes. Rows whose cells are all blank are left out but still counted.
ImportSheet parse_csv(const QString& text);

ImportSheet read_csv_sheet(const QString& path);

}  // namespace vendello::app
