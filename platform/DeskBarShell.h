// What a desk bar needs from the desktop: to be a dock window while it sits at a screen edge, to reserve its strip
// there, and to leave the task bar while it is docked. On X11 that is the window type _NET_WM_WINDOW_TYPE_DOCK, the
// strut (_NET_WM_STRUT_PARTIAL, with _NET_WM_STRUT for older window managers) and _NET_WM_STATE_SKIP_TASKBAR; the
// window manager then shrinks _NET_WORKAREA, which ScreenSource reads per monitor.
//
// A strut is measured from the edge of the whole screen (the root window), not from a monitor: a bar can reserve its
// strip only where nothing lies between it and that outer edge. At an edge between two monitors the bar docks without
// a strut (StrutForDockedRect gives nothing there).
#pragma once

#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Edges as the desk bar numbers them: 0 left, 1 top, 2 right, 3 bottom.
struct Strut {
    int edge = 0;
    uint32_t size = 0;   // distance from the screen's outer edge to the far side of the bar
    int32_t start = 0;   // first row (left, right) or column (top, bottom) the strip covers
    int32_t end = 0;     // last one, inclusive

    bool operator==(const Strut&) const = default;
};

// The strut that reserves the docked rectangle bar at the edge, on a screen (root window) of the given size with
// these monitors; nothing when another monitor lies between the bar and the screen's outer edge, for an empty bar,
// or for an edge other than 0-3.
std::optional<Strut> StrutForDockedRect(const std::vector<MonitorInfo>& monitors, const Size& screen, int edge,
                                        const Rect& bar);

class DeskBarShell {
public:
    virtual ~DeskBarShell() = default;

    // The size of the whole screen (the root window); (0,0) without a display.
    virtual Size ScreenSize() = 0;
    // Makes the window a dock window (true) or a normal one. Best done while the window is not mapped: window
    // managers read the type when they take a window on.
    virtual bool SetDockType(WindowId window, bool dock) = 0;
    // Reserves the strip (or, with nothing, releases whatever the window reserved).
    virtual bool SetStrut(WindowId window, const std::optional<Strut>& strut) = 0;
    // Keeps the window out of the task bar and pagers (true) or lets it in.
    virtual bool SetSkipTaskBar(WindowId window, bool skip) = 0;
    // The window the window is transient for (WM_TRANSIENT_FOR), and setting it (0 takes the hint away). Window
    // managers stack a transient window above the one it belongs to, in that window's layer too: so a dock window
    // comes above a full-screen window, which it cannot be raised over otherwise.
    virtual WindowId TransientFor(WindowId window) = 0;
    virtual bool SetTransientFor(WindowId window, WindowId owner) = 0;

    // The shell of this display, or one that does nothing (and answers false) without a display.
    static std::unique_ptr<DeskBarShell> Create();
};

// A shell that records what it was asked: for tests and for runs without a display.
class NullDeskBarShell : public DeskBarShell {
public:
    Size ScreenSize() override { return screen; }
    bool SetDockType(WindowId, bool d) override { dock = d; return false; }
    bool SetStrut(WindowId, const std::optional<Strut>& s) override { strut = s; return false; }
    bool SetSkipTaskBar(WindowId, bool s) override { skipTaskBar = s; return false; }
    WindowId TransientFor(WindowId) override { return transientFor; }
    bool SetTransientFor(WindowId, WindowId owner) override { transientFor = owner; return false; }

    Size screen;
    bool dock = false;
    std::optional<Strut> strut;
    bool skipTaskBar = false;
    WindowId transientFor = 0;
};

} // namespace platform
