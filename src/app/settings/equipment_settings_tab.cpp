#include "app/settings/equipment_settings_tab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/devices/document_printing.h"
#include "app/devices/equipment_check.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/equipment_watcher.h"
#include "app/devices/price_tags.h"
#include "app/devices/printer_choice.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"
#include "app/settings/settings_card.h"
#include "app/settings/settings_toggle.h"
#include "app/ui/accessible_name.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kWarehouse = QStringLiteral("Склад");
const QString kEquipment = QStringLiteral("Оборудование");

struct ButtonKey {
    const char* key;
    const char* label;
};

constexpr ButtonKey kButtonKeys[] = {{"wh_btn_import", "Импорт из Excel"},
                                     {"wh_btn_add_product", "Добавить товар"},
                                     {"wh_btn_add_kit", "Добавить комплект"},
                                     {"wh_btn_add_supplier", "Добавить поставщика"}};

QComboBox* add_combo(QFormLayout* form, const QString& text, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    auto* label = new QLabel(text, parent);
    name_by_label(combo, label);
    form->addRow(label, combo);
    return combo;
}

// The stored value selected; a model not in the list selects the first entry.
void fill_models(QComboBox* combo, const QStringList& options, const QString& stored) {
    combo->clear();
    combo->addItems(options);
    combo->setCurrentIndex(std::max(0, combo->findText(stored)));
}

// A stored printer no longer installed stays listed, at the end, and selected.
void fill_printers(QComboBox* combo, const QStringList& items, const QString& stored) {
    combo->clear();
    combo->addItems(items);
    if (stored.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    if (combo->findText(stored) < 0) {
        combo->addItem(stored);
    }
    combo->setCurrentIndex(combo->findText(stored));
}

QString printer_value(const QComboBox* combo) {
    const QString text = combo->currentText().trimmed();
    return text == kNonePrinter ? QString() : text;
}

QString ok_text(bool ok) {
    return ok ? QStringLiteral("OK") : QStringLiteral("—");
}

}  // namespace

QString equipment_report_text(const EquipmentReport& report) {
    QStringList lines{
        QStringLiteral("Автоподключение: ") +
            (report.auto_connect ? QStringLiteral("вкл") : QStringLiteral("выкл")),
        QStringLiteral("Сканер: %1 · %2").arg(ok_text(report.scanner.ok), report.scanner.note),
        QStringLiteral("Чеки: %1 · %2").arg(ok_text(report.receipt.ok), report.receipt.note),
        QStringLiteral("Ценники: %1 · %2").arg(ok_text(report.label.ok), report.label.note),
        QStringLiteral("Принтеров в системе: %1").arg(report.printers.size())};
    if (!report.ports.isEmpty()) {
        lines << QStringLiteral("Последовательные порты: ") +
                     report.ports.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

EquipmentSettingsTab::EquipmentSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("equipmentSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    outer->addLayout(row);
    outer->addStretch(1);
    build_equipment(left);
    build_buttons(right);
}

void EquipmentSettingsTab::build_equipment(QWidget* holder) {
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(holder_layout, holder);
    add_section_title(card, kEquipment, holder);
    auto* tip = new QFrame(holder);
    tip->setObjectName(QStringLiteral("settingsTipBox"));
    set_style_class(tip, "settingsTipBox");
    auto* tip_layout = new QVBoxLayout(tip);
    tip_layout->setContentsMargins(12, 10, 12, 10);
    auto* tip_text = new QLabel(
        QStringLiteral("Автоподключение включено по умолчанию: принтеры и сканер на "
                       "последовательном порту подхватываются при появлении в системе.\n"
                       "USB HID-сканер работает сразу (поле «Штрихкод» на терминале).\n"
                       "Принтеры берутся из CUPS — списка принтеров, установленных в системе.\n"
                       "Сканеры на /dev/ttyUSB* и /dev/ttyACM* доступны пользователям группы "
                       "dialout."),
        tip);
    tip_text->setWordWrap(true);
    tip_layout->addWidget(tip_text);
    card->addWidget(tip);

    auto* form = new QFormLayout();
    form->setSpacing(10);
    m_auto = new SettingsToggle(true, holder);
    auto* auto_label = new QLabel(QStringLiteral("Автоподключение"), holder);
    m_auto->setAccessibleName(auto_label->text());
    form->addRow(auto_label, m_auto);
    m_scanner_mode = add_combo(form, QStringLiteral("Режим сканера"), holder);
    m_scanner_mode->addItem(QStringLiteral("USB HID (клавиатура)"), QStringLiteral("hid"));
    m_scanner_mode->addItem(QStringLiteral("Последовательный порт (USB-serial)"),
                            QStringLiteral("serial"));
    m_scanner_model = add_combo(form, QStringLiteral("Модель сканера"), holder);
    m_scanner_port = add_combo(form, QStringLiteral("Порт сканера"), holder);
    m_scanner_port->setEditable(true);
    m_receipt_printer = add_combo(form, QStringLiteral("Принтер чеков"), holder);
    m_receipt_model = add_combo(form, QStringLiteral("Модель (чек)"), holder);
    m_label_printer = add_combo(form, QStringLiteral("Принтер ценников"), holder);
    m_label_model = add_combo(form, QStringLiteral("Модель (ценник)"), holder);
    card->addLayout(form);

    m_status = new QLabel(holder);
    m_status->setObjectName(QStringLiteral("equipmentStatus"));
    set_style_class(m_status, "pageMuted");
    m_status->setWordWrap(true);
    card->addWidget(m_status);

    auto* buttons = new QHBoxLayout();
    auto* receipt = styled_button(QStringLiteral("Тест чека"), "outlineBtn", holder,
                                  QStringLiteral("testReceiptBtn"));
    auto* label = styled_button(QStringLiteral("Тест ценника"), "outlineBtn", holder,
                                QStringLiteral("testLabelBtn"));
    auto* check = styled_button(QStringLiteral("Проверить"), "outlineBtn", holder,
                                QStringLiteral("checkEquipmentBtn"));
    buttons->addWidget(receipt);
    buttons->addWidget(label);
    buttons->addWidget(check);
    buttons->addStretch(1);
    card->addLayout(buttons);
    auto* save = styled_button(QStringLiteral("Сохранить оборудование"), "primaryBtn", holder,
                               QStringLiteral("saveEquipmentBtn"));
    card->addWidget(save, 0, Qt::AlignLeft);
    m_equipment_buttons = {receipt, label, check, save};

    connect(m_scanner_mode, &QComboBox::currentIndexChanged, this, [this] {
        // The port keeps its text while disabled and is stored anyway.
        m_scanner_port->setEnabled(m_scanner_mode->currentData() == QLatin1String("serial"));
    });
    connect(save, &QPushButton::clicked, this, &EquipmentSettingsTab::save_equipment);
    connect(check, &QPushButton::clicked, this, &EquipmentSettingsTab::check);
    connect(receipt, &QPushButton::clicked, this, &EquipmentSettingsTab::test_receipt);
    connect(label, &QPushButton::clicked, this, &EquipmentSettingsTab::test_label);
}

void EquipmentSettingsTab::build_buttons(QWidget* holder) {
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(holder_layout, holder);
    add_section_title(card, QStringLiteral("Кнопки склада"), holder);
    add_hint(card, QStringLiteral("Включите или отключите кнопки в разделе «Склад»."), holder);
    for (const ButtonKey& key : kButtonKeys) {
        m_buttons.push_back(add_switch_row(card, QString::fromUtf8(key.label), QString(), holder));
    }
    m_save_buttons = styled_button(QStringLiteral("Сохранить"), "primaryBtn", holder,
                                   QStringLiteral("saveWarehouseButtonsBtn"));
    card->addWidget(m_save_buttons, 0, Qt::AlignLeft);
    connect(m_save_buttons, &QPushButton::clicked, this, &EquipmentSettingsTab::save_buttons);
}

void EquipmentSettingsTab::refresh() {
    const EquipmentSettings settings = load_equipment_settings();
    m_auto->set_on(settings.auto_connect != QLatin1String("0"));
    m_scanner_mode->setCurrentIndex(settings.scanner_mode == QLatin1String("serial") ? 1 : 0);
    m_scanner_port->setEnabled(settings.scanner_mode == QLatin1String("serial"));
    fill_models(m_scanner_model, scanner_model_options(), settings.scanner_model);
    m_scanner_port->clear();
    m_scanner_port->addItem(QString());
    m_scanner_port->addItems(list_serial_ports());
    const int port = m_scanner_port->findText(settings.scanner_port);
    if (port >= 0) {
        m_scanner_port->setCurrentIndex(port);
    } else {
        m_scanner_port->setEditText(settings.scanner_port);
    }
    const QStringList printers = printer_combo_items();
    fill_printers(m_receipt_printer, printers, settings.receipt_printer);
    fill_printers(m_label_printer, printers, settings.label_printer);
    fill_models(m_receipt_model, receipt_model_options(), settings.receipt_model);
    fill_models(m_label_model, label_model_options(), settings.label_model);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->set_on(setting_text(kButtonKeys[i].key, QStringLiteral("1")) ==
                             QLatin1String("1"));
    }
}

void EquipmentSettingsTab::store_equipment(bool report_failure, std::function<void()> then) {
    const EquipmentUpdate update{
        .scanner_model = m_scanner_model->currentText(),
        .scanner_mode = m_scanner_mode->currentData().toString(),
        .scanner_port = m_scanner_port->currentText().trimmed(),
        .receipt_printer = printer_value(m_receipt_printer),
        .receipt_model = m_receipt_model->currentText(),
        .label_printer = printer_value(m_label_printer),
        .label_model = m_label_model->currentText(),
        .auto_connect = m_auto->is_on() ? QStringLiteral("1") : QStringLiteral("0")};
    SettingWrite write{.owner = this, .busy = m_equipment_buttons, .done = then};
    if (report_failure) {
        write.failed = [this](const QString& error) {
            const QString text = QStringLiteral("Не удалось сохранить:\n") + error;
            m_status->setText(text);
            AppMessageBox::warning(this, kWarehouse, text);
        };
    } else {
        // A test print goes on with what is stored.
        write.failed = [then](const QString&) { then(); };
    }
    save_equipment_settings(update, std::move(write));
}

void EquipmentSettingsTab::save_equipment() {
    store_equipment(true, [this] {
        get_serial_scanner().apply_settings();
        get_equipment_watcher().tick();
        const EquipmentReport report = check_equipment();
        const QString text = equipment_report_text(report);
        m_status->setText(text);
        const bool ready = report.scanner.ok && report.receipt.ok && report.label.ok;
        AppMessageBox::information(
            this, kWarehouse,
            (ready ? QStringLiteral("Оборудование сохранено и подключено.")
                   : QStringLiteral("Оборудование сохранено, но подключено не всё:")) +
                QStringLiteral("\n\n") + text);
    });
}

void EquipmentSettingsTab::check() {
    const QString text = equipment_report_text(check_equipment());
    m_status->setText(text);
    AppMessageBox::information(this, kEquipment, text);
}

void EquipmentSettingsTab::test_receipt() {
    store_equipment(false, [this] {
        PrintedSale sale;
        sale.total = 100;
        sale.status = QStringLiteral("completed");
        sale.items.push_back({QStringLiteral("Тестовая позиция"), 1, 100});
        if (print_receipt_document(this, sale)) {
            AppMessageBox::information(this, kEquipment,
                                       QStringLiteral("Тестовый чек отправлен на печать."));
        }
    });
}

void EquipmentSettingsTab::test_label() {
    store_equipment(false, [this] {
        if (print_test_label(this)) {
            AppMessageBox::information(this, kEquipment,
                                       QStringLiteral("Тестовый ценник отправлен на печать."));
        }
    });
}

void EquipmentSettingsTab::save_buttons() {
    SettingsModel::Values values;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        values.emplace_back(kButtonKeys[i].key, m_buttons[i]->is_on() ? "1" : "0");
    }
    save_settings(this, std::move(values), {m_save_buttons}, [this] {
        AppMessageBox::information(this, kWarehouse, QStringLiteral("Кнопки склада сохранены."));
    });
}

}  // namespace vendello::app
