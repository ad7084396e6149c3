#include <gtest/gtest.h>

#include "app/catalog/category_popup_placement.h"

namespace vendello::test {
namespace {

using app::category_popup_geometry;

TEST(CategoryPopupPlacementTest, OpensWhereThereIsRoomAndStaysInside) {
    // The window: x 0..1000, y 0..800; inside it, 8 px from each edge: 8..992 and 8..792.
    const QRect window(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QRect anchor;
        QRect area;
        QRect expected;
    };
    const std::vector<Case> cases{
        {"below, taking the rest of the height", QRect(100, 100, 300, 36), window,
         QRect(100, 136, 300, 656)},
        {"narrow picker is widened to 260", QRect(100, 100, 120, 36), window,
         QRect(100, 136, 260, 656)},
        {"160 below is enough even with more above", QRect(100, 596, 200, 36), window,
         QRect(100, 632, 260, 160)},
        {"less than 160 below and more above: above", QRect(100, 700, 200, 36), window,
         QRect(100, 8, 260, 692)},
        {"the same room on both sides: below", QRect(100, 300, 200, 200), QRect(0, 0, 1000, 800),
         QRect(100, 500, 260, 292)},
        {"too little room below: at least 160, shifted up", QRect(100, 40, 200, 700),
         QRect(0, 0, 1000, 800), QRect(100, 632, 260, 160)},
        {"shifted left at the right edge", QRect(900, 100, 120, 36), window,
         QRect(732, 136, 260, 656)},
        {"never wider than the window", QRect(0, 100, 1200, 36), window, QRect(8, 136, 984, 656)},
        {"a window elsewhere on the desktop", QRect(1500, 300, 300, 36), QRect(1400, 200, 600, 400),
         QRect(1500, 336, 300, 256)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(category_popup_geometry(c.anchor, c.area), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vendello::test
