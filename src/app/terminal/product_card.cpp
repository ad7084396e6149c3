#include "app/terminal/product_card.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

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

QString name_key(const QString& name) {
    return name.trimmed().toCaseFolded();
}

QSet<QString> shared_names(const std::vector<const Product*>& products) {
    QHash<QString, int> seen;
    seen.reserve(static_cast<qsizetype>(products.size()));
    QSet<QString> shared;
    for (const Product* product : products) {
        const QString key = name_key(product->name);
        if (++seen[key] == 2) {
            shared.insert(key);
        }
    }
    return shared;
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

    m_name = new QLabel(this);
    set_style_class(m_name, "productName");
    m_name->setFont(font_body(12, QFont::Medium));
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setMinimumHeight(30);
    m_name->setMaximumHeight(32);

    m_sku = new QLabel(this);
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
    m_full_name = product.name;
    const bool sku_shown = with_sku && !product.sku.trimmed().isEmpty();
    m_full_sku = sku_shown ? QStringLiteral("арт. %1").arg(product.sku.trimmed()) : QString();
    m_sku->setVisible(sku_shown);
    m_price->setText(price_label(product.price));
    m_stock->setText(stock_label(product));
    setAccessibleName(sku_shown ? QStringLiteral("%1 · %2").arg(product.name, m_full_sku)
                                : product.name);
    fit_texts();
}

void ProductCard::fit_texts() {
    // The tile's height is fixed: with the article under it the name keeps one line, and both
    // are cut to the tile's width.
    const bool one_line = !m_sku->isHidden();
    m_name->setWordWrap(!one_line);
    m_name->setMinimumHeight(one_line ? 0 : 30);
    m_name->setMaximumHeight(one_line ? m_name->fontMetrics().height() : 32);
    const int room = std::max(0, width() - 2 * kMargin);
    const auto cut = [room](QLabel* label, const QString& text, bool fit) {
        const QString shown =
            fit ? label->fontMetrics().elidedText(text, Qt::ElideRight, room) : text;
        label->setText(shown);
        label->setToolTip(shown == text ? QString() : text);
    };
    cut(m_name, m_full_name, one_line);
    cut(m_sku, m_full_sku, true);
}

void ProductCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        fit_texts();
    }
}

void ProductCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit product_clicked(m_id);
    }
    QFrame::mousePressEvent(event);
}

}  // namespace vendello::app
