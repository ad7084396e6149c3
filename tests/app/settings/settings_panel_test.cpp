#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/devices/device_test_support.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/pty_pair.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"
#include "app/money/employee_dialog.h"
#include "app/served_app_test.h"
#include "app/settings/equipment_settings_tab.h"
#include "app/settings/inn_check.h"
#include "app/settings/profile_settings_tab.h"
#include "app/settings/settings_panel.h"
#include "app/settings/settings_toggle.h"
#include "app/settings/tab_list.h"
#include "app/settings/tab_order_settings_tab.h"
#include "app/shell/sidebar.h"
#include "app/terminal/sales_panel.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

QStringList texts(const ScriptedPrompts& prompts) {
    QStringList out;
    for (const MessageRequest& request : prompts.messages()) {
        out << request.title + QStringLiteral(" | ") + request.text;
    }
    return out;
}

std::string stored(backend::Database& db, const char* key) {
    return db.scalar_text("SELECT value FROM settings WHERE key = ?", key).value_or("<none>");
}

class SettingsPanelTest : public ServedAppTest {
protected:
    SettingsPanelTest() { settings_model().reload_and_wait(); }
};

TEST(TabListMerge, KeepsTheDefaultsOrderAndTakesWhatIsStored) {
    const std::vector<TabEntry> defaults{{"a", "A"}, {"b", "B", false}, {"c", "C"}};
    struct Case {
        const char* stored;
        std::vector<std::tuple<QString, QString, bool>> expected;
    };
    const std::vector<Case> cases{
        {R"([{"key":"b","title":"Бэ","enabled":true},{"key":"zz","title":"Z"}])",
         {{"a", "A", true}, {"b", "Бэ", true}, {"c", "C", true}}},
        {R"([{"key":"c","title":"","enabled":false},{"key":"b"}])",
         {{"a", "A", true}, {"b", "B", true}, {"c", "C", false}}},
        {"[]", {{"a", "A", true}, {"b", "B", false}, {"c", "C", true}}},
        {"abc", {{"a", "A", true}, {"b", "B", false}, {"c", "C", true}}},
        {R"({"key":"a","enabled":false})", {{"a", "A", true}, {"b", "B", false}, {"c", "C", true}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<QString, QString, bool>> got;
        for (const TabEntry& e : merge_tab_list(c.stored, defaults)) {
            got.emplace_back(e.key, e.title, e.enabled);
        }
        EXPECT_EQ(got, c.expected) << c.stored;
    }
}

TEST(TabListMerge, SidebarDefaultsHideDealsAndMenuAndShowOrders) {
    std::map<QString, bool> enabled;
    for (const TabEntry& e : sidebar_tab_defaults()) {
        enabled[e.key] = e.enabled;
    }
    EXPECT_EQ(sidebar_tab_defaults().size(), 17u);
    EXPECT_FALSE(enabled.at("deals"));
    EXPECT_FALSE(enabled.at("menu"));
    EXPECT_TRUE(enabled.at("orders"));
    EXPECT_TRUE(enabled.at("terminal"));
}

TEST(InnCheck, AcceptsValidNumbersAndRefusesTheRest) {
    struct Case {
        const char* typed;
        const char* digits;
        const char* problem;
    };
    const char* length = "ИНН должен содержать 10 или 12 цифр.";
    const char* check = "ИНН введён с ошибкой: контрольная цифра не сходится.";
    const char* letters = "ИНН может содержать только цифры.";
    const std::vector<Case> cases{
        {"7707083893", "7707083893", ""},
        {"7707 083 893", "7707083893", ""},
        {"77-07-08-38-93", "7707083893", ""},
        {"500100732259", "500100732259", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"7707083894", "7707083894", check},
        {"500100732258", "500100732258", check},
        {"500100732249", "500100732249", check},
        {"12345678901", "12345678901", length},
        {"770708389", "770708389", length},
        {"77O7083893", "", letters},
        {"ИНН7707083893", "", letters},
    };
    for (const Case& c : cases) {
        const InnCheck got = check_inn(QString::fromUtf8(c.typed));
        EXPECT_EQ(got.problem.value_or(QString()), QString::fromUtf8(c.problem)) << c.typed;
        if (!got.problem || QString::fromUtf8(c.problem) != QString::fromUtf8(letters)) {
            EXPECT_EQ(got.digits, QString::fromUtf8(c.digits)) << c.typed;
        }
    }
}

TEST_F(SettingsPanelTest, ProfileStoresTheRequisitesAndRefusesABadInn) {
    ProfileSettingsTab tab;
    ScriptedPrompts prompts;
    tab.name_field()->setText(QStringLiteral("  Семён Ёлкин  "));
    tab.legal_name_field()->setText(QStringLiteral("ИП Ёлкин Семён Петрович"));
    tab.inn_field()->setText(QStringLiteral("5001 0073 2258"));
    tab.tax_field()->setCurrentIndex(5);
    prompts.answer(StandardButton::Ok);
    tab.save();
    EXPECT_EQ(stored(db(), "org_inn"), "<none>");
    tab.inn_field()->setText(QStringLiteral("5001 0073 2259"));
    prompts.answer(StandardButton::Ok);
    tab.save();
    EXPECT_EQ(texts(prompts),
              QStringList({"Профиль | ИНН введён с ошибкой: контрольная цифра не сходится.",
                           "Профиль | Сохранено."}));
    EXPECT_EQ(stored(db(), "profile_name"), "Семён Ёлкин");
    EXPECT_EQ(stored(db(), "org_inn"), "500100732259");
    EXPECT_EQ(stored(db(), "org_tax_system"), "npd");
    EXPECT_EQ(settings_model().value("org_legal_name"), "ИП Ёлкин Семён Петрович");
}

TEST_F(SettingsPanelTest, AReloadKeepsWhatIsBeingTypedInTheProfile) {
    SettingsPanel panel(QStringLiteral("settings"), QStringLiteral("Настройки"));
    panel.choose_tab(2);
    auto* profile = static_cast<ProfileSettingsTab*>(panel.tab(2));
    const auto stored_elsewhere = [this](const char* name, const char* legal) {
        db().run("INSERT OR REPLACE INTO settings (key, value) VALUES ('profile_name', ?)", name);
        db().run("INSERT OR REPLACE INTO settings (key, value) VALUES ('org_legal_name', ?)",
                 legal);
        settings_model().reload_and_wait();
    };
    stored_elsewhere("Ольга", "ООО «Берёзка»");
    EXPECT_EQ(profile->name_field()->text(), "Ольга");

    profile->name_field()->clear();
    // Typed as a user would: key by key (keyClicks cannot send Cyrillic letters).
    for (const QChar letter : QStringLiteral("Семён Ёлкин")) {
        QTest::sendKeyEvent(QTest::Click, profile->name_field(), Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
    }
    stored_elsewhere("Иван", "ООО «Ромашка»");
    EXPECT_EQ(profile->name_field()->text(), "Семён Ёлкин");
    EXPECT_EQ(profile->legal_name_field()->text(), "ООО «Берёзка»");

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    profile->save();
    EXPECT_EQ(stored(db(), "profile_name"), "Семён Ёлкин");
    EXPECT_EQ(stored(db(), "org_legal_name"), "ООО «Берёзка»");
    // Saved: the form follows the store again.
    stored_elsewhere("Пётр", "ИП Петров");
    EXPECT_EQ(profile->name_field()->text(), "Пётр");
    EXPECT_EQ(profile->legal_name_field()->text(), "ИП Петров");
}

class SettingsSaveFailureTest : public AppTest {};

TEST_F(SettingsSaveFailureTest, ShowsTheFailureAndNotTheSuccess) {
    RecordingServer server;
    server.reply("PUT /api/settings/profile_name",
                 {400, R"({"detail":"Диск переполнен"})", "application/json"});
    server.reply("PUT /api/settings/sidebar_tabs",
                 {400, R"({"detail":"Диск переполнен"})", "application/json"});
    use_api(server.url());
    settings_model().reload_and_wait();
    ScriptedPrompts prompts;
    ProfileSettingsTab profile;
    prompts.answer(StandardButton::Ok);
    profile.save();
    TabOrderSettingsTab tabs(TabOrderSettingsTab::sidebar_form());
    prompts.answer(StandardButton::Ok);
    tabs.save();
    EXPECT_EQ(texts(prompts), QStringList({"Настройки | Не удалось сохранить:\nДиск переполнен",
                                           "Настройки | Не удалось сохранить:\nДиск переполнен"}));
    set_api(nullptr);
}

TEST_F(SettingsPanelTest, SidebarAndTerminalFollowASavedTabListAtOnce) {
    QWidget host;
    Sidebar sidebar(&host);
    SalesPanel terminal(QStringLiteral("terminal"), QStringLiteral("Терминал"));
    terminal.apply_terminal_tabs();
    QObject::connect(&app_events(), &AppEvents::settings_changed, &terminal,
                     [&terminal](const QString& key) {
                         if (key == QLatin1String("terminal_tabs")) {
                             terminal.apply_terminal_tabs();
                         }
                     });
    ASSERT_FALSE(sidebar.button("kiosk")->isHidden());
    EXPECT_TRUE(sidebar.button("deals")->isHidden());

    TabOrderSettingsTab side(TabOrderSettingsTab::sidebar_form());
    side.title_field("warehouse")->clear();
    side.toggle("kiosk")->set_on(false);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    side.save();
    EXPECT_TRUE(sidebar.button("kiosk")->isHidden());
    EXPECT_EQ(sidebar.title("warehouse"), "warehouse");
    EXPECT_NE(stored(db(), "sidebar_tabs").find(R"("title":"warehouse")"), std::string::npos);
    EXPECT_NE(stored(db(), "sidebar_tabs").find("Поставка товара"), std::string::npos);

    TabOrderSettingsTab till(TabOrderSettingsTab::terminal_form());
    for (const char* key : {"products", "services", "dishes", "tasks", "preorders"}) {
        till.toggle(key)->set_on(false);
    }
    prompts.answer(StandardButton::Ok);
    till.save();
    EXPECT_EQ(stored(db(), "terminal_tabs"), "<none>");
    till.toggle("services")->set_on(true);
    till.title_field("services")->setText(QStringLiteral("Работы"));
    prompts.answer(StandardButton::Ok);
    till.save();
    EXPECT_TRUE(wait_until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return terminal.findChild<QPushButton*>("terminalTab_products") == nullptr;
    }));
    auto* services = terminal.findChild<QPushButton*>("terminalTab_services");
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->text(), "Работы");
    EXPECT_EQ(texts(prompts), QStringList({"Сайдбар | Настройки вкладок сохранены.",
                                           "Терминал | Оставьте хотя бы одну вкладку включённой.",
                                           "Терминал | Вкладки терминала сохранены."}));
}

TEST_F(SettingsPanelTest, ClearedEmployeeEmailIsClearedOnTheServer) {
    db().run(
        "INSERT INTO employees (name, email, position, monthly_salary, pay_day) VALUES "
        "('Пётр', 'petr@shop.ru', 'Кассир', 30000, 5)");
    backend::EmployeeOut employee;
    employee.id = db().last_insert_id();
    employee.name = "Пётр";
    employee.email = "petr@shop.ru";
    employee.position = "Кассир";
    employee.monthly_salary = 30000;
    employee.pay_day = 5;
    EmployeeDialog dialog(staff_employee_form(true), employee);
    EXPECT_EQ(dialog.email_field()->text(), "petr@shop.ru");
    dialog.email_field()->setText(QStringLiteral("   "));
    dialog.try_accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar_text("SELECT email FROM employees WHERE id = ?", employee.id),
              std::nullopt);
    EXPECT_EQ(db().scalar_text("SELECT position FROM employees WHERE id = ?", employee.id),
              "Кассир");

    // A new employee without one is sent without one.
    EmployeeDialog fresh(staff_employee_form(false));
    fresh.name_field()->setText(QStringLiteral("Ёжиков"));
    EXPECT_TRUE(fresh.payload()["email"].is_null());
}

TEST_F(SettingsPanelTest, ChangesReachWhatTheyChange) {
    QSignalSpy changed(&app_events(), &AppEvents::settings_changed);
    EquipmentSettingsTab tab;
    tab.refresh();
    tab.button_toggle(2)->set_on(false);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    tab.save_buttons();
    QStringList keys;
    for (const QList<QVariant>& args : changed) {
        keys << args.at(0).toString();
    }
    EXPECT_EQ(keys, QStringList({"wh_btn_import", "wh_btn_add_product", "wh_btn_add_kit",
                                 "wh_btn_add_supplier"}));
    EXPECT_EQ(stored(db(), "wh_btn_add_kit"), "0");
    EXPECT_EQ(texts(prompts), QStringList({"Склад | Кнопки склада сохранены."}));

    SettingsPanel panel(QStringLiteral("settings"), QStringLiteral("Настройки"));
    auto* general = panel.tab(0);
    auto toggles = general->findChildren<SettingsToggle*>();
    ASSERT_EQ(toggles.size(), 3);
    // No stored block: the till keeps refusing sales outside a shift.
    EXPECT_TRUE(toggles[2]->is_on());
    QTest::mouseClick(toggles[2], Qt::LeftButton);
    EXPECT_EQ(stored(db(), "block_staff_closed_shift"), "0");
    QTest::mouseClick(toggles[1], Qt::LeftButton);
    EXPECT_EQ(stored(db(), "honest_sign"), "1");
}

class EquipmentTabTest : public SettingsPanelTest {
protected:
    EquipmentTabTest() { m_print.printers = {"EPSON TM-T20 Receipt", "Godex G500"}; }
    ~EquipmentTabTest() override {
        get_serial_scanner().stop();
        set_serial_port_lister({});
    }
    PdfPrintSystem m_print{dir()};
};

TEST_F(EquipmentTabTest, ListsStoredPrintersAndKeepsTheHidPort) {
    db().run(
        "INSERT INTO settings (key, value) VALUES ('wh_receipt_printer', 'Старый принтер'), "
        "('wh_scanner_port', '/dev/ttyUSB7'), ('org_legal_name', 'ООО «Ёлка»'), "
        "('org_inn', '7707083893'), ('org_tax_system', 'osn'), "
        "('org_settlement_address', 'г. Тула, ул. Мира, д. 1')");
    settings_model().reload_and_wait();
    set_serial_port_lister([] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; });
    EquipmentSettingsTab tab;
    tab.refresh();
    EXPECT_EQ(tab.receipt_printer()->currentText(), "Старый принтер");
    EXPECT_EQ(tab.receipt_printer()->count(), 4);
    EXPECT_EQ(tab.label_printer()->currentText(), kNonePrinter);
    EXPECT_FALSE(tab.scanner_port()->isEnabled());
    EXPECT_EQ(tab.scanner_port()->currentText(), "/dev/ttyUSB7");
    EXPECT_TRUE(tab.button_toggle(2)->is_on());

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    tab.check();
    ASSERT_EQ(prompts.messages().size(), 1u);
    const QString report = prompts.messages()[0].text;
    EXPECT_EQ(prompts.messages()[0].title, "Оборудование");
    EXPECT_TRUE(report.startsWith("Автоподключение: вкл\nСканер: OK · USB HID"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Принтеров в системе: 2"));
    EXPECT_TRUE(report.contains("Последовательные порты: /dev/ttyS0, /dev/ttyUSB0"));
    EXPECT_EQ(tab.status()->text(), report);

    // Stored with the mode it has, the port kept as typed; a test receipt goes to the printer.
    tab.receipt_printer()->setCurrentIndex(1);
    prompts.answer(StandardButton::Ok);
    tab.test_receipt();
    EXPECT_EQ(stored(db(), "wh_scanner_port"), "/dev/ttyUSB7");
    EXPECT_EQ(stored(db(), "wh_receipt_printer"), "EPSON TM-T20 Receipt");
    ASSERT_EQ(m_print.jobs.size(), 1u);
    EXPECT_EQ(m_print.jobs[0].printer_name, "EPSON TM-T20 Receipt");
    EXPECT_NE(pdf_text(m_print.jobs[0].pdf).find("Тестовая позиция"), std::string::npos);
    tab.label_printer()->setCurrentIndex(2);
    prompts.answer(StandardButton::Ok);
    tab.test_label();
    ASSERT_EQ(m_print.jobs.size(), 2u);
    EXPECT_EQ(m_print.jobs[1].printer_name, "Godex G500");
    EXPECT_EQ(texts(prompts).mid(1),
              QStringList({"Оборудование | Тестовый чек отправлен на печать.",
                           "Оборудование | Тестовый ценник отправлен на печать."}));
}

TEST_F(EquipmentTabTest, ChecksASerialScannerOnARealPortAndAdvisesOnOneItCannotOpen) {
    PtyPair pty(dir(), "ttyUSB-scan");
    const QString port = pty.device();
    set_serial_port_lister([port] { return QStringList{port}; });
    EquipmentSettingsTab tab;
    tab.refresh();
    tab.scanner_mode()->setCurrentIndex(1);
    tab.scanner_port()->setEditText(port);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    tab.save_equipment();
    EXPECT_EQ(stored(db(), "wh_scanner_port"), port.toStdString());
    ASSERT_TRUE(get_serial_scanner().is_running());
    prompts.answer(StandardButton::Ok);
    tab.check();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(
        prompts.messages()[1].text.contains(QStringLiteral("Сканер: OK · Подключён: ") + port))
        << prompts.messages()[1].text.toStdString();

    // Another program holds the port: the check says what to do instead of a bare error.
    get_serial_scanner().stop();
    QSerialPort holder(port);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly)) << holder.errorString().toStdString();
    get_serial_scanner().apply_settings();
    EXPECT_FALSE(get_serial_scanner().is_running());
    prompts.answer(StandardButton::Ok);
    tab.check();
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_TRUE(prompts.messages()[2].text.contains(QStringLiteral("Сканер: — · Нет доступа к ") +
                                                    port + QStringLiteral(": добавьте")))
        << prompts.messages()[2].text.toStdString();
    EXPECT_TRUE(tab.status()->text().contains(QStringLiteral("группу dialout")));
}

TEST_F(EquipmentTabTest, AFailedSaveIsShownInsteadOfSuccess) {
    EquipmentSettingsTab tab;
    tab.refresh();
    db().run(
        "CREATE TRIGGER no_writes BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'нет'); END");
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    tab.save_equipment();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Не удалось сохранить:"))
        << prompts.messages()[0].text.toStdString();
    db().run("DROP TRIGGER no_writes");
}

}  // namespace
}  // namespace vendello::test
