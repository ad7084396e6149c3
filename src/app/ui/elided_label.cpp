#include "app/ui/elided_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace vendello::app {

ElidedLabel::ElidedLabel(const QString& text, int max_lines, QWidget* parent)
    : QLabel(parent), m_max_lines(std::max(1, max_lines)) {
    setTextFormat(Qt::PlainText);
    // Its width comes from the layout, never from the text: a long name must not widen a card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    set_full_text(text);
}

void ElidedLabel::set_full_text(const QString& text) {
    m_full = text;
    setText(text);
    fit();
}

void ElidedLabel::set_max_lines(int max_lines) {
    m_max_lines = std::max(1, max_lines);
    updateGeometry();
    fit();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {
        fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right() + 2 * margin(),
        QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

int ElidedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right() - 2 * margin();
    const auto lines = static_cast<int>(fitted_lines(room).size());
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom() +
           2 * margin();
}

QStringList ElidedLabel::fitted_lines(int width) const {
    const QFontMetrics metrics = fontMetrics();
    if (width <= 0) {
        // Not laid out yet.
        return {m_full};
    }
    QStringList lines;
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (static_cast<int>(lines.size()) == m_max_lines - 1) {
            // The last line takes whatever is left and ends where its room runs out.
            lines << metrics.elidedText(m_full.mid(line.textStart()).simplified(), Qt::ElideRight,
                                        width);
            break;
        }
        // A single word wider than the line is cut as well.
        lines << metrics.elidedText(m_full.mid(line.textStart(), line.textLength()).trimmed(),
                                    Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

void ElidedLabel::fit() {
    const QMargins margins = contentsMargins();
    const int room = width() - margins.left() - margins.right() - 2 * margin();
    m_shown = fitted_lines(room).join(QLatin1Char('\n'));
    const bool cut = m_shown.contains(QStringLiteral("…")) && !m_full.contains(QStringLiteral("…"));
    setToolTip(cut ? m_full : QString());
    update();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    // text() stays the whole text; what fits is drawn.
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          m_shown, foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fit();
    }
}

}  // namespace vendello::app
