// The strut of a docked desk bar on a screen of two monitors (1280x1024 at 0,0 and 1024x768 right of it, the screen
// 2304x1024): measured from the screen's outer edge, and none where another monitor lies between the bar and it.
#include "platform/DeskBarShell.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Strut;

TEST(DeskBarStrut, FromTheOuterEdgeOfTheScreenOnly) {
    std::vector<platform::MonitorInfo> monitors(2);
    monitors[0].rect = Rect(0, 0, 1280, 1024);
    monitors[1].rect = Rect(1280, 0, 2304, 768);
    const platform::Size screen(2304, 1024);
    struct Case {
        int edge;
        Rect bar;
        std::optional<Strut> strut;
    };
    const Case cases[] = {
        {0, Rect(0, 100, 300, 190), Strut{0, 300, 100, 189}},
        {1, Rect(1400, 0, 1700, 90), Strut{1, 90, 1400, 1699}},
        {2, Rect(2004, 100, 2304, 190), Strut{2, 300, 100, 189}},
        {3, Rect(200, 934, 500, 1024), Strut{3, 90, 200, 499}},
        // Below the right monitor lies no monitor: the strut reaches down to the screen's edge.
        {3, Rect(1400, 678, 1700, 768), Strut{3, 346, 1400, 1699}},
        // Between the monitors: the other monitor is in the way.
        {2, Rect(980, 100, 1280, 190), std::nullopt},
        {0, Rect(1280, 100, 1580, 190), std::nullopt},
        {5, Rect(0, 0, 10, 10), std::nullopt},
        {0, Rect(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " at " << c.bar.left << "," << c.bar.top);
        EXPECT_EQ(platform::StrutForDockedRect(monitors, screen, c.edge, c.bar), c.strut);
    }
}

} // namespace
