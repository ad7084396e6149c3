#pragma once

// How the expenses page writes its dates and accounts.

#include <QString>

#include <string>

#include "backend/wire/money_records.h"

namespace vendello::app {

// A stored moment ("T" read as a blank) as "DD.MM.YYYY, HH:MM", a bare date as "DD.MM.YYYY";
// other text unchanged, empty as "—". Shown as stored, without time-zone conversion.
QString expense_moment_text(const std::string& stamp);
// The first ten characters as a date "DD.MM.YYYY"; unreadable text unchanged, empty as "—".
QString expense_date_text(const std::string& stamp);
// "{name} · {наличные|безнал} · {balance}".
QString account_choice_text(const backend::AccountOut& account);

}  // namespace vendello::app
