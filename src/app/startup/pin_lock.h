#pragma once

// The organisation's 4-digit PIN as the desktop handles it: typed input becomes ASCII digits.
// The PIN itself, its recovery code and the count of wrong attempts stay on the server that
// holds the data (AuthApi); the desktop never sees what is stored.

#include <QString>

#include "backend/wire/auth_records.h"

namespace vendello::app {

using backend::MAX_ATTEMPTS;
using backend::PIN_LENGTH;

// Decimal digits of any script become ASCII digits; everything else is dropped.
QString normalize_pin(const QString& text);

// Whether the server has a PIN, asked through the call runner while events are handled (the
// start-up gate asks before any window exists). False when the server cannot be asked.
bool is_app_setup_complete();

}  // namespace vendello::app
