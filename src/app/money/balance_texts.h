#pragma once

// How the balance page writes operations, days and sales.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

#include "backend/wire/money_records.h"
#include "backend/wire/sales_records.h"

namespace vendello::app {

// "+ 1 500 ₽" for 0 and above, "- 200 ₽" below.
QString flow_text(double signed_amount);
// "21 операция", "23 операции", "12 операций".
QString operations_count_text(std::int64_t count);
// "СЕГОДНЯ", "ВЧЕРА", else "DD.MM".
QString day_badge(QDate day, QDate today);
// "Понедельник" … "Воскресенье".
QString weekday_name(QDate day);
// A stored stamp (a "T" for the blank, fractions of a second, a bare date, and a zone such as
// "Z" or "+03:00", which is turned into local time, accepted); an
// unreadable one counts as now.
QDateTime stamp_moment(const std::string& stamp);

// A sale on credit as journalled: no account, "долг" and "продажа #" but no "погашение".
bool is_open_debt(const backend::OperationOut& op);
// A debt payment: "погашение долга" in the title or the detail.
bool is_repayment(const backend::OperationOut& op);
// The first "продажа #N" of a detail, letter case ignored, blanks allowed before "#".
std::optional<std::int64_t> named_sale_id(const QString& detail);

// An operation as a journal row shows it.
struct JournalRow {
    QString title;
    QString detail;
    QString kind_label;  // "ДОЛГ", "ПРИХОД" or "РАСХОД"
    QString account;
    QString time;  // "HH:MM"
    double amount = 0;
    bool income = true;
    QDate day;
};

// Nothing for a credit sale that is no longer owed (paid off, returned, or 0.009 or less left);
// an open debt shows what is still owed, with "остаток X из Y" once part of it was paid.
std::optional<JournalRow> journal_row(const backend::OperationOut& op);

// At most 4 items "name × qty" (no "× 1"), then " и ещё {k}".
QString short_items(const backend::SaleOut& sale);
// "• {name} × {qty} — {qty × price}" per line.
QString long_items(const backend::SaleOut& sale);

}  // namespace vendello::app
