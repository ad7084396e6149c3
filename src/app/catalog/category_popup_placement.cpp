#include "app/catalog/category_popup_placement.h"

#include <algorithm>

namespace vendello::app {

namespace {

constexpr int kMargin = 8;
constexpr int kMinWidth = 260;
constexpr int kMinHeight = 160;

}  // namespace

QRect category_popup_geometry(const QRect& anchor, const QRect& area) {
    const QRect bounds = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int width = std::min(std::max(anchor.width(), kMinWidth), bounds.width());
    const int anchor_bottom = anchor.y() + anchor.height();
    const int space_below = bounds.y() + bounds.height() - anchor_bottom;
    const int space_above = anchor.y() - bounds.y();
    const bool below = space_below >= kMinHeight || space_below >= space_above;
    const int height =
        std::min(std::max(below ? space_below : space_above, kMinHeight), bounds.height());
    const int x = std::clamp(anchor.x(), bounds.x(), bounds.x() + bounds.width() - width);
    const int y = std::clamp(below ? anchor_bottom : anchor.y() - height, bounds.y(),
                             bounds.y() + bounds.height() - height);
    return {x, y, width, height};
}

}  // namespace vendello::app
