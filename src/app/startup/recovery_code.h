#pragma once

// The proof that lets someone who forgot the PIN set a new one: 16 digits that the server draws
// and keeps only as an Argon2id hash, shown here once. Whoever holds the paper may replace the
// PIN; nobody else can, not even with the database in hand.

#include <optional>
#include <string>

#include <QString>

#include "backend/wire/auth_records.h"

class QWidget;

namespace vendello::app {

class AuthApi;

using backend::RECOVERY_CODE_DIGITS;

// "1234 5678 9012 3456": groups of 4 are easier to copy by hand and to read back.
QString format_recovery_code(const QString& digits);

// Inside a call runner's work: a new code in place of any earlier one, for whoever knows `pin`.
// Nothing when the server made none (a workstation may not write the main PC's settings), so a
// code that would not work is never shown.
std::optional<QString> make_recovery_code(AuthApi& auth, const std::string& pin);
// Shows the code once; the user confirms with "Я записал код".
void show_recovery_code(QWidget* parent, const QString& digits);

}  // namespace vendello::app
