#include "app/terminal/product_grid.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "app/terminal/product_card.h"

namespace vendello::app {

ProductGrid::ProductGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    verticalScrollBar()->setSingleStep((kTileHeight + kSpacing) / 3);
}

void ProductGrid::set_shape(int columns, int tile_height) {
    m_fixed_columns = columns;
    m_tile_height = tile_height;
    verticalScrollBar()->setSingleStep((m_tile_height + kSpacing) / 3);
    update_scroll_range();
    place_cards();
}

// A width of 500 gives 500 / 110 = 4 columns; 200 is raised to 280, gives 2 and is clamped to 3;
// 1200 gives 10 and is clamped to 9.
int ProductGrid::columns_for_width(int width) {
    return std::clamp(std::max(width, 280) / 110, 3, 9);
}

void ProductGrid::set_products(std::vector<const Product*> products) {
    // The grid keeps bare pointers and reads them again at each scroll or resize, so the products
    // have to outlive their stay in the grid. The new list goes in before the scroll bar moves,
    // because that move can call place_cards() at once.
    m_products = std::move(products);
    verticalScrollBar()->setValue(0);
    update_scroll_range();
    // Needed even after the reset above: a bar already at 0 does not report a change, and the old
    // products would stay on screen.
    place_cards();
}

std::vector<ProductCard*> ProductGrid::visible_cards() const {
    std::vector<ProductCard*> out;
    for (ProductCard* card : m_cards) {
        // isHidden() asks whether the tile itself was hidden, so the answer is also right while
        // the grid as a whole is not yet shown.
        if (!card->isHidden()) {
            out.push_back(card);
        }
    }
    std::sort(out.begin(), out.end(), [](const ProductCard* a, const ProductCard* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return out;
}

void ProductGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_range();
    place_cards();
}

void ProductGrid::scrollContentsBy(int, int) {
    // The deltas are not needed, since the tiles are placed anew from the bar's value.
    place_cards();
}

bool ProductGrid::shares_name(std::size_t index) const {
    // The grid's lists come in name order (the product cache's, or the server's), so products
    // of one name stand side by side: a tile compares its neighbours only, never the whole list,
    // which on a large shop would cost every refresh a pass over a hundred thousand names.
    const QString& name = m_products[index]->name;
    return (index > 0 && same_name(m_products[index - 1]->name, name)) ||
           (index + 1 < m_products.size() && same_name(m_products[index + 1]->name, name));
}

void ProductGrid::update_scroll_range() {
    const int pitch = m_tile_height + kSpacing;
    // A fixed count gives way to fewer columns where its tiles would fall under the narrowest
    // tile, so that no tile is cut off at the right.
    const int fitting = std::max(1, (viewport()->width() + kSpacing) / (kMinTileWidth + kSpacing));
    m_columns = m_fixed_columns > 0 ? std::min(m_fixed_columns, fitting)
                                    : columns_for_width(viewport()->width());
    const int rows = (static_cast<int>(m_products.size()) + m_columns - 1) / m_columns;
    const int content = rows == 0 ? 0 : rows * pitch - kSpacing;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void ProductGrid::place_cards() {
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int offset = verticalScrollBar()->value();
    const int pitch = m_tile_height + kSpacing;
    const int first_row = offset / pitch;
    const int rows_in_view = height / pitch + 2;
    const int tile_width =
        std::max(kMinTileWidth, (width - (m_columns - 1) * kSpacing) / m_columns);

    const std::size_t needed = static_cast<std::size_t>(rows_in_view * m_columns);
    while (m_cards.size() < needed) {
        auto* card = new ProductCard(viewport());
        connect(card, &ProductCard::product_clicked, this, &ProductGrid::product_selected);
        m_cards.push_back(card);
    }

    std::size_t used = 0;
    for (int row = first_row; row < first_row + rows_in_view; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row * m_columns + column);
            if (index >= m_products.size()) {
                break;
            }
            ProductCard* card = m_cards[used++];
            const Product& product = *m_products[index];
            card->show_product(product, shares_name(index));
            if (card->minimumHeight() != m_tile_height) {
                card->setFixedHeight(m_tile_height);
            }
            card->setGeometry(column * (tile_width + kSpacing), row * pitch - offset, tile_width,
                              m_tile_height);
            card->show();
        }
    }
    for (std::size_t i = used; i < m_cards.size(); ++i) {
        m_cards[i]->hide();
    }
}

}  // namespace vendello::app
