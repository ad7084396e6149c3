#include "app/money/employee_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Сотрудник");

void add_row(QFormLayout* form, const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
}

}  // namespace

EmployeeDialog::EmployeeDialog(QWidget* parent) : QDialog(parent) {
    auto* layout = build_dialog_frame(this, QStringLiteral("Добавить сотрудника"),
                                      QStringLiteral("employeeDialog"), 400, false);
    add_dialog_heading(this, layout, QStringLiteral("Новый сотрудник"));
    auto* form = new QFormLayout();
    m_name = new QLineEdit(this);
    limit_to_name(m_name);
    add_row(form, QStringLiteral("Имя *"), m_name, this);
    m_email = new QLineEdit(this);
    limit_to_code(m_email);
    add_row(form, QStringLiteral("Email"), m_email, this);
    m_salary = new NumberField(this);
    m_salary->setDecimals(2);
    m_salary->setRange(0, 10'000'000);
    m_salary->setSuffix(QStringLiteral(" ₽"));
    add_row(form, QStringLiteral("Месячная ЗП"), m_salary, this);
    m_pay_day = new CountField(this);
    m_pay_day->setRange(1, 28);
    m_pay_day->setValue(1);
    add_row(form, QStringLiteral("День выплаты"), m_pay_day, this);
    layout->addLayout(form);
    m_ok = add_dialog_buttons(this, layout, QStringLiteral("Добавить"), QString(),
                              QStringLiteral("employeeDialogOk"));
    connect(m_ok, &QPushButton::clicked, this, &EmployeeDialog::try_accept);
}

void EmployeeDialog::try_accept() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите имя."));
        return;
    }
    call_runner().run<bool>(
        this, QStringLiteral("create"),
        {.work =
             [payload = payload()](ApiClient& api) {
                 StaffApi(api).create_employee(payload);
                 return true;
             },
         .done = [this](bool) { accept(); },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kTitle, error); },
         .busy = {m_ok}});
}

Json EmployeeDialog::payload() const {
    const QString email = m_email->text().trimmed();
    return Json{{"name", m_name->text().trimmed().toStdString()},
                {"email", email.isEmpty() ? Json(nullptr) : Json(email.toStdString())},
                {"monthly_salary", m_salary->value()},
                {"pay_day", m_pay_day->value()}};
}

}  // namespace vendello::app
