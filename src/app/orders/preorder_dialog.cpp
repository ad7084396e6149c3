#include "app/orders/preorder_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/form_rows.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

CountField* roubles(QWidget* parent, const char* name) {
    auto* field = new CountField(parent);
    field->setObjectName(QLatin1String(name));
    field->setRange(0, 100'000'000);
    field->setSuffix(QStringLiteral(" ₽"));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

}  // namespace

PreorderDialog::PreorderDialog(const std::optional<PreorderItem>& item, QWidget* parent)
    : QDialog(parent) {
    const QString title =
        item ? QStringLiteral("Редактировать предзаказ") : QStringLiteral("Новый предзаказ");
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("preorderDialog"), 500);

    m_title = make_line_field(this, "preorderTitle", QStringLiteral("Название предзаказа"));
    limit_to_name(m_title);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("preorderStatus"));
    for (const char* code : {"new", "confirmed", "issued"}) {
        const QString status = QLatin1String(code);
        m_status->addItem(preorder_status_label(status), status);
    }
    if (item) {
        m_status->addItem(preorder_status_label(QStringLiteral("cancelled")),
                          QStringLiteral("cancelled"));
    }
    m_client = make_line_field(this, "preorderClient", QStringLiteral("Имя клиента"));
    limit_to_name(m_client);
    m_phone = make_line_field(this, "preorderPhone", QStringLiteral("+7 …"));
    limit_to_code(m_phone);
    m_product = make_line_field(this, "preorderProduct", QStringLiteral("Товар / состав"));
    limit_to_text(m_product);
    m_total = roubles(this, "preorderTotal");
    m_prepaid = roubles(this, "preorderPrepaid");
    m_paid = roubles(this, "preorderPaid");
    m_issue = make_line_field(this, "preorderIssue", QStringLiteral("25.08.2026"));
    limit_to_code(m_issue);

    add_form_rows(this, layout,
                  {{QStringLiteral("Название *"), m_title},
                   {QStringLiteral("Статус"), m_status},
                   {QStringLiteral("Клиент"), m_client},
                   {QStringLiteral("Телефон"), m_phone},
                   {QStringLiteral("Товар"), m_product},
                   {QStringLiteral("Сумма"), m_total},
                   {QStringLiteral("Предоплата"), m_prepaid},
                   {QStringLiteral("Оплачено"), m_paid},
                   {QStringLiteral("Выдача"), m_issue}});

    if (item) {
        m_title->setText(item->title);
        m_status->setCurrentIndex(std::max(0, m_status->findData(item->status)));
        m_client->setText(item->client_name);
        m_phone->setText(item->client_phone);
        m_product->setText(item->product);
        m_total->setValue(static_cast<int>(std::lround(item->total)));
        m_prepaid->setValue(static_cast<int>(std::lround(item->prepaid)));
        m_paid->setValue(static_cast<int>(std::lround(item->paid)));
        m_issue->setText(item->issue == QStringLiteral("—") ? QString() : item->issue);
    }

    auto* save =
        add_dialog_buttons(this, layout, QStringLiteral("Сохранить"),
                           QStringLiteral("preorderCancel"), QStringLiteral("preorderSave"));
    connect(save, &QPushButton::clicked, this, &PreorderDialog::try_accept);
    m_title->setFocus();
}

void PreorderDialog::try_accept() {
    if (m_title->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Предзаказ"),
                               QStringLiteral("Укажите название."));
        return;
    }
    accept();
}

nlohmann::json PreorderDialog::payload() const {
    nlohmann::json body;
    body["title"] = m_title->text().trimmed().toStdString();
    body["status"] = m_status->currentData().toString().toStdString();
    body["client_name"] = text_or_null(m_client->text());
    body["client_phone"] = text_or_null(m_phone->text());
    body["product_text"] = text_or_null(m_product->text());
    body["total"] = m_total->value();
    body["prepaid"] = m_prepaid->value();
    body["paid"] = m_paid->value();
    body["issue_date"] = text_or_null(m_issue->text());
    return body;
}

}  // namespace vendello::app
