// The desk bar on the test display (two monitors: 1280x1024 at 0,0 and 1024x768 right of it, openbox): it docks at
// each outer edge of the screen as a dock window whose strut shrinks the monitor's work area (also when it was
// registered while already shown), docks without a strut at the edge between the monitors, and undocks to floating,
// giving the strip back. Dragged as the controller's dialog is (docking only at the outer edges of the screen), a bar
// dropped across the edge between the monitors floats there.
#include "controller/CDeskBarDlg.h"
#include "controller/ControlDlgRules.h"

#include "platform/WindowTracker.h"
#include "support/WaitUntil.h"

#include <QCursor>
#include <QWidget>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Rect;

class TestBar : public CDeskBarDlg {
public:
    TestBar() { setWindowTitle(QStringLiteral("desk bar under test")); }
    int autoHidden = 0;
    // Docks only at the outer edges of the screen, as the controller's dialog does.
    bool outerEdgesOnly = false;

protected:
    void OnAutoHidden(int) override { ++autoHidden; }
    void GetAllowedEdges(Edges& allowed) override {
        if (outerEdgesOnly)
            allowed = ControlDlg::AllowedEdges(platform::ScreenSource::Current().Monitors(), AllowedEdgesPlace());
        else
            CDeskBarDlg::GetAllowedEdges(allowed);
    }
};

std::string Xprop(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    p.waitForFinished(5000);
    return p.readAllStandardOutput().toStdString();
}

// The active window is the one the test names: the window manager may or may not give a dock window the activation,
// and whether another program's window has become the active one is what the bar goes by.
class ActiveWindowTracker : public platform::WindowTracker {
public:
    ActiveWindowTracker() { Install(this); }
    ~ActiveWindowTracker() override { Install(nullptr); }
    std::vector<platform::WindowId> ClientWindows() override { return {}; }
    platform::WindowId ActiveWindow() override { return active; }
    bool IsWindow(platform::WindowId) override { return false; }
    bool IsVisible(platform::WindowId) override { return false; }
    bool IsMinimized(platform::WindowId) override { return false; }
    bool IsMaximized(platform::WindowId) override { return false; }
    bool IsTaskBar(platform::WindowId) override { return false; }
    uint32_t ProcessId(platform::WindowId) override { return 0; }
    QString Title(platform::WindowId) override { return {}; }
    std::optional<Rect> WindowRect(platform::WindowId) override { return std::nullopt; }
    bool DescendsFrom(platform::WindowId, platform::WindowId) override { return false; }
    platform::WindowId TopLevelAt(const platform::Point&) override { return 0; }

    platform::WindowId active = 0;
};

std::vector<platform::MonitorInfo> Monitors() {
    auto monitors = platform::ScreenSource::Current().Monitors();
    std::sort(monitors.begin(), monitors.end(), [](const auto& a, const auto& b) { return a.rect.left < b.rect.left; });
    return monitors;
}

Rect WorkAreaOf(platform::MonitorHandle handle) {
    const auto monitor = platform::ScreenSource::Current().Find(handle);
    return monitor ? monitor->workArea : Rect();
}

class DeskBarX11 : public ::testing::Test {
protected:
    void SetUp() override {
        monitors = Monitors();
        ASSERT_EQ(monitors.size(), 2u);
        bar.resize(320, 90);
        bar.move(200, 200);
        // Registered before it is first shown, as the controller's dialog is: the window manager takes the window
        // on as a dock when it is mapped.
        bar.SetAutoHide(false);
        bar.SetReHide(false);
        bar.SetFrameSize(3, 3);
        bar.InitDocking(CDeskBarDlg::EdgeFloat, true);
        bar.show();
        ASSERT_TRUE(test::WaitUntil([&] { return bar.windowHandle() && bar.windowHandle()->isExposed(); }));
        ASSERT_TRUE(bar.IsRegistered());
        ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeFloat);
    }

    // Switching docking off also forgets that the bar slid away once.
    void TearDown() override { bar.AppBarDocking(false); }

    // Floats the bar at the rectangle, then docks it at the edge.
    void DockFrom(const Rect& floating, int edge) {
        bar.SetFloatRect(floating);
        bar.SetState(CDeskBarDlg::EdgeFloat);
        ASSERT_TRUE(test::WaitUntil([&] { return bar.WindowRect() == floating; })) << "floating";
        bar.SetState(edge);
    }

    std::vector<platform::MonitorInfo> monitors;
    TestBar bar;
};

TEST_F(DeskBarX11, DocksAtEachOuterEdgeWithAStrutAndUndocksToFloating) {
    const platform::MonitorInfo& left = monitors[0];
    const platform::MonitorInfo& right = monitors[1];
    struct Case {
        const platform::MonitorInfo* monitor;
        int edge;
    };
    const Case cases[] = {{&left, CDeskBarDlg::EdgeLeft},
                          {&left, CDeskBarDlg::EdgeTop},
                          {&right, CDeskBarDlg::EdgeRight},
                          {&left, CDeskBarDlg::EdgeBottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const Rect& screen = c.monitor->rect;
        const Rect floating(screen.left + 200, screen.top + 200, screen.left + 520, screen.top + 290);
        DockFrom(floating, c.edge);
        ASSERT_EQ(bar.GetEdge(), c.edge);
        const Rect docked = bar.WindowRect();
        // The monitor's work area shrunk by the bar's strip.
        const auto shrunk = [&] {
            const Rect area = WorkAreaOf(c.monitor->handle);
            switch (c.edge) {
            case CDeskBarDlg::EdgeLeft: return docked.left == screen.left && area.left == docked.right;
            case CDeskBarDlg::EdgeTop: return docked.top == screen.top && area.top == docked.bottom;
            case CDeskBarDlg::EdgeRight: return docked.right == screen.right && area.right == docked.left;
            default: return docked.bottom == screen.bottom && area.bottom == docked.top;
            }
        };
        // The bar sits at the monitor's edge and declares its strip as a strut.
        const bool atEdge = c.edge == CDeskBarDlg::EdgeLeft    ? docked.left == screen.left
                            : c.edge == CDeskBarDlg::EdgeTop   ? docked.top == screen.top
                            : c.edge == CDeskBarDlg::EdgeRight ? docked.right == screen.right
                                                               : docked.bottom == screen.bottom;
        EXPECT_TRUE(atEdge) << docked.left << "," << docked.top << "," << docked.right << "," << docked.bottom;
        const std::string strut =
            Xprop({QStringLiteral("-id"), QString::number(bar.winId()), QStringLiteral("_NET_WM_STRUT_PARTIAL")});
        EXPECT_NE(strut.find("_NET_WM_STRUT_PARTIAL(CARDINAL) = "), std::string::npos) << strut;
        // The window manager then shrinks the work area by it.
        EXPECT_TRUE(test::WaitUntil(shrunk))
            << Xprop({QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        EXPECT_FALSE(bar.IsInTaskBar());

        // Floating again: the strip is given back.
        bar.SetState(CDeskBarDlg::EdgeFloat);
        EXPECT_TRUE(test::WaitUntil([&] { return WorkAreaOf(c.monitor->handle) == c.monitor->rect; }));
        EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect() == floating; }));
    }
    bar.AppBarDocking(false);
    EXPECT_FALSE(bar.IsRegistered());
    EXPECT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeNone);
    EXPECT_TRUE(bar.IsInTaskBar());
}

// Registering a bar that is already on the screen changes its window type: the window manager must take the
// window on again as a dock, or it ignores the strut.
TEST(DeskBarShownX11, RegisteredWhileShownDocksWithItsStrut) {
    const std::vector<platform::MonitorInfo> monitors = Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    const platform::MonitorInfo& left = monitors[0];
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TestBar bar;
        bar.resize(320, 90);
        bar.move(200, 200);
        bar.show();
        ASSERT_TRUE(test::WaitUntil([&] { return bar.windowHandle() && bar.windowHandle()->isExposed(); }));
        bar.SetAutoHide(false);
        bar.SetReHide(false);
        bar.InitDocking(CDeskBarDlg::EdgeFloat, true);
        bar.SetState(CDeskBarDlg::EdgeLeft);
        ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeLeft);
        EXPECT_TRUE(test::WaitUntil([&] { return WorkAreaOf(left.handle).left == bar.WindowRect().right; }))
            << Xprop({QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
            << Xprop({QStringLiteral("-id"), QString::number(bar.winId()), QStringLiteral("_NET_WM_WINDOW_TYPE"),
                      QStringLiteral("WM_STATE")});
        bar.AppBarDocking(false);
        EXPECT_TRUE(test::WaitUntil([&] { return WorkAreaOf(left.handle) == left.rect; }));
    }
}

TEST_F(DeskBarX11, AtTheEdgeBetweenTheMonitorsDocksWithoutAStrut) {
    const platform::MonitorInfo& left = monitors[0];
    DockFrom(Rect(900, 300, 1220, 390), CDeskBarDlg::EdgeRight);
    ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeRight);
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().right == left.rect.right; }));
    EXPECT_EQ(WorkAreaOf(left.handle), left.rect);
    EXPECT_EQ(WorkAreaOf(monitors[1].handle), monitors[1].rect);
}

// The edge of a drag is judged on the monitor the dragged bar lies on, the edges allowed there as well as the test
// point's place: a bar mostly on one monitor whose side lies just over the other one is at no outer edge and floats,
// where judging the point on the other monitor would dock it at the far outer edge of the first.
TEST_F(DeskBarX11, DraggedAcrossTheEdgeBetweenTheMonitorsItFloats) {
    const Rect& left = monitors[0].rect;
    const Rect& right = monitors[1].rect;
    ASSERT_EQ(left.right, right.left);
    bar.outerEdgesOnly = true;
    const int w = bar.WindowRect().Width();
    const int h = bar.WindowRect().Height();
    const int y = right.top + 300;
    struct Case {
        const char* name;
        int x;
        int edge;
    };
    const Case cases[] = {
        {"mostly on the right monitor, its left side 6 px over the left one", right.left - 6, CDeskBarDlg::EdgeFloat},
        {"mostly on the left monitor, its right side 6 px over the right one", left.right - w + 6,
         CDeskBarDlg::EdgeFloat},
        {"at the right monitor's outer right edge", right.right - w + 4, CDeskBarDlg::EdgeRight},
        {"at the left monitor's outer left edge", left.left - 4, CDeskBarDlg::EdgeLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect dropped(c.x, y, c.x + w, y + h);
        Rect rect = dropped;
        bar.OnEnterSizeMove();
        bar.OnMoving(rect);
        EXPECT_EQ(bar.GetProposedEdge(), c.edge);
        if (c.edge == CDeskBarDlg::EdgeFloat) {
            EXPECT_EQ(rect, dropped); // the outline stays where the pointer takes it
        }
        bar.SetProposedEdge(CDeskBarDlg::EdgeNone);
    }
}

TEST_F(DeskBarX11, AutoHiddenBarSlidesAwayLeavingItsFrameAndBackOnRequest) {
    const platform::MonitorInfo& left = monitors[0];
    bar.SetAutoHide(true);
    DockFrom(Rect(200, 300, 520, 390), CDeskBarDlg::EdgeLeft);
    ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeLeft);
    // An auto-hide bar reserves nothing, and docks hidden: only the frame strip stays on the monitor.
    EXPECT_EQ(WorkAreaOf(left.handle), left.rect);
    const int width = bar.WindowRect().Width();
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().left == left.rect.left + 3 - width; }))
        << bar.WindowRect().left;

    bar.ShowHidden(true, true);
    EXPECT_TRUE(bar.IsBarShown());
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().left == left.rect.left; }));
    bar.ShowHidden(false, true);
    EXPECT_FALSE(bar.IsBarShown());
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().right == left.rect.left + 3; }));
    EXPECT_EQ(bar.autoHidden, 1);
    // Only the first hiding since docking was switched on tells the owner.
    bar.ShowHidden(true, false);
    bar.ShowHidden(false, false);
    EXPECT_EQ(bar.autoHidden, 1);
}

// Brought into view on request (the tray's command) with the pointer elsewhere, the bar stays in view until another
// program's window becomes the active one, or until the pointer has been on it and left.
TEST_F(DeskBarX11, BroughtIntoViewStaysUntilThePresenterWorksElsewhereOrThePointerLeaves) {
    const platform::MonitorInfo& left = monitors[0];
    ActiveWindowTracker tracker;
    tracker.active = 0x1111;
    bar.SetAutoHide(true);
    DockFrom(Rect(200, 300, 520, 390), CDeskBarDlg::EdgeLeft);
    ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeLeft);
    const int width = bar.WindowRect().Width();
    ASSERT_TRUE(test::WaitUntil([&] { return bar.WindowRect().left == left.rect.left + 3 - width; }));
    bar.SetReHide(true);
    QCursor::setPos(left.rect.right - 40, left.rect.bottom - 40);
    const auto slidAway = [&] { return !bar.IsBarShown(); };
    const int ticks = 4 * CDeskBarDlg::kHideTimerMs;

    bar.BringIntoView();
    EXPECT_TRUE(bar.IsBarShown());
    EXPECT_TRUE(bar.IsHeldInView());
    EXPECT_FALSE(test::WaitUntil(slidAway, ticks)) << "slid away with the pointer elsewhere";
    // The presenter works in another program's window.
    tracker.active = 0x2222;
    EXPECT_TRUE(test::WaitUntil(slidAway));
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().right == left.rect.left + 3; }));

    bar.BringIntoView();
    EXPECT_FALSE(test::WaitUntil(slidAway, ticks)) << "slid away with the pointer elsewhere";
    // The pointer comes onto the bar and leaves it.
    const Rect shown = bar.WindowRect();
    QCursor::setPos(shown.CenterPoint().x, shown.CenterPoint().y);
    EXPECT_TRUE(test::WaitUntil([&] { return !bar.IsHeldInView(); }));
    EXPECT_TRUE(bar.IsBarShown());
    QCursor::setPos(left.rect.right - 40, left.rect.bottom - 40);
    EXPECT_TRUE(test::WaitUntil(slidAway));
}

// The window manager may report a place from the middle of a slide (it takes moves on late while busy); the docked
// bar goes on to its place at the edge instead of stopping there.
// The window manager keeps a full-screen window above every window raised beside it, a dock too: the bar staying
// above such a window belongs to it (and so is stacked above it), also after it was hidden and shown again (the
// toolkit writes its own owner at every showing); let go, it belongs to the toolkit's owner again.
TEST_F(DeskBarX11, StayingAboveAWindowItIsStackedWithItUntilLetGo) {
    DockFrom(Rect(monitors[1].rect.left + 100, 200, monitors[1].rect.left + 420, 290), CDeskBarDlg::EdgeRight);
    QWidget view(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const Rect& m = monitors[1].rect;
    view.setGeometry(m.left, m.top, m.Width(), m.Height());
    view.show();
    ASSERT_TRUE(test::WaitUntil([&] { return view.windowHandle()->isExposed(); }));
    const auto owner = [&] {
        return Xprop({QStringLiteral("-id"), QString::number(bar.winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    };
    const std::string viewId = QStringLiteral("0x%1").arg(view.winId(), 0, 16).toStdString();
    const std::string toolkitOwner = owner();
    ASSERT_EQ(toolkitOwner.find(viewId), std::string::npos) << toolkitOwner;
    const auto stackedAbove = [&] {
        platform::WindowTracker& tracker = platform::WindowTracker::Current();
        const std::vector<platform::WindowId> windows = tracker.ClientWindows();
        const auto barAt = std::find(windows.begin(), windows.end(), platform::WindowId(bar.winId()));
        const auto viewAt = std::find(windows.begin(), windows.end(), platform::WindowId(view.winId()));
        return barAt != windows.end() && viewAt != windows.end() && barAt < viewAt;
    };

    bar.StayAbove(platform::WindowId(view.winId()));
    EXPECT_TRUE(test::WaitUntil([&] { return owner().find(viewId) != std::string::npos; })) << owner();
    EXPECT_TRUE(test::WaitUntil(stackedAbove));
    view.raise();
    EXPECT_TRUE(test::WaitUntil(stackedAbove)) << "after the view was raised";
    bar.hide();
    bar.show();
    ASSERT_TRUE(test::WaitUntil([&] { return bar.windowHandle()->isExposed(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return owner().find(viewId) != std::string::npos; })) << "shown again";

    bar.StayAbove(0);
    EXPECT_TRUE(test::WaitUntil([&] { return owner() == toolkitOwner; })) << owner();
}

TEST_F(DeskBarX11, DockedBarFoundPartWayGoesOnToItsPlace) {
    const platform::MonitorInfo& left = monitors[0];
    bar.SetAutoHide(true);
    DockFrom(Rect(200, 300, 520, 390), CDeskBarDlg::EdgeLeft);
    ASSERT_EQ(bar.GetEdge(), CDeskBarDlg::EdgeLeft);
    const int width = bar.WindowRect().Width();
    const auto onScreen = [&] { return platform::ScreenSource::Current().WindowRect(platform::WindowId(bar.winId())); };
    const int hiddenLeft = left.rect.left + 3 - width;
    ASSERT_TRUE(test::WaitUntil([&] { return onScreen() && onScreen()->left == hiddenLeft; }));
    // Half of the hidden bar comes onto the screen behind the bar's back (exposed, so the bar looks at its place).
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(bar.winId()),
                       QString::number(hiddenLeft + width / 2), QStringLiteral("300")});
    ASSERT_TRUE(onScreen());
    ASSERT_EQ(onScreen()->left, hiddenLeft + width / 2);
    EXPECT_TRUE(test::WaitUntil([&] { return onScreen() && onScreen()->left == hiddenLeft; }, 5000))
        << onScreen().value_or(Rect()).left;
    EXPECT_TRUE(test::WaitUntil([&] { return bar.WindowRect().left == hiddenLeft; }));
}

} // namespace
