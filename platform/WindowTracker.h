// What the system needs to know about the top-level windows of other programs: which exist, which is active, their
// process, title, visibility, minimised and maximised state, rectangle and monitor, and whether one window belongs
// under another.
//
// Window ids are the display's window ids (32-bit); 0 is no window. Every query asks the display afresh; a window that
// is gone answers "nothing" (false, 0, an empty title, no rectangle).
#pragma once

#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class WindowTracker {
public:
    virtual ~WindowTracker() = default;

    // The top-level client windows the window manager lists, topmost first.
    virtual std::vector<WindowId> ClientWindows() = 0;
    // The window that has the focus as the window manager says; 0 when none.
    virtual WindowId ActiveWindow() = 0;
    // Asks the window manager to make the window the active one (raised, with the focus); false when it cannot ask.
    virtual bool Activate(WindowId /*window*/) { return false; }
    virtual bool IsWindow(WindowId window) = 0;
    // Shown on the screen, or minimised: a minimised window still counts as visible (the presenter can restore it);
    // a window that was hidden or withdrawn does not.
    virtual bool IsVisible(WindowId window) = 0;
    virtual bool IsMinimized(WindowId window) = 0;
    // Maximised both ways.
    virtual bool IsMaximized(WindowId window) = 0;
    // Part of the system's task bar or desktop (dock and desktop windows, and the root window).
    virtual bool IsTaskBar(WindowId window) = 0;
    // The process the window says it belongs to; 0 when unknown.
    virtual uint32_t ProcessId(WindowId window) = 0;
    virtual QString Title(WindowId window) = 0;
    // The window's rectangle on the screen, with the window manager's frame; nothing when the window is gone.
    virtual std::optional<Rect> WindowRect(WindowId window) = 0;
    // True when ancestor is found above the window: along its owner chain (the window a dialog is transient for)
    // and its parent windows. The window itself does not count.
    virtual bool DescendsFrom(WindowId window, WindowId ancestor) = 0;
    // The topmost shown client window whose rectangle holds the point; 0 when none.
    virtual WindowId TopLevelAt(const Point& point) = 0;
    // A window without a title bar that pops up over the others (menus, tooltips, notifications, splash screens).
    // Trackers that cannot tell answer false.
    virtual bool IsCaptionlessPopup(WindowId) { return false; }

    // The monitor the window overlaps most (else the nearest), as ScreenSource::Current() sees the monitors;
    // 0 when the window is gone or there are no monitors.
    MonitorHandle MonitorOf(WindowId window);

    // The full path of the process's program file; empty when the process is gone or not readable.
    static QString ProcessImagePath(uint32_t processId);

    // The tracker of this display, or one that knows no windows when there is no display.
    static std::unique_ptr<WindowTracker> Create();

    // The tracker of this process: an installed one, else one made by Create() on first use and kept until exit.
    // Install takes a tracker that outlives its installation (not owned); nullptr puts the made one back. UI thread
    // only, like every caller.
    static WindowTracker& Current();
    static void Install(WindowTracker* tracker);
};

} // namespace platform
