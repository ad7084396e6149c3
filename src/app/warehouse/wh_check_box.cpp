/*
 * Draws the tick box through one free function and wraps it in a small focusable widget. A left
 * release inside the widget or the space key flips the state and then announces it, while setting
 * the state from code only repaints. Hover is tracked by the enter and leave events and affects
 * colours alone.
 */
#include "app/warehouse/wh_check_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vendello::app {

void paint_wh_check(QPainter& painter, QPointF origin, bool checked, bool hovered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    // The inset leaves room for the outline: the square spans 1.5 to 18.5, and half of the 1.6 pen
    // takes it to 0.7 and 19.3, still inside the 20-pixel box.
    const QRectF square(1.5, 1.5, 17, 17);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered ? QColor(0x5B, 0x3C, 0xE0) : QColor(0x6E, 0x4B, 0xF8));
        painter.drawRoundedRect(square, 5, 5);
        QPen tick(Qt::white, 2.2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(5.5, 10.2));
        path.lineTo(8.6, 13.2);
        path.lineTo(14.5, 6.8);
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(hovered ? QColor(0x6E, 0x4B, 0xF8) : QColor(0xC5, 0xCA, 0xD6), 1.6));
        painter.setBrush(hovered ? QColor(0xED, 0xE9, 0xFE) : QColor(Qt::white));
        painter.drawRoundedRect(square, 5, 5);
    }
    painter.restore();
}

WhCheckBox::WhCheckBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("whCheck"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void WhCheckBox::set_checked(bool checked) {
    if (m_checked != checked) {
        m_checked = checked;
        update();
    }
}

void WhCheckBox::toggle() {
    set_checked(!m_checked);
    // Emitted after the change, so a receiver that asks is_checked() sees the same value as the
    // argument.
    emit toggled_by_user(m_checked);
}

void WhCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_wh_check(painter, QPointF(0, 0), m_checked, m_hovered);
}

void WhCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the box before letting go leaves the state as it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggle();
    }
}

void WhCheckBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        toggle();
        return;
    }
    // The base class ignores keys it does not use, which lets them travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void WhCheckBox::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void WhCheckBox::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

}  // namespace vendello::app
