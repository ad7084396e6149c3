#include "app/money/account_dialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/terminal/cash_input.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

QLabel* form_label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

QDoubleSpinBox* money_field(double maximum, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setDecimals(2);
    field->setRange(0.01, maximum);
    field->setSuffix(QStringLiteral(" ₽"));
    field->setSingleStep(100);
    return field;
}

QString kind_text(const backend::AccountOut& account) {
    return account.kind == "cash" ? QStringLiteral("наличные") : QStringLiteral("безнал");
}

}  // namespace

CreateAccountDialog::CreateAccountDialog(QWidget* parent) : QDialog(parent) {
    auto* layout = build_dialog_frame(this, QStringLiteral("Новый счёт"),
                                      QStringLiteral("createAccountDialog"), 360);
    auto* form = new QFormLayout();
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Например: Касса, Тинькофф…"));
    auto* name_label = form_label(QStringLiteral("Название"), this);
    name_by_label(m_name, name_label);
    form->addRow(name_label, m_name);
    auto* kinds = new QHBoxLayout();
    auto* cash = new QRadioButton(QStringLiteral("Наличные"), this);
    cash->setChecked(true);
    m_bank = new QRadioButton(QStringLiteral("Безналичные"), this);
    kinds->addWidget(cash);
    kinds->addWidget(m_bank);
    form->addRow(form_label(QStringLiteral("Тип"), this), kinds);
    m_balance = new QLineEdit(QStringLiteral("0"), this);
    auto* balance_label = form_label(QStringLiteral("Начальный баланс, ₽"), this);
    name_by_label(m_balance, balance_label);
    form->addRow(balance_label, m_balance);
    layout->addLayout(form);
    auto* ok = add_dialog_buttons(this, layout, QStringLiteral("Создать"));
    connect(ok, &QPushButton::clicked, this, &CreateAccountDialog::try_accept);
}

void CreateAccountDialog::try_accept() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Счёт"), QStringLiteral("Введите название счёта."));
        return;
    }
    accept();
}

Json CreateAccountDialog::payload() const {
    QString typed = m_balance->text();
    typed.remove(QLatin1Char(' '));
    return Json{{"name", m_name->text().trimmed().toStdString()},
                {"kind", m_bank->isChecked() ? "bank" : "cash"},
                {"balance", std::max(0.0, parse_amount(typed))}};
}

AdjustAccountDialog::AdjustAccountDialog(const backend::AccountOut& account, bool top_up,
                                         QWidget* parent)
    : QDialog(parent), m_top_up(top_up) {
    auto* layout = build_dialog_frame(
        this, top_up ? QStringLiteral("Пополнить счёт") : QStringLiteral("Списать со счёта"),
        QStringLiteral("adjustAccountDialog"), 360);
    auto* amount_label = form_label(
        QStringLiteral("Сумма для «%1», ₽:").arg(QString::fromStdString(account.name)), this);
    layout->addWidget(amount_label);
    m_amount = money_field(1'000'000'000, this);
    m_amount->setSuffix(QString());
    name_by_label(m_amount, amount_label);
    layout->addWidget(m_amount);
    auto* comment_label = form_label(QStringLiteral("Комментарий (необязательно):"), this);
    layout->addWidget(comment_label);
    m_comment = new QLineEdit(this);
    name_by_label(m_comment, comment_label);
    layout->addWidget(m_comment);
    auto* ok = add_dialog_buttons(this, layout, top_up ? QStringLiteral("Пополнить")
                                                        : QStringLiteral("Списать"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

double AdjustAccountDialog::signed_amount() const {
    return m_top_up ? m_amount->value() : -m_amount->value();
}

QString AdjustAccountDialog::comment() const {
    return m_comment->text().trimmed();
}

TransferAccountsDialog::TransferAccountsDialog(std::vector<backend::AccountOut> accounts,
                                               QWidget* parent)
    : QDialog(parent), m_accounts(std::move(accounts)) {
    auto* layout = build_dialog_frame(this, QStringLiteral("Перевод между счетами"),
                                      QStringLiteral("transferAccountsDialog"), 420);
    m_hint = make_muted_label(QString(), this);
    layout->addWidget(m_hint);
    auto* form = new QFormLayout();
    m_from = new QComboBox(this);
    m_to = new QComboBox(this);
    for (const auto& account : m_accounts) {
        const QString text = QStringLiteral("%1 (%2) · %3")
                                 .arg(QString::fromStdString(account.name), kind_text(account),
                                      signed_money_text(account.balance));
        m_from->addItem(text, QVariant::fromValue<qlonglong>(account.id));
        m_to->addItem(text, QVariant::fromValue<qlonglong>(account.id));
    }
    if (m_to->count() > 1) {
        m_to->setCurrentIndex(1);
    }
    auto* from_label = form_label(QStringLiteral("Со счёта *"), this);
    auto* to_label = form_label(QStringLiteral("На счёт *"), this);
    auto* amount_label = form_label(QStringLiteral("Сумма *"), this);
    auto* comment_label = form_label(QStringLiteral("Комментарий"), this);
    m_amount = money_field(0.01, this);
    m_comment = new QLineEdit(this);
    name_by_label(m_from, from_label);
    name_by_label(m_to, to_label);
    name_by_label(m_amount, amount_label);
    name_by_label(m_comment, comment_label);
    form->addRow(from_label, m_from);
    form->addRow(to_label, m_to);
    form->addRow(amount_label, m_amount);
    form->addRow(comment_label, m_comment);
    layout->addLayout(form);
    auto* ok = add_dialog_buttons(this, layout, QStringLiteral("Перевести"));
    connect(ok, &QPushButton::clicked, this, &TransferAccountsDialog::try_accept);
    connect(m_from, &QComboBox::currentIndexChanged, this, &TransferAccountsDialog::source_changed);
    source_changed();
}

void TransferAccountsDialog::source_changed() {
    const int from = m_from->currentIndex();
    if (from < 0) {
        return;
    }
    if (m_to->currentIndex() == from && m_to->count() > 1) {
        m_to->setCurrentIndex(from == 0 ? 1 : 0);
    }
    const double balance = m_accounts[static_cast<std::size_t>(from)].balance;
    m_hint->setText(QStringLiteral("Доступно на счёте: %1").arg(signed_money_text(balance)));
    m_amount->setMaximum(std::max(0.01, balance));
    if (balance <= 0) {
        m_amount->setValue(0.01);
    }
    m_amount->setEnabled(balance > 0);
}

std::int64_t TransferAccountsDialog::source_id() const {
    return m_from->currentData().toLongLong();
}

std::int64_t TransferAccountsDialog::target_id() const {
    return m_to->currentData().toLongLong();
}

void TransferAccountsDialog::try_accept() {
    const QString title = QStringLiteral("Перевод");
    if (m_from->currentIndex() < 0 || m_to->currentIndex() < 0) {
        AppMessageBox::warning(this, title, QStringLiteral("Выберите счета."));
    } else if (source_id() == target_id()) {
        AppMessageBox::warning(this, title, QStringLiteral("Выберите разные счета."));
    } else if (m_amount->value() <= 0) {
        AppMessageBox::warning(this, title, QStringLiteral("Введите сумму больше нуля."));
    } else {
        accept();
    }
}

Json TransferAccountsDialog::payload() const {
    return Json{{"from", source_id()},
                {"to", target_id()},
                {"amount", m_amount->value()},
                {"comment", m_comment->text().trimmed().toStdString()}};
}

}  // namespace vendello::app
