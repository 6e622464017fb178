// The display monitors ordered from left to right by the left edges of their rectangles (monitors with equal left
// edges keep the order the system gives them). A CMonitors object is a snapshot taken by its constructor and never
// updated: loops over it are bounded by GetCount(), its own size, so a monitor unplugged meanwhile does no harm.
// GetMonitorCount() is the number of monitors the system has now, which may differ from any snapshot's size.
#pragma once

#include "shared/CMonitor.h"

#include <vector>

class CMonitors {
public:
    CMonitors();

    // A copy of the monitor at the index; throws std::out_of_range outside 0 .. GetCount() - 1.
    CMonitor GetMonitor(int index) const;
    // The number of monitors in this snapshot.
    int GetCount() const { return static_cast<int>(m_MonitorArray.size()); }

    // The number of monitors the system has now.
    static int GetMonitorCount();
    // The monitor that holds the point (0, 0); else the one flagged primary; else the first the system gives;
    // no handle when there are no monitors.
    static CMonitor GetPrimaryMonitor();
    // The monitor the window overlaps most, else the nearest one; no handle for a window that does not exist.
    static CMonitor GetNearestMonitor(platform::WindowId window);
    static bool IsMonitor(platform::MonitorHandle monitor);
    static void GetVirtualDesktopRect(platform::Rect& rect);

    static bool CompareMonitorsByLeft(const CMonitor& a, const CMonitor& b);

private:
    std::vector<CMonitor> m_MonitorArray;
};
