#pragma once

// The list screens' card area: cards of one size in a scrolling grid, as many columns as the
// width holds, laid out again when a resize changes that number.

#include <QList>
#include <QScrollArea>

class QGridLayout;

namespace vendello::app {

class CardGrid : public QScrollArea {
    Q_OBJECT
public:
    // `page` gives the width to go by while the viewport is narrower than one card.
    CardGrid(QWidget* page, QWidget* parent);

    // The parent of the cards: new cards are made on it, then appended.
    QWidget* host() const { return m_host; }
    // Drops every card and takes the column count from the present width.
    void clear();
    // Places a card of the host after the others.
    void append(QWidget* card);
    // In the order they were appended.
    QList<QWidget*> cards() const;
    int columns() const { return m_columns; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int fitting_columns() const;
    void place_all();

    QWidget* m_page;
    QWidget* m_host;
    QGridLayout* m_grid;
    int m_columns = 4;
};

}  // namespace vendello::app
