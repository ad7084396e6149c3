#include "app/warehouse/wh_check_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/check_box_look.h"

namespace vendello::app {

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
    paint_check_box(painter, QPointF(0, 0), m_checked, m_hovered);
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
