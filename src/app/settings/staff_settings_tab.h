#pragma once

#include <QWidget>

#include <vector>

#include "backend/wire/expense_records.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace vendello::app {

class ViewModeToggle;

// "Персонал": the shop's employees as cards or as a table, with adding, changing, fining and
// retiring. The view mode lasts while the program runs.
class StaffSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit StaffSettingsTab(QWidget* parent = nullptr);

    void refresh();
    QString mode() const { return m_mode; }

    void add_employee();
    void edit_employee(const backend::EmployeeOut& employee);
    void fine_employee(const backend::EmployeeOut& employee);
    void delete_employee(const backend::EmployeeOut& employee);

private:
    void show_employees(std::vector<backend::EmployeeOut> employees);
    void fill_cards();
    void fill_rows();
    QWidget* action_buttons(const backend::EmployeeOut& employee, int size, QWidget* parent);

    QString m_mode = QStringLiteral("cards");
    std::vector<backend::EmployeeOut> m_employees;
    ViewModeToggle* m_toggle;
    QPushButton* m_add;
    QLabel* m_empty;
    QWidget* m_cards;
    QGridLayout* m_grid;
    QTableView* m_table;
    QStandardItemModel* m_model;
};

}  // namespace vendello::app
