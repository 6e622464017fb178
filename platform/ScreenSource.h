// The display monitors of the desktop, as the rest of the system sees them.
//
// A monitor handle is a 32-bit value that means the same monitor in every process on the display (on X11, the
// RandR monitor's name atom), so handles can travel between the programs. 0 is no monitor.
//
// One source is current per process: an installed one (tests install a FixedScreenSource), else the X11 source,
// which answers with no monitors when there is no display. Every query asks the source afresh; nothing is cached,
// so a monitor that goes away between two calls is simply absent from the second answer.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

using MonitorHandle = uint32_t;
using WindowId = uint32_t;

struct MonitorInfo {
    MonitorHandle handle = 0;
    Rect rect;      // in virtual-desktop coordinates
    Rect workArea;  // within rect
    bool primary = false;

    bool operator==(const MonitorInfo&) const = default;
};

class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // The active monitors now, in the order the system gives them.
    virtual std::vector<MonitorInfo> Monitors() = 0;
    // The window's rectangle in virtual-desktop coordinates; nothing for a window that does not exist.
    virtual std::optional<Rect> WindowRect(WindowId window) = 0;

    // The bounding rectangle of all monitors; (0,0,0,0) with none.
    Rect VirtualDesktop();
    std::optional<MonitorInfo> Find(MonitorHandle handle);
    // False for 0 and for a handle that is not among the monitors now.
    bool IsMonitor(MonitorHandle handle) { return Find(handle).has_value(); }
    // The monitor that the rectangle overlaps most, else the one nearest to it; nothing without monitors.
    std::optional<MonitorInfo> NearestToRect(const Rect& rect);
    // As NearestToRect for the window's rectangle; nothing when the window does not exist.
    std::optional<MonitorInfo> NearestToWindow(WindowId window);

    static Rect BoundingRect(const std::vector<MonitorInfo>& monitors);
    // Index into monitors of the one the rectangle overlaps most (first on ties), else of the one at the smallest
    // distance; -1 for an empty list.
    static int NearestIndex(const std::vector<MonitorInfo>& monitors, const Rect& rect);

    // The source of this process. Install takes a source that outlives its installation (not owned); nullptr
    // puts the X11 source back. UI thread only, like every caller.
    static ScreenSource& Current();
    static void Install(ScreenSource* source);
};

}  // namespace platform
