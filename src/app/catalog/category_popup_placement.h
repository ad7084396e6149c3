#pragma once

// Where the category picker's popup opens: below or above the picker, inside its window.

#include <QRect>

namespace vendello::app {

// `anchor` is the picker and `area` its window (or the screen's free area), both in global
// coordinates. The popup is at least as wide as the picker and at least 260 px, keeps 8 px from
// the area's edges, opens below when there are 160 px there or no more room above, takes all the
// height on its side (at least 160 px) and is shifted back inside the area.
QRect category_popup_geometry(const QRect& anchor, const QRect& area);

}  // namespace vendello::app
