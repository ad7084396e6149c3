// Kiosk logins. A password is kept only as a salted Argon2id hash (secret_hash.h); nothing
// reads it back.

#include <algorithm>

#include "backend/db/secret_hash.h"
#include "backend/db/service_helpers.h"
#include "backend/orders/kiosk_service.h"
#include "backend/wire/field_text.h"

namespace vendello::backend {

namespace {

constexpr std::size_t kMinPasswordChars = 6;
constexpr const char* kDefaultDisplayName = "Киоск";

// Characters, not bytes: a Cyrillic letter takes two bytes of UTF-8.
std::size_t utf8_length(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

KioskAccountOut account_out(const Statement& row) {
    KioskAccountOut out;
    out.id = row.int64("id");
    out.login = row.opt_text("login").value_or("");
    out.display_name = text_or_null(row.opt_text("display_name")).value_or(kDefaultDisplayName);
    out.has_password = !row.opt_text("password").value_or("").empty();
    out.created_at = row.opt_text("created_at").value_or("");
    return out;
}

constexpr const char* kWrongLogin = "Неверный логин или пароль";
// As the PIN's: five minutes after the first round of refusals, twice as long after each next.
constexpr std::int64_t kFirstLockSeconds = 5 * 60;
constexpr std::int64_t kLongestLockSeconds = 24 * 60 * 60;

// Checked in place of a login nobody has, so an unknown login takes as long to refuse as a
// wrong password and the time of the answer does not tell them apart.
const std::string& decoy_hash() {
    static const std::string hash = hash_secret("kiosk-login-decoy");
    return hash;
}

std::string minutes_text(std::int64_t seconds) {
    return std::to_string(std::max<std::int64_t>(1, (seconds + 59) / 60));
}

constexpr std::string_view kAccountSelect =
    "SELECT id, login, password, display_name, created_at FROM kiosk_accounts ";

}  // namespace

std::vector<KioskAccountOut> KioskService::list_kiosk_accounts() {
    Operation op(m_core, Operation::Kind::read);
    auto st = op.db().query(std::string(kAccountSelect) + "ORDER BY id DESC");
    std::vector<KioskAccountOut> out;
    while (st.step()) {
        out.push_back(account_out(st));
    }
    return out;
}

KioskAccountOut KioskService::create_kiosk_account(const KioskAccountCreate& in) {
    const std::string login = trim(in.login);
    if (login.empty()) {
        throw RuleError("Укажите логин");
    }
    const std::string password = trim(in.password.value_or(""));
    if (!password.empty() && utf8_length(password) < kMinPasswordChars) {
        throw RuleError("Пароль должен быть не короче 6 символов");
    }
    const std::string display_name = text_or_null(in.display_name).value_or(kDefaultDisplayName);
    // Hashed before the service lock is taken: the hash is slow on purpose and would hold up
    // every other request.
    const std::optional<std::string> hashed =
        password.empty() ? std::nullopt : std::optional(hash_secret(password));

    Operation op(m_core);
    if (op.db().scalar_int("SELECT 1 FROM kiosk_accounts WHERE login = ?", login)) {
        throw RuleError("Такой логин уже существует");
    }
    op.db().run(
        "INSERT INTO kiosk_accounts (login, password, display_name, created_at) "
        "VALUES (?, ?, ?, ?)",
        login, hashed, display_name, op.clock().local_now());
    auto st = op.db().query(std::string(kAccountSelect) + "WHERE id = ?", op.db().last_insert_id());
    st.step();
    KioskAccountOut out = account_out(st);
    op.commit();
    return out;
}

void KioskService::delete_kiosk_account(std::int64_t account_id) {
    Operation op(m_core);
    op.db().run("DELETE FROM kiosk_accounts WHERE id = ?", account_id);
    if (op.db().changes() == 0) {
        throw RuleError("Учётная запись не найдена");
    }
    op.commit();
}

KioskAccountOut KioskService::check_kiosk_login(const KioskLoginIn& in) {
    const std::string login = trim(in.login);
    const std::string password = trim(in.password.value_or(""));
    {
        std::lock_guard lock(m_login_mutex);
        const std::int64_t now = m_core.clock().now();
        if (m_logins.locked_until > now) {
            const std::int64_t left = std::min(m_logins.locked_until - now, kLongestLockSeconds);
            throw KioskLoginRefused("Слишком много неудачных попыток входа. Повторите через " +
                                        minutes_text(left) + " мин.",
                                    left);
        }
    }
    std::optional<KioskAccountOut> account;
    std::string stored;
    if (!login.empty()) {
        Operation op(m_core, Operation::Kind::read);
        auto st = op.db().query(std::string(kAccountSelect) + "WHERE login = ?", login);
        if (st.step()) {
            account = account_out(st);
            stored = st.opt_text("password").value_or("");
        }
    }
    // The hash is checked outside the service lock: it is slow on purpose.
    bool right = false;
    if (account && stored.empty()) {
        right = true;
    } else {
        const bool matches = secret_matches(account ? stored : decoy_hash(), password);
        right = account && matches;
    }
    std::lock_guard lock(m_login_mutex);
    if (right) {
        m_logins = {};
        return *account;
    }
    if (++m_logins.failures >= kMaxLoginFailures) {
        m_logins.failures = 0;
        const int doublings = std::min(m_logins.lockouts++, 16);
        m_logins.locked_until =
            m_core.clock().now() + std::min(kFirstLockSeconds << doublings, kLongestLockSeconds);
    }
    throw KioskLoginRefused(kWrongLogin, 0);
}

}  // namespace vendello::backend
