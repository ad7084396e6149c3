#include "app/terminal/product_card.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QString stock_label(const Product& product) {
    if (product.category == QStringLiteral("Блюда") || is_dish_id(product.id)) {
        return QStringLiteral("блюдо");
    }
    if (product.is_service || product.category == QStringLiteral("Услуги")) {
        return QStringLiteral("услуга");
    }
    const QString amount = product.stock == std::trunc(product.stock)
                               ? QString::number(static_cast<long long>(product.stock))
                               : QString::number(product.stock, 'g', 15);
    return amount + ' ' + product.unit;
}

QString price_label(double price) {
    return money_text(price);
}

ProductCard::ProductCard(QWidget* parent) : QFrame(parent) {
    set_style_class(this, "productCard");
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(96, 78);
    setMaximumHeight(86);
    setFixedHeight(82);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignCenter);

    // Two lines at most: a longer name ends in "…" and shows whole in the tooltip.
    m_name = new ElidedLabel(QString(), 2, this);
    // The card centres its contents: only a growing name takes the whole width.
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    set_style_class(m_name, "productName");
    m_name->setFont(font_body(12, QFont::Medium));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setMinimumHeight(30);
    m_name->setMaximumHeight(32);

    m_price = new QLabel(this);
    set_style_class(m_price, "productPrice");
    m_price->setFont(font_head(14, QFont::Bold));
    m_price->setAlignment(Qt::AlignCenter);

    m_stock = new QLabel(this);
    set_style_class(m_stock, "productStock");
    m_stock->setFont(font_body(11));
    m_stock->setAlignment(Qt::AlignCenter);

    layout->addWidget(m_name);
    layout->addWidget(m_price);
    layout->addWidget(m_stock);
}

void ProductCard::show_product(const Product& product) {
    m_id = product.id;
    m_name->set_full_text(product.name);
    m_price->setText(price_label(product.price));
    m_stock->setText(stock_label(product));
}

void ProductCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit product_clicked(m_id);
    }
    QFrame::mousePressEvent(event);
}

}  // namespace vendello::app
