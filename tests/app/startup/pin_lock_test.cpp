#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>

#include "app/async_calls.h"
#include "app/served_app_test.h"
#include "app/startup/pin_lock.h"
#include "backend/config/storage.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Letters and separators are dropped rather than rejected, so "12a34" comes out as "1234", and
// input without a decimal digit gives an empty string instead of an error. Length is not judged at
// this step; save_pin refuses a result that is too short.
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

class PinSetupStateTest : public ServedAppTest {};

TEST_F(PinSetupStateTest, SetUpOnceTheServerHasAPin) {
    EXPECT_FALSE(is_app_setup_complete());
    ASSERT_TRUE(service().auth().set_pin({"2580", std::nullopt, std::nullopt}).ok);
    EXPECT_TRUE(is_app_setup_complete());
}

class PinSetupUnreachableTest : public AppTest {};

// Nothing answers: not set up, and no database of its own appears in its place.
TEST_F(PinSetupUnreachableTest, AServerThatCannotBeAskedIsNotSetUp) {
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    EXPECT_FALSE(is_app_setup_complete());
    EXPECT_FALSE(std::filesystem::exists(backend::db_path()));
}

// Start-up asks before any window exists; the answer comes from a worker thread while the
// events of the splash are handled.
class PinSetupAsyncTest : public AsyncCallTest {};

TEST_F(PinSetupAsyncTest, TheAnswerIsWaitedForWithoutBlockingEvents) {
    RecordingServer main_pc;
    HeldAnswers held;
    main_pc.on("GET /api/auth/status", [&](const SeenRequest&) {
        held.wait();
        return CannedResponse{200, R"({"pin_set": true, "recovery_code_set": false})"};
    });
    use_api(main_pc.url());
    bool timer_fired = false;
    // Fires only while the wait handles events, and lets the answer go.
    QTimer::singleShot(0, [&] {
        timer_fired = true;
        held.open();
    });
    EXPECT_TRUE(is_app_setup_complete());
    EXPECT_TRUE(timer_fired);
    EXPECT_EQ(main_pc.count("GET", "/api/auth/status"), 1);
}

}  // namespace
}  // namespace vendello::test
