#include "app/money/repayments_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/money/debtors_dialog.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"

namespace vendello::app {

namespace {

// The client a payment's detail names: "Погашение долга · {client} · …".
QString client_in(const backend::OperationOut& op) {
    const QString detail = QString::fromStdString(op.detail.value_or(""));
    const QString marker = QStringLiteral("Погашение долга ·");
    const int at = detail.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return QStringLiteral("клиент");
    }
    const QString rest = detail.mid(at + marker.size());
    const QString who = rest.section(QStringLiteral("·"), 0, 0).trimmed();
    return who.isEmpty() ? QStringLiteral("клиент") : who;
}

}  // namespace

RepaymentsDialog::RepaymentsDialog(QWidget* parent) : QDialog(parent) {
    auto* layout = build_dialog_frame(this, QStringLiteral("История погашений"),
                                      QStringLiteral("repaymentsDialog"), 520, false);
    setMinimumHeight(420);
    m_heading = add_dialog_heading(this, layout, QStringLiteral("Погашения долгов · 0"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("repaymentsList"));
    m_list->setAccessibleName(QStringLiteral("Погашения долгов"));
    m_list->setSpacing(4);
    m_list->setWordWrap(true);
    layout->addWidget(m_list, 1);
    m_empty = make_muted_label(QStringLiteral("Погашений пока нет."), this);
    m_empty->hide();
    layout->addWidget(m_empty);
    auto* buttons = new QHBoxLayout();
    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", this,
                           QStringLiteral("repaymentsMoreBtn"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &RepaymentsDialog::load_more);
    buttons->addWidget(m_more);
    buttons->addStretch(1);
    auto* close = styled_button(QStringLiteral("Закрыть"), "secondaryBtn", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void RepaymentsDialog::load_more() {
    JournalQuery query;
    query.repayments = true;
    if (!m_rows.empty()) {
        query.before_id = m_rows.back().id;
    }
    call_runner().run<std::vector<backend::OperationOut>>(
        this, QStringLiteral("page"),
        {.work = [query](ApiClient& api) { return MoneyApi(api).journal_page(query, kPage); },
         .done = [this](std::vector<backend::OperationOut> rows) { show_page(std::move(rows)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("История погашений"),
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             },
         .busy = {m_more}});
}

void RepaymentsDialog::show_page(std::vector<backend::OperationOut> rows) {
    const bool full = static_cast<int>(rows.size()) >= kPage;
    for (auto& op : rows) {
        m_list->addItem(repayment_text(op, client_in(op)) + QLatin1Char('\n') +
                        QString::fromStdString(op.detail.value_or("")));
        m_rows.push_back(std::move(op));
    }
    m_heading->setText(QStringLiteral("Погашения долгов · %1").arg(m_rows.size()));
    m_empty->setVisible(m_rows.empty());
    m_list->setVisible(!m_rows.empty());
    m_more->setVisible(full);
}

}  // namespace vendello::app
