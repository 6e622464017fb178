// What is being presented and where: the capture kind, how the presenter's pointer is shown, the area, the presented
// application window, the presenting monitor (the source monitor) and the audience monitor (the viewer monitor),
// with the rules that decide whether a target is valid.
//
// The class belongs to the viewer application, but it lives here in the shared library because both programs link
// the same code: the controller fills its instance from the presenter's choices and sends the values with its
// commands; the viewer fills its own instance from those commands and presents from it. The controller does not use
// the viewer-side operations (GetViewerMonitorRect, GetViewerMonitorSize, IsDescendantOf, MoveToViewerMonitor).
// Each program uses the one process-wide instance, Instance(); other objects are made only by tests.
//
// Nothing is cached: every operation asks the current monitors (ScreenSource::Current) and windows
// (WindowTracker::Current) afresh, so a monitor that is unplugged makes AreMonitorsValid false from then on.
//
// Three rules are stricter than a plain reading of the monitor and window facts would give:
// - A maximised window is presented as the work area of the monitor it is on, and only when that monitor is the
//   source monitor. A window maximised on the audience (or a third) monitor gives nothing: presenting the source
//   monitor's work area in its place would put the presenter's private screen in front of the audience.
// - An area without width or height (its corners swapped or equal) is refused; it would become a capture buffer and
//   a page of no or negative size.
// - InitDefaults walks the monitor list it took itself, by that list's own size, so a monitor plugged in or out
//   meanwhile cannot send it past the end.
//
// UI thread only, in both programs; no locking.
#pragma once

#include "platform/Geometry.h"
#include "platform/ScreenSource.h"
#include "shared/CMonitor.h"

#include <cstdint>

class QWidget;

class CCaptureTarget {
public:
    // Values outside these travel as they are (the viewer's Start stores the kind it is given).
    enum CaptureKind : int32_t { CaptureFullScreen = 0, CaptureArea = 1, CaptureApplication = 2 };
    enum PointerType : int32_t { PointerHidden = 0, PointerCursor = 1, PointerHighlight = 2, PointerPicture = 3 };

    // The process-wide instance: made with the initial values on the first call, destroyed at exit.
    static CCaptureTarget& Instance();

    CCaptureTarget() = default;
    CCaptureTarget(const CCaptureTarget&) = delete;
    CCaptureTarget& operator=(const CCaptureTarget&) = delete;

    CaptureKind GetCaptureKind() const { return m_captureKind; }
    void SetCaptureKind(CaptureKind kind) { m_captureKind = kind; }
    PointerType GetPointerType() const { return m_pointerType; }
    void SetPointerType(PointerType type) { m_pointerType = type; }
    platform::WindowId GetApplicationWindow() const { return m_applicationWindow; }
    void SetApplicationWindow(platform::WindowId window) { m_applicationWindow = window; }
    const CMonitor& GetSourceMonitor() const { return m_sourceMonitor; }
    const CMonitor& GetViewerMonitor() const { return m_viewerMonitor; }

    // The area, virtual-desktop coordinates, right and bottom exclusive.
    const platform::Rect& GetArea() const { return m_area; }
    // Takes a remembered area before the monitors are known (the controller's start-up, followed by InitDefaults,
    // which fits it to the source monitor). An area without width or height is refused and the area kept.
    bool RestoreArea(const platform::Rect& area);

    // Attaches both monitors when both handles are display monitors now and differ; else false and nothing changes.
    bool SetMonitors(platform::MonitorHandle source, platform::MonitorHandle viewer);
    // Both monitors are display monitors now and differ.
    bool AreMonitorsValid() const;
    // The monitor's rectangle when it is a display monitor now, else (0,0,0,0).
    void GetSourceMonitorRect(platform::Rect& rect) const;
    void GetViewerMonitorRect(platform::Rect& rect) const;
    // The viewer monitor's width and height; 0 and 0 when it is not a display monitor now.
    void GetViewerMonitorSize(int32_t& width, int32_t& height) const;

    // Stores the area when the monitors are valid and the area lies on the source monitor: its top-left corner
    // inside the monitor, its bottom-right corner inside it or on its right or bottom edge, and it has width and
    // height. Else false and the area is kept.
    bool SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Moves the rectangle to the source monitor's top-left corner (size kept) when neither of its corners is on the
    // monitor, then clamps each edge that lies outside the monitor. Without a live source monitor, the whole
    // desktop is the monitor. Always true.
    bool FitRectToSourceMonitor(platform::Rect& rect) const;
    // The part of the window on the source monitor: nothing (false, rect (0,0,0,0)) for a minimised or vanished
    // window; the source monitor's work area for a window maximised on the source monitor, nothing for one
    // maximised on another monitor; else the window's rectangle cut to the source monitor.
    bool GetWindowRectOnMonitor(platform::WindowId window, platform::Rect& rect) const;
    // Whether the window may be presented: shown, not part of the task bar or desktop, with a part on the source
    // monitor that (for a caption-less pop-up) covers the whole monitor, and of another process than this one.
    bool IsWindowCapturable(platform::WindowId window) const;
    // True when the ancestor is above the window (owner chain and parents); the window itself does not count.
    bool IsDescendantOf(platform::WindowId window, platform::WindowId ancestor) const;
    // When the viewer monitor is live: gives the window the monitor's whole rectangle (stacking order kept), true.
    // Else hides the window, false. A null window gives false.
    bool MoveToViewerMonitor(QWidget* window) const;
    // Completes the monitors and the area at start-up and after display changes: a source monitor that is not live
    // becomes the primary one, and then an empty area becomes the monitor inset by a fifth on every side and a
    // non-empty one is fitted to it; a viewer monitor that is not live, or is the source monitor, becomes the first
    // other monitor from the left (unchanged with a single monitor). Always true.
    bool InitDefaults();

private:
    CaptureKind m_captureKind = CaptureFullScreen;
    PointerType m_pointerType = PointerCursor;
    platform::Rect m_area;
    platform::WindowId m_applicationWindow = 0;
    CMonitor m_sourceMonitor;
    CMonitor m_viewerMonitor;
};
