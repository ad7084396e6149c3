#include "app/orders/board_announcer.h"

#include <algorithm>

namespace vendello::app {

namespace {

// Far more rows than a shop's board turns over between two restarts of the program.
constexpr std::size_t kRememberedKeys = 5000;

}  // namespace

QList<BoardItem> BoardAnnouncer::take_news(const BoardView& view, bool board_open) {
    if (view.mode != m_mode) {
        m_mode = view.mode;
        m_known.clear();
        m_order.clear();
        m_primed = false;
    }
    const QList<BoardItem> items = view.items();
    QList<BoardItem> news;
    const bool speak = board_open && m_primed;
    for (const BoardItem& item : items) {
        if (item.key.isEmpty()) {
            continue;
        }
        if (speak && !m_known.contains(item.key)) {
            news << item;
        }
        remember(item.key);
    }
    m_primed = true;
    std::reverse(news.begin(), news.end());
    return news;
}

void BoardAnnouncer::remember(const QString& key) {
    if (m_known.contains(key)) {
        return;
    }
    m_known.insert(key);
    m_order.push_back(key);
    if (m_order.size() > kRememberedKeys) {
        m_known.remove(m_order.front());
        m_order.pop_front();
    }
}

}  // namespace vendello::app
