/*
 * Creates, stores and checks the code that permits a new PIN. create_recovery_code() draws the
 * digits, hashes them, writes the hash and compares it with a fresh read;
 * create_and_show_recovery_code() shows the digits only if that succeeded. Checking normalises the
 * entry as for a PIN and leaves the comparison to libsodium.
 */
#include "app/startup/recovery_code.h"

#include <sodium.h>

#include "app/startup/pin_lock.h"
#include "app/ui/prompts.h"

namespace vendello::app {

QString generate_recovery_code() {
    ensure_sodium();
    QString digits;
    for (int i = 0; i < RECOVERY_CODE_DIGITS; ++i) {
        // randombytes_uniform gives each digit the same chance, which a plain remainder of a
        // random byte would not.
        digits += QChar('0' + static_cast<int>(randombytes_uniform(10)));
    }
    return digits;
}

QString format_recovery_code(const QString& digits) {
    QString out;
    for (int i = 0; i < digits.size(); i += 4) {
        // The blank goes before each group except the first, so none trails; a last group shorter
        // than 4 is kept as it is.
        if (!out.isEmpty()) {
            out += ' ';
        }
        out += digits.mid(i, 4);
    }
    return out;
}

std::string hash_recovery_code(const QString& digits) {
    ensure_sodium();
    const QByteArray text = digits.toLatin1();
    char hashed[crypto_pwhash_STRBYTES];
    // Each call draws its own salt, so hashing the same digits twice gives different strings; a
    // non-zero result means the memory could not be obtained.
    if (crypto_pwhash_str(hashed, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw PinError("Не хватило памяти для кода восстановления");
    }
    return hashed;
}

bool recovery_code_stored() {
    return !fresh_auth_setting(kRecoveryHashKey).empty();
}

bool verify_recovery_code(const QString& entered) {
    try {
        const QByteArray digits = normalize_pin(entered).toLatin1();
        const std::string stored = fresh_auth_setting(kRecoveryHashKey);
        // The cheap length test comes before the deliberately slow Argon2id check.
        if (stored.empty() || digits.size() != RECOVERY_CODE_DIGITS) {
            return false;
        }
        ensure_sodium();
        // Salt and cost limits are read from the stored string, so hashes made with other limits
        // still verify.
        return crypto_pwhash_str_verify(stored.c_str(), digits.constData(),
                                        static_cast<unsigned long long>(digits.size())) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QString> create_recovery_code() {
    try {
        const QString digits = generate_recovery_code();
        const std::string hash = hash_recovery_code(digits);
        write_auth_setting(kRecoveryHashKey, hash);
        // Comparing the strings is enough here: this very hash, with its own salt, must come back.
        if (fresh_auth_setting(kRecoveryHashKey) == hash) {
            return digits;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void show_recovery_code(QWidget* parent, const QString& digits) {
    MessageRequest request;
    request.title = QStringLiteral("Код восстановления");
    request.text = QStringLiteral(
                       "Запишите код и храните его отдельно от компьютера. Если PIN "
                       "забудется, только по этому коду можно будет задать новый.\n\n"
                       "%1\n\nКод показывается один раз.")
                       .arg(format_recovery_code(digits));
    request.confirm_text = QStringLiteral("Я записал код");
    prompts().message(parent, request);
}

void create_and_show_recovery_code(QWidget* parent) {
    // If storing failed, nothing is shown and no error is raised; callers simply go on.
    if (const auto digits = create_recovery_code()) {
        show_recovery_code(parent, *digits);
    }
}

}  // namespace vendello::app
