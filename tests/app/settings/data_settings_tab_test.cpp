// The "Данные" tab against a real in-process server: the network save rules of each mode, the
// connection checks, the key on screen, the data folder, export and import.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/served_app_test.h"
#include "app/settings/data_export_card.h"
#include "app/settings/data_folder_card.h"
#include "app/settings/data_job.h"
#include "app/settings/data_settings_tab.h"
#include "app/settings/data_texts.h"
#include "app/settings/network_key_field.h"
#include "app/settings/network_origins_editor.h"
#include "app/settings/network_settings_card.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/db/schema.h"

namespace vendello::test {
namespace {

using app::StandardButton;
using nlohmann::json;

class DataSettingsTabTest : public ServedAppTest {
protected:
    DataSettingsTabTest() {
        DirectCalls direct;
        db().run("INSERT INTO settings (key, value) VALUES ('marker', 'магазин')");
    }
    int served_port() const {
        const std::string url = app::get_api()->base_url();
        return std::stoi(url.substr(url.rfind(':') + 1));
    }
    std::unique_ptr<app::DataSettingsTab> make_tab() {
        return std::make_unique<app::DataSettingsTab>();
    }
    static void set_mode(app::DataSettingsTab& tab, const char* mode) {
        QComboBox* list = tab.network_card()->mode_list();
        list->setCurrentIndex(list->findData(QString::fromLatin1(mode)));
    }
    // The working database's marker, read by the server itself.
    std::optional<std::string> marker() {
        DirectCalls direct;
        return db().scalar_text("SELECT value FROM settings WHERE key = 'marker'");
    }
    static json stored_config() { return backend::load_app_config(); }
    // The tab's own call that needs the access key in server mode (the data folder).
    static void expect_window_works(app::DataSettingsTab& tab) {
        tab.folder_card()->folder_field()->setText(QStringLiteral("—"));
        tab.refresh();
        EXPECT_FALSE(tab.folder_card()->folder_field()->text().isEmpty());
        EXPECT_NE(tab.folder_card()->folder_field()->text(), QStringLiteral("—"));
    }
    static QString last_text(const ScriptedPrompts& prompts) {
        return prompts.messages().empty() ? QString() : prompts.messages().back().text;
    }
};

TEST(DataTextsTest, ExportSizesAndTimeOuts) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{50000, "48 КБ"},   {2000000, "1.91 МБ"}, {0, "0 КБ"},
                 {104857, "102 КБ"}, {104858, "0.10 МБ"},  {471859200, "450.00 МБ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::export_size_text(c.bytes).toStdString(), c.text) << c.bytes;
    }
    EXPECT_EQ(app::default_export_path(QString(), QDate(2026, 3, 5)),
              QStringLiteral("vendello_2026-03-05.sqlite3"));
    EXPECT_EQ(app::default_export_path(QStringLiteral("/srv/shop"), QDate(2026, 3, 5)),
              QStringLiteral("/srv/shop/vendello_2026-03-05.sqlite3"));
    // A large shop's copy takes far longer than the usual ten seconds of a call.
    EXPECT_GE(app::data_job_timeout_seconds(0), 60);
    EXPECT_GE(app::data_job_timeout_seconds(450LL << 20), 200);
}

TEST_F(DataSettingsTabTest, ModeListShowsItsFieldsAtOnceAndTheCardsFollowTheStoredMode) {
    auto tab = make_tab();
    tab->show();
    auto* client_fields = tab->findChild<QWidget*>(QStringLiteral("clientFields"));
    auto* server_fields = tab->findChild<QWidget*>(QStringLiteral("serverFields"));
    auto* origins = tab->findChild<QWidget*>(QStringLiteral("corsEditor"));
    EXPECT_FALSE(client_fields->isVisible());
    EXPECT_FALSE(server_fields->isVisible());
    EXPECT_TRUE(origins->isVisible());
    set_mode(*tab, "client");
    EXPECT_TRUE(client_fields->isVisible());
    EXPECT_FALSE(origins->isVisible());
    EXPECT_NE(tab->folder_card(), nullptr);
    EXPECT_EQ(tab->network_card()->port_field()->value(), backend::DEFAULT_API_PORT);
    EXPECT_EQ(tab->network_card()->port_field()->buttonSymbols(), QAbstractSpinBox::NoButtons);
    set_mode(*tab, "server");
    EXPECT_TRUE(server_fields->isVisible());
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("serverInfo"))
                    ->text()
                    .startsWith(QStringLiteral("Текущий режим: Главный ПК (сервер).\n")));

    backend::save_network_config({{"network_mode", "client"}, {"server_host", "10.0.0.5"}});
    auto workstation = make_tab();
    EXPECT_EQ(workstation->folder_card(), nullptr);
    EXPECT_EQ(workstation->export_card(), nullptr);
    ASSERT_NE(workstation->findChild<QLabel*>(QStringLiteral("workstationNote")), nullptr);
    EXPECT_EQ(workstation->network_card()->host_field()->text(), QStringLiteral("10.0.0.5"));
}

TEST_F(DataSettingsTabTest, ServerSaveKeepsTheStoredKeyWhenTheFieldIsEmptyAndTheWindowWorks) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    // Standalone to main PC: the key is generated on save and this window goes on working.
    set_mode(*tab, "server");
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    const std::string generated = stored_config()["api_token"];
    EXPECT_EQ(generated.size(), 32u);
    EXPECT_EQ(stored_config()["network_mode"], "server");
    EXPECT_EQ(tab->network_card()->server_key()->key().toStdString(), generated);
    EXPECT_EQ(last_text(prompts), QStringLiteral("Сетевые настройки сохранены.\nПерезапустите "
                                                 "приложение, чтобы применить режим."));
    expect_window_works(*tab);

    // An empty key field sends no key: the stored one stays.
    tab->network_card()->server_key()->set_key(QString());
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    EXPECT_EQ(stored_config()["api_token"], generated);
    expect_window_works(*tab);

    // Back to one computer: nothing is refused any more, the window works.
    set_mode(*tab, "standalone");
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    EXPECT_EQ(stored_config()["network_mode"], "standalone");
    expect_window_works(*tab);
}

TEST_F(DataSettingsTabTest, NewKeyIsUrlSafeSavedAndTheWindowKeepsWorking) {
    backend::save_network_config({{"network_mode", "server"}});
    const std::string before = stored_config()["api_token"];
    use_api(app::get_api()->base_url(), before);
    auto tab = make_tab();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    tab->network_card()->create_new_key();
    const std::string key = stored_config()["api_token"];
    EXPECT_NE(key, before);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{32}$"))
                    .match(QString::fromStdString(key))
                    .hasMatch());
    EXPECT_EQ(tab->network_card()->server_key()->key().toStdString(), key);
    EXPECT_EQ(last_text(prompts),
              QStringLiteral("Создан новый ключ доступа.\nСохраните его на всех рабочих местах и "
                             "перезапустите приложения."));
    expect_window_works(*tab);
}

TEST_F(DataSettingsTabTest, WorkstationSaveChecksTheMainPcFirst) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    app::NetworkSettingsCard& card = *tab->network_card();
    set_mode(*tab, "client");

    const struct {
        const char* host;
        const char* key;
        const char* message;
    } missing[] = {{"", "k", "Укажите IP главного компьютера."},
                   {"127.0.0.1", "", "Укажите ключ доступа с главного ПК."}};
    for (const auto& c : missing) {
        card.host_field()->setText(QString::fromUtf8(c.host));
        card.client_key()->set_key(QString::fromUtf8(c.key));
        prompts.answer(StandardButton::Ok);
        card.save();
        EXPECT_EQ(last_text(prompts).toStdString(), c.message);
        EXPECT_FALSE(stored_config().contains("network_mode"));
    }

    // Nothing answers: the user is asked, and "Нет" saves nothing.
    card.host_field()->setText(QStringLiteral("127.0.0.1"));
    card.port_field()->setValue(closed_port());
    card.client_key()->set_key(QStringLiteral("main-pc-key"));
    prompts.answer(StandardButton::No);
    card.save();
    EXPECT_TRUE(
        last_text(prompts).startsWith(QStringLiteral("Не удалось подключиться к главному ПК:\n")));
    EXPECT_TRUE(last_text(prompts).endsWith(QStringLiteral("\n\nСохранить настройки всё равно?")));
    EXPECT_FALSE(stored_config().contains("network_mode"));
    // "Да" saves anyway.
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    card.save();
    EXPECT_EQ(stored_config()["network_mode"], "client");

    // A main PC that answers with this key is saved without a question.
    backend::save_network_config({{"network_mode", "server"}, {"api_token", "main-pc-key"}});
    use_api(app::get_api()->base_url(), "main-pc-key");
    card.port_field()->setValue(served_port());
    prompts.answer(StandardButton::Ok);
    card.save();
    EXPECT_EQ(last_text(prompts), QStringLiteral("Сетевые настройки сохранены.\nПерезапустите "
                                                 "приложение, чтобы применить режим."));
    EXPECT_EQ(stored_config()["network_mode"], "client");
    EXPECT_EQ(stored_config()["server_host"], "127.0.0.1");
    EXPECT_EQ(stored_config()["api_port"], served_port());
    EXPECT_EQ(stored_config()["api_token"], "main-pc-key");
}

TEST_F(DataSettingsTabTest, ConnectionTestSaysWhatItTested) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    app::NetworkSettingsCard& card = *tab->network_card();
    prompts.answer(StandardButton::Ok);
    card.test_connection();
    EXPECT_EQ(last_text(prompts), QStringLiteral("Локальный API доступен.\nТоваров в базе: 0"));

    // Main PC chosen but not saved: the server checks no key yet, and the message says so.
    set_mode(*tab, "server");
    card.port_field()->setValue(served_port());
    card.server_key()->set_key(QStringLiteral("anything"));
    prompts.answer(StandardButton::Ok);
    card.test_connection();
    EXPECT_TRUE(last_text(prompts).contains(QStringLiteral("Ключ не проверен")));

    // Saved: a wrong key is refused as a workstation's would be, the right one is accepted.
    backend::save_network_config({{"network_mode", "server"}, {"api_token", "right-key"}});
    use_api(app::get_api()->base_url(), "right-key");
    prompts.answer(StandardButton::Ok);
    card.test_connection();
    EXPECT_EQ(
        last_text(prompts),
        QStringLiteral("Не удалось подключиться к серверу:\nНеверный ключ доступа к серверу"));
    card.server_key()->set_key(QStringLiteral("right-key"));
    prompts.answer(StandardButton::Ok);
    card.test_connection();
    EXPECT_TRUE(
        last_text(prompts).startsWith(QStringLiteral("Сервер отвечает.\nТоваров в базе: 0")));
    EXPECT_TRUE(last_text(prompts).contains(QStringLiteral("Ключ доступа принят")));

    set_mode(*tab, "client");
    card.host_field()->setText(QStringLiteral("127.0.0.1"));
    card.client_key()->set_key(QStringLiteral("right-key"));
    prompts.answer(StandardButton::Ok);
    card.test_connection();
    EXPECT_TRUE(last_text(prompts).startsWith(
        QStringLiteral("Сервер отвечает.\nТоваров в базе: 0\nПодключение к главному ПК успешно.")));
}

// The whole test's output, the process's own streams and Qt's messages, into a file.
class CapturedOutput {
public:
    CapturedOutput() : m_file(std::tmpfile()) {
        std::fflush(nullptr);
        m_out = ::dup(1);
        m_err = ::dup(2);
        ::dup2(fileno(m_file), 1);
        ::dup2(fileno(m_file), 2);
        s_file = m_file;
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                std::fputs(text.toLocal8Bit().constData(), s_file);
            });
    }
    ~CapturedOutput() { restore(); }
    std::string text() {
        restore();
        std::rewind(m_file);
        std::ostringstream out;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) {
            out.write(buffer, static_cast<std::streamsize>(n));
        }
        return out.str();
    }

private:
    void restore() {
        if (m_out < 0) {
            return;
        }
        std::fflush(nullptr);
        qInstallMessageHandler(m_previous);
        ::dup2(m_out, 1);
        ::dup2(m_err, 2);
        ::close(m_out);
        ::close(m_err);
        m_out = m_err = -1;
    }
    static inline std::FILE* s_file = nullptr;
    std::FILE* m_file;
    int m_out = -1;
    int m_err = -1;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(DataSettingsTabTest, KeyIsMaskedShownCopiedAndNeverWrittenOut) {
    backend::save_network_config({{"network_mode", "server"}});
    use_api(app::get_api()->base_url(), stored_config()["api_token"]);
    auto tab = make_tab();
    tab->show();
    set_mode(*tab, "server");
    app::NetworkKeyField& field = *tab->network_card()->server_key();
    EXPECT_EQ(field.line()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(field.line()->accessibleName().isEmpty());
    auto* show = field.findChild<QPushButton*>(QStringLiteral("serverKeyShow"));
    show->click();
    EXPECT_EQ(field.line()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(show->text(), QStringLiteral("Скрыть"));
    show->click();
    EXPECT_EQ(field.line()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(tab->network_card()->client_key()->line()->echoMode(), QLineEdit::Password);

    std::string key;
    std::string output;
    {
        ScriptedPrompts prompts;
        CapturedOutput captured;
        prompts.answer(StandardButton::Ok);
        tab->network_card()->create_new_key();
        key = stored_config()["api_token"];
        field.findChild<QPushButton*>(QStringLiteral("serverKeyCopy"))->click();
        prompts.answer(StandardButton::Ok);
        tab->network_card()->save();
        prompts.answer(StandardButton::Ok);
        tab->network_card()->test_connection();
        output = captured.text();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), key);
    EXPECT_EQ(output.find(key), std::string::npos) << output;
}

TEST_F(DataSettingsTabTest, AllowedSitesAreSavedOrRefusedAndHiddenOnAWorkstation) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    app::NetworkOriginsEditor& editor = *tab->network_card()->origins();
    editor.input()->setText(QStringLiteral(" https://Shop.Example "));
    editor.add_typed();
    editor.input()->setText(QStringLiteral("http://10.0.0.7:8080"));
    editor.add_typed();
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    EXPECT_EQ(stored_config()["cors_origins"],
              json({"https://shop.example", "http://10.0.0.7:8080"}));

    editor.input()->setText(QStringLiteral("shop.example"));
    editor.add_typed();
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    EXPECT_TRUE(last_text(prompts).startsWith(
        QStringLiteral("Не удалось сохранить настройки:\nНекорректный адрес сайта: shop.example")));
    EXPECT_EQ(stored_config()["cors_origins"].size(), 2u);

    editor.list()->setCurrentRow(2);
    editor.remove_selected();
    editor.list()->setCurrentRow(0);
    editor.remove_selected();
    prompts.answer(StandardButton::Ok);
    tab->network_card()->save();
    EXPECT_EQ(stored_config()["cors_origins"], json({"http://10.0.0.7:8080"}));
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("corsWarning"))
                    ->text()
                    .contains(QStringLiteral("читать и менять")));
}

TEST_F(DataSettingsTabTest, ExportWritesTheCopyAndReportsItsSize) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    const QString folder = tab->folder_card()->folder();
    ASSERT_FALSE(folder.isEmpty());
    const QString target = QString::fromStdString((dir() / "copies" / "saved.txt").string());
    prompts.answer_file(target);
    prompts.answer(StandardButton::Ok);
    tab->export_card()->export_database();
    ASSERT_EQ(prompts.file_requests().size(), 1u);
    EXPECT_EQ(prompts.file_requests()[0].title, QStringLiteral("Экспорт базы данных"));
    EXPECT_EQ(prompts.file_requests()[0].start,
              app::default_export_path(folder, QDate::currentDate()));
    const QString written = QString::fromStdString((dir() / "copies" / "saved.sqlite3").string());
    EXPECT_EQ(last_text(prompts),
              QStringLiteral("База сохранена:\n%1\n\nРазмер: %2")
                  .arg(written, app::export_size_text(QFileInfo(written).size())));
}

TEST_F(DataSettingsTabTest, ImportThatFailsMidwayLeavesTheDatabaseAsItWas) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    QSignalSpy imported(tab.get(), &app::DataSettingsTab::database_imported);
    const std::string copy = (dir() / "copy.sqlite3").string();
    {
        DirectCalls direct;
        service().data_transfer().export_database(copy);
        db().run("UPDATE settings SET value = 'после копии' WHERE key = 'marker'");
    }
    {
        // A file of a newer program passes every check until its schema is brought up to date.
        backend::Database newer = backend::connect(copy);
        newer.exec("PRAGMA user_version = 99");
    }
    prompts.answer_file(QString::fromStdString(copy));
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    tab->export_card()->import_database();
    EXPECT_TRUE(last_text(prompts).startsWith(QStringLiteral("Не удалось загрузить базу:\n")));
    EXPECT_EQ(marker(), "после копии");
    EXPECT_EQ(imported.count(), 0);

    // A good copy replaces the data and says where the safety copy is.
    {
        backend::Database fixed = backend::connect(copy);
        fixed.exec("PRAGMA user_version = " + std::to_string(backend::kSchemaVersion));
    }
    prompts.answer_file(QString::fromStdString(copy));
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    tab->export_card()->import_database();
    EXPECT_TRUE(last_text(prompts).startsWith(QStringLiteral(
        "База загружена. Рекомендуется перезапустить приложение, чтобы обновить все экраны.\n\n"
        "Резервная копия:\n")));
    EXPECT_EQ(marker(), "магазин");
    EXPECT_EQ(imported.count(), 1);
}

TEST_F(DataSettingsTabTest, NewDataFolderKeepsTheShopsData) {
    auto tab = make_tab();
    ScriptedPrompts prompts;
    app::DataFolderCard& card = *tab->folder_card();
    const QString empty_folder = QString::fromStdString((dir() / "new place").string());
    prompts.answer_file(empty_folder);
    prompts.answer(StandardButton::Yes);  // copy the current database there
    prompts.answer(StandardButton::Ok);
    card.choose_folder();
    EXPECT_EQ(stored_config()["data_dir"], empty_folder.toStdString());
    EXPECT_EQ(card.folder_field()->text(), empty_folder);
    {
        backend::Database copied =
            backend::connect(app::database_file_in(empty_folder).toStdString());
        EXPECT_EQ(copied.scalar_text("SELECT value FROM settings WHERE key = 'marker'"), "магазин");
    }

    // A folder that holds a database: the user says which to keep.
    const QString taken = QString::fromStdString((dir() / "taken").string());
    QDir().mkpath(taken);
    {
        backend::Database other = backend::connect(app::database_file_in(taken).toStdString());
        backend::init_db(other);
        other.run("INSERT INTO settings (key, value) VALUES ('marker', 'другая')");
    }
    const auto marker_in = [](const QString& file) {
        backend::Database db = backend::connect(file.toStdString());
        return db.scalar_text("SELECT value FROM settings WHERE key = 'marker'");
    };
    prompts.answer_file(taken);
    prompts.answer(StandardButton::No);  // keep the folder's own
    prompts.answer(StandardButton::Ok);
    card.choose_folder();
    EXPECT_EQ(marker_in(app::database_file_in(taken)), "другая");
    EXPECT_EQ(stored_config()["data_dir"], taken.toStdString());

    prompts.answer_file(taken);
    prompts.answer(StandardButton::Yes);  // move the current one over it
    prompts.answer(StandardButton::Ok);
    card.choose_folder();
    EXPECT_EQ(marker_in(app::database_file_in(taken)), "магазин");
    const QStringList aside =
        QDir(taken).entryList({QStringLiteral("vendello.replaced_*.sqlite3")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(marker_in(QDir(taken).filePath(aside[0])), "другая");

    // Closing the question changes nothing.
    const json before = stored_config();
    prompts.answer_file(QString::fromStdString((dir() / "elsewhere").string()));
    prompts.answer(StandardButton::Cancel);
    card.choose_folder();
    EXPECT_EQ(stored_config(), before);
}

class DataJobBusyTest : public DataSettingsTabTest {
protected:
    DataJobBusyTest() { app::call_runner().set_synchronous(false); }
    ~DataJobBusyTest() override {
        app::call_runner().wait_for_calls();
        app::call_runner().set_synchronous(true);
    }
};

TEST_F(DataJobBusyTest, ExportShowsAModalProgressUntilItIsAnswered) {
    auto tab = make_tab();
    tab->show();
    ScriptedPrompts prompts;
    prompts.answer_file(QString::fromStdString((dir() / "held.sqlite3").string()));
    HeldAnswers held;
    hold_answers(held);
    tab->export_card()->export_database();
    ASSERT_TRUE(held.waiting(1));
    QApplication::processEvents();
    auto* progress = tab->findChild<app::DataJobProgress*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    EXPECT_NE(progress->findChild<QProgressBar*>(QStringLiteral("dataJobBar")), nullptr);
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("exportBtn"))->isEnabled());
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("importBtn"))->isEnabled());
    prompts.answer(StandardButton::Ok);
    held.open();
    ASSERT_TRUE(wait_until([&] { return !app::call_runner().busy(tab->export_card(), "export"); }));
    QApplication::processEvents();
    EXPECT_EQ(tab->findChild<app::DataJobProgress*>(), nullptr);
    EXPECT_TRUE(tab->findChild<QPushButton*>(QStringLiteral("exportBtn"))->isEnabled());
    EXPECT_TRUE(last_text(prompts).startsWith(QStringLiteral("База сохранена:\n")));
}

}  // namespace
}  // namespace vendello::test
