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

    // Fills the form from the stored settings unless it holds edits not yet saved: a reload
    // caused elsewhere must not overwrite what is being typed.
    void refresh();
    bool has_unsaved_edits() const { return m_edited; }
    // Checks the form and stores the five settings; "Сохранено." once the server has them all.
    void save();

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* legal_name_field() const { return m_legal_name; }
    QLineEdit* inn_field() const { return m_inn; }
    QComboBox* tax_field() const { return m_tax; }
    QLineEdit* address_field() const { return m_address; }

private:
    void fill();

    bool m_edited = false;
    QLineEdit* m_name;
    QLineEdit* m_legal_name;
    QLineEdit* m_inn;
    QComboBox* m_tax;
    QLineEdit* m_address;
    QPushButton* m_save;
};

}  // namespace vendello::app
