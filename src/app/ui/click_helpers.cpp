/*
 * Turns left presses on cards and table rows into callbacks by means of event filters. Each
 * enabling function sets the cursor and installs a filter object whose Qt parent is the card or
 * table, so the filter is deleted along with it. Both filters leave button presses alone, but the
 * card's filter stops the press it reports while the row's lets it travel on. activates_row uses
 * no filter: it only classifies an event that the caller passes in.
 */
#include "app/ui/click_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace vendello::app {

namespace {

// True when `widget` is a button or lies inside one, below `top`.
bool inside_button(QWidget* widget, const QWidget* top) {
    // Walks up the parents and stops before `top`, so a card that is itself a button does not
    // count. A null widget, which childAt gives for bare background, ends the loop at once.
    for (QWidget* at = widget; at && at != top; at = at->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(at)) {
            return true;
        }
    }
    return false;
}

bool is_left_press(QEvent* event) {
    // The type test must come first, since only then is the cast to QMouseEvent valid.
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

class CardClickFilter : public QObject {
public:
    CardClickFilter(QWidget* card, std::function<void()> callback)
        : QObject(card), m_card(card), m_callback(std::move(callback)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_card || !is_left_press(event)) {
            return false;
        }
        // A disabled button passes its presses on to the card; they are still the button's.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (inside_button(m_card->childAt(at), m_card)) {
            return false;
        }
        m_callback();
        return true;
    }

private:
    QWidget* m_card;
    std::function<void()> m_callback;
};

class RowClickFilter : public QObject {
public:
    RowClickFilter(QAbstractItemView* table, std::function<void(int)> callback,
                   std::set<int> skip_columns)
        : QObject(table),
          m_table(table),
          m_callback(std::move(callback)),
          m_skip(std::move(skip_columns)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // An item view gets its mouse events on the viewport, and indexAt expects viewport
        // coordinates, so the position needs no mapping.
        if (watched != m_table->viewport() || !is_left_press(event)) {
            return false;
        }
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (inside_button(m_table->viewport()->childAt(at), m_table->viewport())) {
            return false;
        }
        const QModelIndex index = m_table->indexAt(at);
        // The index is invalid when the press falls on empty space, such as below the last row.
        if (index.isValid() && !m_skip.contains(index.column())) {
            m_callback(index.row());
        }
        return false;
    }

private:
    QAbstractItemView* m_table;
    std::function<void(int)> m_callback;
    std::set<int> m_skip;
};

}  // namespace

void enable_card_click(QWidget* card, std::function<void()> callback) {
    card->setCursor(Qt::PointingHandCursor);
    card->installEventFilter(new CardClickFilter(card, std::move(callback)));
}

void enable_table_row_click(QAbstractItemView* table, std::function<void(int row)> callback,
                            std::set<int> skip_columns) {
    table->viewport()->setCursor(Qt::PointingHandCursor);
    table->viewport()->installEventFilter(
        new RowClickFilter(table, std::move(callback), std::move(skip_columns)));
}

bool activates_row(const QEvent* event, QEvent::Type mouse) {
    // `mouse` must be a mouse button event type, because a match leads straight to the QMouseEvent
    // cast.
    if (event->type() == mouse) {
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return;
    }
    return false;
}

}  // namespace vendello::app
