// Which platform plugin the program asks Qt for.
#include "platformchoice.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

TEST(PlatformToAskFor, XcbFirstWhereThereIsAnXDisplayAndThePlayersChoiceAlways) {
    struct Case {
        const char* chosen;  // QT_QPA_PLATFORM as the player left it
        const char* display; // DISPLAY
        const char* asked;   // what the program sets; "" leaves it
    };
    const Case cases[] = {
        {"", ":0", "xcb;wayland"},
        {"", ":1.0", "xcb;wayland"},
        {"", "", ""},
        {"wayland", ":0", ""},
        {"xcb", "", ""},
        {"nonsense", ":0", ""},
        {"offscreen", ":0", ""},
        {"wayland;xcb", ":0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platformToAskFor(c.chosen, c.display), QByteArray(c.asked))
            << c.chosen << " / " << c.display;
}

} // namespace
