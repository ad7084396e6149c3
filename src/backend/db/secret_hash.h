#pragma once

// Secrets that are only ever checked, never read back (kiosk passwords, the PIN, the recovery
// code), kept as salted Argon2id hashes in libsodium's own string form ("$argon2id$..." with
// its salt and cost parameters).

#include <string>
#include <string_view>

namespace vendello::backend {

// Throws std::runtime_error when libsodium cannot start.
void ensure_sodium();

// Slow on purpose (tens of milliseconds, 64 MiB): call it outside the service lock.
std::string hash_secret(std::string_view secret);
// False for a wrong secret and for a stored value that is not such a hash.
bool secret_matches(const std::string& stored, std::string_view secret);
bool is_secret_hash(std::string_view stored);

}  // namespace vendello::backend
