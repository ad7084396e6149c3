#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/api/product_cache.h"
#include "app/async_calls.h"
#include "app/startup/client_connect_dialog.h"
#include "app/startup/data_side.h"
#include "app/startup/pin_unlock_dialog.h"
#include "backend/config/network_config.h"
#include "backend/http/api_server.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The long waits of start-up run on worker threads: the window keeps handling its events.
class StartupAsyncTest : public AsyncCallTest {};

TEST_F(StartupAsyncTest, BootDoesNotWaitForTheFirstProductList) {
    RecordingServer main_pc;
    HeldAnswers held;
    // The handler blocks inside the server until held.open(), which keeps the request under way
    // for as long as the test needs.
    main_pc.on("GET /api/products", [&](const SeenRequest&) {
        held.wait();
        return CannedResponse{200, R"({"version":"v1","full":true,"removed_ids":[],
                                        "products":[{"id":31,"name":"Кекс","sale_price":90}]})"};
    });
    backend::save_app_config(Json{
        {"network_mode", "client"}, {"server_host", "127.0.0.1"}, {"api_port", main_pc.port()}});
    backend::ApiServer unused;
    DataSideOptions options;
    options.client_attempts = 2;
    DataSide data(unused, options);
    data.boot();
    // Start-up goes on to the PIN dialog while the list is on its way.
    ASSERT_TRUE(held.waiting(1));
    bool timer_fired = false;
    // A zero-delay timer fires only when the event loop runs, so a blocked GUI thread would leave
    // the flag false.
    QTimer::singleShot(0, [&] { timer_fired = true; });
    EXPECT_TRUE(wait_until([&] { return timer_fired; }));

    held.open();
    ASSERT_TRUE(wait_until(
        [] { return !cached_products().empty() && cached_products().front().id == "31"; }));
    // The version comes from the same answer as the products, so the cache has to take over both.
    EXPECT_EQ(product_cache().version(), "v1");
    data.shutdown();
}

TEST_F(StartupAsyncTest, ConnectionProbeKeepsTheDialogAnsweringAndItsButtonOff) {
    RecordingServer main_pc;
    main_pc.reply("GET /api/auth/status", {200, R"({"pin_set":true,"recovery_code_set":true})"});
    HeldAnswers held;
    main_pc.on("GET /api/health", [&](const SeenRequest&) {
        held.wait();
        return CannedResponse{200, R"({"status":"ok"})"};
    });
    ClientConnectDialog dialog;
    dialog.show();
    QPushButton* connect_button = dialog.findChild<QPushButton*>("connectBtn");
    ASSERT_NE(connect_button, nullptr);
    dialog.host_field()->setText("127.0.0.1");
    dialog.port_field()->setValue(main_pc.port());
    dialog.key_field()->setText("main-key");

    connect_button->click();
    ASSERT_TRUE(held.waiting(1));
    EXPECT_FALSE(connect_button->isEnabled());
    // Pressed again meanwhile: nothing more is sent.
    connect_button->click();
    bool timer_fired = false;
    QTimer::singleShot(0, [&] { timer_fired = true; });
    EXPECT_TRUE(wait_until([&] { return timer_fired; }));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    held.open();
    ASSERT_TRUE(wait_until([&] { return dialog.result() == QDialog::Accepted; }));
    EXPECT_TRUE(connect_button->isEnabled());
    EXPECT_EQ(main_pc.count("GET", "/api/health"), 1);
    EXPECT_EQ(main_pc.last().token, "main-key");
    EXPECT_EQ(backend::load_network_config().network_mode, "client");
}

TEST_F(StartupAsyncTest, PinCheckKeepsTheDialogAnsweringAndItsButtonsOff) {
    RecordingServer main_pc;
    main_pc.reply("GET /api/auth/status", {200, R"({"pin_set":true,"recovery_code_set":true})"});
    HeldAnswers held;
    main_pc.on("POST /api/auth/unlock", [&](const SeenRequest&) {
        held.wait();
        return CannedResponse{200, R"({"ok":false,"attempts_left":3,"retry_after_seconds":0})"};
    });
    use_api(main_pc.url());
    PinUnlockDialog dialog;
    dialog.show();
    auto* enter = dialog.findChild<QPushButton*>("pinSubmitBtn");
    auto* forgot = dialog.findChild<QPushButton*>("forgotPinBtn");
    ASSERT_NE(enter, nullptr);
    ASSERT_NE(forgot, nullptr);
    dialog.pin_field()->setText("1234");

    enter->click();
    ASSERT_TRUE(held.waiting(1));
    EXPECT_FALSE(enter->isEnabled());
    EXPECT_FALSE(forgot->isEnabled());
    // Enter pressed again meanwhile: nothing more is sent.
    QTest::keyClick(dialog.pin_field(), Qt::Key_Return);
    EXPECT_FALSE(dialog.error_visible());

    held.open();
    ASSERT_TRUE(wait_until([&] { return dialog.error_visible(); }));
    EXPECT_EQ(dialog.error_text(), "Неверный PIN. Осталось попыток: 3");
    EXPECT_EQ(dialog.attempts(), 2);
    EXPECT_TRUE(enter->isEnabled());
    EXPECT_TRUE(forgot->isEnabled());
    EXPECT_EQ(main_pc.count("POST", "/api/auth/unlock"), 1);
}

}  // namespace
}  // namespace vendello::test
