#pragma once

// One tile of the terminal's product grid: name, price and stock. The grid keeps a few tiles
// and hands them the products that scroll into view.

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

class ProductCard : public QFrame {
    Q_OBJECT
public:
    explicit ProductCard(QWidget* parent = nullptr);

    void show_product(const Product& product);
    const QString& product_id() const { return m_id; }

signals:
    void product_clicked(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ElidedLabel* m_name;
    QLabel* m_price;
    QLabel* m_stock;
    QString m_id;
};

}  // namespace vendello::app
