#pragma once

#include <QWidget>

#include "backend/wire/expense_records.h"

class QLabel;
class QPushButton;
class QTableView;

namespace vendello::app {

class CellButtonsDelegate;
class StaffCardView;
class StaffTableModel;
class ViewModeToggle;

// "Персонал": the shop's employees as cards or as a table, with adding, changing, fining and
// retiring. Both views show one model; the view mode lasts while the program runs.
class StaffSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit StaffSettingsTab(QWidget* parent = nullptr);

    void refresh();
    QString mode() const { return m_mode; }
    StaffTableModel* model() const { return m_model; }
    StaffCardView* cards() const { return m_cards; }
    QTableView* table() const { return m_table; }

    void add_employee();
    void edit_employee(const backend::EmployeeOut& employee);
    void fine_employee(const backend::EmployeeOut& employee);
    void delete_employee(const backend::EmployeeOut& employee);

private:
    void show_mode();
    // A press on a card's or a row's button.
    void act(int row, const QString& key);

    QString m_mode = QStringLiteral("cards");
    ViewModeToggle* m_toggle;
    QPushButton* m_add;
    QLabel* m_empty;
    StaffTableModel* m_model;
    StaffCardView* m_cards;
    QTableView* m_table;
    CellButtonsDelegate* m_row_buttons;
};

}  // namespace vendello::app
