#pragma once

// The list screens' two views of one list: cards in a grid or rows in a table, with the
// cards-or-rows toggle whose choice is kept under a `view_mode_*` key. Cards are made a step
// at a time ("Показать ещё" adds the next step) because a card is a dozen widgets and a shop
// may list thousands of items; the table's model is the caller's.

#include <QStackedWidget>
#include <QString>

#include <cstddef>
#include <functional>

class QPushButton;
class QTableView;

namespace vendello::app {

class CardGrid;
class ViewModeToggle;

class CardTableStack : public QStackedWidget {
    Q_OBJECT
public:
    // Makes the card of item `index` on `host`.
    using CardMaker = std::function<QWidget*(std::size_t index, QWidget* host)>;

    // `page` gives the cards' width while the grid is narrower than one card; `table` joins the
    // stack. With `cards_per_step` 0 every item is drawn at once and there is no "Показать ещё"
    // (a page that already pages through the server), and more_button() is null.
    CardTableStack(const QString& view_key, QWidget* page, QTableView* table,
                   std::size_t cards_per_step, const QString& more_name, QWidget* parent);

    // For the caller's filter row.
    ViewModeToggle* toggle() const { return m_toggle; }
    CardGrid* grid() const { return m_grid; }
    QPushButton* more_button() const { return m_more; }
    QString mode() const { return m_mode; }
    bool rows() const;
    QList<QWidget*> cards() const;

    // Stores a valid new mode, moves the toggle and reports it; the caller redraws.
    void set_mode(const QString& mode);
    // Shows the view of the mode. In cards mode the old cards go and the first step of
    // `count` items is drawn; in rows mode the grid is left empty.
    void show_items(std::size_t count, CardMaker make_card);
    // Draws the items from `count()` of the cards up to the new `count` (a further server
    // page), a step at a time as above.
    void append_items(std::size_t count);
    void show_more();

signals:
    void mode_changed(const QString& mode);

private:
    void draw_step();

    QString m_key;
    QString m_mode;
    std::size_t m_step;
    std::size_t m_count = 0;
    CardMaker m_make;
    ViewModeToggle* m_toggle;
    QWidget* m_cards_page;
    CardGrid* m_grid;
    QPushButton* m_more = nullptr;
};

}  // namespace vendello::app
