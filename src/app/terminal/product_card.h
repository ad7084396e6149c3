#pragma once

// One tile of the terminal's product grid: name, price and stock, and the article under the
// name when another product in the list has the same name. The grid keeps a few tiles and hands
// them the products that scroll into view.

#include <QFrame>
#include <QString>

#include "app/api/product_cache.h"

class QLabel;

namespace vendello::app {

class ElidedLabel;

// "блюдо", "услуга", or the stock and the unit ("42 шт", "2.5 кг").
QString stock_label(const Product& product);
// Whole roubles, thousands grouped by a blank: "1 250 ₽".
QString price_label(double price);
// True when the two names read the same, letter case and outer blanks aside: such tiles tell
// their products apart by the article.
bool same_name(const QString& a, const QString& b);

class ProductCard : public QFrame {
    Q_OBJECT
public:
    explicit ProductCard(QWidget* parent = nullptr);

    // With `with_sku` the article (style class `productSku`) shows under the name, which is
    // then cut to one line.
    void show_product(const Product& product, bool with_sku = false);
    const QString& product_id() const { return m_id; }

signals:
    void product_clicked(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ElidedLabel* m_name;
    ElidedLabel* m_sku;
    QLabel* m_price;
    QLabel* m_stock;
    QString m_id;
};

}  // namespace vendello::app
