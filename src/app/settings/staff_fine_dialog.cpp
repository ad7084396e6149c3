#include "app/settings/staff_fine_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

namespace {

const QString kFine = QStringLiteral("Штраф");

}  // namespace

StaffFineDialog::StaffFineDialog(const backend::EmployeeOut& employee, QWidget* parent)
    : QDialog(parent), m_employee_id(employee.id) {
    auto* layout =
        build_dialog_frame(this, QStringLiteral("Штраф · ") + QString::fromStdString(employee.name),
                           QStringLiteral("staffFineDialog"), 360);
    auto* form = new QFormLayout();
    m_amount = new NumberField(this);
    m_amount->setDecimals(2);
    m_amount->setRange(0, 10'000'000);
    m_amount->setSuffix(QStringLiteral(" ₽"));
    auto* amount_label = new QLabel(QStringLiteral("Сумма *"), this);
    name_by_label(m_amount, amount_label);
    form->addRow(amount_label, m_amount);
    m_title = new QLineEdit(kFine, this);
    limit_to_name(m_title);
    auto* title_label = new QLabel(QStringLiteral("Название"), this);
    name_by_label(m_title, title_label);
    form->addRow(title_label, m_title);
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
