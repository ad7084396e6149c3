#pragma once

// The texts of the sales history: what a sale is called, the line under it, the day groups'
// badges and counts, the period's bounds and captions, and what the search compares with.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <string>

#include "app/api/sales_api.h"
#include "backend/wire/sales_records.h"

namespace vendello::app {

enum class SalesPeriod { day, week, month, year, interval };

// "День", "Неделя", "Месяц", "Год", "Интервал".
QString sales_period_name(SalesPeriod period);

// A stored moment "YYYY-MM-DD HH:MM:SS" ("T" read as a blank, fractions of a second and a bare
// date accepted); unreadable text counts as `now`.
QDateTime sale_moment(const std::string& created_at, const QDateTime& now);

// "Продажа #{id}" without lines, "{name} × {qty}" with one, "{first name} и ещё {n − 1}" with
// several.
QString sale_title(const backend::SaleOut& sale);
// "{channel}[ · В долг][ · Возврат | · частичный возврат] · HH:MM[ · {client}][ · скидка …]".
QString sale_line(const backend::SaleOut& sale, const QDateTime& moment);

// The details of one sale: date, channel, payment, client, sum, discount, returned and profit.
std::vector<std::pair<QString, QString>> sale_detail_rows(const backend::SaleOut& sale,
                                                          const QDateTime& moment);
// One line per item, "• {name} × {qty} — {qty × price}".
QString sale_items_text(const backend::SaleOut& sale);
// "21 продажа", "22 продажи", "11 продаж".
QString sales_count_text(qsizetype count);
// "СЕГОДНЯ", "ВЧЕРА", else "DD.MM".
QString day_badge(const QDate& day, const QDate& today);
// "DD.MM.YYYY  {weekday}".
QString day_heading(const QDate& day);

// The bounds the server is asked for. "День" starts at 21:00 of the day before; "Неделя",
// "Месяц", "Год" take the last 7, 31, 366 days back from now; "Интервал" runs from `first`
// 00:00 to the end of `last` (the caller gives them in order).
SalesPeriodBounds sales_period_bounds(SalesPeriod period, const QDateTime& now, const QDate& first,
                                      const QDate& last);
// "за день" … "за год"; "С {DD.MM.YYYY} по {DD.MM.YYYY}" for the interval.
QString sales_period_hint(SalesPeriod period, const QDate& first, const QDate& last);
// "Продажи (за месяц)"; "Продажи (с {DD.MM.YYYY} по {DD.MM.YYYY})" for the interval.
QString sales_list_heading(SalesPeriod period, const QDate& first, const QDate& last);

// Whether the lower-cased query occurs in the title, the channel, the client's name, the
// moment as "DD.MM.YYYY HH:MM" or the sale's number. An empty query matches every sale.
bool sale_matches(const backend::SaleOut& sale, const QDateTime& moment, const QString& query);

}  // namespace vendello::app
