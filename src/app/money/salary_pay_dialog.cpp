#include "app/money/salary_pay_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/money/expense_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Зарплата");

QLabel* section(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font_head(13, QFont::Bold));
    return label;
}

QString period_text(const backend::SalaryPaymentOut& payment) {
    const std::string from = payment.period_from.value_or("");
    const std::string to = payment.period_to.value_or("");
    if (from.empty() && to.empty()) {
        return QStringLiteral("—");
    }
    if (to.empty()) {
        return expense_date_text(from);
    }
    return QStringLiteral("%1 — %2").arg(expense_date_text(from), expense_date_text(to));
}

QString account_text(const backend::SalaryPaymentOut& payment) {
    QString out = QString::fromStdString(payment.account_name.value_or(""));
    if (out.isEmpty()) {
        out = QStringLiteral("—");
    }
    if (const QString comment = QString::fromStdString(payment.comment.value_or("")).trimmed();
        !comment.isEmpty()) {
        out += QStringLiteral(" · ") + comment;
    }
    return out;
}

QStandardItemModel* history_model(const std::vector<backend::SalaryPaymentOut>& payments,
                                  QObject* parent) {
    auto* model = new QStandardItemModel(0, 4, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("ДАТА"), QStringLiteral("СУММА"),
                                      QStringLiteral("ПЕРИОД"),
                                      QStringLiteral("СЧЁТ / КОММЕНТАРИЙ")});
    for (const auto& payment : payments) {
        auto* amount = new QStandardItem(money_text(payment.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow({new QStandardItem(expense_moment_text(payment.created_at)), amount,
                          new QStandardItem(period_text(payment)),
                          new QStandardItem(account_text(payment))});
    }
    return model;
}

}  // namespace

double salary_preset(const backend::SalaryEmployeeOut& employee) {
    if (employee.balance > backend::kMoneyTolerance) {
        return employee.balance;
    }
    if (employee.balance < -backend::kMoneyTolerance) {
        return 0;
    }
    return employee.monthly_salary;
}

SalaryPayDialog::SalaryPayDialog(const backend::SalaryEmployeeOut& employee,
                                 const SalaryHistory& history,
                                 const std::vector<backend::AccountOut>& accounts, QWidget* parent)
    : QDialog(parent), m_employee_id(employee.id) {
    const QString name = QString::fromStdString(employee.name);
    auto* layout = build_dialog_frame(this, QStringLiteral("Зарплата · %1").arg(name),
                                      QStringLiteral("salaryPayDialog"), 640, false);
    setMinimumHeight(560);
    resize(720, 620);
    add_dialog_heading(this, layout, name.isEmpty() ? QStringLiteral("Сотрудник") : name);
    QStringList about;
    if (const QString email = QString::fromStdString(employee.email.value_or(""));
        !email.isEmpty()) {
        about << email;
    }
    about << QStringLiteral("Месячная ЗП: %1").arg(money_text(employee.monthly_salary))
          << QStringLiteral("Остаток к выплате: %1").arg(signed_money_text(employee.balance));
    auto* about_label = make_muted_label(about.join(QStringLiteral(" · ")), this);
    about_label->setObjectName(QStringLiteral("salaryPayAbout"));
    layout->addWidget(about_label);

    layout->addWidget(section(QStringLiteral("История выплат"), this));
    m_history = new QTableView(this);
    m_history->setObjectName(QStringLiteral("salaryHistoryTable"));
    m_history->setModel(history_model(history.payments, m_history));
    make_list_table(m_history, 40);
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_history->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    name_table(m_history, QStringLiteral("История выплат"));
    layout->addWidget(m_history, 1);
    double sum = 0;
    for (const auto& payment : history.payments) {
        sum += payment.amount;
    }
    auto* totals = make_muted_label(QStringLiteral("Всего выплат: %1 · Сумма: %2")
                                        .arg(history.payments.size())
                                        .arg(money_text(sum)),
                                    this);
    totals->setObjectName(QStringLiteral("salaryHistoryTotals"));
    layout->addWidget(totals);
    auto* empty = make_muted_label(
        history.error.isEmpty()
            ? QStringLiteral("Выплат пока нет")
            : QStringLiteral("Не удалось загрузить историю:\n%1").arg(history.error),
        this);
    empty->setObjectName(QStringLiteral("salaryHistoryEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty, 1);
    const bool none = history.payments.empty();
    m_history->setVisible(!none);
    totals->setVisible(!none);
    empty->setVisible(none);

    layout->addWidget(section(QStringLiteral("Новая выплата"), this));
    auto* form = new QFormLayout();
    m_amount = new NumberField(this);
    m_amount->setDecimals(2);
    m_amount->setRange(0, 100'000'000);
    m_amount->setSuffix(QStringLiteral(" ₽"));
    m_amount->setValue(salary_preset(employee));
    auto* amount_label = new QLabel(QStringLiteral("Сумма *"), this);
    name_by_label(m_amount, amount_label);
    form->addRow(amount_label, m_amount);
    m_account = new QComboBox(this);
    for (const auto& account : accounts) {
        m_account->addItem(QStringLiteral("%1 · %2").arg(QString::fromStdString(account.name),
                                                         signed_money_text(account.balance)),
                           QVariant::fromValue<qlonglong>(account.id));
    }
    if (accounts.empty()) {
        m_account->addItem(QStringLiteral("Нет счетов"));
    }
    auto* account_label = new QLabel(QStringLiteral("Счёт *"), this);
    name_by_label(m_account, account_label);
    form->addRow(account_label, m_account);
    m_comment = new QLineEdit(this);
    m_comment->setPlaceholderText(QStringLiteral("Комментарий"));
    limit_to_text(m_comment);
    auto* comment_label = new QLabel(QStringLiteral("Комментарий"), this);
    name_by_label(m_comment, comment_label);
    form->addRow(comment_label, m_comment);
    layout->addLayout(form);

    auto* ok = add_dialog_buttons(this, layout, QStringLiteral("Выплатить"),
                                  QStringLiteral("salaryPayClose"), QStringLiteral("salaryPayOk"));
    // The history is worth opening without paying: its way out reads "Закрыть".
    if (auto* close = findChild<QPushButton*>(QStringLiteral("salaryPayClose"))) {
        close->setText(QStringLiteral("Закрыть"));
        close->setAccessibleName(close->text());
    }
    connect(ok, &QPushButton::clicked, this, &SalaryPayDialog::try_accept);
}

void SalaryPayDialog::try_accept() {
    if (!m_account->currentData().isValid()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Выберите счёт."));
        return;
    }
    if (m_amount->value() <= 0) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите сумму."));
        return;
    }
    accept();
}

Json SalaryPayDialog::payload() const {
    const QString comment = m_comment->text().trimmed();
    return Json{{"employee_id", m_employee_id},
                {"amount", m_amount->value()},
                {"account_id", m_account->currentData().toLongLong()},
                {"comment", comment.isEmpty() ? Json(nullptr) : Json(comment.toStdString())}};
}

}  // namespace vendello::app
