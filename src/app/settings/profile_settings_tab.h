#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vendello::app {

// "Профиль": the cashier's name and the organisation's requisites that head a receipt.
class ProfileSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit ProfileSettingsTab(QWidget* parent = nullptr);

    // Fills the form from the stored settings.
    void refresh();
    // Checks the form and stores the five settings; "Сохранено." once the server has them all.
    void save();

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* legal_name_field() const { return m_legal_name; }
    QLineEdit* inn_field() const { return m_inn; }
    QComboBox* tax_field() const { return m_tax; }
    QLineEdit* address_field() const { return m_address; }

private:
    QLineEdit* m_name;
    QLineEdit* m_legal_name;
    QLineEdit* m_inn;
    QComboBox* m_tax;
    QLineEdit* m_address;
    QPushButton* m_save;
};

}  // namespace vendello::app
