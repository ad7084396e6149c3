#include "app/pages/page.h"

#include <QTimer>

namespace vendello::app {

Page::Page(const QString& key, const QString& title, QWidget* parent)
    : QWidget(parent), m_key(key), m_title(title) {
    // "statsPage", "dealsPage": the page's identity within the window.
    setObjectName(key + QStringLiteral("Page"));
}

void Page::on_shown() {
    schedule_refresh();
}

void Page::schedule_refresh() {
    if (m_refresh_scheduled) {
        return;
    }
    m_refresh_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refresh_scheduled = false;
        refresh();
    });
}

}  // namespace vendello::app
