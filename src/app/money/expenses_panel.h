#pragma once

// The "Расходы" page: one tab per expense category. Purchases, charity and the savings fund
// list their expenses a page at a time with the server's total; the salary tab shows the
// month's overview and pays an employee; the rent tab shows the last payment and the next
// rent date and pays it.

#include <QString>

#include <functional>
#include <vector>

#include "app/pages/page.h"
#include "backend/wire/money_records.h"

class QPushButton;
class QStackedWidget;

namespace vendello::app {

class ApiClient;
class ExpenseListPage;
class RentSummaryFrame;
class SalaryPage;
struct ExpenseForm;

class ExpensesPanel : public Page {
    Q_OBJECT
public:
    // Tabs in their order; the texts are the categories themselves.
    enum Tab { purchases, salary, rent, charity, fund, tab_count };

    ExpensesPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Loads the current tab.
    void refresh() override;
    void set_tab(Tab tab);
    Tab tab() const { return m_tab; }

    void create_purchase();
    void add_charity();
    void add_to_fund();
    void pay_rent();
    void add_employee();
    // The pay dialog for this row of the salary overview.
    void open_salary(int row);

    ExpenseListPage* list(Tab tab) const;
    SalaryPage* salary_page() const { return m_salary; }
    RentSummaryFrame* rent_summary() const { return m_rent_summary; }
    QPushButton* primary_button() const { return m_primary; }

signals:
    // A tab's load is on screen.
    void tab_shown(int tab);

private:
    struct Loaded;
    // What a write leaves to say, and whether a product's stock grew by it.
    struct Written {
        QString message;
        bool stock_changed = false;
    };
    void show_tab();
    void show_loaded(Loaded loaded);
    void open_form(const ExpenseForm& form, const QString& failure_title,
                   const QString& failure_text);
    // Runs one write; on success reloads the tab and shows the message `work` gives (if any).
    void write(const QString& failure_title, const QString& failure_text,
               std::function<Written(ApiClient&)> work);

    Tab m_tab = purchases;
    std::vector<backend::AccountOut> m_accounts;
    std::vector<QPushButton*> m_tab_buttons;
    QPushButton* m_primary;
    QPushButton* m_reload;
    QPushButton* m_charity_button = nullptr;
    QPushButton* m_fund_button = nullptr;
    QStackedWidget* m_stack;
    ExpenseListPage* m_purchases;
    SalaryPage* m_salary;
    ExpenseListPage* m_rent;
    RentSummaryFrame* m_rent_summary;
    ExpenseListPage* m_charity;
    ExpenseListPage* m_fund;
};

}  // namespace vendello::app
