#pragma once

// The tick box of the application, painted by hand so that it looks the same wherever it shows:
// in table rows (painted by a delegate), as a widget of its own and as the indicator of every
// check box.

#include <QPointF>

class QPainter;

namespace vendello::app {

constexpr int kCheckBoxSize = 20;

// Paints the kCheckBoxSize square box with its top-left corner at `origin`, in the colours of
// the current theme.
void paint_check_box(QPainter& painter, QPointF origin, bool checked, bool hovered);

}  // namespace vendello::app
