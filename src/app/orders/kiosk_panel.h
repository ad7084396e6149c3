#pragma once

// The self-order kiosk: a customer-facing tile grid of goods or services, the customer's own
// cart and placing it as a kiosk order. The grid is the terminal's (only the tiles in view
// exist) and follows the product cache, which asks the server only for what changed.

#include <QString>

#include <vector>

#include "app/orders/kiosk_cart.h"
#include "app/pages/page_roles.h"
#include "backend/wire/kiosk_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vendello::app {

class CategoryTreeCombo;
class KioskCartView;
class ProductGrid;

class KioskPanel : public KioskPage {
    Q_OBJECT
public:
    static constexpr int kGridColumns = 8;
    static constexpr int kTileHeight = 92;

    KioskPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void on_shown() override;
    void refresh() override { refresh_products(true); }
    void set_kiosk_mode(bool on) override;

    // Rebuilds the grid from the product cache; with `reload` the cache and the category list
    // are brought up to date first (the grid follows when they are).
    void refresh_products(bool reload = true);
    void refresh_cart();
    // The product of a tile into the cart.
    void add_product(const QString& id);
    void place_order();

    const KioskCart& cart() const { return m_cart; }
    ProductGrid* grid() const { return m_grid; }
    KioskCartView* cart_view() const { return m_cart_view; }

signals:
    void order_placed(const backend::KioskOrderOut& order);

private:
    void select_tab(bool services);
    void render();

    KioskCart m_cart;
    bool m_services = false;
    QPushButton* m_goods_tab;
    QPushButton* m_services_tab;
    QLineEdit* m_search;
    CategoryTreeCombo* m_category;
    ProductGrid* m_grid;
    QLabel* m_empty;
    QPushButton* m_leave;
    KioskCartView* m_cart_view;
    QTimer* m_filter_timer;
};

}  // namespace vendello::app
