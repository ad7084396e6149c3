#include "app/ui/check_box_look.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme.h"

namespace vendello::app {

void paint_check_box(QPainter& painter, QPointF origin, bool checked, bool hovered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    const QRectF square(1.5, 1.5, 17, 17);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered ? themed("#5B3CE0", "#A18BFF") : themed("#6E4BF8", "#8B72FF"));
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
        // Dark: the inputs' fill, with a border that stands out from both panels and inputs.
        painter.setPen(
            QPen(hovered ? themed("#6E4BF8", "#8B72FF") : themed("#C5CAD6", "#4A5268"), 1.6));
        painter.setBrush(hovered ? themed("#EDE9FE", "#2A2440") : themed("#FFFFFF", "#12141C"));
        painter.drawRoundedRect(square, 5, 5);
    }
    painter.restore();
}

}  // namespace vendello::app
