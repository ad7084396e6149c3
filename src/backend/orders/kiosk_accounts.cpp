// Kiosk logins. A password is kept only as a salted Argon2id hash (secret_hash.h); nothing
// reads it back.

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

}  // namespace vendello::backend
