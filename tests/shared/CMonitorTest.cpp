// The monitor list and the placement rules on a screen source whose monitors the test sets.
#include "platform/FixedScreenSource.h"
#include "platform/X11ScreenSource.h"
#include "shared/CMonitors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using platform::MonitorInfo;
using platform::Rect;

constexpr platform::MonitorHandle kLeft = 301;
constexpr platform::MonitorHandle kRight = 302;

// Secondary at the left (1025 wide, so centring has an odd span), primary at 0,0 to its right with a panel on top.
const MonitorInfo kSecondary{kLeft, Rect(-1025, 0, 0, 768), Rect(-1025, 0, 0, 768), false};
const MonitorInfo kPrimary{kRight, Rect(0, 0, 1280, 1024), Rect(0, 40, 1280, 1024), true};

CMonitor Monitor(platform::MonitorHandle handle) {
    CMonitor m;
    m.Attach(handle);
    return m;
}

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The system lists the primary first; the list must still run left to right.
        source.SetMonitors({kPrimary, kSecondary});
        platform::ScreenSource::Install(&source);
    }
    void TearDown() override { platform::ScreenSource::Install(nullptr); }

    platform::FixedScreenSource source;
};

TEST_F(MonitorTest, ListsMonitorsLeftToRightWithPrimaryAtTheRight) {
    const CMonitors monitors;
    ASSERT_EQ(monitors.GetCount(), 2);
    const CMonitor first = monitors.GetMonitor(0);
    const CMonitor second = monitors.GetMonitor(1);
    EXPECT_EQ(first.GetHandle(), kLeft);
    EXPECT_FALSE(first.IsPrimary());
    EXPECT_EQ(second.GetHandle(), kRight);
    EXPECT_TRUE(second.IsPrimary());

    Rect r;
    first.GetMonitorRect(r);
    EXPECT_EQ(r, kSecondary.rect);
    second.GetWorkAreaRect(r);
    EXPECT_EQ(r, kPrimary.workArea);
    EXPECT_TRUE(CMonitors::CompareMonitorsByLeft(first, second));
    EXPECT_FALSE(CMonitors::CompareMonitorsByLeft(second, first));
}

TEST_F(MonitorTest, MonitorsWithEqualLeftEdgesKeepTheSystemsOrder) {
    const MonitorInfo below{303, Rect(0, 1024, 1280, 2048), Rect(0, 1024, 1280, 2048), false};
    source.SetMonitors({below, kPrimary});
    const CMonitors monitors;
    ASSERT_EQ(monitors.GetCount(), 2);
    EXPECT_EQ(monitors.GetMonitor(0).GetHandle(), 303u);
    EXPECT_EQ(monitors.GetMonitor(1).GetHandle(), kRight);
}

TEST_F(MonitorTest, IndexOutsideTheListThrows) {
    const CMonitors monitors;
    EXPECT_THROW(monitors.GetMonitor(-1), std::out_of_range);
    EXPECT_THROW(monitors.GetMonitor(2), std::out_of_range);
}

TEST_F(MonitorTest, SnapshotCountSurvivesAnUnplug) {
    const CMonitors monitors;
    source.SetMonitors({kPrimary});
    EXPECT_EQ(CMonitors::GetMonitorCount(), 1);
    ASSERT_EQ(monitors.GetCount(), 2);
    for (int i = 0; i < monitors.GetCount(); ++i)
        EXPECT_NO_THROW(monitors.GetMonitor(i));
    EXPECT_FALSE(monitors.GetMonitor(0).IsValid());
    EXPECT_FALSE(CMonitors::IsMonitor(kLeft));
    EXPECT_TRUE(monitors.GetMonitor(1).IsValid());
}

TEST_F(MonitorTest, NoHandleOrAGoneHandleAnswersWithTheVirtualDesktop) {
    const Rect desktop(-1025, 0, 1280, 1024);
    Rect r;
    CMonitors::GetVirtualDesktopRect(r);
    EXPECT_EQ(r, desktop);

    for (const platform::MonitorHandle handle : {0u, 999u}) {
        SCOPED_TRACE(handle);
        const CMonitor m = Monitor(handle);
        m.GetMonitorRect(r);
        EXPECT_EQ(r, desktop);
        m.GetWorkAreaRect(r);
        EXPECT_EQ(r, desktop);
        EXPECT_FALSE(m.IsPrimary());
        EXPECT_FALSE(m.IsValid());
        EXPECT_FALSE(CMonitors::IsMonitor(handle));
    }
}

TEST_F(MonitorTest, NoMonitorsAtAll) {
    source.SetMonitors({});
    const CMonitors monitors;
    EXPECT_EQ(monitors.GetCount(), 0);
    EXPECT_THROW(monitors.GetMonitor(0), std::out_of_range);
    Rect r(1, 2, 3, 4);
    CMonitors::GetVirtualDesktopRect(r);
    EXPECT_EQ(r, Rect());
    EXPECT_EQ(CMonitors::GetPrimaryMonitor().GetHandle(), 0u);
}

struct PlaceCase {
    const char* name;
    platform::MonitorHandle monitor;
    bool useWorkArea;
    Rect given;
    Rect centred;
    Rect clipped;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public MonitorTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlacementTest, CentresAndClipsKeepingTheSize) {
    const PlaceCase& c = GetParam();
    const CMonitor m = Monitor(c.monitor);
    Rect r = c.given;
    m.CenterRectOnMonitor(r, c.useWorkArea);
    EXPECT_EQ(r, c.centred);
    r = c.given;
    m.ClipRectToMonitor(r, c.useWorkArea);
    EXPECT_EQ(r, c.clipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        // 100 wide on 1025: left + 462 (the half pixel is dropped); already inside: clipping keeps it.
        PlaceCase{"OddSpan", kLeft, false, Rect(-900, 10, -800, 60), Rect(-1025 + 462, 359, -1025 + 562, 409),
                  Rect(-900, 10, -800, 60)},
        // Wider than the monitor: centring truncates -75/2 toward zero (-37); clipping puts it at the left edge.
        PlaceCase{"Wider", kLeft, false, Rect(0, 0, 1100, 100), Rect(-1025 - 37, 334, -1025 - 37 + 1100, 434),
                  Rect(-1025, 0, -1025 + 1100, 100)},
        // Hanging over the right and bottom edges: moved back inside.
        PlaceCase{"Overhang", kRight, false, Rect(1200, 1000, 1400, 1100), Rect(540, 462, 740, 562),
                  Rect(1080, 924, 1280, 1024)},
        // Against the work area: below the panel.
        PlaceCase{"WorkArea", kRight, true, Rect(10, 0, 110, 100), Rect(590, 482, 690, 582),
                  Rect(10, 40, 110, 140)},
        // No monitor: the virtual desktop is the target.
        PlaceCase{"NoMonitor", 0, false, Rect(-2000, 0, -1900, 100), Rect(-1025 + 1102, 462, -1025 + 1202, 562),
                  Rect(-1025, 0, -925, 100)}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(MonitorTest, PrimaryIsTheMonitorAtTheOriginElseTheFlaggedOne) {
    EXPECT_EQ(CMonitors::GetPrimaryMonitor().GetHandle(), kRight);

    // Nobody at 0,0: the flagged one, else the first the system gives.
    MonitorInfo shiftedLeft = kSecondary;
    MonitorInfo shiftedRight = kPrimary;
    shiftedLeft.rect.OffsetRect(-500, 0);
    shiftedRight.rect.OffsetRect(500, 0);
    source.SetMonitors({shiftedLeft, shiftedRight});
    EXPECT_EQ(CMonitors::GetPrimaryMonitor().GetHandle(), kRight);
    shiftedRight.primary = false;
    source.SetMonitors({shiftedLeft, shiftedRight});
    EXPECT_EQ(CMonitors::GetPrimaryMonitor().GetHandle(), kLeft);
}

TEST_F(MonitorTest, NearestMonitorOfAWindow) {
    const struct {
        platform::WindowId window;
        Rect rect;
        platform::MonitorHandle expected;
    } cases[] = {
        {1, Rect(-300, 100, 200, 300), kLeft},   // more on the left monitor
        {2, Rect(-100, 100, 400, 300), kRight},  // more on the right one
        {3, Rect(1500, 100, 1600, 200), kRight}, // off the desktop to the right
        {4, Rect(-600, 900, -500, 950), kLeft},  // below the shorter left monitor
        {5, Rect(-200, 700, -200, 700), kLeft},  // an empty rectangle on the left one
    };
    for (const auto& c : cases)
        source.SetWindowRect(c.window, c.rect);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(CMonitors::GetNearestMonitor(c.window).GetHandle(), c.expected);
    }
    EXPECT_EQ(CMonitors::GetNearestMonitor(99).GetHandle(), 0u);
}

// Without a reachable display the system source has no monitors, and nothing else fails.
TEST(X11ScreenSourceTest, NoDisplayMeansNoMonitors) {
    const char* saved = std::getenv("DISPLAY");
    const std::optional<std::string> display = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const char* value : {static_cast<const char*>(nullptr), "", ":9999"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            ::setenv("DISPLAY", value, 1);
        else
            ::unsetenv("DISPLAY");
        platform::X11ScreenSource source;
        platform::ScreenSource::Install(&source);
        const CMonitors monitors;
        EXPECT_EQ(monitors.GetCount(), 0);
        Rect r(1, 2, 3, 4);
        CMonitors::GetVirtualDesktopRect(r);
        EXPECT_EQ(r, Rect());
        EXPECT_EQ(CMonitors::GetNearestMonitor(42).GetHandle(), 0u);
        EXPECT_FALSE(CMonitors::IsMonitor(1));
        platform::ScreenSource::Install(nullptr);
    }
    if (display)
        ::setenv("DISPLAY", display->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace
