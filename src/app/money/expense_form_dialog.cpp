#include "app/money/expense_form_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/money/expense_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Расходы");

void add_row(QFormLayout* form, const QString& label_text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(label_text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
}

std::optional<std::string> trimmed_or_null(const QLineEdit* field) {
    if (!field) {
        return std::nullopt;
    }
    return field->text().trimmed().toStdString();
}

}  // namespace

ExpenseFormDialog::ExpenseFormDialog(ExpenseForm form,
                                     const std::vector<backend::AccountOut>& accounts,
                                     QWidget* parent)
    : QDialog(parent), m_form(std::move(form)) {
    auto* layout = build_dialog_frame(this, m_form.title, QStringLiteral("expenseFormDialog"), 440);
    auto* rows = new QFormLayout();
    m_name = new QLineEdit(m_form.default_name, this);
    m_name->setPlaceholderText(m_form.name_placeholder);
    limit_to_name(m_name);
    add_row(rows, m_form.name_label + QStringLiteral(" *"), m_name, this);
    if (m_form.show_sku) {
        m_sku = new QLineEdit(this);
        m_sku->setPlaceholderText(QStringLiteral("Артикул"));
        limit_to_code(m_sku);
        add_row(rows, QStringLiteral("Артикул"), m_sku, this);
    }
    m_amount = new NumberField(this);
    m_amount->setDecimals(2);
    m_amount->setRange(0, 100'000'000);
    m_amount->setSuffix(QStringLiteral(" ₽"));
    m_amount->setValue(m_form.default_amount);
    add_row(rows, QStringLiteral("Сумма *"), m_amount, this);
    if (m_form.show_qty) {
        // Goods sold by weight or length come in fractions: 2.5 kg stays 2.5.
        m_qty = new NumberField(this);
        m_qty->setDecimals(3);
        m_qty->setRange(0, 1'000'000);
        m_qty->setValue(1);
        add_row(rows, QStringLiteral("Количество"), m_qty, this);
    }
    m_account = new QComboBox(this);
    for (const auto& account : accounts) {
        m_account->addItem(account_choice_text(account),
                           QVariant::fromValue<qlonglong>(account.id));
    }
    if (accounts.empty()) {
        m_account->addItem(QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
    }
    add_row(rows, QStringLiteral("Счёт списания *"), m_account, this);
    if (!m_form.note_label.isEmpty()) {
        m_note = new QLineEdit(this);
        m_note->setPlaceholderText(m_form.note_label);
        limit_to_text(m_note);
        add_row(rows, QStringLiteral("Комментарий"), m_note, this);
    }
    if (m_form.category == kRentCategory) {
        m_next_rent = new IntervalDateEdit(this);
        const QDate today = QDate::currentDate();
        m_next_rent->setDate(QDate(today.year(), today.month(), 1).addMonths(1));
        m_next_rent->date_edit()->setAccessibleName(QStringLiteral("Следующая аренда"));
        rows->addRow(new QLabel(QStringLiteral("Следующая аренда"), this), m_next_rent);
    }
    layout->addLayout(rows);
    auto* ok = add_dialog_buttons(this, layout, m_form.ok_text, QString(),
                                  QStringLiteral("expenseFormOk"));
    connect(ok, &QPushButton::clicked, this, &ExpenseFormDialog::try_accept);
}

void ExpenseFormDialog::try_accept() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Заполните обязательные поля."));
        return;
    }
    if (m_amount->value() <= 0) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Сумма должна быть больше нуля."));
        return;
    }
    if (m_form.require_account && !m_account->currentData().isValid()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Выберите счёт списания."));
        return;
    }
    accept();
}

Json ExpenseFormDialog::payload() const {
    const std::string name = m_name->text().trimmed().toStdString();
    Json out{{"category", m_form.category.toStdString()},
             {"name", name},
             {"amount", m_amount->value()},
             {"qty", m_qty ? m_qty->value() : 1.0},
             {"sku", nullptr},
             {"note", nullptr},
             {"account_id", nullptr},
             {"add_to_stock", m_form.category == QStringLiteral("Закупки")}};
    if (const auto sku = trimmed_or_null(m_sku)) {
        out["sku"] = *sku;
    }
    if (const auto note = trimmed_or_null(m_note)) {
        out["note"] = *note;
    }
    if (const QVariant account = m_account->currentData(); account.isValid()) {
        out["account_id"] = account.toLongLong();
    }
    if (m_next_rent) {
        out["next_rent_date"] = m_next_rent->date().toString(Qt::ISODate).toStdString();
        out["description"] = name;
    }
    return out;
}

}  // namespace vendello::app
