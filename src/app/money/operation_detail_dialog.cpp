#include "app/money/operation_detail_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/money/balance_texts.h"
#include "app/money/pay_debt_dialog.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"

namespace vendello::app {

OperationDetailDialog::OperationDetailDialog(const backend::OperationOut& op,
                                             std::optional<backend::SaleOut> sale, QWidget* parent)
    : QDialog(parent) {
    const QString detail = QString::fromStdString(op.detail.value_or(""));
    const bool debt = !op.account_id && detail.toLower().contains(QStringLiteral("долг"));
    const bool income = op.kind == "income";
    const QString kind = debt     ? QStringLiteral("В долг")
                         : income ? QStringLiteral("Приход")
                                  : QStringLiteral("Расход");
    auto* layout = build_dialog_frame(this, debt ? QStringLiteral("Долг") : kind,
                                      QStringLiteral("operationDetailDialog"), 420, false);
    auto* title = new QLabel(op.title.empty() ? QStringLiteral("Операция")
                                              : QString::fromStdString(op.title),
                             this);
    title->setFont(font_head(18, QFont::Bold));
    title->setWordWrap(true);
    layout->addWidget(title);
    const bool on_credit = sale && sale->status == "credit" && owed(*sale) > 0;
    const double shown = debt && on_credit ? owed(*sale) : op.amount;
    auto* amount = new QLabel(flow_text(income ? shown : -shown), this);
    amount->setObjectName(QStringLiteral("operationAmount"));
    amount->setFont(font_head(22, QFont::Bold));
    amount->setStyleSheet(income ? QStringLiteral("color: #22A06B;") : QStringLiteral("color: #E15252;"));
    layout->addWidget(amount);
    if (debt && sale) {
        QString state;
        if (on_credit) {
            state = sale->paid_amount > 0
                        ? QStringLiteral("Частично погашено · остаток %1").arg(money_text(owed(*sale)))
                        : QStringLiteral("Не погашено · %1").arg(money_text(owed(*sale)));
        } else {
            state = QStringLiteral("Погашено");
        }
        auto* label = new QLabel(state, this);
        label->setObjectName(QStringLiteral("operationDebtState"));
        label->setStyleSheet(on_credit ? QStringLiteral("color: #E15252; font-weight: 600;")
                                       : QStringLiteral("color: #22A06B; font-weight: 600;"));
        layout->addWidget(label);
    }
    auto* rows = new QFormLayout();
    const auto add = [this, rows](const QString& label, const QString& value) {
        auto* field = new QLabel(value, this);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        field->setWordWrap(true);
        rows->addRow(label, field);
    };
    const QDateTime at = stamp_moment(op.created_at);
    add(QStringLiteral("Тип"), kind);
    add(QStringLiteral("Счёт"), op.account_name ? QString::fromStdString(*op.account_name)
                                : debt           ? QStringLiteral("В долг")
                                                 : QStringLiteral("Без счёта"));
    add(QStringLiteral("Дата"), at.toString(QStringLiteral("dd.MM.yyyy")));
    add(QStringLiteral("Время"), at.toString(QStringLiteral("HH:mm:ss")));
    if (!detail.isEmpty()) {
        add(QStringLiteral("Описание"), detail);
    }
    if (const auto id = named_sale_id(detail)) {
        add(QStringLiteral("Продажа"), QStringLiteral("#%1").arg(*id));
    }
    if (sale) {
        add(QStringLiteral("Сумма продажи"), money_text(sale->total));
        if (sale->paid_amount > 0) {
            add(QStringLiteral("Уже погашено"), money_text(sale->paid_amount));
        }
        if (owed(*sale) > 0) {
            add(QStringLiteral("Остаток долга"), money_text(owed(*sale)));
        }
        if (sale->client_name) {
            add(QStringLiteral("Клиент"), QString::fromStdString(*sale->client_name));
        }
        if (!sale->items.empty()) {
            add(QStringLiteral("Состав"), long_items(*sale));
        }
        if (sale->discount != 0) {
            add(QStringLiteral("Скидка"), money_text(sale->discount));
        }
        add(QStringLiteral("Канал"), QString::fromStdString(sale->channel));
    }
    layout->addLayout(rows);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* close = styled_button(QStringLiteral("Закрыть"), "secondaryBtn", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    if (debt && on_credit) {
        auto* pay = styled_button(QStringLiteral("Погасить долг"), "primaryBtn", this,
                                  QStringLiteral("operationPayBtn"));
        connect(pay, &QPushButton::clicked, this, &OperationDetailDialog::request_payment);
        buttons->addWidget(pay);
    }
    layout->addLayout(buttons);
}

void OperationDetailDialog::request_payment() {
    m_pay = true;
    accept();
}

}  // namespace vendello::app
