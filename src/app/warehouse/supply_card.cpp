/*
 * Turns one supply order into the texts of an info card and adds its buttons. The card changes
 * nothing itself: a press becomes accept_clicked or delete_clicked, and the receiver takes the
 * order from order_id().
 */
#include "app/warehouse/supply_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/supplier_rules.h"
#include "app/warehouse/supply_rules.h"

namespace vendello::app {

// The moment of creation is worked out twice from the same `now`, for the date in the heading and
// for the time row. Only the order's id is kept, so `order` need not outlive the constructor.
SupplyCard::SupplyCard(const backend::SupplyOut& order, const QDateTime& now, QWidget* parent)
    : InfoCard(supply_moment(order.created_at, now).toString(QStringLiteral("dd.MM.yyyy")),
               supply_status_short(order), supply_product(order, QStringLiteral("Товар")),
               {{QStringLiteral("Время"),
                 supply_moment(order.created_at, now).toString(QStringLiteral("HH:mm"))},
                {QStringLiteral("Категория"), supplier_cell(order.category)},
                {QStringLiteral("Поставщик"), supplier_cell(order.supplier)},
                {QStringLiteral("Кол-во"), supply_qty(order.qty)},
                {QStringLiteral("Цена"), signed_money_text(order.purchase_price)},
                {QStringLiteral("Сумма"), signed_money_text(supply_sum(order))}},
               parent),
      m_order_id(order.id) {
    // An accepted order gets no such button, and m_accept stays null, which callers have to check.
    if (supply_pending(order)) {
        m_accept = add_button(QStringLiteral("✓"), "whActBtn", QStringLiteral("Товар принят"));
        connect(m_accept, &QPushButton::clicked, this, &SupplyCard::accept_clicked);
    }
    m_delete = add_button(QStringLiteral("×"), "whActDanger", QStringLiteral("Удалить"));
    connect(m_delete, &QPushButton::clicked, this, &SupplyCard::delete_clicked);
}

}  // namespace vendello::app
