// Signing in a kiosk terminal over a real server: the same refusal for a wrong login and a wrong
// password, a login alone for an account without one, and a cooling-off after repeated refusals.
#include <gtest/gtest.h>

#include "backend/orders/kiosk_service.h"
#include "backend/test_support.h"

using namespace vendello;
using nlohmann::json;

namespace {

class KioskLoginTest : public test::ServerTest {
protected:
    KioskLoginTest() {
        create({{"login", "kiosk@shop.local"}, {"password", "секрет-42"}, {"display_name", "Зал"}});
        create({{"login", "open@shop.local"}, {"password", nullptr}});
    }
    void create(const json& body) {
        auto res = http().Post("/api/kiosk-accounts", body.dump(), "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    httplib::Result login(const json& body) {
        return http().Post("/api/kiosk/login", body.dump(), "application/json");
    }
};

TEST_F(KioskLoginTest, RightCredentialsAnswerTheAccountWithoutItsPassword) {
    auto res = login({{"login", " kiosk@shop.local "}, {"password", "секрет-42"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json account = body_json(res);
    EXPECT_EQ(account["login"], "kiosk@shop.local");
    EXPECT_EQ(account["display_name"], "Зал");
    EXPECT_TRUE(account["has_password"].get<bool>());
    EXPECT_FALSE(account.contains("password"));
}

TEST_F(KioskLoginTest, WrongLoginAndWrongPasswordAreRefusedAlike) {
    const struct {
        const char* what;
        json body;
    } cases[] = {
        {"wrong password", {{"login", "kiosk@shop.local"}, {"password", "секрет-43"}}},
        {"no password", {{"login", "kiosk@shop.local"}}},
        {"unknown login", {{"login", "nobody@shop.local"}, {"password", "секрет-42"}}},
        {"empty login", {{"login", ""}, {"password", "секрет-42"}}},
    };
    for (const auto& c : cases) {
        auto res = login(c.body);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, 401) << c.what;
        EXPECT_EQ(body_json(res)["detail"], "Неверный логин или пароль") << c.what;
    }
}

TEST_F(KioskLoginTest, AccountWithoutPasswordSignsInByLoginAlone) {
    auto res = login({{"login", "open@shop.local"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_FALSE(body_json(res)["has_password"].get<bool>());
}

TEST_F(KioskLoginTest, RepeatedRefusalsStartACoolingOffThatTheRightPasswordCannotSkip) {
    const json wrong = {{"login", "kiosk@shop.local"}, {"password", "угадаю"}};
    for (int i = 0; i < backend::KioskService::kMaxLoginFailures; ++i) {
        EXPECT_EQ(login(wrong)->status, 401) << i;
    }
    auto locked = login({{"login", "kiosk@shop.local"}, {"password", "секрет-42"}});
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->status, 429);
    EXPECT_EQ(body_json(locked)["detail"],
              "Слишком много неудачных попыток входа. Повторите через 5 мин.");

    clock().set_fixed_local("2026-03-15 12:05:01");
    EXPECT_EQ(login({{"login", "kiosk@shop.local"}, {"password", "секрет-42"}})->status, 200);
}

TEST_F(KioskLoginTest, RightSignInStartsTheCountOver) {
    const json wrong = {{"login", "kiosk@shop.local"}, {"password", "угадаю"}};
    for (int i = 0; i + 1 < backend::KioskService::kMaxLoginFailures; ++i) {
        EXPECT_EQ(login(wrong)->status, 401);
    }
    EXPECT_EQ(login({{"login", "open@shop.local"}})->status, 200);
    EXPECT_EQ(login(wrong)->status, 401);
}

}  // namespace
