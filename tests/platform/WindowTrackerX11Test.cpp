// The X11 window tracker on the test display (openbox): it sees a window of ours become active, maximised,
// minimised and closed, reads its process, title, frame rectangle and monitor, tells the task bar apart, and follows
// owner and parent chains for "descends from".
#include "platform/X11WindowTracker.h"

#include "X11TestWindows.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

using platform::MonitorHandle;
using platform::Point;
using platform::Rect;
using platform::WindowId;
using platform::WindowTracker;
using x11test::WaitFor;

// Returns the handle of the monitor whose rectangle starts at x = left, or 0 when none does; the
// tests expect the test display to have a monitor starting at x 1280.
MonitorHandle MonitorAt(int left) {
    for (const platform::MonitorInfo& m : platform::ScreenSource::Current().Monitors())
        if (m.rect.left == left)
            return m.handle;
    return 0;
}

// True when the tracker's client list holds the window; used to wait for a window to appear and,
// after close, to leave the list.
bool Lists(WindowTracker& tracker, WindowId window) {
    const std::vector<WindowId> windows = tracker.ClientWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

class WindowTrackerX11 : public ::testing::Test {
protected:
    // Every test of the fixture stops here unless Create returned the X11 tracker; the message
    // says a display is needed.
    void SetUp() override {
        m_tracker = WindowTracker::Create();
        ASSERT_NE(dynamic_cast<platform::X11WindowTracker*>(m_tracker.get()), nullptr)
            << "no display (run under tests/x11/with-display)";
    }

    // Shows a widget at the geometry and waits until the window manager shows it as the active window.
    void ShowActive(QWidget& widget, const QRect& geometry) {
        widget.setGeometry(geometry);
        widget.show();
        widget.activateWindow();
        const WindowId id = WindowId(widget.winId());
        // Waits for both active and visible, because show and activateWindow only send requests
        // and the window manager answers later.
        ASSERT_TRUE(WaitFor([&] { return m_tracker->ActiveWindow() == id && m_tracker->IsVisible(id); }));
    }

    // Created anew in SetUp for each test.
    std::unique_ptr<WindowTracker> m_tracker;
};

// Follows one window through its whole life; the title holds an en dash and a u with umlaut, so
// comparing it checks that the title is read as UTF-8.
TEST_F(WindowTrackerX11, SeesATestWindowActiveMaximisedMinimisedAndClosed) {
    const QString title = QString::fromUtf8("Orvanta tracker \xE2\x80\x93 Pr\xC3\xBC"
                                            "fung");
    auto widget = std::make_unique<QWidget>();
    widget->setWindowTitle(title);
    // x = 1280 + 200 puts the window on the monitor starting at x 1280, so MonitorOf can be
    // compared with MonitorAt(1280).
    ShowActive(*widget, QRect(1280 + 200, 150, 320, 200));
    const WindowId id = WindowId(widget->winId());

    EXPECT_TRUE(m_tracker->IsWindow(id));
    EXPECT_TRUE(m_tracker->IsVisible(id));
    EXPECT_FALSE(m_tracker->IsMinimized(id));
    EXPECT_FALSE(m_tracker->IsMaximized(id));
    EXPECT_FALSE(m_tracker->IsTaskBar(id));
    ASSERT_FALSE(m_tracker->ClientWindows().empty());
    EXPECT_EQ(m_tracker->ClientWindows().front(), id) << "the new active window is the topmost";
    EXPECT_EQ(m_tracker->Title(id), title);
    EXPECT_EQ(m_tracker->ProcessId(id), uint32_t(::getpid()));
    // The rectangle includes the window manager's frame, as Qt's frame geometry does.
    EXPECT_TRUE(WaitFor([&] { return m_tracker->WindowRect(id) == Rect::FromQRect(widget->frameGeometry()); }));
    // Read after the wait, this matches Qt's frame geometry; a width above 320 shows that the
    // frame adds to the 320-pixel client width.
    const std::optional<Rect> rect = m_tracker->WindowRect(id);
    ASSERT_TRUE(rect.has_value());
    EXPECT_GT(rect->Width(), 320);
    EXPECT_EQ(m_tracker->MonitorOf(id), MonitorAt(1280));
    EXPECT_NE(MonitorAt(1280), 0u);
    // The centre of the frame finds this window because it is now topmost.
    EXPECT_EQ(m_tracker->TopLevelAt(rect->CenterPoint()), id);

    // Each step also waits until Qt has seen the new state, so that the next request changes something.
    widget->showMaximized();
    EXPECT_TRUE(WaitFor([&] { return m_tracker->IsMaximized(id) && widget->isMaximized(); }));
    EXPECT_EQ(m_tracker->MonitorOf(id), MonitorAt(1280));
    widget->showNormal();
    EXPECT_TRUE(WaitFor([&] { return !m_tracker->IsMaximized(id) && !widget->isMaximized(); }));

    widget->showMinimized();
    EXPECT_TRUE(WaitFor(
        [&] { return m_tracker->IsMinimized(id) && m_tracker->ActiveWindow() != id && widget->isMinimized(); }));
    EXPECT_TRUE(m_tracker->IsVisible(id)) << "a minimised window still counts as visible";
    // rect still holds the size the window had before it was minimised; that point no longer finds
    // this window.
    EXPECT_NE(m_tracker->TopLevelAt(rect->CenterPoint()), id);

    widget->showNormal();
    EXPECT_TRUE(WaitFor([&] { return !m_tracker->IsMinimized(id) && m_tracker->IsVisible(id); }));

    widget->close();
    // After close the window leaves the client list and is not visible, but the X window still
    // exists until the widget is destroyed below.
    EXPECT_TRUE(WaitFor([&] { return !Lists(*m_tracker, id) && !m_tracker->IsVisible(id); }));
    EXPECT_FALSE(m_tracker->IsMinimized(id));

    // Destroying the QWidget destroys its X window; from then on every query gives its empty
    // answer: empty title, process 0, no rectangle, monitor 0, not visible.
    widget.reset();
    EXPECT_TRUE(WaitFor([&] { return !m_tracker->IsWindow(id); }));
    EXPECT_TRUE(m_tracker->Title(id).isEmpty());
    EXPECT_EQ(m_tracker->ProcessId(id), 0u);
    EXPECT_FALSE(m_tracker->WindowRect(id).has_value());
    EXPECT_EQ(m_tracker->MonitorOf(id), 0u);
    EXPECT_FALSE(m_tracker->IsVisible(id));
}

// A QDialog parented to main is transient for it (the owner chain), and native children are X
// child windows (the parent chain); DescendsFrom must follow both, run one way only, and not count
// a window as descending from itself.
TEST_F(WindowTrackerX11, FollowsOwnerAndParentChainsForDescent) {
    QWidget main;
    auto* child = new QWidget(&main);
    // WA_NativeWindow gives the child its own X window, so its winId differs from main's.
    child->setAttribute(Qt::WA_NativeWindow);
    child->setGeometry(10, 10, 50, 50);
    ShowActive(main, QRect(100, 100, 300, 200));
    auto* dialog = new QDialog(&main); // transient for main
    auto* dialogChild = new QWidget(dialog);
    dialogChild->setAttribute(Qt::WA_NativeWindow);
    dialog->setGeometry(150, 150, 200, 100);
    dialog->show();
    QWidget other;
    other.setGeometry(600, 100, 200, 100);
    other.show();

    const WindowId mainId = WindowId(main.winId());
    const WindowId childId = WindowId(child->winId());
    const WindowId dialogId = WindowId(dialog->winId());
    const WindowId dialogChildId = WindowId(dialogChild->winId());
    const WindowId otherId = WindowId(other.winId());
    // Only the top-level dialog and other are waited for; children never appear in the client
    // list.
    ASSERT_TRUE(WaitFor([&] { return Lists(*m_tracker, dialogId) && Lists(*m_tracker, otherId); }));

    const struct {
        const char* name;
        WindowId window;
        WindowId ancestor;
        bool descends;
    } cases[] = {
        {"dialog of main", dialogId, mainId, true},
        {"native child of main", childId, mainId, true},
        {"child of the dialog, to main", dialogChildId, mainId, true},
        {"child of the dialog, to the dialog", dialogChildId, dialogId, true},
        {"main under its dialog", mainId, dialogId, false},
        {"main under itself", mainId, mainId, false},
        {"dialog under an unrelated window", dialogId, otherId, false},
        {"unrelated window under main", otherId, mainId, false},
        {"no window", 0, mainId, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_tracker->DescendsFrom(c.window, c.ancestor), c.descends) << c.name;
}

// Sets the window type with xprop, format 32a (32-bit atoms): dock and desktop count as the task
// bar, normal and dialog do not; each pass makes a new widget, which is destroyed at the end of
// the loop body.
TEST_F(WindowTrackerX11, CountsDockAndDesktopWindowsAsTheTaskBar) {
    const struct {
        const char* type;
        bool taskBar;
    } cases[] = {
        {"_NET_WM_WINDOW_TYPE_DOCK", true},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", true},
        {"_NET_WM_WINDOW_TYPE_NORMAL", false},
        {"_NET_WM_WINDOW_TYPE_DIALOG", false},
    };
    for (const auto& c : cases) {
        QWidget widget;
        widget.setGeometry(300, 600, 200, 100);
        widget.show();
        const WindowId id = WindowId(widget.winId());
        ASSERT_TRUE(WaitFor([&] { return Lists(*m_tracker, id); }));
        // RunTool is false when xprop is missing, times out or fails, and that stops the test.
        ASSERT_TRUE(x11test::RunTool("xprop", {"-id", QString::number(id), "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set",
                                               "_NET_WM_WINDOW_TYPE", c.type}));
        EXPECT_EQ(m_tracker->IsTaskBar(id), c.taskBar) << c.type;
    }
}

// Frameless windows of type popup menu, tooltip or splash count as captionless pop-ups, and a
// frameless normal window does not.
TEST_F(WindowTrackerX11, TellsCaptionlessPopupsFromUndecoratedWindows) {
    const struct {
        const char* type;
        bool popup;
    } cases[] = {
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", true},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", true},
        {"_NET_WM_WINDOW_TYPE_SPLASH", true},
        {"_NET_WM_WINDOW_TYPE_NORMAL", false},
    };
    for (const auto& c : cases) {
        QWidget widget(nullptr, Qt::FramelessWindowHint);
        widget.setGeometry(300, 600, 200, 100);
        widget.show();
        const WindowId id = WindowId(widget.winId());
        ASSERT_TRUE(WaitFor([&] { return Lists(*m_tracker, id); }));
        ASSERT_TRUE(x11test::RunTool("xprop", {"-id", QString::number(id), "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set",
                                               "_NET_WM_WINDOW_TYPE", c.type}));
        EXPECT_EQ(m_tracker->IsCaptionlessPopup(id), c.popup) << c.type;
    }
    // A window the window manager never sees (override-redirect) is a pop-up too.
    QWidget menu(nullptr, Qt::Popup);
    menu.setGeometry(300, 600, 100, 50);
    menu.show();
    const WindowId id = WindowId(menu.winId());
    // A Qt::Popup window is override-redirect and never reaches the client list, so the wait uses
    // IsWindow and not Lists.
    ASSERT_TRUE(WaitFor([&] { return m_tracker->IsWindow(id); }));
    EXPECT_TRUE(m_tracker->IsCaptionlessPopup(id));
}

} // namespace
