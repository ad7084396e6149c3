#pragma once

// A workstation's own check of the PIN for a start while the main PC does not answer: after the
// main PC accepts the PIN, a salted Argon2id hash of it is kept in the per-user directory,
// readable by this user only. Without such a hash no start without the main PC is offered.

#include <QString>

#include <filesystem>

namespace vendello::app {

// pin_check beside till.json.
std::filesystem::path pin_verifier_path();

// Slow by design (tens of milliseconds): off the UI thread. Errors propagate.
void save_pin_verifier(const QString& pin, const std::filesystem::path& path = pin_verifier_path());
bool has_pin_verifier(const std::filesystem::path& path = pin_verifier_path());
bool pin_matches_verifier(const QString& pin,
                          const std::filesystem::path& path = pin_verifier_path());

}  // namespace vendello::app
