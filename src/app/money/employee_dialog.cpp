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

const QString kDefaultPosition = QStringLiteral("Сотрудник");

void add_row(QFormLayout* form, const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
}

}  // namespace

EmployeeForm expenses_employee_form() {
    return {.title = QStringLiteral("Добавить сотрудника"),
            .heading = QStringLiteral("Новый сотрудник"),
            .object_name = QStringLiteral("employeeDialog"),
            .min_width = 400,
            .salary_label = QStringLiteral("Месячная ЗП"),
            .ok_text = QStringLiteral("Добавить"),
            .ok_name = QStringLiteral("employeeDialogOk"),
            .message_title = QStringLiteral("Сотрудник"),
            .with_position = false};
}

EmployeeForm staff_employee_form(bool editing) {
    return {.title = editing ? QStringLiteral("Изменить сотрудника")
                             : QStringLiteral("Добавить сотрудника"),
            .heading = {},
            .object_name = QStringLiteral("staffEmployeeDialog"),
            .min_width = 420,
            .salary_label = QStringLiteral("Зарплата"),
            .ok_text = QStringLiteral("Сохранить"),
            .ok_name = QStringLiteral("staffEmployeeOk"),
            .message_title = QStringLiteral("Персонал"),
            .with_position = true};
}

EmployeeDialog::EmployeeDialog(const EmployeeForm& form,
                               std::optional<backend::EmployeeOut> employee, QWidget* parent)
    : QDialog(parent), m_form(form), m_employee(std::move(employee)) {
    auto* layout =
        build_dialog_frame(this, m_form.title, m_form.object_name, m_form.min_width, false);
    add_dialog_heading(this, layout, m_form.heading.isEmpty() ? m_form.title : m_form.heading);
    auto* fields = new QFormLayout();
    m_name = new QLineEdit(this);
    limit_to_name(m_name);
    add_row(fields, QStringLiteral("Имя *"), m_name, this);
    m_email = new QLineEdit(this);
    limit_to_code(m_email);
    add_row(fields, QStringLiteral("Email"), m_email, this);
    if (m_form.with_position) {
        m_position = new QLineEdit(kDefaultPosition, this);
        limit_to_name(m_position);
        add_row(fields, QStringLiteral("Должность"), m_position, this);
    }
    m_salary = new NumberField(this);
    m_salary->setDecimals(2);
    m_salary->setRange(0, 10'000'000);
    m_salary->setSuffix(QStringLiteral(" ₽"));
    add_row(fields, m_form.salary_label, m_salary, this);
    m_pay_day = new CountField(this);
    m_pay_day->setRange(1, 28);
    m_pay_day->setValue(1);
    add_row(fields, QStringLiteral("День выплаты"), m_pay_day, this);
    layout->addLayout(fields);
    m_ok = add_dialog_buttons(this, layout, m_form.ok_text, QString(), m_form.ok_name);
    if (m_employee) {
        m_name->setText(QString::fromStdString(m_employee->name));
        m_email->setText(QString::fromStdString(m_employee->email.value_or("")));
        if (m_position) {
            m_position->setText(m_employee->position.empty()
                                    ? kDefaultPosition
                                    : QString::fromStdString(m_employee->position));
        }
        m_salary->setValue(m_employee->monthly_salary);
        m_pay_day->setValue(m_employee->pay_day >= 1 ? m_employee->pay_day : 1);
    }
    connect(m_ok, &QPushButton::clicked, this, &EmployeeDialog::try_accept);
}

Json EmployeeDialog::payload() const {
    const QString email = m_email->text().trimmed();
    Json body{{"name", m_name->text().trimmed().toStdString()},
              {"email", email.isEmpty() && !m_employee ? Json(nullptr) : Json(email.toStdString())},
              {"monthly_salary", m_salary->value()},
              {"pay_day", m_pay_day->value()}};
    if (m_position) {
        const QString position = m_position->text().trimmed();
        body["position"] = (position.isEmpty() ? kDefaultPosition : position).toStdString();
    }
    return body;
}

void EmployeeDialog::try_accept() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, m_form.message_title, QStringLiteral("Укажите имя."));
        return;
    }
    const std::optional<std::int64_t> id =
        m_employee ? std::optional<std::int64_t>(m_employee->id) : std::nullopt;
    call_runner().run<bool>(this, QStringLiteral("save"),
                            {.work =
                                 [payload = payload(), id](ApiClient& api) {
                                     if (id) {
                                         StaffApi(api).update_employee(*id, payload);
                                     } else {
                                         StaffApi(api).create_employee(payload);
                                     }
                                     return true;
                                 },
                             .done = [this](bool) { accept(); },
                             .failed =
                                 [this](const QString& error) {
                                     AppMessageBox::warning(this, m_form.message_title, error);
                                 },
                             .busy = {m_ok}});
}

}  // namespace vendello::app
