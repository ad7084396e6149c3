#include "app/orders/task_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/form_rows.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kNoPerformers = QStringLiteral("Нет сотрудников — добавьте в расходах / зарплате");

}  // namespace

QStringList active_performers(const std::vector<backend::EmployeeOut>& employees) {
    QStringList out;
    for (const backend::EmployeeOut& employee : employees) {
        const QString name = QString::fromStdString(employee.name).trimmed();
        if (employee.is_active && !name.isEmpty() && !out.contains(name)) {
            out << name;
        }
    }
    return out;
}

TaskDialog::TaskDialog(const std::optional<TaskItem>& task, const QStringList& performers,
                       QWidget* parent)
    : QDialog(parent) {
    const QString title =
        task ? QStringLiteral("Редактировать задачу") : QStringLiteral("Новая задача");
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("taskDialog"), 480);

    m_title = make_line_field(this, "taskTitle", QStringLiteral("Например: Чистка ноутбука"));
    limit_to_name(m_title);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("taskStatus"));
    m_status->addItem(QStringLiteral("Новый"), QStringLiteral("new"));
    m_status->addItem(QStringLiteral("В работе"), QStringLiteral("in_progress"));
    if (task && !task->is_active) {
        m_status->addItem(QStringLiteral("Выполнена"), QStringLiteral("done"));
    }
    m_client = make_line_field(this, "taskClient", QStringLiteral("Имя клиента"));
    limit_to_name(m_client);
    m_phone = make_line_field(this, "taskPhone", QStringLiteral("+7 …"));
    limit_to_code(m_phone);
    m_price = new CountField(this);
    m_price->setObjectName(QStringLiteral("taskPrice"));
    m_price->setRange(0, 10'000'000);
    m_price->setSuffix(QStringLiteral(" ₽"));
    m_deadline = make_line_field(this, "taskDeadline", QStringLiteral("21.08.2026"));
    limit_to_code(m_deadline);
    m_performer = new QComboBox(this);
    m_performer->setObjectName(QStringLiteral("taskPerformer"));
    QStringList names = performers;
    if (task && !task->performer.isEmpty() && !names.contains(task->performer)) {
        names.prepend(task->performer);
    }
    if (names.isEmpty()) {
        m_performer->addItem(kNoPerformers);
        if (auto* model = qobject_cast<QStandardItemModel*>(m_performer->model())) {
            model->item(0)->setEnabled(false);
        }
    } else {
        for (const QString& name : names) {
            m_performer->addItem(name, name);
        }
    }
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("taskDescription"));
    m_description->setPlaceholderText(QStringLiteral("Описание (необязательно)"));
    m_description->setFixedHeight(90);
    limit_to_text(m_description);

    add_form_rows(this, layout,
                  {{QStringLiteral("Задача *"), m_title},
                   {QStringLiteral("Статус"), m_status},
                   {QStringLiteral("Клиент"), m_client},
                   {QStringLiteral("Телефон"), m_phone},
                   {QStringLiteral("Стоимость"), m_price},
                   {QStringLiteral("Срок"), m_deadline},
                   {QStringLiteral("Ответственный *"), m_performer},
                   {QStringLiteral("Описание"), m_description}});

    if (task) {
        m_title->setText(task->title);
        m_status->setCurrentIndex(std::max(0, m_status->findData(task->status)));
        m_client->setText(task->client);
        m_phone->setText(task->phone);
        m_price->setValue(static_cast<int>(std::lround(task->sale_price)));
        m_deadline->setText(task->deadline);
        int at = m_performer->findData(task->performer);
        if (at < 0) {
            at = m_performer->findText(task->performer);
        }
        m_performer->setCurrentIndex(std::max(0, at));
        m_description->setPlainText(task->description);
    }

    auto* save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"),
                                    QStringLiteral("taskCancel"), QStringLiteral("taskSave"));
    connect(save, &QPushButton::clicked, this, &TaskDialog::try_accept);
    m_title->setFocus();
}

void TaskDialog::try_accept() {
    if (m_title->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Задача"),
                               QStringLiteral("Укажите название задачи."));
        return;
    }
    if (m_performer->currentData().toString().trimmed().isEmpty()) {
        AppMessageBox::warning(
            this, QStringLiteral("Задача"),
            QStringLiteral("Выберите ответственного из списка сотрудников.\nЕсли список пуст — "
                           "добавьте сотрудника в разделе расходов (зарплата)."));
        return;
    }
    accept();
}

nlohmann::json TaskDialog::payload() const {
    const int price = m_price->value();
    nlohmann::json body;
    body["title"] = m_title->text().trimmed().toStdString();
    body["status"] = m_status->currentData().toString().toStdString();
    body["client_name"] = text_or_null(m_client->text());
    body["client_phone"] = text_or_null(m_phone->text());
    body["cost"] = price > 0 ? nlohmann::json(money_text(price).toStdString()) : nullptr;
    body["sale_price"] = price;
    body["deadline"] = text_or_null(m_deadline->text());
    body["performer"] = m_performer->currentData().toString().trimmed().toStdString();
    body["description"] = text_or_null(m_description->toPlainText());
    return body;
}

}  // namespace vendello::app
