#include "app/orders/order_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/orders/order_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QPushButton* square_button(const QString& text, const char* style, const QString& tip,
                           QWidget* parent) {
    QPushButton* button = styled_button(text, style, parent);
    button->setFixedSize(30, 30);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

}  // namespace

QLabel* order_label(const QString& text, const char* style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style);
    return label;
}

OrderCard::OrderCard(const backend::KioskOrderOut& order, QWidget* parent)
    : QFrame(parent), m_order_id(order.id) {
    set_style_class(this, "orderCard");
    setFixedSize(240, 330);
    setCursor(Qt::PointingHandCursor);
    const OrderStatusLook look = order_status_look(order);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(8);

    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    head->addWidget(order_label(QStringLiteral("№%1").arg(order_number(order)), "orderNum", this));
    m_badge = order_label(look.label, look.badge, this);
    head->addWidget(m_badge);
    head->addStretch(1);
    layout->addLayout(head);

    layout->addWidget(order_label(order_time_text(order.created_at), "pageMuted", this));

    // The card has a fixed height: the summary keeps two lines, the note and each item line one,
    // the item lines close together, so the buttons always keep their room.
    const QString summary = QString::fromStdString(order.items_summary);
    auto* items = new ElidedLabel(summary.isEmpty() ? QStringLiteral("—") : summary, 2, this);
    items->setFont(font_head(14, QFont::DemiBold));
    layout->addWidget(items);

    if (order.note && !order.note->empty()) {
        auto* note = new ElidedLabel(QString::fromStdString(*order.note), 1, this);
        set_style_class(note, "pageMuted");
        layout->addWidget(note);
    }
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    for (const QString& line : order_card_lines(order)) {
        auto* label = new ElidedLabel(line, 1, this);
        set_style_class(label, "pageMuted");
        lines->addWidget(label);
    }
    layout->addLayout(lines);
    layout->addStretch(1);
    QLabel* total = order_label(money_text(order.total), "orderTotal", this);
    total->setFont(font_head(16, QFont::Bold));
    layout->addWidget(total);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    if (!look.next.isEmpty()) {
        m_step = styled_button(look.next_text, "primaryBtn", this);
        m_step->setFixedHeight(36);
        connect(m_step, &QPushButton::clicked, this, &OrderCard::step_clicked);
        actions->addWidget(m_step, 1);
    } else {
        actions->addStretch(1);
    }
    m_print =
        square_button(QStringLiteral("🖨"), "whActBtn", QStringLiteral("Печать заказа"), this);
    connect(m_print, &QPushButton::clicked, this, &OrderCard::print_clicked);
    actions->addWidget(m_print);
    m_remove = square_button(
        QStringLiteral("×"), "whActDanger",
        is_active_order(order) ? QStringLiteral("Отменить заказ") : QStringLiteral("Удалить заказ"),
        this);
    connect(m_remove, &QPushButton::clicked, this, &OrderCard::remove_clicked);
    actions->addWidget(m_remove);
    layout->addLayout(actions);
}

}  // namespace vendello::app
