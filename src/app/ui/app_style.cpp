#include "app/ui/app_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

#include "app/ui/check_box_look.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

// TEXT_MUTED of the stylesheet's palettes.
QColor arrow_colour() {
    return themed("#8A93A8", "#9AA3B5");
}

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    if (element == PE_IndicatorCheckBox) {
        // The application's box, scaled into the indicator's square.
        const QRect& box = option->rect;
        const qreal scale = qreal(std::min(box.width(), box.height())) / kCheckBoxSize;
        painter->save();
        painter->translate(box.topLeft());
        painter->scale(scale, scale);
        paint_check_box(
            *painter, QPointF(0, 0), option->state.testFlag(State_On),
            option->state.testFlag(State_MouseOver) && option->state.testFlag(State_Enabled));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                             const QWidget* widget) const {
    if (icon == SP_ArrowRight || icon == SP_ArrowLeft) {
        const QPixmap right = icon_chevron(16, false, arrow_colour());
        return QIcon(icon == SP_ArrowRight ? right : right.transformed(QTransform().scale(-1, 1)));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace vendello::app
