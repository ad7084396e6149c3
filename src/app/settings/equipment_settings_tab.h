#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace vendello::app {

class SettingsToggle;
struct EquipmentReport;

// "Склад": the equipment card (scanner, printers, automatic connection, test prints, the check)
// and the switches of the warehouse page's optional buttons.
class EquipmentSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentSettingsTab(QWidget* parent = nullptr);

    // Fills both cards from the stored settings and the system's printers and ports.
    // Fills the fields from the stored settings, the printers and the ports; the screen calls it
    // each time the tab is shown.
    void refresh();
    // Stores the equipment, lets the scanner and the watcher pick it up, then checks it.
    void save_equipment();
    // Shows check_equipment() in the status line and in a message.
    void check();
    void test_receipt();
    void test_label();
    void save_buttons();

    QComboBox* scanner_mode() const { return m_scanner_mode; }
    QComboBox* scanner_port() const { return m_scanner_port; }
    QComboBox* receipt_printer() const { return m_receipt_printer; }
    QComboBox* label_printer() const { return m_label_printer; }
    SettingsToggle* auto_connect() const { return m_auto; }
    SettingsToggle* button_toggle(int index) const { return m_buttons.at(index); }
    QLabel* status() const { return m_status; }

private:
    void build_equipment(QWidget* card);
    void build_buttons(QWidget* card);
    // Stores the form; `then` runs once the server has it all.
    void store_equipment(bool report_failure, std::function<void()> then);

    SettingsToggle* m_auto;
    QComboBox* m_scanner_mode;
    QComboBox* m_scanner_model;
    QComboBox* m_scanner_port;
    QComboBox* m_receipt_printer;
    QComboBox* m_receipt_model;
    QComboBox* m_label_printer;
    QComboBox* m_label_model;
    QLabel* m_status;
    QList<QWidget*> m_equipment_buttons;
    std::vector<SettingsToggle*> m_buttons;
    QPushButton* m_save_buttons;
};

// One line each: automatic connection, the scanner, both printers, the printer count and the
// ports found.
QString equipment_report_text(const EquipmentReport& report);

}  // namespace vendello::app
