// Where a window opens: its stored place while it can be grabbed there, else
// the nearest screen, whole.
#include "screenplace.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

// The screens touch at x = 1280, so a window can lie across two of them. kShortRight ends at y =
// 768 and kLeft at 1024, which leaves an area at the lower right that belongs to no screen.
const QRect kLeft{0, 0, 1280, 1024};
const QRect kRight{1280, 0, 1920, 1080};
const QRect kShortRight{1280, 0, 1024, 768};
const QRect kWorkArea{0, 27, 1280, 997}; // a panel along the top

TEST(PlaceOnScreens, KeepsAReachablePlaceAndBringsBackOneThatIsNot) {
    struct Case {
        const char* what;
        QList<QRect> screens;
        QRect frame;
        QPoint expected;
    };
    // With a width of 175, x = -150 leaves 25 pixels on the screen and the window stays; x = -160
    // leaves 15 and it is moved. A window brought back goes only as far as needed: the largest
    // place on kLeft is 1280 - 175 = 1105 by 1024 - 102 = 922. The nearest screen wins: from
    // (1400, 900) the left one is 120 pixels away and the short one 132. A window larger than its
    // screen goes to the top left corner.
    const Case cases[] = {
        {"on the one screen", {kLeft}, {400, 300, 175, 102}, {400, 300}},
        {"touching every edge", {kLeft}, {1105, 922, 175, 102}, {1105, 922}},
        {"left part off, enough of the band shown", {kLeft}, {-150, 300, 175, 102}, {-150, 300}},
        {"right part off, enough shown", {kLeft}, {1250, 300, 175, 102}, {1250, 300}},
        {"lower part off the bottom", {kLeft}, {400, 1000, 175, 102}, {400, 1000}},
        {"top a little above the screen", {kLeft}, {400, -8, 175, 102}, {400, -8}},
        {"too little of the band shown on the left", {kLeft}, {-160, 300, 175, 102}, {0, 300}},
        {"too little shown on the right", {kLeft}, {1265, 300, 175, 102}, {1105, 300}},
        {"band above the screen", {kLeft}, {400, -12, 175, 102}, {400, 0}},
        {"below the screen", {kLeft}, {400, 1020, 175, 102}, {400, 922}},
        {"far off, up and left", {kLeft}, {-5000, -7000, 175, 102}, {0, 0}},
        {"under a panel: the band is hidden", {kWorkArea}, {400, 0, 175, 102}, {400, 27}},
        {"on the second of two side by side", {kLeft, kRight}, {2000, 500, 175, 102}, {2000, 500}},
        {"across the two", {kLeft, kRight}, {1200, 500, 175, 102}, {1200, 500}},
        {"off to the right of a removed second screen",
         {kLeft},
         {2000, 500, 175, 102},
         {1105, 500}},
        {"off the right of the second", {kLeft, kRight}, {3300, 500, 175, 102}, {3025, 500}},
        {"below the shorter right screen, nearer its bottom",
         {kLeft, kShortRight},
         {1600, 800, 175, 102},
         {1600, 666}},
        {"below the shorter right screen, nearer the taller left one",
         {kLeft, kShortRight},
         {1400, 900, 175, 102},
         {1105, 900}},
        {"at the corner of the two, mostly beside the left one",
         {kLeft, kShortRight},
         {1270, 990, 175, 102},
         {1105, 922}},
        {"larger than the screen", {kLeft}, {-300, -200, 1600, 1200}, {0, 0}},
        {"larger and reachable stays", {kLeft}, {100, 100, 1600, 1200}, {100, 100}},
        {"larger than the screen it is brought to", {kLeft}, {5000, 100, 1600, 1200}, {0, 0}},
        {"no screen known", {}, {-5000, 300, 175, 102}, {-5000, 300}},
        {"an empty screen is none", {QRect()}, {-5000, 300, 175, 102}, {-5000, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeOnScreens(c.frame, c.screens), c.expected) << c.what;
        // Where it is put, it can be reached.
        if (!c.screens.isEmpty() && !c.screens.first().isEmpty()) {
            // The guard leaves out the two cases without a usable screen, where the place is kept
            // although nothing can be reached.
            EXPECT_TRUE(reachable(QRect(c.expected, c.frame.size()), c.screens)) << c.what;
        }
    }
}

TEST(PlaceOnScreens, AWindowMovedOnAScreenIsWhollyOnIt) {
    const QList<QRect> screens = {kLeft, kRight};
    // Each of these places is out of reach, so the window is always moved. A reachable one could
    // stay partly off the screen, and the check below would not hold for it.
    for (const QPoint at : {QPoint(-900, 40), QPoint(5000, 5000), QPoint(1500, -300),
                            QPoint(-100, 2000), QPoint(3190, 1070)}) {
        const QRect frame(at, QSize(300, 200));
        const QRect placed(placeOnScreens(frame, screens), frame.size());
        // One screen has to hold the whole frame; lying across both does not pass.
        EXPECT_TRUE(kLeft.contains(placed) || kRight.contains(placed)) << at.x() << "," << at.y();
    }
}

} // namespace
