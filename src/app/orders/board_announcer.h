#pragma once

// Which rows of the board are news. A row is news when its key was not seen before: a key
// changes with the row's state, so an order that only comes back into its column after being
// pushed out by others is not announced again. Keys are remembered up to a bound.

#include <QList>
#include <QSet>
#include <QString>

#include <deque>

#include "app/orders/board_items.h"

namespace vendello::app {

class BoardAnnouncer {
public:
    // The rows of `view` to announce, in speaking order: from the last row of the board to the
    // first (waiting orders before ready ones, lower numbers first). Nothing while the board
    // is closed, nor for the first list after opening or after a change of mode: those rows
    // are only taken as known.
    QList<BoardItem> take_news(const BoardView& view, bool board_open);
    // The next list starts afresh (the board was opened).
    void unprime() { m_primed = false; }

private:
    void remember(const QString& key);

    QString m_mode;
    bool m_primed = false;
    QSet<QString> m_known;
    std::deque<QString> m_order;
};

}  // namespace vendello::app
