#include "app/money/expenses_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/api/staff_api.h"
#include "app/money/employee_dialog.h"
#include "app/money/expense_form_dialog.h"
#include "app/money/expense_list_page.h"
#include "app/money/expense_texts.h"
#include "app/money/rent_summary_frame.h"
#include "app/money/salary_page.h"
#include "app/money/salary_pay_dialog.h"
#include "app/money/salary_table_model.h"
#include "app/terminal/receipt.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Расходы");

struct TabLook {
    const char* category;
    const char* action;
};
constexpr TabLook kTabs[] = {{"Закупки", "Создать закупку"},
                             {"Заработная плата", "Добавить сотрудника"},
                             {"Аренда", "Оплатить аренду"},
                             {"Благотворительность", "Внести благотворительность"},
                             {"Накопительный фонд", "Перевести в накопительный фонд"}};

QString category_of(ExpensesPanel::Tab tab) {
    return QString::fromUtf8(kTabs[tab].category);
}

QString action_of(ExpensesPanel::Tab tab) {
    return QString::fromUtf8(kTabs[tab].action);
}

QStringList dated_headers(const char* first) {
    return {QString::fromUtf8(first), QStringLiteral("СУММА"), QStringLiteral("ДАТА")};
}

// The strip over the charity and fund tables with their one action at the right.
QPushButton* add_action_strip(ExpenseListPage* page, const QString& text, const QString& name) {
    auto* strip = new QWidget(page);
    strip->setObjectName(name + QStringLiteral("Strip"));
    set_style_class(strip, "expenseActionStrip");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 8, 0, 12);
    row->addStretch(1);
    auto* button = styled_button(text, "primaryBtn", strip, name + QStringLiteral("AddBtn"));
    row->addWidget(button);
    page->top()->addWidget(strip);
    return button;
}

// The purchase's stock as the server changed it, said after it was recorded.
QString purchase_message(const backend::ExpenseOut& expense) {
    const QString sku = QString::fromStdString(expense.sku.value_or("")).trimmed();
    if (expense.stock_added) {
        return QStringLiteral("Закупка создана. Остаток товара с артикулом «%1» пополнен на %2.")
            .arg(sku, quantity_text(expense.qty));
    }
    if (sku.isEmpty()) {
        return QStringLiteral("Закупка создана. Без артикула остаток на складе не изменился.");
    }
    return QStringLiteral(
               "Закупка создана. Товар с артикулом «%1» не найден — остаток на складе не "
               "изменился.")
        .arg(sku);
}

}  // namespace

struct ExpensesPanel::Loaded {
    Tab tab = purchases;
    std::vector<backend::AccountOut> accounts;
    std::vector<backend::ExpenseOut> rows;
    backend::ExpenseSummaryOut summary;
    std::optional<backend::RentSummaryOut> rent;
    std::optional<backend::SalaryOverviewOut> salary;
};

ExpensesPanel::ExpensesPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("expensesRoot"));
    set_style_class(this, "pageRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    auto* stat = new QLabel(QStringLiteral("РАСХОДЫ"), this);
    set_style_class(stat, "pageStatLabel");
    layout->addWidget(stat);
    auto* header = new QHBoxLayout();
    auto* heading = new QLabel(kTitle, this);
    heading->setObjectName(QStringLiteral("expensesTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28, QFont::Bold));
    header->addWidget(heading);
    header->addStretch(1);
    m_primary = styled_button(action_of(purchases), "primaryBtn", this,
                              QStringLiteral("expensesPrimaryBtn"));
    connect(m_primary, &QPushButton::clicked, this, [this] {
        switch (m_tab) {
            case purchases:
                create_purchase();
                break;
            case salary:
                add_employee();
                break;
            case rent:
                pay_rent();
                break;
            case charity:
                add_charity();
                break;
            default:
                add_to_fund();
                break;
        }
    });
    header->addWidget(m_primary);
    m_reload = styled_button(QStringLiteral("Обновить"), "outlineBtn", this,
                             QStringLiteral("expensesRefreshBtn"));
    connect(m_reload, &QPushButton::clicked, this, &ExpensesPanel::refresh);
    header->addWidget(m_reload);
    layout->addLayout(header);

    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(8);
    for (int i = 0; i < tab_count; ++i) {
        auto* button = styled_button(category_of(Tab(i)), "whTab", this,
                                     QStringLiteral("expensesTab%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { set_tab(Tab(i)); });
        m_tab_buttons.push_back(button);
        tabs->addWidget(button);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);

    m_stack = new QStackedWidget(this);
    m_purchases = new ExpenseListPage(
        QStringLiteral("purchases"), category_of(purchases), ExpenseTableModel::Layout::purchases,
        {QStringLiteral("ТОВАР"), QStringLiteral("АРТИКУЛ"), QStringLiteral("СУММА ЗАКУПКИ"),
         QStringLiteral("КОЛИЧЕСТВО")},
        false, m_stack);
    m_salary = new SalaryPage(m_stack);
    connect(m_salary, &SalaryPage::pay_requested, this, &ExpensesPanel::open_salary);
    m_rent = new ExpenseListPage(QStringLiteral("rent"), category_of(rent),
                                 ExpenseTableModel::Layout::dated, dated_headers("ОПИСАНИЕ"), true,
                                 m_stack);
    m_rent_summary = new RentSummaryFrame(m_rent);
    m_rent->top()->addWidget(m_rent_summary);
    m_rent->top()->addSpacing(14);
    connect(m_rent_summary->pay_button(), &QPushButton::clicked, this, &ExpensesPanel::pay_rent);
    m_charity = new ExpenseListPage(QStringLiteral("charity"), category_of(charity),
                                    ExpenseTableModel::Layout::dated,
                                    dated_headers("АДРЕС БЛАГОТВОРИТЕЛЬНОСТИ"), true, m_stack);
    m_charity_button = add_action_strip(m_charity, action_of(charity), QStringLiteral("charity"));
    connect(m_charity_button, &QPushButton::clicked, this, &ExpensesPanel::add_charity);
    m_fund = new ExpenseListPage(QStringLiteral("fund"), category_of(fund),
                                 ExpenseTableModel::Layout::dated, dated_headers("ОПИСАНИЕ"), true,
                                 m_stack);
    m_fund_button = add_action_strip(m_fund, action_of(fund), QStringLiteral("fund"));
    connect(m_fund_button, &QPushButton::clicked, this, &ExpensesPanel::add_to_fund);
    m_stack->addWidget(m_purchases);
    m_stack->addWidget(m_salary);
    m_stack->addWidget(m_rent);
    m_stack->addWidget(m_charity);
    m_stack->addWidget(m_fund);
    layout->addWidget(m_stack, 1);

    show_tab();
}

ExpenseListPage* ExpensesPanel::list(Tab tab) const {
    switch (tab) {
        case purchases:
            return m_purchases;
        case rent:
            return m_rent;
        case charity:
            return m_charity;
        case fund:
            return m_fund;
        default:
            return nullptr;
    }
}

void ExpensesPanel::set_tab(Tab tab) {
    m_tab = tab;
    show_tab();
    refresh();
}

void ExpensesPanel::show_tab() {
    for (int i = 0; i < tab_count; ++i) {
        set_state_property(m_tab_buttons[static_cast<std::size_t>(i)], "active", i == m_tab);
    }
    m_stack->setCurrentIndex(m_tab);
    m_primary->setText(action_of(m_tab));
    m_primary->setAccessibleName(m_primary->text());
    // Rent, charity and the fund carry their button on the page itself.
    m_primary->setVisible(m_tab == purchases || m_tab == salary);
}

void ExpensesPanel::refresh() {
    const Tab tab = m_tab;
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [tab, category = category_of(tab).toStdString()](ApiClient& api) {
                 StaffApi staff(api);
                 Loaded loaded;
                 loaded.tab = tab;
                 loaded.accounts = MoneyApi(api).accounts();
                 if (tab == salary) {
                     loaded.salary = staff.salary_overview();
                     return loaded;
                 }
                 loaded.rows = staff.expense_page(category, ExpenseListPage::kPageSize);
                 loaded.summary = staff.expense_summary(category);
                 if (tab == rent) {
                     loaded.rent = staff.rent_summary();
                 }
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             },
         .busy = {m_reload}});
}

void ExpensesPanel::show_loaded(Loaded loaded) {
    m_accounts = std::move(loaded.accounts);
    if (loaded.salary) {
        m_salary->show_overview(std::move(*loaded.salary));
    } else if (ExpenseListPage* page = list(loaded.tab)) {
        page->show_first(std::move(loaded.rows), loaded.summary);
        if (loaded.rent) {
            m_rent_summary->show_summary(*loaded.rent);
        }
    }
    emit tab_shown(loaded.tab);
}

void ExpensesPanel::write(const QString& failure_title, const QString& failure_text,
                          std::function<Written(ApiClient&)> work) {
    call_runner().run<Written>(
        this, QStringLiteral("write"),
        {.work = std::move(work),
         .done =
             [this, failure_title](const Written& written) {
                 refresh();
                 if (written.stock_changed) {
                     emit app_events().products_changed();
                 }
                 if (!written.message.isEmpty()) {
                     AppMessageBox::information(this, failure_title, written.message);
                 }
             },
         .failed =
             [this, failure_title, failure_text](const QString& error) {
                 AppMessageBox::warning(this, failure_title, failure_text + error);
             },
         .busy = {m_primary, m_rent_summary->pay_button(), m_charity_button, m_fund_button,
                  m_salary->table()}});
}

void ExpensesPanel::open_form(const ExpenseForm& form, const QString& failure_title,
                              const QString& failure_text) {
    ExpenseFormDialog dialog(form, m_accounts, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    const Json payload = dialog.payload();
    if (form.category == kRentCategory) {
        write(failure_title, failure_text, [payload](ApiClient& api) {
            Json body{{"amount", payload["amount"]},
                      {"account_id", payload["account_id"]},
                      {"description", payload["description"]},
                      {"next_rent_date", payload["next_rent_date"]},
                      {"comment", payload["note"]}};
            StaffApi(api).pay_rent(body);
            return Written{};
        });
        return;
    }
    const bool purchase = form.category == category_of(purchases);
    write(failure_title, failure_text, [payload, purchase](ApiClient& api) {
        const backend::ExpenseOut expense = StaffApi(api).create_expense(payload);
        return purchase ? Written{purchase_message(expense), expense.stock_added} : Written{};
    });
}

void ExpensesPanel::create_purchase() {
    ExpenseForm form;
    form.title = action_of(purchases);
    form.category = category_of(purchases);
    form.name_label = QStringLiteral("Товар");
    form.name_placeholder = QStringLiteral("Название товара");
    form.show_sku = true;
    form.show_qty = true;
    form.ok_text = QStringLiteral("Создать");
    open_form(form, QStringLiteral("Закупка"), QStringLiteral("Не удалось создать:\n"));
}

void ExpensesPanel::add_charity() {
    ExpenseForm form;
    form.title = action_of(charity);
    form.category = category_of(charity);
    form.name_label = QStringLiteral("Адрес / получатель");
    form.name_placeholder = QStringLiteral("Кому");
    form.ok_text = QStringLiteral("Внести");
    open_form(form, QStringLiteral("Благотворительность"), QStringLiteral("Не удалось внести:\n"));
}

void ExpensesPanel::add_to_fund() {
    ExpenseForm form;
    form.title = action_of(fund);
    form.category = category_of(fund);
    form.name_label = QStringLiteral("Описание");
    form.name_placeholder = QStringLiteral("Назначение перевода");
    form.ok_text = QStringLiteral("Перевести");
    open_form(form, QStringLiteral("Накопительный фонд"),
              QStringLiteral("Не удалось перевести:\n"));
}

void ExpensesPanel::pay_rent() {
    ExpenseForm form;
    form.title = action_of(rent);
    form.category = category_of(rent);
    form.name_label = QStringLiteral("Описание");
    form.name_placeholder = QStringLiteral("Аренда помещения");
    form.default_name = QStringLiteral("Аренда помещения");
    form.default_amount = 130'000;
    form.ok_text = QStringLiteral("Оплатить");
    open_form(form, QStringLiteral("Аренда"), QStringLiteral("Не удалось оплатить:\n"));
}

void ExpensesPanel::add_employee() {
    EmployeeDialog dialog(expenses_employee_form(), std::nullopt, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void ExpensesPanel::open_salary(int row) {
    if (row < 0 || row >= m_salary->model()->rowCount()) {
        return;
    }
    const backend::SalaryEmployeeOut employee =
        m_salary->model()->employees()[static_cast<std::size_t>(row)];
    struct Opened {
        SalaryHistory history;
        std::vector<backend::AccountOut> accounts;
    };
    call_runner().run<Opened>(
        this, QStringLiteral("history"),
        {.work =
             [id = employee.id](ApiClient& api) {
                 Opened out;
                 out.accounts = MoneyApi(api).accounts();
                 try {
                     out.history.payments = StaffApi(api).salary_payments(id);
                 } catch (const ApiError& error) {
                     // The dialog says so in place of the history; a payment can still be made.
                     out.history.error = QString::fromStdString(error.what());
                 }
                 return out;
             },
         .done =
             [this, employee](Opened opened) {
                 m_accounts = opened.accounts;
                 SalaryPayDialog dialog(employee, opened.history, opened.accounts, this);
                 if (run_dialog(dialog) != QDialog::Accepted) {
                     return;
                 }
                 write(QStringLiteral("Зарплата"), QStringLiteral("Не удалось выплатить:\n"),
                       [payload = dialog.payload()](ApiClient& api) {
                           StaffApi(api).pay_salary(payload);
                           return Written{};
                       });
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Зарплата"),
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             },
         .busy = {m_salary->table()}});
}

}  // namespace vendello::app
