#pragma once

// The application's widget style: Fusion, with the parts that the stylesheet leaves to the style
// painted in the colours of the current theme: check box indicators and the calendar's month
// arrows.

#include <QProxyStyle>

namespace vendello::app {

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace vendello::app
