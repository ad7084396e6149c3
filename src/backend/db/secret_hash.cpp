#include "backend/db/secret_hash.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace vendello::backend {

void ensure_sodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium could not be initialised");
        }
    });
}

std::string hash_secret(std::string_view secret) {
    ensure_sodium();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return hashed;
}

bool secret_matches(const std::string& stored, std::string_view secret) {
    if (!is_secret_hash(stored)) {
        return false;
    }
    ensure_sodium();
    return crypto_pwhash_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}

bool is_secret_hash(std::string_view stored) {
    return stored.starts_with("$argon2id$");
}

}  // namespace vendello::backend
