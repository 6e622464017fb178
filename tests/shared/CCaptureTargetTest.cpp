// The capture target on monitors and windows the test sets: two monitors as on the test display (the primary
// 1280x1024 at 0,0 with a panel along its bottom, and 1024x768 at its right), and windows whose facts a fake tracker
// answers.
#include "shared/CCaptureTarget.h"
#include "platform/FixedScreenSource.h"
#include "platform/WindowTracker.h"
#include "support/FakeWindowTracker.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::MonitorHandle;
using platform::MonitorInfo;
using platform::Rect;
using platform::WindowId;
using test::FakeWindow;
using test::FakeWindowTracker;

// Monitor handles for the fixture; kGone is never put in any monitor list, so it stands for a
// monitor that is not currently attached.
constexpr MonitorHandle kPrimary = 401;
constexpr MonitorHandle kSecond = 402;
constexpr MonitorHandle kGone = 499;

// The fields are handle, full rectangle, work area and primary flag, with Rect as left, top,
// right, bottom. The primary's work area ends at 994, leaving the 30-pixel panel (1024 - 994) at
// its bottom. The second monitor has no panel, so its work area equals its rectangle.
const MonitorInfo kPrimaryInfo{kPrimary, Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 994), true};
const MonitorInfo kSecondInfo{kSecond, Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768), false};

class CaptureTargetTest : public ::testing::Test {
protected:
    // The fakes are installed here, after the fixture's members are built. TearDown installs
    // nullptr in the reverse order, so no later test reaches this fixture's destroyed source or
    // tracker.
    void SetUp() override {
        // The system lists the second monitor first; the list must still run from the left.
        source.SetMonitors({kSecondInfo, kPrimaryInfo});
        // The source is installed process-wide. Changing its list later in a test, as the unplug
        // tests do, is seen by the target on its next query.
        platform::ScreenSource::Install(&source);
        platform::WindowTracker::Install(&tracker);
    }
    void TearDown() override {
        platform::WindowTracker::Install(nullptr);
        platform::ScreenSource::Install(nullptr);
    }

    // A target presenting the primary monitor to the second one.
    void Attach() { ASSERT_TRUE(target.SetMonitors(kPrimary, kSecond)); }

    // The running test's own process id, used to mark a fake window as belonging to this program.
    static uint32_t OwnProcess() { return uint32_t(QCoreApplication::applicationPid()); }

    platform::FixedScreenSource source;
    FakeWindowTracker tracker;
    CCaptureTarget target;
};

// This test never calls Attach or InitDefaults, so it sees the target as its constructor leaves
// it.
TEST_F(CaptureTargetTest, StartsWithFullScreenActualCursorAndNothingAttached) {
    EXPECT_EQ(target.GetCaptureKind(), CCaptureTarget::CaptureFullScreen);
    EXPECT_EQ(target.GetPointerType(), CCaptureTarget::PointerCursor);
    EXPECT_EQ(target.GetArea(), Rect());
    EXPECT_EQ(target.GetApplicationWindow(), 0u);
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), 0u);
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 0u);
    EXPECT_FALSE(target.AreMonitorsValid());

    // The rectangle and sizes start non-empty, so the checks prove the getters overwrite them with
    // zeros rather than leave them untouched.
    Rect r(1, 2, 3, 4);
    target.GetSourceMonitorRect(r);
    EXPECT_EQ(r, Rect());
    int32_t w = -1;
    int32_t h = -1;
    target.GetViewerMonitorSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    // Instance returns one shared object on every call; it is separate from the fixture's own
    // target.
    EXPECT_EQ(&CCaptureTarget::Instance(), &CCaptureTarget::Instance());
}

// The cases run in order on one target. A refused pair leaves the previously accepted pair in
// place, which is why the expected handles only move on accepted rows. Same monitor twice, an
// unattached handle and 0 are all refused. Only the last row, which swaps the two monitors, is
// accepted.
TEST_F(CaptureTargetTest, SetMonitorsTakesOnlyTwoDifferentCurrentMonitors) {
    Attach();
    struct Case {
        MonitorHandle source, viewer;
        bool accepted;
    };
    const Case cases[] = {
        {kSecond, kSecond, false}, {kPrimary, kPrimary, false}, {kPrimary, kGone, false},
        {kGone, kSecond, false},   {0, kSecond, false},         {kSecond, kPrimary, true},
    };
    // Starts from the pair set by Attach.
    MonitorHandle expectedSource = kPrimary;
    MonitorHandle expectedViewer = kSecond;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.viewer));
        EXPECT_EQ(target.SetMonitors(c.source, c.viewer), c.accepted);
        if (c.accepted) {
            expectedSource = c.source;
            expectedViewer = c.viewer;
        }
        EXPECT_EQ(target.GetSourceMonitor().GetHandle(), expectedSource);
        EXPECT_EQ(target.GetViewerMonitor().GetHandle(), expectedViewer);
        // The pair stays valid throughout, because a refused call never replaces a valid pair.
        EXPECT_TRUE(target.AreMonitorsValid());
    }

    // After the final swap the viewer is the primary. Its rectangle and size are the full
    // 1280x1024, not the 994-high work area.
    Rect r;
    target.GetViewerMonitorRect(r);
    EXPECT_EQ(r, kPrimaryInfo.rect);
    int32_t w = 0;
    int32_t h = 0;
    target.GetViewerMonitorSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
}

// Only the viewer monitor (kSecond) is removed from the list. Validity is judged against the
// current list, so the target turns invalid without any call to it.
TEST_F(CaptureTargetTest, UnpluggedMonitorInvalidatesTheTargetAndZeroesItsRectangle) {
    Attach();
    source.SetMonitors({kPrimaryInfo});
    EXPECT_FALSE(target.AreMonitorsValid());
    Rect r(1, 1, 1, 1);
    target.GetViewerMonitorRect(r);
    EXPECT_EQ(r, Rect());
    int32_t w = -1;
    int32_t h = -1;
    target.GetViewerMonitorSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // The source monitor is still attached, so its rectangle is still reported.
    target.GetSourceMonitorRect(r);
    EXPECT_EQ(r, kPrimaryInfo.rect);
    EXPECT_FALSE(target.SetArea(0, 0, 100, 100)) << "no area while the monitors are not valid";
}

// An area is taken when 0 <= left < right <= 1280 and 0 <= top < bottom <= 1024, so right and
// bottom may sit on the monitor's edge. A refused area leaves the previous one unchanged.
TEST_F(CaptureTargetTest, SetAreaAcceptsOnlyANonEmptyAreaOnTheSourceMonitor) {
    Attach();
    // A known area is set first so the refused rows have something to keep.
    ASSERT_TRUE(target.SetArea(10, 20, 30, 40));
    struct Case {
        const char* name;
        Rect area;
        bool accepted;
    };
    const Case cases[] = {
        {"full monitor, right and bottom on its edges", Rect(0, 0, 1280, 1024), true},
        {"inside", Rect(100, 100, 400, 300), true},
        {"one pixel at the bottom-right corner", Rect(1279, 1023, 1280, 1024), true},
        {"left on the monitor's right edge", Rect(1280, 0, 1400, 100), false},
        {"top on the monitor's bottom edge", Rect(0, 1024, 100, 1100), false},
        {"right beyond the monitor", Rect(1000, 0, 1281, 100), false},
        {"bottom beyond the monitor", Rect(0, 1000, 100, 1025), false},
        {"top-left before the monitor", Rect(-1, 0, 100, 100), false},
        {"on the viewer monitor", Rect(1300, 10, 1400, 100), false},
        {"corners swapped", Rect(400, 300, 100, 100), false},
        {"right swapped only", Rect(400, 100, 100, 300), false},
        {"no width", Rect(100, 100, 100, 300), false},
        {"no height", Rect(100, 100, 300, 100), false},
    };
    // Tracks the last accepted area through the table.
    Rect expected = target.GetArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(target.SetArea(c.area.left, c.area.top, c.area.right, c.area.bottom), c.accepted);
        if (c.accepted)
            expected = c.area;
        EXPECT_EQ(target.GetArea(), expected);
    }
}

// With one monitor, InitDefaults attaches only the source. The area it left is read and must
// survive the refused SetArea.
TEST_F(CaptureTargetTest, SetAreaIsRefusedWithOneMonitorAttached) {
    source.SetMonitors({kPrimaryInfo});
    target.InitDefaults();
    ASSERT_EQ(target.GetSourceMonitor().GetHandle(), kPrimary);
    const Rect before = target.GetArea();
    EXPECT_FALSE(target.SetArea(0, 0, 100, 100));
    EXPECT_EQ(target.GetArea(), before);
}

// A rectangle lying wholly off the source monitor is moved so its top-left sits on the monitor's
// top-left, keeping its size, and is then clipped. For example, (-2000,50,0,60), 2000x10, moves to
// (1280,0,3280,10) and is clipped at 2304 to give (1280,0,2304,10). A rectangle partly on the
// monitor is only clipped.
TEST_F(CaptureTargetTest, FitRectMovesARectangleOffTheMonitorThenClipsIt) {
    struct Case {
        const char* name;
        MonitorHandle sourceMonitor;
        Rect in;
        Rect out;
    };
    const Case cases[] = {
        {"inside: unchanged", kPrimary, Rect(100, 100, 300, 200), Rect(100, 100, 300, 200)},
        {"wholly left of the second monitor: moved to its corner", kSecond, Rect(100, 100, 300, 200),
         Rect(1280, 0, 1480, 100)},
        {"wholly left and wider than the monitor: moved, then clipped", kSecond, Rect(-2000, 50, 0, 60),
         Rect(1280, 0, 2304, 10)},
        {"larger than the monitor: clipped", kPrimary, Rect(-100, -100, 2000, 2000), Rect(0, 0, 1280, 1024)},
        {"top-left inside, overhanging: clipped", kPrimary, Rect(1200, 1000, 1400, 1100), Rect(1200, 1000, 1280, 1024)},
        {"bottom-right inside, overhanging: clipped", kSecond, Rect(1200, -50, 1300, 50), Rect(1280, 0, 1300, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The viewer is the other monitor, since the same monitor twice is refused.
        ASSERT_TRUE(target.SetMonitors(c.sourceMonitor, c.sourceMonitor == kPrimary ? kSecond : kPrimary));
        Rect r = c.in;
        EXPECT_TRUE(target.FitRectToSourceMonitor(r));
        EXPECT_EQ(r, c.out);
    }

    // Without a live source monitor the whole desktop stands in for it.
    CCaptureTarget detached;
    // With nothing attached, the 400x400 rectangle lies wholly above-left of the desktop, so it is
    // moved to the desktop's top-left at 0,0.
    Rect r(-500, -500, -100, -100);
    EXPECT_TRUE(detached.FitRectToSourceMonitor(r));
    EXPECT_EQ(r, Rect(0, 0, 400, 400));
}

// Only a window's part on the source monitor counts; window 2 is cut at x = 1280. A maximised
// window gives its monitor's work area, not its overhanging frame (window 5's -4..1284 gives
// 0,0,1280,994). Minimised windows, including window 7, which is also maximised, give nothing.
TEST_F(CaptureTargetTest, WindowPartOnTheSourceMonitor) {
    Attach();
    tracker.windows = {
        {1, {.rect = Rect(100, 100, 500, 400)}},
        {2, {.rect = Rect(1000, 500, 1600, 700)}},
        {3, {.rect = Rect(1400, 100, 1800, 400)}},
        {4, {.rect = Rect(100, 100, 500, 400), .minimized = true}},
        {5, {.rect = Rect(-4, -4, 1284, 1028), .maximized = true}},
        {6, {.rect = Rect(1276, -4, 2308, 772), .maximized = true}},
        {7, {.rect = Rect(1280, 0, 2304, 768), .minimized = true, .maximized = true}},
    };
    struct Case {
        const char* name;
        WindowId window;
        bool found;
        Rect part;
    };
    const Case cases[] = {
        {"on the source monitor", 1, true, Rect(100, 100, 500, 400)},
        {"across both monitors: cut at the edge", 2, true, Rect(1000, 500, 1280, 700)},
        {"on the viewer monitor only", 3, false, Rect()},
        {"minimised", 4, false, Rect()},
        {"maximised on the source monitor: its work area", 5, true, kPrimaryInfo.workArea},
        {"maximised on the viewer monitor: nothing", 6, false, Rect()},
        {"minimised after being maximised", 7, false, Rect()},
        {"gone", 99, false, Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pre-filled with 7s so each refusal is seen to reset the part to an empty Rect.
        Rect part(7, 7, 7, 7);
        EXPECT_EQ(target.GetWindowRectOnMonitor(c.window, part), c.found);
        EXPECT_EQ(part, c.part);
    }

    // Presenting the second monitor, the window maximised there gives that monitor's work area.
    ASSERT_TRUE(target.SetMonitors(kSecond, kPrimary));
    Rect part;
    EXPECT_TRUE(target.GetWindowRectOnMonitor(6, part));
    EXPECT_EQ(part, kSecondInfo.workArea);
    EXPECT_FALSE(target.GetWindowRectOnMonitor(5, part));
}

// A window is presentable only when visible, not the task bar, not minimised, not of this process,
// and on the source monitor. A caption-less pop-up qualifies only if it covers the whole monitor:
// window 7 overhangs all four edges, while window 8 stops at row 1023. A process id of 0 does not
// exclude a window. Window 99 is unknown to the tracker, and 0 is no window.
TEST_F(CaptureTargetTest, WhichWindowsMayBePresented) {
    Attach();
    const Rect onSource(100, 100, 500, 400);
    tracker.windows = {
        {1, {.rect = onSource, .processId = 4242}},
        {2, {.rect = onSource, .visible = false, .processId = 4242}},
        {3, {.rect = Rect(0, 994, 1280, 1024), .taskBar = true, .processId = 4242}},
        {4, {.rect = onSource, .minimized = true, .processId = 4242}},
        {5, {.rect = onSource, .processId = OwnProcess()}},
        {6, {.rect = onSource, .popup = true, .processId = 4242}},
        {7, {.rect = Rect(-10, -10, 1290, 1034), .popup = true, .processId = 4242}},
        {8, {.rect = Rect(0, 0, 1280, 1023), .popup = true, .processId = 4242}},
        {9, {.rect = Rect(1400, 100, 1800, 400), .processId = 4242}},
        {10, {.rect = Rect(1276, -4, 2308, 772), .maximized = true, .processId = 4242}},
        {11, {.rect = onSource, .processId = 0}},
    };
    struct Case {
        const char* name;
        WindowId window;
        bool capturable;
    };
    const Case cases[] = {
        {"a plain window of another program", 1, true},
        {"hidden", 2, false},
        {"the task bar", 3, false},
        {"minimised", 4, false},
        {"a window of this program", 5, false},
        {"a caption-less pop-up smaller than the monitor", 6, false},
        {"a caption-less pop-up covering the monitor", 7, true},
        {"a caption-less pop-up one row short", 8, false},
        {"on the viewer monitor", 9, false},
        {"maximised on the viewer monitor", 10, false},
        {"of an unknown process", 11, true},
        {"gone", 99, false},
        {"no window", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(target.IsWindowCapturable(c.window), c.capturable);
    }
}

TEST_F(CaptureTargetTest, DescentFollowsTheOwnerChainWithoutTheWindowItself) {
    // Window 3 is owned by 2, which is owned by 1. Window 1 keeps every default fact.
    tracker.windows = {{1, {}}, {2, {.rect = Rect(), .owner = 1}}, {3, {.rect = Rect(), .owner = 2}}};
    EXPECT_TRUE(target.IsDescendantOf(3, 1));
    EXPECT_FALSE(target.IsDescendantOf(1, 3));
    // A window is not its own descendant.
    EXPECT_FALSE(target.IsDescendantOf(3, 3));
}

// The frame is placed over the viewer monitor's rectangle and stays shown. Once the viewer is
// unplugged, the call fails and hides the frame. A null widget also fails.
TEST_F(CaptureTargetTest, MoveToViewerMonitorCoversItOrHidesTheWindowWhenItIsGone) {
    Attach();
    QWidget frame;
    frame.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    frame.setGeometry(10, 10, 200, 100);
    frame.show();
    EXPECT_TRUE(target.MoveToViewerMonitor(&frame));
    EXPECT_EQ(Rect::FromQRect(frame.geometry()), kSecondInfo.rect);
    EXPECT_TRUE(frame.isVisible());

    source.SetMonitors({kPrimaryInfo});
    EXPECT_FALSE(target.MoveToViewerMonitor(&frame));
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(target.MoveToViewerMonitor(nullptr));
}

TEST_F(CaptureTargetTest, InitDefaultsTakesThePrimaryAndTheFirstOtherMonitorFromTheLeft) {
    // A third monitor at the far left comes first in the list; the primary is the one at 0,0.
    const MonitorInfo left{403, Rect(-800, 0, 0, 600), Rect(-800, 0, 0, 600), false};
    // The list order is second, primary, left. The primary becomes the source whatever its
    // position.
    source.SetMonitors({kSecondInfo, kPrimaryInfo, left});
    EXPECT_TRUE(target.InitDefaults());
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), kPrimary);
    // The viewer is the non-primary monitor with the smallest left edge: 403 at -800 beats kSecond
    // at 1280.
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 403u);
    EXPECT_TRUE(target.AreMonitorsValid());
    // 1280 / 5 = 256, 1024 / 5 = 204 (truncated).
    EXPECT_EQ(target.GetArea(), Rect(256, 204, 1024, 820));

    // Live monitors and the area are kept on a second run.
    ASSERT_TRUE(target.SetArea(10, 10, 20, 20));
    // Both monitors are still live, so this run keeps the pair and the area set above.
    target.InitDefaults();
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 403u);
    EXPECT_EQ(target.GetArea(), Rect(10, 10, 20, 20));

    // The viewer monitor unplugged: the first other monitor from the left now; the area stays.
    source.SetMonitors({kSecondInfo, kPrimaryInfo});
    target.InitDefaults();
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), kPrimary);
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), kSecond);
    EXPECT_EQ(target.GetArea(), Rect(10, 10, 20, 20));
}

// The default area comes from whichever monitor is the source, here 1920x1080. That gives 1920/5 =
// 384 and 1080/5 = 216, so right 1920 - 384 = 1536 and bottom 1080 - 216 = 864.
TEST_F(CaptureTargetTest, InitDefaultsOnOneMonitorLeavesTheTargetInvalid) {
    source.SetMonitors({{kPrimary, Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true}});
    EXPECT_TRUE(target.InitDefaults());
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), kPrimary);
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 0u);
    EXPECT_FALSE(target.AreMonitorsValid());
    EXPECT_EQ(target.GetArea(), Rect(384, 216, 1536, 864));
}

TEST_F(CaptureTargetTest, InitDefaultsFitsARememberedAreaToTheNewSourceMonitor) {
    // RestoreArea runs before any monitor is attached. It takes any non-empty area, even one past
    // the monitor, but refuses swapped corners and the empty Rect, keeping the first area.
    ASSERT_TRUE(target.RestoreArea(Rect(1200, 1000, 1500, 1100)));
    EXPECT_FALSE(target.RestoreArea(Rect(500, 500, 100, 100)));
    EXPECT_FALSE(target.RestoreArea(Rect()));
    EXPECT_EQ(target.GetArea(), Rect(1200, 1000, 1500, 1100));
    target.InitDefaults();
    // The top-left lies inside the primary, so the area is clipped to 1280,1024 rather than moved.
    EXPECT_EQ(target.GetArea(), Rect(1200, 1000, 1280, 1024));
}

TEST_F(CaptureTargetTest, InitDefaultsWithoutMonitorsAttachesNothing) {
    // With an empty list InitDefaults still succeeds, but attaches nothing and leaves the area
    // empty.
    source.SetMonitors({});
    EXPECT_TRUE(target.InitDefaults());
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), 0u);
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 0u);
    EXPECT_FALSE(target.AreMonitorsValid());
    EXPECT_EQ(target.GetArea(), Rect());

    // A monitor plugged in later completes the target on the next run.
    source.SetMonitors({kPrimaryInfo, kSecondInfo});
    // Running it again after the monitors appear attaches both.
    target.InitDefaults();
    EXPECT_TRUE(target.AreMonitorsValid());
}

} // namespace
