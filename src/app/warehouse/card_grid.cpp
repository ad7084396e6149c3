/*
 * Lays cards out row by row in a scrolling grid. A filter on the viewport watches its resizes and
 * moves the cards only when the number of columns changes. A refill starts with clear, which
 * empties the grid and fixes the column count that append then divides by.
 */
#include "app/warehouse/card_grid.h"

#include <QEvent>
#include <QGridLayout>

#include "app/warehouse/supply_rules.h"

namespace vendello::app {

CardGrid::CardGrid(QWidget* page, QWidget* parent) : QScrollArea(parent), m_page(page) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    m_host = new QWidget(this);
    m_host->setAutoFillBackground(false);
    m_grid = new QGridLayout(m_host);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kSupplyCardSpacing);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setWidget(m_host);
}

int CardGrid::fitting_columns() const {
    return supply_card_columns(viewport()->width(), m_page->width());
}

// Direct children only, so widgets inside a card are not taken for cards.
QList<QWidget*> CardGrid::cards() const {
    return m_host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void CardGrid::clear() {
    for (QWidget* card : cards()) {
        // A card's own button may have started this: it goes once its click is done.
        m_grid->removeWidget(card);
        card->hide();
        // Detaching takes the card out of cards() at once, although the object lives until the
        // event loop deletes it.
        card->setParent(nullptr);
        card->deleteLater();
    }
    m_columns = fitting_columns();
}

void CardGrid::append(QWidget* card) {
    // The count of cards already placed is the next index: with 4 columns, index 5 goes to row 1,
    // column 1.
    const int index = m_grid->count();
    m_grid->addWidget(card, index / m_columns, index % m_columns);
    card->show();
}

void CardGrid::place_all() {
    const QList<QWidget*> all = cards();
    for (QWidget* card : all) {
        m_grid->removeWidget(card);
    }
    // Children come back in creation order, which is the cards' order.
    for (int i = 0; i < all.size(); ++i) {
        m_grid->addWidget(all[i], i / m_columns, i % m_columns);
    }
}

bool CardGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize) {
        const int columns = fitting_columns();
        if (columns != m_columns) {
            m_columns = columns;
            place_all();
        }
    }
    // The event is passed on rather than consumed, so the scroll area still handles it.
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace vendello::app
