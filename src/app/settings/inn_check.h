#pragma once

// The INN rule of the organisation's requisites.

#include <QString>

#include <optional>

namespace vendello::app {

struct InnCheck {
    // The digits to store; empty when the field is empty.
    QString digits;
    // Why it cannot be stored, or nothing.
    std::optional<QString> problem;
};

// Spaces and dashes are taken for separators; anything else but digits, a length other than 10
// or 12, or a check digit that does not match is refused.
InnCheck check_inn(const QString& typed);

}  // namespace vendello::app
