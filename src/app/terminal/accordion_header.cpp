/*
 * Builds a header button whose text is derived from title, badge and open state. The setters store
 * a changed value and call show_state(), which rewrites both the visible text and the accessible
 * name, so the two stay in step. A click does not change the open state here; the owner calls
 * set_open().
 */
#include "app/terminal/accordion_header.h"

#include <utility>

#include "app/ui/widget_state.h"

namespace vendello::app {

QString accordion_text(const QString& title, const QString& badge, bool open) {
    return QStringLiteral("%1   %2   %3")
        .arg(title, badge, open ? QStringLiteral("▾") : QStringLiteral("▸"));
}

AccordionHeader::AccordionHeader(QString title, QString badge, bool open, QWidget* parent)
    : QPushButton(parent), m_title(std::move(title)), m_badge(std::move(badge)), m_open(open) {
    set_style_class(this, "accordionBtn");
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    show_state();
}

void AccordionHeader::set_badge(const QString& badge) {
    // An unchanged badge causes no new text and no repaint.
    if (badge != m_badge) {
        m_badge = badge;
        show_state();
    }
}

void AccordionHeader::set_open(bool open) {
    if (open != m_open) {
        m_open = open;
        show_state();
    }
}

void AccordionHeader::show_state() {
    setText(accordion_text(m_title, m_badge, m_open));
    // Read aloud without the blanks and the arrow.
    setAccessibleName(QStringLiteral("%1: %2").arg(m_title, m_badge));
}

}  // namespace vendello::app
