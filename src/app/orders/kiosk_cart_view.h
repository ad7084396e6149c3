#pragma once

// The kiosk's cart column: "Ваш заказ", a row per line with its quantity buttons, the total and
// "Оформить заказ". It shows a KioskCart and reports what the customer does with it.

#include <QFrame>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vendello::app {

class KioskCart;

class KioskCartView : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    explicit KioskCartView(QWidget* parent = nullptr);

    // Rebuilds the rows, the total and the checkout button from the cart.
    void show_cart(const KioskCart& cart);
    // The theme's panel colour on the list, its viewport and the empty label.
    void apply_theme();
    QPushButton* checkout_button() const { return m_checkout; }

signals:
    void clear_clicked();
    void checkout_clicked();
    void qty_changed(const QString& product_id, int qty);
    void item_removed(const QString& product_id);

private:
    QWidget* make_row(const QString& id, const QString& name, int qty, double line_total);

    QToolButton* m_clear;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_list_layout;
    QLabel* m_empty;
    QLabel* m_total;
    QPushButton* m_checkout;
};

}  // namespace vendello::app
