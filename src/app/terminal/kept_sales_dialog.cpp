#include "app/terminal/kept_sales_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/outbox_sender.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kIdRole = Qt::UserRole + 1;
const QString kTitle = QStringLiteral("Продажи, не переданные на главный ПК");

QPushButton* make_button(const QString& text, const char* object_name, const char* style,
                         QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(object_name));
    set_style_class(button, style);
    name_by_text(button);
    return button;
}

}  // namespace

QString kept_sale_text(const OutboxSale& sale) {
    const QDateTime made = QDateTime::fromString(QString::fromStdString(sale.made_at),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("%1 · %2 · %3\n%4")
        .arg(made.isValid() ? made.toString(QStringLiteral("dd.MM HH:mm"))
                            : QString::fromStdString(sale.made_at),
             money_text(sale.total), QString::fromStdString(sale.title),
             QString::fromStdString(sale.refusal));
}

KeptSalesDialog::KeptSalesDialog(OutboxSender& sender, QWidget* parent)
    : QDialog(parent), m_sender(sender) {
    QVBoxLayout* layout = build_dialog_frame(this, kTitle, QStringLiteral("keptSalesDialog"), 520);
    setMinimumHeight(360);
    layout->addWidget(make_muted_label(
        QStringLiteral("Главный ПК не принял эти продажи. Исправьте причину (например, оприходуйте "
                       "товар) и отправьте их снова или удалите."),
        this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("keptSalesList"));
    m_list->setAccessibleName(kTitle);
    m_list->setWordWrap(true);
    m_list->setSpacing(4);
    layout->addWidget(m_list, 1);

    auto* row = new QHBoxLayout;
    m_send_again =
        make_button(QStringLiteral("Отправить снова"), "keptSendAgainBtn", "primaryBtn", this);
    m_delete = make_button(QStringLiteral("Удалить"), "keptDeleteBtn", "dangerBtn", this);
    QPushButton* close =
        make_button(QStringLiteral("Закрыть"), "keptCloseBtn", "secondaryBtn", this);
    row->addWidget(m_send_again);
    row->addWidget(m_delete);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    connect(m_send_again, &QPushButton::clicked, this, &KeptSalesDialog::send_again_clicked);
    connect(m_delete, &QPushButton::clicked, this, &KeptSalesDialog::delete_clicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A try that ends while the list is open changes what it holds.
    connect(&m_sender, &OutboxSender::outbox_changed, this, &KeptSalesDialog::fill);
    fill();
}

void KeptSalesDialog::fill() {
    const QVariant chosen =
        m_list->currentItem() ? m_list->currentItem()->data(kIdRole) : QVariant();
    m_list->clear();
    for (const OutboxSale& sale : m_sender.outbox().refused()) {
        auto* item = new QListWidgetItem(kept_sale_text(sale), m_list);
        item->setData(kIdRole, QVariant::fromValue<qint64>(sale.id));
        if (item->data(kIdRole) == chosen) {
            m_list->setCurrentItem(item);
        }
    }
    if (!m_list->currentItem() && m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }
    const bool any = m_list->count() > 0;
    m_send_again->setEnabled(any);
    m_delete->setEnabled(any);
}

void KeptSalesDialog::send_again_clicked() {
    if (const QListWidgetItem* item = m_list->currentItem()) {
        m_sender.outbox().retry(item->data(kIdRole).toLongLong());
        fill();
        m_sender.send_now();
    }
}

void KeptSalesDialog::delete_clicked() {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) {
        return;
    }
    if (AppMessageBox::question(this, kTitle,
                                QStringLiteral("Удалить эту продажу? Она не попадёт на главный ПК, "
                                               "а товар и деньги по ней не будут учтены.")) !=
        AppMessageBox::Yes) {
        return;
    }
    m_sender.outbox().remove(item->data(kIdRole).toLongLong());
    m_sender.send_now();
    fill();
}

}  // namespace vendello::app
