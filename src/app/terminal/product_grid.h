#pragma once

// The terminal's grid of product tiles. Only the rows in view have tiles: a few dozen cards are
// kept and handed the products that scroll into view, so a catalogue of a hundred thousand
// products costs no more widgets than one of a hundred. The grid points into a list its owner
// keeps (the product cache or the owner's own entries) and is handed a new one whenever that
// list changes.

#include <QAbstractScrollArea>
#include <QString>

#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

class ProductCard;

class ProductGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 82;
    static constexpr int kSpacing = 8;
    static constexpr int kMinTileWidth = 96;

    explicit ProductGrid(QWidget* parent = nullptr);

    // The viewport width (at least 280) divided by 110, held between 3 and 9.
    static int columns_for_width(int width);

    // A fixed number of columns and tile height in place of the width's (the kiosk's larger
    // tiles); 0 columns goes back to columns_for_width.
    void set_shape(int columns, int tile_height);
    void set_products(std::vector<const Product*> products);
    const std::vector<const Product*>& products() const { return m_products; }
    int columns() const { return m_columns; }
    // The tiles on screen, in the order of the products they show.
    std::vector<ProductCard*> visible_cards() const;

signals:
    void product_selected(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void update_scroll_range();
    void place_cards();
    // Whether the product at `index` shares its name with a neighbour in the list.
    bool shares_name(std::size_t index) const;

    std::vector<const Product*> m_products;
    // Names more than one listed product has: their tiles show the article too.
    std::vector<ProductCard*> m_cards;
    int m_columns = 3;
    int m_fixed_columns = 0;
    int m_tile_height = kTileHeight;
};

}  // namespace vendello::app
