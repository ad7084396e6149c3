#pragma once

// How the till's dialogs name a stored sale and read the times the server stores.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include "backend/wire/sales_records.h"

namespace vendello::app {

// "{name} × {qty}" for one line, "{first name} и ещё {n}" for several, `when_empty` for none;
// a blank name reads "Товар".
QString sale_title(const backend::SaleOut& sale, const QString& when_empty);

// The parts of a sale's line joined by " · ", each said once: a channel stored as
// "Касса · В долг" is followed by no second "В долг". Blank parts are left out.
QString sale_meta_text(const QStringList& parts);

// A stored local time: "T" or a blank between date and time, optional fractional seconds, or a
// date alone (midnight). Nothing when the text does not read as one of those.
std::optional<QDateTime> read_stored_time(const QString& text);

// "dd.MM.yyyy HH:mm", or `fallback` when the stored text does not read.
QString shown_time(const std::string& stored, const QString& fallback);

}  // namespace vendello::app
