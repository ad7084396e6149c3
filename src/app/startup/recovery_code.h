#pragma once

// The proof that lets someone who forgot the PIN set a new one: 16 random digits shown once,
// kept in the settings only as an Argon2id hash. Whoever holds the paper may replace the PIN;
// nobody else can, not even with the settings in hand.

#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace vendello::app {

inline constexpr int RECOVERY_CODE_DIGITS = 16;
inline constexpr const char* kRecoveryHashKey = "app_auth_recovery_hash";

// 16 digits from the secure random source.
QString generate_recovery_code();
// "1234 5678 9012 3456": groups of 4 are easier to copy by hand and to read back.
QString format_recovery_code(const QString& digits);
// libsodium's Argon2id string ("$argon2id$…"), salt and costs included.
std::string hash_recovery_code(const QString& digits);

// Both read the stored hash fresh from the server.
bool recovery_code_stored();
// Digits of any script count, blanks and dashes are dropped; false unless all 16 match.
bool verify_recovery_code(const QString& entered);

// Draws a new code and stores only its hash, replacing any earlier one. The code, once the
// store holds its hash; nothing when it does not (a workstation may not write the main PC's
// settings), so a code that would not work is never shown.
std::optional<QString> create_recovery_code();
// Shows the code once; the user confirms with "Я записал код".
void show_recovery_code(QWidget* parent, const QString& digits);
// At set-up, and at the first unlock of an installation that has no code yet: creates one and
// shows it.
void create_and_show_recovery_code(QWidget* parent);

}  // namespace vendello::app
