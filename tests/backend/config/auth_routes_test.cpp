// The PIN and its recovery code on the server: checked and counted here for every caller, kept
// only as Argon2id hashes, and out of reach of the settings routes.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/db/secret_hash.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

const std::string kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

class AuthRoutesTest : public test::ServerTest {
protected:
    // The answer's JSON; the status must be `status`.
    json post(const std::string& path, const json& body, int status = 200) {
        auto res = http().Post(path, body.dump(), "application/json");
        EXPECT_TRUE(res) << path;
        if (!res) {
            return nullptr;
        }
        EXPECT_EQ(res->status, status) << path << " " << body.dump() << ": " << res->body;
        return json::parse(res->body, nullptr, false);
    }
    json unlock(const std::string& pin, int status = 200) {
        return post("/api/auth/unlock", {{"pin", pin}}, status);
    }
    json set_pin(const json& body, int status = 200) { return post("/api/auth/pin", body, status); }
    json status() { return body_json(http().Get("/api/auth/status")); }
    std::optional<std::string> setting(const std::string& key) {
        return open_db().scalar_text("SELECT value FROM settings WHERE key = ?", key);
    }
    void pass_seconds(std::time_t seconds) { clock().set_fixed(clock().now() + seconds); }
    // Wrong PINs until the cooling-off starts; the answer of the last one.
    json exhaust_attempts() {
        json last;
        for (int i = 0; i < MAX_ATTEMPTS; ++i) {
            last = unlock("0000");
        }
        return last;
    }
    static json attempt(bool ok, int left, int retry_after = 0) {
        return {{"ok", ok}, {"attempts_left", left}, {"retry_after_seconds", retry_after}};
    }
};

// The old form: SHA-256 of "00112233445566778899aabbccddeeff:1234", worked out with another
// tool.
const char* const kLegacySalt = "00112233445566778899aabbccddeeff";
const char* const kLegacyDigest =
    "8ea092a8015b7f4e96d99819caed8bb5ddcd0f636cf2d11aff9a5a3c51cc2ff8";

}  // namespace

TEST_F(AuthRoutesTest, TheFirstPinNeedsNoProofAndIsKeptAsArgon2id) {
    EXPECT_EQ(status(), json({{"pin_set", false}, {"recovery_code_set", false}}));
    EXPECT_EQ(unlock("1234", 400)["detail"], "PIN не задан");
    EXPECT_EQ(post("/api/auth/recovery-code", {{"pin", "1234"}}, 400)["detail"], "PIN не задан");

    for (const char* bad : {"123", "12345", "12a4", "", "١٢٣٤"}) {
        EXPECT_EQ(set_pin({{"pin", bad}}, 400)["detail"], "PIN должен содержать 4 цифры") << bad;
    }
    EXPECT_EQ(set_pin(json::object(), 422)["detail"][0]["loc"], json::array({"body", "pin"}));
    EXPECT_FALSE(setting("app_auth_pin_hash").has_value());

    EXPECT_EQ(set_pin({{"pin", "2580"}}), attempt(true, MAX_ATTEMPTS));
    const std::string hash = setting("app_auth_pin_hash").value();
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_TRUE(secret_matches(hash, "2580"));
    EXPECT_FALSE(setting("app_auth_pin_salt").has_value());
    EXPECT_EQ(setting("app_auth_setup"), "1");
    EXPECT_EQ(status(), json({{"pin_set", true}, {"recovery_code_set", false}}));

    // Once a PIN is stored, a new one needs a proof.
    EXPECT_EQ(set_pin({{"pin", "1111"}}, 400)["detail"],
              "Укажите текущий PIN или код восстановления");
    EXPECT_EQ(set_pin({{"pin", "1111"}, {"recovery_code", "1234567890123456"}}, 400)["detail"],
              "Код восстановления для этой установки ещё не создан");
    EXPECT_EQ(setting("app_auth_pin_hash"), hash);
}

TEST_F(AuthRoutesTest, WrongPinsAreCountedAndARightOneStartsTheCountAgain) {
    set_pin({{"pin", "2580"}});
    for (int left = MAX_ATTEMPTS - 1; left >= 1; --left) {
        EXPECT_EQ(unlock("0852"), attempt(false, left));
    }
    // A PIN that is not 4 digits is refused before any check and uses up nothing.
    EXPECT_EQ(unlock("258", 400)["detail"], "PIN должен содержать 4 цифры");
    EXPECT_EQ(unlock("25800", 400)["detail"], "PIN должен содержать 4 цифры");
    EXPECT_EQ(unlock("2580"), attempt(true, MAX_ATTEMPTS));
    EXPECT_EQ(unlock("0852"), attempt(false, MAX_ATTEMPTS - 1));
    EXPECT_EQ(unlock(" 2580 "), attempt(true, MAX_ATTEMPTS));
}

TEST_F(AuthRoutesTest, TheLimitStartsACoolingOffThatARestartDoesNotEnd) {
    set_pin({{"pin", "2580"}});
    EXPECT_EQ(exhaust_attempts(), attempt(false, 0, 300));
    // Not even the right PIN is checked meanwhile, nor are the routes that take a proof.
    EXPECT_EQ(unlock("2580"), attempt(false, 0, 300));
    EXPECT_EQ(set_pin({{"pin", "1111"}, {"current_pin", "2580"}}), attempt(false, 0, 300));
    const json code = post("/api/auth/recovery-code", {{"pin", "2580"}});
    EXPECT_EQ(code["attempts_left"], 0);
    EXPECT_TRUE(code["code"].is_null());

    // The count is the installation's: a service started anew over the same file keeps it.
    {
        BackendService restarted(open_db(), &clock());
        const AuthAttemptOut after_restart = restarted.auth().unlock({"2580"});
        EXPECT_FALSE(after_restart.ok);
        EXPECT_EQ(after_restart.retry_after_seconds, 300);
    }

    pass_seconds(299);
    EXPECT_EQ(unlock("2580"), attempt(false, 0, 1));
    pass_seconds(1);
    // A new round; the next cooling-off without a right PIN in between lasts twice as long.
    EXPECT_EQ(unlock("0852"), attempt(false, MAX_ATTEMPTS - 1));
    for (int i = 1; i < MAX_ATTEMPTS - 1; ++i) {
        unlock("0852");
    }
    EXPECT_EQ(unlock("0852"), attempt(false, 0, 600));
    pass_seconds(600);
    EXPECT_EQ(unlock("2580"), attempt(true, MAX_ATTEMPTS));
    // The right PIN forgot the earlier cooling-offs.
    EXPECT_EQ(exhaust_attempts(), attempt(false, 0, 300));
}

TEST_F(AuthRoutesTest, AClockPutBackDoesNotStretchTheCoolingOff) {
    set_pin({{"pin", "2580"}});
    exhaust_attempts();
    pass_seconds(-365 * 24 * 60 * 60);
    EXPECT_EQ(unlock("2580"), attempt(false, 0, 24 * 60 * 60));
    pass_seconds(24 * 60 * 60);
    EXPECT_EQ(unlock("2580"), attempt(true, MAX_ATTEMPTS));
}

TEST_F(AuthRoutesTest, ChecksSentSideBySideCannotOutrunTheLimit) {
    set_pin({{"pin", "2580"}});
    std::vector<std::future<AuthAttemptOut>> answers;
    for (int i = 0; i < 12; ++i) {
        answers.push_back(
            std::async(std::launch::async, [this] { return service().auth().unlock({"0852"}); }));
    }
    int checked = 0;
    for (auto& answer : answers) {
        const AuthAttemptOut out = answer.get();
        EXPECT_FALSE(out.ok);
        checked += out.attempts_left > 0 ? 1 : 0;
    }
    EXPECT_EQ(checked, MAX_ATTEMPTS - 1);
    EXPECT_EQ(unlock("2580"), attempt(false, 0, 300));
}

TEST_F(AuthRoutesTest, TheRecoveryCodeIsGivenOnceForTheRightPinAndSpentByItsUse) {
    set_pin({{"pin", "2580"}});
    EXPECT_EQ(
        post("/api/auth/recovery-code", {{"pin", "0852"}}),
        json({{"ok", false}, {"attempts_left", 4}, {"retry_after_seconds", 0}, {"code", nullptr}}));
    EXPECT_FALSE(setting("app_auth_recovery_hash").has_value());

    const json made = post("/api/auth/recovery-code", {{"pin", "2580"}});
    ASSERT_TRUE(made["ok"].get<bool>());
    const std::string code = made["code"];
    ASSERT_EQ(code.size(), 16u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    const std::string hash = setting("app_auth_recovery_hash").value();
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find(code), std::string::npos);
    EXPECT_TRUE(status()["recovery_code_set"].get<bool>());
    // Each code is drawn anew and replaces the one before.
    const std::string next = post("/api/auth/recovery-code", {{"pin", "2580"}})["code"];
    EXPECT_NE(next, code);

    std::string wrong = next;
    wrong[15] = wrong[15] == '0' ? '1' : '0';
    EXPECT_EQ(set_pin({{"pin", "1111"}, {"recovery_code", "1234 5678"}}, 400)["detail"],
              "Код восстановления состоит из 16 цифр.");
    // Wrong codes and wrong PINs share one count.
    EXPECT_EQ(unlock("0852"), attempt(false, 4));
    EXPECT_EQ(set_pin({{"pin", "1111"}, {"recovery_code", code}}), attempt(false, 3));
    EXPECT_EQ(set_pin({{"pin", "1111"}, {"recovery_code", wrong}}), attempt(false, 2));
    EXPECT_TRUE(secret_matches(setting("app_auth_pin_hash").value(), "2580"));

    EXPECT_EQ(set_pin({{"pin", "1111"}, {"recovery_code", next}}), attempt(true, MAX_ATTEMPTS));
    EXPECT_TRUE(secret_matches(setting("app_auth_pin_hash").value(), "1111"));
    EXPECT_EQ(status(), json({{"pin_set", true}, {"recovery_code_set", false}}));
    EXPECT_EQ(unlock("1111"), attempt(true, MAX_ATTEMPTS));

    // The current PIN is proof enough, and leaves the code alone.
    const std::string third = post("/api/auth/recovery-code", {{"pin", "1111"}})["code"];
    EXPECT_EQ(set_pin({{"pin", "4444"}, {"current_pin", "2580"}}), attempt(false, 4));
    EXPECT_EQ(set_pin({{"pin", "4444"}, {"current_pin", "1111"}}), attempt(true, MAX_ATTEMPTS));
    EXPECT_EQ(unlock("4444"), attempt(true, MAX_ATTEMPTS));
    EXPECT_TRUE(secret_matches(setting("app_auth_recovery_hash").value(), third));
}

TEST_F(AuthRoutesTest, AnOldSha256PinTurnsIntoArgon2idAtItsFirstRightEntry) {
    struct Case {
        const char* name;
        std::string digest;
        const char* salt;
        bool pin_set;
    };
    const std::vector<Case> broken{
        {"digest cut short", std::string(kLegacyDigest).substr(0, 63), kLegacySalt, true},
        {"another salt", kLegacyDigest, "ffeeddccbbaa99887766554433221100", true},
        {"no salt", kLegacyDigest, "", false},
    };
    for (const Case& c : broken) {
        open_db().run(
            "INSERT OR REPLACE INTO settings (key, value) VALUES "
            "('app_auth_pin_hash', ?), ('app_auth_pin_salt', ?)",
            c.digest, std::string(c.salt));
        EXPECT_EQ(status()["pin_set"], c.pin_set) << c.name;
        if (c.pin_set) {
            EXPECT_FALSE(unlock("1234")["ok"].get<bool>()) << c.name;
        }
    }
    open_db().run("DELETE FROM settings WHERE key LIKE 'app_auth_%'");

    open_db().run(
        "INSERT INTO settings (key, value) VALUES ('app_auth_pin_hash', ?), "
        "('app_auth_pin_salt', ?), ('app_auth_setup', '1')",
        std::string(kLegacyDigest), std::string(kLegacySalt));
    EXPECT_TRUE(status()["pin_set"].get<bool>());
    EXPECT_EQ(unlock("4321"), attempt(false, 4));
    EXPECT_EQ(setting("app_auth_pin_hash"), kLegacyDigest);

    EXPECT_EQ(unlock("1234"), attempt(true, MAX_ATTEMPTS));
    const std::string upgraded = setting("app_auth_pin_hash").value();
    EXPECT_TRUE(upgraded.starts_with("$argon2id$")) << upgraded;
    EXPECT_FALSE(setting("app_auth_pin_salt").has_value());
    EXPECT_EQ(unlock("1234"), attempt(true, MAX_ATTEMPTS));
    EXPECT_EQ(unlock("4321"), attempt(false, 4));
}

// The settings routes are no road to the PIN, in either mode that serves them.
TEST_F(AuthRoutesTest, SettingsRoutesNeitherShowNorWriteTheAuthKeys) {
    set_pin({{"pin", "2580"}});
    post("/api/auth/recovery-code", {{"pin", "2580"}});
    unlock("0852");
    for (const char* key : {"app_auth_pin_hash", "app_auth_recovery_hash", "app_auth_failures"}) {
        ASSERT_TRUE(setting(key).has_value()) << key;
    }
    open_db().run("INSERT INTO settings (key, value) VALUES ('theme_accent', 'blue')");

    for (const char* mode : {"standalone", "server"}) {
        save_app_config({{"network_mode", mode}, {"api_token", kKey}});
        const httplib::Headers key{{API_TOKEN_HEADER, kKey}};
        auto listed = http().Get("/api/settings", key);
        ASSERT_TRUE(listed) << mode;
        ASSERT_EQ(listed->status, 200) << mode;
        bool has_theme = false;
        for (const json& row : json::parse(listed->body)) {
            const std::string name = row["key"];
            EXPECT_FALSE(name.starts_with("app_auth_")) << mode << ": " << name;
            has_theme = has_theme || name == "theme_accent";
        }
        EXPECT_TRUE(has_theme) << mode;

        for (const char* path :
             {"/api/settings/app_auth_pin_hash?value=x",
              "/api/settings/app%5Fauth_failures?value=0", "/api/settings/app_auth_new?value=1"}) {
            auto res = http().Put(path, key, "", "");
            ASSERT_TRUE(res) << mode << " " << path;
            EXPECT_EQ(res->status, 403) << mode << " " << path;
            EXPECT_EQ(body_json(res)["detail"],
                      "Настройки PIN-кода меняются только через вход в приложение")
                << mode << " " << path;
        }
        EXPECT_EQ(http().Put("/api/settings/theme_accent?value=red", key, "", "")->status, 200);
    }
    EXPECT_TRUE(secret_matches(setting("app_auth_pin_hash").value(), "2580"));
    EXPECT_EQ(setting("app_auth_failures"), "1");
    EXPECT_FALSE(setting("app_auth_new").has_value());
}
