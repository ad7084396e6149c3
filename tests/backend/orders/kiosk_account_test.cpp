// Kiosk logins: passwords kept only as an Argon2id hash, refusals that write nothing.
#include <gtest/gtest.h>
#include <sodium.h>

#include "backend/orders/kiosk_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class KioskAccountTest : public test::ServiceTest {
protected:
    KioskService& kiosk() { return service().kiosk(); }
    Database& db() { return service().core().db(); }

    KioskAccountOut create(const std::string& login, std::optional<std::string> password,
                           std::optional<std::string> display_name = "Киоск") {
        return kiosk().create_kiosk_account(
            KioskAccountCreate{login, std::move(password), std::move(display_name)});
    }
    std::optional<std::string> stored_password(std::int64_t id) {
        return db().scalar_text("SELECT password FROM kiosk_accounts WHERE id = ?", id);
    }
};

bool verifies(const std::string& hash, const std::string& password) {
    EXPECT_GE(sodium_init(), 0);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

TEST_F(KioskAccountTest, PasswordIsStoredOnlyAsASaltedArgon2idHash) {
    const KioskAccountOut first = create(" kiosk1 ", " secret-42 ");
    const KioskAccountOut second = create("kiosk2", "secret-42");
    EXPECT_EQ(first.login, "kiosk1");
    EXPECT_TRUE(first.has_password);

    const std::string hash = stored_password(first.id).value();
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("secret"), std::string::npos);
    EXPECT_TRUE(verifies(hash, "secret-42"));  // trimmed before hashing
    EXPECT_FALSE(verifies(hash, "secret-43"));
    // Interactive limits, so a stored hash is checked in a fraction of a second.
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    // Each account has its own salt.
    EXPECT_NE(stored_password(second.id).value(), hash);
}

TEST_F(KioskAccountTest, PasswordLengthCountsCharactersAndEmptyMeansNone) {
    EXPECT_EQ(test::rule_message([&] { create("a", "12345"); }),
              "Пароль должен быть не короче 6 символов");
    // Five Cyrillic letters are ten bytes but still five characters.
    EXPECT_EQ(test::rule_message([&] { create("b", "парол"); }),
              "Пароль должен быть не короче 6 символов");
    EXPECT_EQ(test::count_rows(db(), "kiosk_accounts"), 0);

    const KioskAccountOut cyrillic = create("c", "пароль");
    EXPECT_TRUE(verifies(stored_password(cyrillic.id).value(), "пароль"));

    const KioskAccountOut none = create("d", "   ");
    EXPECT_FALSE(none.has_password);
    EXPECT_FALSE(stored_password(none.id).has_value());
}

TEST_F(KioskAccountTest, LoginAndDisplayNameRules) {
    const KioskAccountOut first = create("front", std::nullopt, "  ");
    EXPECT_EQ(first.display_name, "Киоск");
    // The service's local time, not the database's UTC three hours behind.
    EXPECT_EQ(first.created_at, "2026-03-15 12:00:00");

    EXPECT_EQ(test::rule_message([&] { create("  ", "secret-1"); }), "Укажите логин");
    EXPECT_EQ(test::rule_message([&] { create(" front ", "secret-1"); }),
              "Такой логин уже существует");
    EXPECT_EQ(test::count_rows(db(), "kiosk_accounts"), 1);

    const KioskAccountOut second = create("Front", std::nullopt, " Зал ");
    EXPECT_EQ(second.display_name, "Зал");
    db().run("UPDATE kiosk_accounts SET display_name = '' WHERE id = ?", second.id);

    const auto list = kiosk().list_kiosk_accounts();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, second.id);
    EXPECT_EQ(list[0].display_name, "Киоск");
    EXPECT_EQ(list[1].id, first.id);
}

TEST_F(KioskAccountTest, DeletionOfAMissingAccountIsRefused) {
    const KioskAccountOut account = create("kiosk", "secret-1");
    kiosk().delete_kiosk_account(account.id);
    EXPECT_EQ(test::count_rows(db(), "kiosk_accounts"), 0);
    EXPECT_EQ(test::rule_message([&] { kiosk().delete_kiosk_account(account.id); }),
              "Учётная запись не найдена");
}

}  // namespace
