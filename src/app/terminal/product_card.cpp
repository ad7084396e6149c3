#include "app/terminal/product_card.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QString stock_label(const Product& product) {
    // The checks go from dish to service to stock, and the first match wins: a product with a dish
    // id is labelled a dish even if it is marked as a service, and neither kind shows a stock
    // figure.
    if (product.category == QStringLiteral("Блюда") || is_dish_id(product.id)) {
        return QStringLiteral("блюдо");
    }
    if (product.is_service || product.category == QStringLiteral("Услуги")) {
        return QStringLiteral("услуга");
    }
    // A whole stock prints without a fraction, 42.0 as "42". Otherwise 15 significant digits keep
    // 1234.567 intact, where the default of six would give 1234.57, and still turn a sum such as
    // 0.1 + 0.2 into "0.3".
    const QString amount = product.stock == std::trunc(product.stock)
                               ? QString::number(static_cast<long long>(product.stock))
                               : QString::number(product.stock, 'g', 15);
    return amount + ' ' + product.unit;
}

QString price_label(double price) {
    return money_text(price);
}

bool same_name(const QString& a, const QString& b) {
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

namespace {

constexpr int kMargin = 6;

}  // namespace

ProductCard::ProductCard(QWidget* parent) : QFrame(parent) {
    set_style_class(this, "productCard");
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(96, 78);
    setMaximumHeight(86);
    setFixedHeight(82);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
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

    m_sku = new ElidedLabel(QString(), 1, this);
    m_sku->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    set_style_class(m_sku, "productSku");
    m_sku->setFont(font_body(10));
    m_sku->setAlignment(Qt::AlignCenter);
    m_sku->hide();

    m_price = new QLabel(this);
    set_style_class(m_price, "productPrice");
    m_price->setFont(font_head(14, QFont::Bold));
    m_price->setAlignment(Qt::AlignCenter);

    m_stock = new QLabel(this);
    set_style_class(m_stock, "productStock");
    m_stock->setFont(font_body(11));
    m_stock->setAlignment(Qt::AlignCenter);

    layout->addWidget(m_name);
    layout->addWidget(m_sku);
    layout->addWidget(m_price);
    layout->addWidget(m_stock);
}

void ProductCard::show_product(const Product& product, bool with_sku) {
    m_id = product.id;
    const bool sku_shown = with_sku && !product.sku.trimmed().isEmpty();
    const QString sku =
        sku_shown ? QStringLiteral("арт. %1").arg(product.sku.trimmed()) : QString();
    // The tile's height is fixed: with the article under it the name keeps one line.
    m_name->set_max_lines(sku_shown ? 1 : 2);
    m_name->setMinimumHeight(sku_shown ? 0 : 30);
    m_name->setMaximumHeight(sku_shown ? m_name->fontMetrics().height() : 32);
    m_name->set_full_text(product.name);
    m_sku->set_full_text(sku);
    m_sku->setVisible(sku_shown);
    m_price->setText(price_label(product.price));
    m_stock->setText(stock_label(product));
    setAccessibleName(sku_shown ? QStringLiteral("%1 · %2").arg(product.name, sku) : product.name);
}

void ProductCard::mousePressEvent(QMouseEvent* event) {
    // Reacts to the press, not the release, and to the left button only; other buttons just go to
    // the base class.
    if (event->button() == Qt::LeftButton) {
        emit product_clicked(m_id);
    }
    QFrame::mousePressEvent(event);
}

}  // namespace vendello::app
