#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "app/served_app_test.h"
#include "app/startup/client_connect_dialog.h"
#include "app/startup/first_setup_dialog.h"
#include "app/startup/initial_setup_choice_dialog.h"
#include "app/startup/pin_lock.h"
#include "app/startup/pin_unlock_dialog.h"
#include "app/startup/recovery_code.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/db/secret_hash.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Presses the dialog's button of that name with the mouse, as the user would.
void press(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The digits of the recovery code a message showed, "" when it showed none.
QString shown_code(const MessageRequest& message) {
    // Both the title and the button text must match, so an ordinary message that happens to hold
    // digits is not taken for a code.
    if (message.title != "Код восстановления" || message.confirm_text != "Я записал код") {
        return {};
    }
    const auto match =
        QRegularExpression("([0-9]{4}) ([0-9]{4}) ([0-9]{4}) ([0-9]{4})").match(message.text);
    // The code is shown in four groups and returned without the spaces: "1234 5678 9012 3456"
    // becomes "1234567890123456", 16 characters.
    return match.hasMatch() ? match.captured(0).remove(' ') : QString();
}

// The dialogs against the real API: the server holds, checks and counts the PIN.
class AuthDialogTest : public ServedAppTest {
protected:
    std::string stored(const char* key) {
        return db().scalar_text("SELECT value FROM settings WHERE key = ?", key).value_or("");
    }
    // Read from the database, so that looking counts no attempt.
    bool pin_is(const std::string& pin) {
        return backend::secret_matches(stored("app_auth_pin_hash"), pin);
    }
    bool code_is(const QString& code) {
        return backend::secret_matches(stored("app_auth_recovery_hash"), code.toStdString());
    }
    void choose_pin(const std::string& pin) {
        ASSERT_TRUE(service().auth().set_pin({pin, std::nullopt, std::nullopt}).ok);
    }
    QString make_code(const std::string& pin) {
        return QString::fromStdString(service().auth().create_recovery_code({pin}).code.value());
    }
};

TEST_F(AuthDialogTest, ChoiceDialogButtonsChooseTheRole) {
    {
        InitialSetupChoiceDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "Vendello — тип установки");
        EXPECT_EQ(dialog.minimumWidth(), 520);
        QPushButton* main = dialog.findChild<QPushButton*>("mainChoiceBtn");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->text(), "Главный компьютер (первая установка)");
        EXPECT_EQ(style_class(main), "primaryBtn");
        press(dialog, "mainChoiceBtn");
        // accept() and reject() record the result even when the dialog was never executed.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.choice(), "main");
    }
    {
        InitialSetupChoiceDialog dialog;
        QPushButton* client = dialog.findChild<QPushButton*>("clientChoiceBtn");
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->text(), "Рабочее место (подключение к главному ПК)");
        EXPECT_EQ(style_class(client), "outlineBtn");
        press(dialog, "clientChoiceBtn");
        EXPECT_EQ(dialog.choice(), "client");
    }
    {
        InitialSetupChoiceDialog dialog;
        EXPECT_EQ(dialog.findChild<QPushButton*>("exitBtn")->text(), "Выход");
        press(dialog, "exitBtn");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Leaving makes no choice, so the caller gets an empty role and not a default one.
        EXPECT_EQ(dialog.choice(), "");
    }
}

TEST_F(AuthDialogTest, FirstSetupChecksThenSaves) {
    FirstSetupDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Vendello — настройка");
    EXPECT_FALSE(dialog.error_visible());
    EXPECT_EQ(dialog.pin_field()->maxLength(), 4);
    EXPECT_EQ(dialog.pin_field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.pin_field()->placeholderText(), "••••");

    dialog.pin_field()->setText("12");
    press(dialog, "setupSubmitBtn");
    EXPECT_TRUE(dialog.error_visible());
    EXPECT_EQ(dialog.error_text(), "PIN должен состоять из 4 цифр.");

    dialog.pin_field()->setText("1234");
    dialog.repeat_field()->setText("1243");
    press(dialog, "setupSubmitBtn");
    EXPECT_EQ(dialog.error_text(), "PIN и подтверждение не совпадают.");
    EXPECT_FALSE(is_app_setup_complete());

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    dialog.repeat_field()->setText("1234");
    QTest::keyClick(dialog.repeat_field(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The refusal of the mismatched PIN is gone by the time the recovery code shows.
    EXPECT_FALSE(dialog.error_visible());
    EXPECT_TRUE(pin_is("1234"));
    EXPECT_TRUE(is_app_setup_complete());
    // The recovery code is shown once, after the PIN was chosen, and only its hash is kept.
    ASSERT_EQ(prompts.messages().size(), 1u);
    const QString code = shown_code(prompts.messages()[0]);
    ASSERT_EQ(code.size(), 16);
    EXPECT_TRUE(code_is(code));
    auto rows = db().query("SELECT key, value FROM settings");
    while (rows.step()) {
        EXPECT_EQ(rows.text(1).find(code.toStdString()), std::string::npos) << rows.text(0);
        EXPECT_EQ(rows.text(1).find("1234"), std::string::npos) << rows.text(0);
    }

    // Set up meanwhile elsewhere: a PIN once chosen is not replaced from here.
    FirstSetupDialog again;
    again.pin_field()->setText("9999");
    again.repeat_field()->setText("9999");
    press(again, "setupSubmitBtn");
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.error_text(), "Укажите текущий PIN или код восстановления");
    EXPECT_TRUE(again.findChild<QPushButton*>("setupSubmitBtn")->isEnabled());
    EXPECT_TRUE(pin_is("1234"));
}

TEST_F(AuthDialogTest, PinFieldAcceptsOnlyAsciiDigitsWhileTyping) {
    PinUnlockDialog dialog;
    QLineEdit* field = dialog.pin_field();
    QString text = "12a";
    // validate() takes the text and the cursor position by reference, so both have to be
    // variables.
    int pos = 0;
    // A validator may call such text invalid or merely unfinished; either way it is not acceptable
    // as a PIN.
    EXPECT_NE(field->validator()->validate(text, pos), QValidator::Acceptable);
    // The leading zero counts as a digit of its own, because the PIN is text and not a number.
    text = "0912";
    EXPECT_EQ(field->validator()->validate(text, pos), QValidator::Acceptable);
    // Equal minimum and maximum fix the width of the field.
    EXPECT_EQ(field->minimumWidth(), 120);
    EXPECT_EQ(field->maximumWidth(), 120);
}

TEST_F(AuthDialogTest, UnlockCountsOnlyWrongFourDigitPinsAndTheCountOutlivesTheDialog) {
    choose_pin("7777");
    ScriptedPrompts prompts;
    {
        PinUnlockDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "Vendello — вход");

        dialog.pin_field()->setText("777");
        press(dialog, "pinSubmitBtn");
        EXPECT_EQ(dialog.error_text(), "Введите 4 цифры PIN-кода.");
        EXPECT_EQ(dialog.attempts(), 0);

        for (int i = 1; i <= 4; ++i) {
            dialog.pin_field()->setText("1234");
            press(dialog, "pinSubmitBtn");
            EXPECT_EQ(dialog.attempts(), i);
            EXPECT_EQ(dialog.pin_field()->text(), "");
            EXPECT_EQ(dialog.error_text(),
                      QStringLiteral("Неверный PIN. Осталось попыток: %1").arg(5 - i));
        }
        EXPECT_TRUE(prompts.messages().empty());

        prompts.answer(StandardButton::Ok);
        dialog.pin_field()->setText("1234");
        press(dialog, "pinSubmitBtn");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, "Вход");
        EXPECT_EQ(prompts.messages()[0].text, "Превышено число попыток. Приложение будет закрыто.");
        EXPECT_EQ(prompts.messages()[0].kind, "warning");
    }
    // The application started again: the server still waits out its cooling-off, and not
    // even the right PIN opens it.
    PinUnlockDialog dialog;
    prompts.answer(StandardButton::Ok);
    dialog.pin_field()->setText("7777");
    press(dialog, "pinSubmitBtn");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text, "Превышено число попыток. Приложение будет закрыто.");
}

TEST_F(AuthDialogTest, UnlockAcceptsTheRightPinAndReportsAMissingOne) {
    {
        PinUnlockDialog dialog;
        dialog.pin_field()->setText("7777");
        press(dialog, "pinSubmitBtn");
        EXPECT_EQ(dialog.error_text(),
                  "PIN не найден в базе. Нажмите «Забыли PIN?» и задайте новый.");
        EXPECT_EQ(dialog.attempts(), 0);
    }
    // Set up before recovery codes existed, with the PIN "1111" as a SHA-256 digest of
    // "{salt}:1111" (worked out by hand): the first unlock makes and shows a code, once, and
    // the PIN is kept as Argon2id from then on.
    db().run("INSERT INTO settings (key, value) VALUES (?, ?), (?, ?), ('app_auth_setup', '1')",
             std::string("app_auth_pin_hash"),
             std::string("ae3719681d531674031d53c4016c66c4b70839580e9d113990c2df0b36aec49c"),
             std::string("app_auth_pin_salt"), std::string("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    {
        PinUnlockDialog dialog;
        dialog.pin_field()->setText("1111");
        QTest::keyClick(dialog.pin_field(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(code_is(shown_code(prompts.messages()[0])));
    EXPECT_TRUE(pin_is("1111"));
    EXPECT_EQ(stored("app_auth_pin_salt"), "");
    PinUnlockDialog dialog;
    dialog.pin_field()->setText("1111");
    QTest::keyClick(dialog.pin_field(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(AuthDialogTest, ForgotPinTakesTheRecoveryCodeThenSetsANewPin) {
    choose_pin("7777");
    const QString code = make_code("7777");
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;
    dialog.pin_field()->setText("1234");
    press(dialog, "pinSubmitBtn");
    ASSERT_EQ(dialog.attempts(), 1);

    prompts.answer(StandardButton::Yes);
    prompts.answer_text(format_recovery_code(code));
    prompts.answer_text(QString::fromUtf8("٥6x٧8"));  // no validator here: other digits count
    prompts.answer_text(QStringLiteral("5678"));
    prompts.answer(StandardButton::Ok);  // the new recovery code
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");

    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[0].title, "Новый PIN");
    EXPECT_EQ(prompts.messages()[0].text,
              "Задать новый 4-значный PIN на этом компьютере?\nСтарый код будет заменён.");
    const QString next_code = shown_code(prompts.messages()[1]);
    EXPECT_EQ(next_code.size(), 16);
    EXPECT_EQ(prompts.messages()[2].text, "PIN сохранён. Войдите с новым кодом.");
    ASSERT_EQ(prompts.text_requests().size(), 3u);
    EXPECT_EQ(prompts.text_requests()[0].title, "Новый PIN");
    EXPECT_EQ(prompts.text_requests()[0].label, "Введите код восстановления (16 цифр):");
    EXPECT_EQ(prompts.text_requests()[1].label, "Введите новый PIN (4 цифры):");
    EXPECT_TRUE(prompts.text_requests()[1].password);
    EXPECT_EQ(prompts.text_requests()[2].label, "Повторите PIN:");
    EXPECT_EQ(dialog.attempts(), 0);
    EXPECT_FALSE(dialog.error_visible());
    EXPECT_TRUE(pin_is("5678"));
    // A used code is spent: the one shown now replaces it.
    EXPECT_FALSE(code_is(code));
    EXPECT_TRUE(code_is(next_code));

    dialog.pin_field()->setText("5678");
    press(dialog, "pinSubmitBtn");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AuthDialogTest, ForgotPinWithoutTheRightCodeChangesNothing) {
    choose_pin("7777");
    const QString code = make_code("7777");
    QString wrong = code;
    wrong[0] = QChar(wrong[0] == '0' ? '1' : '0');
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;
    int closed = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&closed] { ++closed; });

    prompts.answer(StandardButton::No);
    press(dialog, "forgotPinBtn");
    EXPECT_TRUE(prompts.text_requests().empty());

    prompts.answer(StandardButton::Yes);
    prompts.answer_text(std::nullopt);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.text_requests().size(), 1u);

    // A short code is not an attempt.
    prompts.answer(StandardButton::Yes);
    prompts.answer_text(code.left(12));
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.messages().back().text, "Код восстановления состоит из 16 цифр.");
    EXPECT_EQ(dialog.attempts(), 0);

    // A wrong code counts as a wrong PIN does, on the server's one count.
    const auto try_wrong_code = [&] {
        prompts.answer(StandardButton::Yes);
        prompts.answer_text(wrong);
        prompts.answer_text(QStringLiteral("1212"));
        prompts.answer_text(QStringLiteral("1212"));
        prompts.answer(StandardButton::Ok);
        press(dialog, "forgotPinBtn");
    };
    dialog.pin_field()->setText("1234");
    press(dialog, "pinSubmitBtn");
    for (int i = 2; i <= 4; ++i) {
        try_wrong_code();
        EXPECT_EQ(prompts.messages().back().text,
                  QStringLiteral("Неверный код восстановления. Осталось попыток: %1").arg(5 - i));
        EXPECT_EQ(dialog.attempts(), i);
    }
    EXPECT_EQ(closed, 0);

    try_wrong_code();
    EXPECT_EQ(prompts.messages().back().title, "Вход");
    EXPECT_EQ(prompts.messages().back().text, "Превышено число попыток. Приложение будет закрыто.");
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(pin_is("7777"));
    EXPECT_FALSE(pin_is("1212"));
    EXPECT_TRUE(code_is(code));
}

TEST_F(AuthDialogTest, ForgotPinStopsOnEveryRefusalAfterTheCode) {
    choose_pin("7777");
    const QString code = make_code("7777");
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;

    prompts.answer(StandardButton::Yes);
    prompts.answer_text(code);
    prompts.answer_text(QStringLiteral("12"));
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.messages().back().text, "PIN должен состоять из 4 цифр.");

    prompts.answer(StandardButton::Yes);
    prompts.answer_text(code);
    prompts.answer_text(QStringLiteral("1212"));
    prompts.answer_text(QStringLiteral("2121"));
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.messages().back().text, "PIN и подтверждение не совпадают.");

    prompts.answer(StandardButton::Yes);
    prompts.answer_text(code);
    prompts.answer_text(std::nullopt);
    press(dialog, "forgotPinBtn");
    EXPECT_TRUE(pin_is("7777"));
    EXPECT_TRUE(code_is(code));
    EXPECT_EQ(stored("app_auth_failures"), "");
}

TEST_F(AuthDialogTest, ForgotPinOfAnInstallationWithoutACodeIsRefused) {
    choose_pin("7777");  // set up before recovery codes existed
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.messages().back().text,
              "Код восстановления для этой установки ещё не создан.\nОн будет показан после "
              "входа с текущим PIN-кодом.");
    EXPECT_TRUE(prompts.text_requests().empty());
    EXPECT_TRUE(pin_is("7777"));
}

TEST_F(AuthDialogTest, ForgotPinWithNoPinStoredSetsTheFirstOneWithoutACode) {
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;
    prompts.answer(StandardButton::Yes);
    prompts.answer_text(QStringLiteral("2468"));
    prompts.answer_text(QStringLiteral("2468"));
    prompts.answer(StandardButton::Ok);  // the recovery code
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    ASSERT_EQ(prompts.text_requests().size(), 2u);
    EXPECT_EQ(prompts.text_requests()[0].label, "Введите новый PIN (4 цифры):");
    EXPECT_TRUE(pin_is("2468"));
    EXPECT_TRUE(code_is(shown_code(prompts.messages()[1])));
    EXPECT_EQ(prompts.messages()[2].text, "PIN сохранён. Войдите с новым кодом.");
}

// A main PC stood in for, to see what a workstation sends it and how it takes refusals.
class MainPcStandInTest : public AppTest {
protected:
    void main_pc_has(bool pin_set, bool recovery_code_set) {
        m_main_pc.reply(
            "GET /api/auth/status",
            {200, Json{{"pin_set", pin_set}, {"recovery_code_set", recovery_code_set}}.dump()});
    }
    RecordingServer m_main_pc;
};

class WorkstationAuthTest : public MainPcStandInTest {
protected:
    WorkstationAuthTest() {
        backend::save_app_config(Json{{"network_mode", "client"},
                                      {"server_host", "127.0.0.1"},
                                      {"api_port", m_main_pc.port()},
                                      {"api_token", "k"}});
        use_api(m_main_pc.url(), "k");
    }
};

class ConnectDialogTest : public MainPcStandInTest {};

TEST_F(WorkstationAuthTest, ARefusedNewPinIsShownWithTheMainPcsReason) {
    main_pc_has(true, true);
    m_main_pc.reply("POST /api/auth/pin",
                    {403, R"({"detail":"Настройки доступны только на главном ПК"})"});
    ScriptedPrompts prompts;
    PinUnlockDialog dialog;
    prompts.answer(StandardButton::Yes);
    prompts.answer_text(QStringLiteral("1234 5678 9012 3456"));
    prompts.answer_text(QStringLiteral("2222"));
    prompts.answer_text(QStringLiteral("2222"));
    prompts.answer(StandardButton::Ok);
    press(dialog, "forgotPinBtn");
    EXPECT_EQ(prompts.messages().back().text,
              "Не удалось сохранить:\nНастройки доступны только на главном ПК");
    EXPECT_EQ(m_main_pc.last().body, R"({"pin":"2222","recovery_code":"1234567890123456"})");
    EXPECT_EQ(m_main_pc.count("POST", "/api/auth/recovery-code"), 0);
    // Nothing of the PIN is kept on the workstation.
    EXPECT_FALSE(std::filesystem::exists(backend::db_path()));
}

TEST_F(WorkstationAuthTest, AFailedCheckIsShownAndCountsNothing) {
    main_pc_has(true, true);
    m_main_pc.reply("POST /api/auth/unlock", {503, R"({"detail":"Сервер занят"})"});
    PinUnlockDialog dialog;
    int closed = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&closed] { ++closed; });
    dialog.pin_field()->setText("1234");
    press(dialog, "pinSubmitBtn");
    EXPECT_EQ(dialog.error_text(), "Сервер занят");
    EXPECT_EQ(dialog.attempts(), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("pinSubmitBtn")->isEnabled());
}

TEST_F(ConnectDialogTest, ConnectDialogValidatesSavesAndProbes) {
    ClientConnectDialog dialog;
    EXPECT_EQ(dialog.port_field()->value(), 8765);
    press(dialog, "connectBtn");
    EXPECT_EQ(dialog.error_text(), "Введите IP главного компьютера.");
    dialog.host_field()->setText(" 127.0.0.1 ");
    press(dialog, "connectBtn");
    EXPECT_EQ(dialog.error_text(), "Введите ключ доступа с главного ПК.");

    // The main PC answers but has no PIN yet.
    main_pc_has(false, false);
    dialog.port_field()->setValue(m_main_pc.port());
    dialog.key_field()->setText(" main-key ");
    press(dialog, "connectBtn");
    EXPECT_EQ(dialog.error_text(),
              "На главном ПК ещё не задан PIN-код.\nЗавершите первичную настройку на главном "
              "компьютере.");
    const backend::NetworkConfig saved = backend::load_network_config();
    EXPECT_EQ(saved.network_mode, "client");
    EXPECT_EQ(saved.server_host, "127.0.0.1");
    EXPECT_EQ(saved.api_port, m_main_pc.port());
    EXPECT_EQ(saved.api_token, "main-key");
    EXPECT_EQ(m_main_pc.last().path, "/api/auth/status");
    EXPECT_EQ(m_main_pc.last().token, "main-key");

    main_pc_has(true, false);
    press(dialog, "connectBtn");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConnectDialogTest, ConnectDialogReportsAnUnreachableMainPc) {
    const int port = closed_port();
    ClientConnectDialog dialog;
    dialog.host_field()->setText("127.0.0.1");
    dialog.port_field()->setValue(port);
    dialog.key_field()->setText("k");
    press(dialog, "connectBtn");
    const QString expected = QStringLiteral(
                                 "Не удалось подключиться к http://127.0.0.1:%1.\nПроверьте IP, "
                                 "порт, ключ и что на главном ПК включён режим сервера.\n\n")
                                 .arg(port);
    EXPECT_TRUE(dialog.error_text().startsWith(expected)) << dialog.error_text().toStdString();
    // The cause names the address it asked, without a stray "?" after the path.
    EXPECT_TRUE(dialog.error_text().endsWith(
        QStringLiteral("http://127.0.0.1:%1/api/health: нет соединения").arg(port)))
        << dialog.error_text().toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(backend::load_network_config().network_mode, "client");
}

}  // namespace
}  // namespace vendello::test
