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

namespace {

QPushButton* card_button(QWidget* parent, const QString& text, const char* style,
                         const QString& tooltip) {
    auto* button = new QPushButton(text, parent);
    set_style_class(button, style);
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

}  // namespace

SupplyCard::SupplyCard(const backend::SupplyOut& order, const QDateTime& now, QWidget* parent)
    : QFrame(parent), m_order_id(order.id) {
    set_style_class(this, "taskCard");
    setFixedSize(kSupplyCardWidth, kSupplyCardHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);

    const QDateTime moment = supply_moment(order.created_at, now);
    auto* top = new QHBoxLayout();
    auto* date = new QLabel(moment.toString(QStringLiteral("dd.MM.yyyy")), this);
    set_style_class(date, "taskNum");
    top->addWidget(date);
    top->addStretch(1);
    auto* status = new QLabel(supply_status_short(order), this);
    set_style_class(status, "taskStatus");
    top->addWidget(status);
    layout->addLayout(top);

    auto* name = new QLabel(supply_product(order, QStringLiteral("Товар")), this);
    name->setFont(font_head(14, QFont::Bold));
    name->setWordWrap(true);
    layout->addWidget(name);

    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Время"), moment.toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("Категория"), supplier_cell(order.category)},
        {QStringLiteral("Поставщик"), supplier_cell(order.supplier)},
        {QStringLiteral("Кол-во"), supply_qty(order.qty)},
        {QStringLiteral("Цена"), signed_money_text(order.purchase_price)},
        {QStringLiteral("Сумма"), signed_money_text(supply_sum(order))},
    };
    for (const auto& [caption, value] : rows) {
        auto* line = new QHBoxLayout();
        auto* label = new QLabel(caption, this);
        set_style_class(label, "pageMuted");
        label->setFixedWidth(90);
        line->addWidget(label);
        auto* text = new QLabel(value, this);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        layout->addLayout(line);
    }
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addStretch(1);
    if (supply_pending(order)) {
        m_accept =
            card_button(this, QStringLiteral("✓"), "whActBtn", QStringLiteral("Товар принят"));
        connect(m_accept, &QPushButton::clicked, this, &SupplyCard::accept_clicked);
        buttons->addWidget(m_accept);
    }
    m_delete = card_button(this, QStringLiteral("×"), "whActDanger", QStringLiteral("Удалить"));
    connect(m_delete, &QPushButton::clicked, this, &SupplyCard::delete_clicked);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
}

}  // namespace vendello::app
