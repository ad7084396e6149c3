#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "app/app_test_support.h"
#include "app/startup/pin_lock.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/data/database_file.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(PinNormalizeTest, DigitsOfAnyScriptBecomeAscii) {
    const std::vector<std::pair<QString, QString>> cases{
        {"1234", "1234"},
        {QString::fromUtf8("١٢٣٤"), "1234"},      // Arabic-Indic
        {QString::fromUtf8("۵۶۷۸"), "5678"},      // Extended Arabic-Indic (Persian)
        {QString::fromUtf8("१२३४"), "1234"},      // Devanagari
        {QString::fromUtf8("１２３４"), "1234"},  // full-width
        {QString::fromUtf8("𝟏𝟐𝟑𝟒"), "1234"},      // mathematical bold, outside the BMP
        {"12a34", "1234"},
        {" 1 2-3.4 ", "1234"},
        {QString::fromUtf8("¹²³⁴"), ""},  // superscripts are not decimal digits
        {QString::fromUtf8("Ⅻ"), ""},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normalize_pin(input), expected) << input.toStdString();
    }
}

// The main PC's PIN "1111": a fixed salt and the SHA-256 of "<salt>:1111", worked out by hand.
const PinDigest kMainPcPin{
    QStringLiteral("ae3719681d531674031d53c4016c66c4b70839580e9d113990c2df0b36aec49c"),
    QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf")};

TEST(PinHashTest, SaltFirstJoinedByColon) {
    // SHA-256 of "00112233445566778899aabbccddeeff:1234", worked out with another tool.
    const PinDigest given = hash_pin("1234", QStringLiteral("00112233445566778899aabbccddeeff"));
    EXPECT_EQ(given.digest, "8ea092a8015b7f4e96d99819caed8bb5ddcd0f636cf2d11aff9a5a3c51cc2ff8");
    EXPECT_EQ(given.salt, "00112233445566778899aabbccddeeff");

    const PinDigest first = hash_pin("1234");
    const PinDigest second = hash_pin("1234");
    EXPECT_EQ(first.salt.size(), 32);
    EXPECT_EQ(first.digest.size(), 64);
    EXPECT_EQ(first.salt, first.salt.toLower());
    EXPECT_EQ(first.digest, first.digest.toLower());
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.digest, second.digest);
}

// No API answers: every read and write falls back to the local database.
class PinLocalTest : public AppTest {
protected:
    PinLocalTest() { use_api("http://127.0.0.1:" + std::to_string(closed_port())); }
    std::string stored(const char* key) {
        backend::Database db = backend::connect();
        return db.scalar_text("SELECT value FROM settings WHERE key = ?", key).value_or("");
    }
};

TEST_F(PinLocalTest, SaveVerifyAndSetupStateThroughTheLocalDatabase) {
    EXPECT_FALSE(is_app_setup_complete());
    EXPECT_FALSE(pin_settings_available());
    EXPECT_FALSE(verify_pin("1234"));

    save_pin(QString::fromUtf8("١٢٣٤"));
    EXPECT_TRUE(is_app_setup_complete());
    EXPECT_TRUE(pin_settings_available());
    EXPECT_EQ(stored(kAuthSetupKey), "1");
    const std::string first_salt = stored(kPinSaltKey);
    const QByteArray salted = QByteArray::fromStdString(first_salt + ":1234");
    EXPECT_EQ(QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex().toStdString(),
              stored(kPinHashKey));

    EXPECT_TRUE(verify_pin("1234"));
    EXPECT_TRUE(verify_pin(QString::fromUtf8("१२३४")));
    EXPECT_FALSE(verify_pin("1235"));
    EXPECT_FALSE(verify_pin("123"));
    EXPECT_FALSE(verify_pin("12345"));

    save_pin("1234");
    EXPECT_NE(stored(kPinSaltKey), first_salt);
    EXPECT_TRUE(verify_pin("1234"));
}

TEST_F(PinLocalTest, TooShortPinIsRefusedWithoutWriting) {
    for (const QString& pin : {QString("123"), QString("abcd"), QString("")}) {
        try {
            save_pin(pin);
            FAIL() << "accepted " << pin.toStdString();
        } catch (const PinError& e) {
            EXPECT_STREQ(e.what(), "PIN должен содержать 4 цифры");
        }
    }
    EXPECT_FALSE(is_app_setup_complete());
}

TEST_F(PinLocalTest, TamperedHashDoesNotVerify) {
    save_pin("4321");
    backend::Database db = backend::connect();
    db.run("UPDATE settings SET value = ? WHERE key = ?", std::string(63, 'a'), kPinHashKey);
    EXPECT_FALSE(verify_pin("4321"));
}

// The API answers: PIN settings live on the server, the local database is not touched.
class PinApiTest : public AppTest {};

TEST_F(PinApiTest, SavedAndVerifiedThroughTheApi) {
    RecordingServer server;
    use_api(server.url());
    save_pin("2580");
    const auto settings = server.settings();
    EXPECT_EQ(settings.at("app_auth_setup"), "1");
    EXPECT_EQ(settings.at("app_auth_pin_salt").size(), 32u);
    EXPECT_EQ(settings.at("app_auth_pin_hash").size(), 64u);
    EXPECT_TRUE(verify_pin("2580"));
    EXPECT_FALSE(verify_pin("0852"));
    EXPECT_TRUE(is_app_setup_complete());
    EXPECT_FALSE(std::filesystem::exists(backend::db_path()));
}

// A workstation: the main PC refuses settings writes and keeps its own PIN.
TEST_F(PinApiTest, RefusedWriteEndsInTheSaveError) {
    RecordingServer server;
    const PinDigest main_pin = kMainPcPin;
    server.set_setting("app_auth_pin_hash", main_pin.digest.toStdString());
    server.set_setting("app_auth_pin_salt", main_pin.salt.toStdString());
    server.set_setting("app_auth_setup", "1");
    server.on("PUT /api/settings/app_auth_pin_hash", [](const SeenRequest&) {
        return CannedResponse{403, R"({"detail":"Настройки доступны только на главном ПК"})"};
    });
    server.on("PUT /api/settings/app_auth_pin_salt", [](const SeenRequest&) {
        return CannedResponse{403, R"({"detail":"Настройки доступны только на главном ПК"})"};
    });
    server.on("PUT /api/settings/app_auth_setup", [](const SeenRequest&) {
        return CannedResponse{403, R"({"detail":"Настройки доступны только на главном ПК"})"};
    });
    use_api(server.url());
    try {
        save_pin("2222");
        FAIL() << "saved";
    } catch (const PinError& e) {
        EXPECT_STREQ(e.what(), "Не удалось сохранить PIN. Попробуйте ещё раз.");
    }
    EXPECT_TRUE(verify_pin("1111"));
    EXPECT_FALSE(verify_pin("2222"));
}

// A workstation keeps no database of its own: its main PC holds the PIN, and a failure to reach
// or to write to it stays a failure.
class PinWorkstationTest : public AppTest {
protected:
    void become_workstation(int main_pc_port) {
        backend::save_app_config(Json{{"network_mode", "client"},
                                      {"server_host", "127.0.0.1"},
                                      {"api_port", main_pc_port},
                                      {"api_token", "k"}});
        use_api("http://127.0.0.1:" + std::to_string(main_pc_port), "k");
    }
    // Every database file under the test's private directories.
    std::vector<std::filesystem::path> database_files() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".sqlite3") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(PinWorkstationTest, UnreachableMainPcIsShownAsItIs) {
    const int port = closed_port();
    become_workstation(port);
    try {
        save_pin("1234");
        FAIL() << "saved";
    } catch (const PinError& e) {
        const std::string expected = "Нет связи с API http://127.0.0.1:" + std::to_string(port);
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    EXPECT_FALSE(verify_pin("1234"));
    EXPECT_FALSE(pin_settings_available());
    EXPECT_FALSE(is_app_setup_complete());
    EXPECT_TRUE(database_files().empty()) << database_files().front();
}

TEST_F(PinWorkstationTest, RefusedWriteOnTheMainPcLeavesNoLocalFile) {
    RecordingServer main_pc;
    const PinDigest main_pin = kMainPcPin;
    main_pc.set_setting("app_auth_pin_hash", main_pin.digest.toStdString());
    main_pc.set_setting("app_auth_pin_salt", main_pin.salt.toStdString());
    main_pc.set_setting("app_auth_setup", "1");
    for (const char* key : {"app_auth_pin_hash", "app_auth_pin_salt", "app_auth_setup"}) {
        main_pc.reply(std::string("PUT /api/settings/") + key,
                      {403, R"({"detail":"Настройки доступны только на главном ПК"})"});
    }
    become_workstation(main_pc.port());
    EXPECT_TRUE(is_app_setup_complete());
    try {
        save_pin("2222");
        FAIL() << "saved";
    } catch (const PinError& e) {
        EXPECT_STREQ(e.what(), "Не удалось сохранить PIN. Попробуйте ещё раз.");
    }
    EXPECT_TRUE(verify_pin("1111"));
    EXPECT_FALSE(verify_pin("2222"));
    EXPECT_TRUE(database_files().empty()) << database_files().front();
}

}  // namespace
}  // namespace vendello::test
