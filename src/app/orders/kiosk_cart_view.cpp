#include "app/orders/kiosk_cart_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/orders/kiosk_cart.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/ui/money_text.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QToolButton* icon_button(const QPixmap& icon, const char* style, const QString& tip,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    set_style_class(button, style);
    button->setIcon(icon);
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(28, 28);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* step_button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("whActBtn"));
    set_style_class(button, "whActBtn");
    button->setFixedSize(26, 26);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

KioskCartView::KioskCartView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("kioskCart"));
    set_style_class(this, "kioskCart");
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Ваш заказ"), this);
    title->setObjectName(QStringLiteral("kioskCartTitle"));
    set_style_class(title, "kioskCartTitle");
    title->setFont(font_head(18, QFont::Bold));
    m_clear = icon_button(icon_close(), "kioskCartClose", QStringLiteral("Очистить заказ"), this);
    m_clear->setObjectName(QStringLiteral("kioskCartClose"));
    connect(m_clear, &QToolButton::clicked, this, &KioskCartView::clear_clicked);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_clear);
    layout->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("kioskCartScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(m_scroll);
    m_list->setObjectName(QStringLiteral("kioskCartList"));
    m_list_layout = new QVBoxLayout(m_list);
    m_list_layout->setContentsMargins(0, 0, 0, 0);
    m_list_layout->setSpacing(8);
    m_list_layout->addStretch(1);
    m_scroll->setWidget(m_list);
    m_empty = new QLabel(QStringLiteral("Выберите товары"), this);
    m_empty->setObjectName(QStringLiteral("kioskCartEmpty"));
    set_style_class(m_empty, "kioskCartEmpty");
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_empty, 1);

    auto* total_row = new QHBoxLayout;
    auto* total_label = new QLabel(QStringLiteral("Итого:"), this);
    total_label->setObjectName(QStringLiteral("kioskTotalLabel"));
    total_label->setFont(font_head(15, QFont::Bold));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("kioskTotalValue"));
    m_total->setFont(font_head(15, QFont::Bold));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_row->addWidget(total_label);
    total_row->addWidget(m_total, 1);
    layout->addLayout(total_row);

    m_checkout = new QPushButton(QStringLiteral("Оформить заказ"), this);
    m_checkout->setObjectName(QStringLiteral("kioskCheckoutBtn"));
    // The accent look of every main action, in both themes.
    set_style_class(m_checkout, "primaryBtn");
    m_checkout->setMinimumHeight(44);
    m_checkout->setCursor(Qt::PointingHandCursor);
    name_by_text(m_checkout);
    connect(m_checkout, &QPushButton::clicked, this, &KioskCartView::checkout_clicked);
    layout->addWidget(m_checkout);

    apply_theme();
}

void KioskCartView::apply_theme() {
    const QString fill = panel();
    for (QWidget* widget : {static_cast<QWidget*>(m_scroll), m_scroll->viewport(), m_list,
                            static_cast<QWidget*>(m_empty)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor(fill));
        palette.setColor(QPalette::Base, QColor(fill));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    m_list->setStyleSheet(QStringLiteral("QWidget#kioskCartList { background: %1; }").arg(fill));
    m_empty->setStyleSheet(
        QStringLiteral("background: %1; color: %2; font-size: 14px;").arg(fill, muted()));
}

void KioskCartView::show_cart(const KioskCart& cart) {
    // Rows before the stretch at the end go; the cart holds a customer's picks, a few lines.
    while (m_list_layout->count() > 1) {
        QLayoutItem* item = m_list_layout->takeAt(0);
        // Later: the button being handled may be one of the row's.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const bool empty = cart.empty();
    for (const KioskCartItem& item : cart.items()) {
        m_list_layout->insertWidget(
            m_list_layout->count() - 1,
            make_row(item.product.id, item.product.name, item.qty, item.line_total()));
    }
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    m_total->setText(money_text(empty ? 0 : cart.total()));
    m_clear->setEnabled(!empty);
    m_checkout->setEnabled(!empty);
    set_state_property(m_checkout, "enabledState", !empty);
}

QWidget* KioskCartView::make_row(const QString& id, const QString& name, int qty,
                                 double line_total) {
    auto* row = new QFrame(m_list);
    row->setObjectName(QStringLiteral("kioskCartRow"));
    set_style_class(row, "kioskCartRow");
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setProperty("productId", id);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(12, 10, 10, 10);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(name, row);
    label->setObjectName(QStringLiteral("kioskCartItemName"));
    label->setFont(font_body(13, QFont::Medium));
    label->setWordWrap(true);
    auto* remove =
        icon_button(icon_trash(), "cartRemoveBtn", QStringLiteral("Удалить из заказа"), row);
    remove->setObjectName(QStringLiteral("cartRemoveBtn"));
    connect(remove, &QToolButton::clicked, this, [this, id] { emit item_removed(id); });
    top->addWidget(label, 1);
    top->addWidget(remove, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto* bottom = new QHBoxLayout;
    auto* minus = step_button(QStringLiteral("−"), QStringLiteral("Меньше: %1").arg(name), row);
    minus->setProperty("step", -1);
    auto* count = new QLabel(QString::number(qty), row);
    count->setObjectName(QStringLiteral("kioskCartQty"));
    count->setFont(font_body(13, QFont::DemiBold));
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(24);
    auto* plus = step_button(QStringLiteral("+"), QStringLiteral("Больше: %1").arg(name), row);
    plus->setProperty("step", 1);
    connect(minus, &QPushButton::clicked, this, [this, id, qty] { emit qty_changed(id, qty - 1); });
    connect(plus, &QPushButton::clicked, this, [this, id, qty] { emit qty_changed(id, qty + 1); });
    auto* price = new QLabel(money_text(line_total), row);
    price->setObjectName(QStringLiteral("kioskCartPrice"));
    bottom->addWidget(minus);
    bottom->addWidget(count);
    bottom->addWidget(plus);
    bottom->addStretch(1);
    bottom->addWidget(price);
    layout->addLayout(bottom);
    return row;
}

}  // namespace vendello::app
