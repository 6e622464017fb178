/*
 * Holds the capture settings and judges monitors, areas and windows against them. Each call asks
 * ScreenSource and WindowTracker afresh through LiveRect or CMonitor's own checks, so a result
 * reflects the displays at that moment. SetMonitors and SetArea either accept their input whole or
 * leave the state unchanged. InitDefaults repairs the source monitor and then the area before it
 * chooses a viewer monitor other than the source.
 */
#include "shared/CCaptureTarget.h"

#include "platform/WindowTracker.h"
#include "shared/CMonitors.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// The right and bottom edges are exclusive, so (10,10,10,20) has no width and is refused.
bool HasArea(const platform::Rect& r) {
    return r.right > r.left && r.bottom > r.top;
}

// The monitor's rectangle when it is a display monitor now, else (0,0,0,0).
platform::Rect LiveRect(const CMonitor& monitor) {
    const std::optional<platform::MonitorInfo> info = platform::ScreenSource::Current().Find(monitor.GetHandle());
    return info ? info->rect : platform::Rect();
}

} // namespace

CCaptureTarget& CCaptureTarget::Instance() {
    static CCaptureTarget instance;
    return instance;
}

bool CCaptureTarget::RestoreArea(const platform::Rect& area) {
    if (!HasArea(area))
        return false;
    m_area = area;
    return true;
}

bool CCaptureTarget::SetMonitors(platform::MonitorHandle source, platform::MonitorHandle viewer) {
    // Equal handles are refused before the more costly monitor lookups.
    if (source == viewer || !CMonitors::IsMonitor(source) || !CMonitors::IsMonitor(viewer))
        return false;
    m_sourceMonitor.Attach(source);
    m_viewerMonitor.Attach(viewer);
    return true;
}

bool CCaptureTarget::AreMonitorsValid() const {
    return m_sourceMonitor.GetHandle() != m_viewerMonitor.GetHandle() && m_sourceMonitor.IsValid() &&
           m_viewerMonitor.IsValid();
}

void CCaptureTarget::GetSourceMonitorRect(platform::Rect& rect) const {
    rect = LiveRect(m_sourceMonitor);
}

void CCaptureTarget::GetViewerMonitorRect(platform::Rect& rect) const {
    rect = LiveRect(m_viewerMonitor);
}

void CCaptureTarget::GetViewerMonitorSize(int32_t& width, int32_t& height) const {
    const platform::Rect rect = LiveRect(m_viewerMonitor);
    width = rect.Width();
    height = rect.Height();
}

bool CCaptureTarget::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const platform::Rect area(left, top, right, bottom);
    // Example: on a monitor (0,0,1920,1080), the area (100,100,1920,1080) is accepted, and
    // (100,100,1921,1080) is refused.
    if (!AreMonitorsValid() || !HasArea(area))
        return false;
    platform::Rect monitor;
    m_sourceMonitor.GetMonitorRect(monitor);
    // The bottom-right corner is exclusive, so it may lie on the monitor's right or bottom edge.
    if (!monitor.PtInRect(area.TopLeft()) || right > monitor.right || bottom > monitor.bottom)
        return false;
    m_area = area;
    return true;
}

bool CCaptureTarget::FitRectToSourceMonitor(platform::Rect& rect) const {
    platform::Rect monitor;
    m_sourceMonitor.GetMonitorRect(monitor);
    // Example with monitor (0,0,1920,1080): (2000,100,2400,400) has neither corner on the monitor,
    // so it moves to (0,0,400,300). The rect (1800,100,2100,400) keeps its place and has its right
    // edge clamped to 1920.
    if (!monitor.PtInRect(rect.TopLeft()) && !monitor.PtInRect(rect.BottomRight()))
        rect = platform::Rect(monitor.TopLeft(), rect.GetSize());
    if (rect.left < monitor.left)
        rect.left = monitor.left;
    if (rect.top < monitor.top)
        rect.top = monitor.top;
    if (rect.right > monitor.right)
        rect.right = monitor.right;
    if (rect.bottom > monitor.bottom)
        rect.bottom = monitor.bottom;
    return true;
}

bool CCaptureTarget::GetWindowRectOnMonitor(platform::WindowId window, platform::Rect& rect) const {
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    // Emptied first, so every early false leaves the rect empty.
    rect.SetRectEmpty();
    if (tracker.IsMinimized(window))
        return false;
    // A maximised window is judged by its monitor and that monitor's work area, not by its own
    // rectangle. A monitor of 0, meaning none is known, gives nothing.
    if (tracker.IsMaximized(window)) {
        const platform::MonitorHandle on = tracker.MonitorOf(window);
        if (on == 0 || on != m_sourceMonitor.GetHandle() || !m_sourceMonitor.IsValid())
            return false;
        platform::Rect workArea;
        m_sourceMonitor.GetWorkAreaRect(workArea);
        if (!HasArea(workArea))
            return false;
        rect = workArea;
        return true;
    }
    const std::optional<platform::Rect> windowRect = tracker.WindowRect(window);
    if (!windowRect)
        return false;
    platform::Rect monitor;
    m_sourceMonitor.GetMonitorRect(monitor);
    return rect.IntersectRect(*windowRect, monitor);
}

bool CCaptureTarget::IsWindowCapturable(platform::WindowId window) const {
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    // X has no disabled windows: being shown is the whole first test.
    if (!tracker.IsVisible(window))
        return false;
    if (tracker.IsTaskBar(window))
        return false;
    platform::Rect part;
    if (!GetWindowRectOnMonitor(window, part))
        return false;
    if (tracker.IsCaptionlessPopup(window)) {
        platform::Rect monitor;
        m_sourceMonitor.GetMonitorRect(monitor);
        // A caption-less pop-up passes only when it fills the whole monitor. On a 1920x1080
        // monitor, a part of 1920x1040 is refused.
        if (part.Width() < monitor.Width() || part.Height() < monitor.Height())
            return false;
    }
    // Windows that claim this process's id are refused.
    return qint64(tracker.ProcessId(window)) != QCoreApplication::applicationPid();
}

bool CCaptureTarget::IsDescendantOf(platform::WindowId window, platform::WindowId ancestor) const {
    return platform::WindowTracker::Current().DescendsFrom(window, ancestor);
}

bool CCaptureTarget::MoveToViewerMonitor(QWidget* window) const {
    if (window == nullptr)
        return false;
    // Without a live viewer monitor, the window is hidden rather than left where it is.
    if (!m_viewerMonitor.IsValid()) {
        window->hide();
        return false;
    }
    platform::Rect monitor;
    m_viewerMonitor.GetMonitorRect(monitor);
    window->setGeometry(monitor.ToQRect());
    return true;
}

bool CCaptureTarget::InitDefaults() {
    if (!m_sourceMonitor.IsValid()) {
        m_sourceMonitor = CMonitors::GetPrimaryMonitor();
        // Example: a 1920x1080 primary at the origin gives dx 384 and dy 216, so the area becomes
        // (384,216,1536,864).
        if (m_area.IsRectEmpty()) {
            platform::Rect monitor;
            m_sourceMonitor.GetMonitorRect(monitor);
            // Integer division truncates toward zero, as the inset wants.
            const int32_t dx = monitor.Width() / 5;
            const int32_t dy = monitor.Height() / 5;
            m_area = monitor;
            m_area.DeflateRect(dx, dy);
        } else {
            FitRectToSourceMonitor(m_area);
        }
    }

    if (m_viewerMonitor.IsValid() && m_viewerMonitor.GetHandle() != m_sourceMonitor.GetHandle())
        return true;
    // A fresh snapshot of the monitors. The first handle that differs from the source in that list
    // becomes the viewer; with one monitor the loop finds none and the viewer stays as it was.
    const CMonitors monitors;
    for (int i = 0; i < monitors.GetCount(); ++i) {
        const CMonitor candidate = monitors.GetMonitor(i);
        if (candidate.GetHandle() != m_sourceMonitor.GetHandle()) {
            m_viewerMonitor = candidate;
            break;
        }
    }
    return true;
}
