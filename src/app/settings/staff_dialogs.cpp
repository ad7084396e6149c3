#include "app/settings/staff_dialogs.h"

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

const QString kStaff = QStringLiteral("Персонал");
const QString kFine = QStringLiteral("Штраф");
const QString kDefaultPosition = QStringLiteral("Сотрудник");

void add_row(QFormLayout* form, const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    name_by_label(field, label);
    form->addRow(label, field);
}

NumberField* money_field(QWidget* parent) {
    auto* field = new NumberField(parent);
    field->setDecimals(2);
    field->setRange(0, 10'000'000);
    field->setSuffix(QStringLiteral(" ₽"));
    return field;
}

}  // namespace

StaffEmployeeDialog::StaffEmployeeDialog(std::optional<backend::EmployeeOut> employee,
                                         QWidget* parent)
    : QDialog(parent), m_employee(std::move(employee)) {
    const QString title =
        m_employee ? QStringLiteral("Изменить сотрудника") : QStringLiteral("Добавить сотрудника");
    auto* layout = build_dialog_frame(this, title, QStringLiteral("staffEmployeeDialog"), 420);
    auto* form = new QFormLayout();
    m_name = new QLineEdit(this);
    limit_to_name(m_name);
    add_row(form, QStringLiteral("Имя *"), m_name, this);
    m_email = new QLineEdit(this);
    limit_to_code(m_email);
    add_row(form, QStringLiteral("Email"), m_email, this);
    m_position = new QLineEdit(kDefaultPosition, this);
    limit_to_name(m_position);
    add_row(form, QStringLiteral("Должность"), m_position, this);
    m_salary = money_field(this);
    add_row(form, QStringLiteral("Зарплата"), m_salary, this);
    m_pay_day = new CountField(this);
    m_pay_day->setRange(1, 28);
    m_pay_day->setValue(1);
    add_row(form, QStringLiteral("День выплаты"), m_pay_day, this);
    layout->addLayout(form);
    m_ok = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"), QString(),
                              QStringLiteral("staffEmployeeOk"));
    if (m_employee) {
        m_name->setText(QString::fromStdString(m_employee->name));
        m_email->setText(QString::fromStdString(m_employee->email.value_or("")));
        m_position->setText(m_employee->position.empty()
                                ? kDefaultPosition
                                : QString::fromStdString(m_employee->position));
        m_salary->setValue(m_employee->monthly_salary);
        m_pay_day->setValue(m_employee->pay_day >= 1 ? m_employee->pay_day : 1);
    }
    connect(m_ok, &QPushButton::clicked, this, &StaffEmployeeDialog::try_accept);
}

Json StaffEmployeeDialog::payload() const {
    const QString email = m_email->text().trimmed();
    const QString position = m_position->text().trimmed();
    Json email_value = email.toStdString();
    // A new employee without one has none; a changed one is sent "" so that it is cleared.
    if (email.isEmpty() && !m_employee) {
        email_value = nullptr;
    }
    return Json{{"name", m_name->text().trimmed().toStdString()},
                {"email", email_value},
                {"position", (position.isEmpty() ? kDefaultPosition : position).toStdString()},
                {"monthly_salary", m_salary->value()},
                {"pay_day", m_pay_day->value()}};
}

void StaffEmployeeDialog::try_accept() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, kStaff, QStringLiteral("Укажите имя."));
        return;
    }
    const std::optional<std::int64_t> id =
        m_employee ? std::optional<std::int64_t>(m_employee->id) : std::nullopt;
    call_runner().run<bool>(
        this, QStringLiteral("save"),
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
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kStaff, error); },
         .busy = {m_ok}});
}

StaffFineDialog::StaffFineDialog(const backend::EmployeeOut& employee, QWidget* parent)
    : QDialog(parent), m_employee_id(employee.id) {
    auto* layout =
        build_dialog_frame(this, QStringLiteral("Штраф · ") + QString::fromStdString(employee.name),
                           QStringLiteral("staffFineDialog"), 360);
    auto* form = new QFormLayout();
    m_amount = money_field(this);
    add_row(form, QStringLiteral("Сумма *"), m_amount, this);
    m_title = new QLineEdit(kFine, this);
    limit_to_name(m_title);
    add_row(form, QStringLiteral("Название"), m_title, this);
    layout->addLayout(form);
    m_ok = add_dialog_buttons(this, layout, QStringLiteral("Назначить"), QString(),
                              QStringLiteral("staffFineOk"));
    connect(m_ok, &QPushButton::clicked, this, &StaffFineDialog::try_accept);
}

void StaffFineDialog::try_accept() {
    if (m_amount->value() <= 0) {
        AppMessageBox::warning(this, kFine, QStringLiteral("Укажите сумму."));
        return;
    }
    const QString title = m_title->text().trimmed();
    const Json payload{{"employee_id", m_employee_id},
                       {"amount", m_amount->value()},
                       {"title", (title.isEmpty() ? kFine : title).toStdString()}};
    call_runner().run<bool>(
        this, QStringLiteral("fine"),
        {.work =
             [payload](ApiClient& api) {
                 StaffApi(api).add_employee_fine(payload);
                 return true;
             },
         .done = [this](bool) { accept(); },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kFine, error); },
         .busy = {m_ok}});
}

}  // namespace vendello::app
