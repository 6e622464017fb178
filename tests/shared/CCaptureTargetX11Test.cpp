// The capture target on the test display (DUMMY0 1280x1024 at 0,0, DUMMY1 1024x768 at 1280,0, openbox): a real
// window on DUMMY1 gives its rectangle when DUMMY1 is presented, its monitor's work area once maximised, and
// nothing to a target that presents the other monitor. The root window, which covers every monitor, is no
// application's window and is never presented.
#include "shared/CCaptureTarget.h"

#include "platform/WindowTracker.h"
#include "platform/X11WindowTracker.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "support/WaitUntil.h"

#include <xcb/xcb.h>

#include <memory>

namespace {

using platform::MonitorHandle;
using platform::Rect;
using platform::WindowId;
using test::WaitUntil;

MonitorHandle MonitorAt(int left) {
    for (const platform::MonitorInfo& m : platform::ScreenSource::Current().Monitors())
        if (m.rect.left == left)
            return m.handle;
    return 0;
}

TEST(CaptureTargetX11, RealWindowOnTheSecondMonitorGivesItsRectangleThenItsWorkArea) {
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    ASSERT_NE(dynamic_cast<platform::X11WindowTracker*>(&tracker), nullptr)
        << "no display (run under tests/x11/with-display)";
    const MonitorHandle first = MonitorAt(0);
    const MonitorHandle second = MonitorAt(1280);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);

    CCaptureTarget target;
    ASSERT_TRUE(target.SetMonitors(second, first));

    auto widget = std::make_unique<QWidget>();
    widget->setGeometry(QRect(1280 + 200, 150, 320, 200));
    widget->show();
    const WindowId id = WindowId(widget->winId());
    ASSERT_TRUE(WaitUntil(
        [&] { return tracker.IsVisible(id) && tracker.WindowRect(id) == Rect::FromQRect(widget->frameGeometry()); }));

    Rect part;
    ASSERT_TRUE(target.GetWindowRectOnMonitor(id, part));
    EXPECT_EQ(part, *tracker.WindowRect(id));
    EXPECT_FALSE(target.IsWindowCapturable(id)) << "a window of this program is never presented";

    widget->showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return tracker.IsMaximized(id) && widget->isMaximized(); }));
    Rect workArea;
    target.GetSourceMonitor().GetWorkAreaRect(workArea);
    ASSERT_TRUE(target.GetWindowRectOnMonitor(id, part));
    EXPECT_EQ(part, workArea);

    CCaptureTarget other;
    ASSERT_TRUE(other.SetMonitors(first, second));
    EXPECT_FALSE(other.GetWindowRectOnMonitor(id, part));
    EXPECT_EQ(part, Rect());
}

TEST(CaptureTargetX11, TheRootWindowIsNotAnApplicationToPresent) {
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    ASSERT_NE(dynamic_cast<platform::X11WindowTracker*>(&tracker), nullptr)
        << "no display (run under tests/x11/with-display)";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const WindowId root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_disconnect(c);

    CCaptureTarget target;
    ASSERT_TRUE(target.SetMonitors(MonitorAt(0), MonitorAt(1280)));
    EXPECT_TRUE(tracker.IsVisible(root));
    EXPECT_TRUE(tracker.IsTaskBar(root)) << "the root window is the desktop";
    EXPECT_FALSE(target.IsWindowCapturable(root));
}

} // namespace
