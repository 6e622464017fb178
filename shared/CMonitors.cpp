/*
 * Builds a snapshot list of monitor handles sorted by left edge. The static queries ask the
 * current screen source afresh on each call, so they can disagree with the snapshot.
 */
#include "shared/CMonitors.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

CMonitor Attached(platform::MonitorHandle handle) {
    CMonitor monitor;
    monitor.Attach(handle);
    return monitor;
}

}  // namespace

CMonitors::CMonitors() {
    // One enumeration, sorted on its own rectangles: asking the system per comparison could see two states.
    std::vector<platform::MonitorInfo> monitors = platform::ScreenSource::Current().Monitors();
    // stable_sort keeps the enumeration order among monitors that share a left edge.
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const platform::MonitorInfo& a, const platform::MonitorInfo& b) {
                         return a.rect.left < b.rect.left;
                     });
    m_MonitorArray.reserve(monitors.size());
    for (const platform::MonitorInfo& m : monitors)
        m_MonitorArray.push_back(Attached(m.handle));
}

CMonitor CMonitors::GetMonitor(int index) const {
    // An index outside the snapshot throws std::out_of_range rather than returning an empty
    // monitor.
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("monitor index " + std::to_string(index) + " outside a list of " +
                                std::to_string(GetCount()));
    return m_MonitorArray[static_cast<size_t>(index)];
}

// Counts the monitors now, which may differ from the size of a snapshot taken earlier.
int CMonitors::GetMonitorCount() { return static_cast<int>(platform::ScreenSource::Current().Monitors().size()); }

CMonitor CMonitors::GetPrimaryMonitor() {
    const std::vector<platform::MonitorInfo> monitors = platform::ScreenSource::Current().Monitors();
    // With no monitors, the result has no handle, so its rectangles are the whole virtual desktop.
    if (monitors.empty())
        return CMonitor();
    // The monitor that contains the point (0,0) wins, then one flagged primary, then the first
    // enumerated.
    const auto atOrigin = std::find_if(monitors.begin(), monitors.end(), [](const platform::MonitorInfo& m) {
        return m.rect.PtInRect(platform::Point(0, 0));
    });
    if (atOrigin != monitors.end())
        return Attached(atOrigin->handle);
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(), [](const platform::MonitorInfo& m) { return m.primary; });
    return Attached(primary != monitors.end() ? primary->handle : monitors.front().handle);
}

CMonitor CMonitors::GetNearestMonitor(platform::WindowId window) {
    const std::optional<platform::MonitorInfo> nearest = platform::ScreenSource::Current().NearestToWindow(window);
    // When there is no nearest monitor, the result has handle 0.
    return nearest ? Attached(nearest->handle) : CMonitor();
}

bool CMonitors::IsMonitor(platform::MonitorHandle monitor) {
    return platform::ScreenSource::Current().IsMonitor(monitor);
}

void CMonitors::GetVirtualDesktopRect(platform::Rect& rect) {
    rect = platform::ScreenSource::Current().VirtualDesktop();
}

bool CMonitors::CompareMonitorsByLeft(const CMonitor& a, const CMonitor& b) {
    platform::Rect ra;
    platform::Rect rb;
    // Each rectangle is looked up separately, and a monitor that has gone away compares by the
    // virtual desktop's left edge.
    a.GetMonitorRect(ra);
    b.GetMonitorRect(rb);
    return ra.left < rb.left;
}
