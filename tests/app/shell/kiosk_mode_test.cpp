// What a kiosk sign-in opens: the lock screen's kiosk sign-in checked by the server, and the
// window's kiosk mode, the kiosk page alone until the administrator's PIN leaves it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/pages/page.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/shell/sidebar.h"
#include "app/startup/kiosk_login_dialog.h"
#include "app/startup/pin_unlock_dialog.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class KioskModeTest : public ServedAppTest {
protected:
    KioskModeTest() {
        EXPECT_TRUE(service().auth().set_pin({"7777", std::nullopt, std::nullopt}).ok);
        service().kiosk().create_kiosk_account({"kiosk@shop.local", "секрет-42", "Зал"});
        service().kiosk().create_kiosk_account({"open@shop.local", std::nullopt, "Вход"});
        product_cache().reload_now();
    }
    // Signs in on the lock screen as the kiosk would; the error line the sign-in showed.
    QString sign_in(PinUnlockDialog& lock, const QString& login, const QString& password) {
        ScriptedDialogs dialogs;
        QString error;
        dialogs.then([&](QDialog& dialog) {
            auto& form = dynamic_cast<KioskLoginDialog&>(dialog);
            form.login_field()->setText(login);
            form.password_field()->setText(password);
            QTest::mouseClick(form.findChild<QPushButton*>("kioskLoginSubmitBtn"), Qt::LeftButton);
            error = form.error_visible() ? form.error_text() : QString();
            return form.result();
        });
        QTest::mouseClick(lock.findChild<QPushButton*>("kioskSignInBtn"), Qt::LeftButton);
        return error;
    }
};

TEST_F(KioskModeTest, LockScreenSignsInAKioskAccountAndRefusesWrongCredentialsAlike) {
    const struct {
        QString login, password;
        bool accepted;
    } cases[] = {
        {"kiosk@shop.local", "секрет-43", false},
        {"nobody@shop.local", "секрет-42", false},
        {"kiosk@shop.local", "секрет-42", true},
        {"open@shop.local", "", true},
    };
    for (const auto& c : cases) {
        PinUnlockDialog lock;
        const QString error = sign_in(lock, c.login, c.password);
        EXPECT_EQ(lock.result() == QDialog::Accepted, c.accepted) << c.login.toStdString();
        EXPECT_EQ(lock.kiosk_signed_in(), c.accepted) << c.login.toStdString();
        EXPECT_EQ(error, c.accepted ? QString() : QStringLiteral("Неверный логин или пароль"))
            << c.login.toStdString();
    }
}

TEST_F(KioskModeTest, KioskModeShowsTheKioskAloneAndOnlyThePinLeavesIt) {
    MainWindow window;
    window.show();
    window.enter_kiosk_mode();
    EXPECT_TRUE(window.kiosk_mode());
    EXPECT_EQ(window.current_key(), "kiosk");
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(window.sidebar()->isVisible());
    EXPECT_FALSE(window.findChild<QWidget*>("sidebarRail")->isVisible());
    EXPECT_FALSE(window.receipt_panel()->isVisible());
    for (const char* key : {"terminal", "settings", "warehouse", "balance"}) {
        window.navigate(key);
        EXPECT_EQ(window.current_key(), "kiosk") << key;
    }

    auto* leave = window.page("kiosk")->findChild<QPushButton*>("kioskLeaveBtn");
    ASSERT_NE(leave, nullptr);
    EXPECT_TRUE(leave->isVisible());
    ScriptedPrompts prompts;
    prompts.answer_text(QStringLiteral("1234"));
    prompts.answer(StandardButton::Ok);
    QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_EQ(prompts.text_requests().size(), 1u);
    EXPECT_TRUE(prompts.text_requests()[0].password);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Неверный PIN. Осталось попыток: 4");
    EXPECT_TRUE(window.kiosk_mode());
    EXPECT_EQ(window.current_key(), "kiosk");

    // Closing the window is leaving too: the PIN first.
    prompts.answer_text(std::nullopt);
    EXPECT_FALSE(window.close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.kiosk_mode());

    prompts.answer_text(QStringLiteral("7777"));
    QTest::mouseClick(leave, Qt::LeftButton);
    EXPECT_FALSE(window.kiosk_mode());
    EXPECT_EQ(window.current_key(), "terminal");
    EXPECT_TRUE(window.sidebar()->isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(leave->isVisible());
    window.navigate("balance");
    EXPECT_EQ(window.current_key(), "balance");
}

}  // namespace
}  // namespace vendello::test
