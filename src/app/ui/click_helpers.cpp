#include "app/ui/click_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

#include "app/ui/theme.h"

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

// Lives on the viewport it watches and keeps that pointer: the viewport still gets events while
// the table around it is being destroyed, when the table is no item view any more.
class RowClickFilter : public QObject {
public:
    RowClickFilter(QAbstractItemView* table, std::function<void(int)> callback,
                   std::set<int> skip_columns)
        : QObject(table->viewport()),
          m_table(table),
          m_viewport(table->viewport()),
          m_callback(std::move(callback)),
          m_skip(std::move(skip_columns)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_viewport || !is_left_press(event)) {
            return false;
        }
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (inside_button(m_viewport->childAt(at), m_viewport)) {
            return false;
        }
        const QModelIndex index = m_table->indexAt(at);
        if (index.isValid() && !m_skip.contains(index.column())) {
            m_callback(index.row());
        }
        return false;
    }

private:
    QAbstractItemView* m_table;
    QWidget* m_viewport;
    std::function<void(int)> m_callback;
    std::set<int> m_skip;
};

// The chosen row reads at once even where the stylesheet has no rule for the row's class; dark
// rows keep their light text readable on the accent's soft shade.
QString selected_row_look() {
    const bool dark = is_dark();
    return QStringLiteral(
               "QFrame[selected=\"true\"] { background: %1; border: 1px solid %2; "
               "border-radius: 8px; }")
        .arg(QLatin1String(dark ? "#2A2440" : "#F7F4FF"),
             QLatin1String(dark ? "#8B72FF" : "#6E4BF8"));
}

class SelectableRowFilter : public QObject {
public:
    SelectableRowFilter(QFrame* row, QEvent::Type mouse, std::function<void()> callback)
        : QObject(row), m_row(row), m_mouse(mouse), m_callback(std::move(callback)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_row || !activates(event)) {
            return false;
        }
        m_callback();
        return true;
    }

private:
    bool activates(const QEvent* event) const {
        if (event->type() == m_mouse) {
            return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key == Qt::Key_Space || key == Qt::Key_Return;
        }
        return false;
    }

    QFrame* m_row;
    QEvent::Type m_mouse;
    std::function<void()> m_callback;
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

void make_selectable_row(QFrame* row, QEvent::Type mouse, std::function<void()> callback) {
    row->setStyleSheet(selected_row_look());
    subscribe(row, [row](bool) { row->setStyleSheet(selected_row_look()); });
    row->setCursor(Qt::PointingHandCursor);
    row->setFocusPolicy(Qt::TabFocus);
    row->installEventFilter(new SelectableRowFilter(row, mouse, std::move(callback)));
}

}  // namespace vendello::app
