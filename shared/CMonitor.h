// One display monitor, held by its handle (the same value in every process on the display; 0 for none).
// Every query asks the current screen source, so a monitor object answers for the monitor as it is now. Without a
// handle, or when the monitor has gone away since, the rectangles are the whole virtual desktop and the flags false.
#pragma once

#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

class CMonitor {
public:
    CMonitor() = default;

    void Attach(platform::MonitorHandle monitor) { m_hMonitor = monitor; }
    platform::MonitorHandle GetHandle() const { return m_hMonitor; }
    bool operator==(const CMonitor&) const = default;

    void GetMonitorRect(platform::Rect& rect) const;
    // The monitor's part of the desktop's work area (without docks and panels).
    void GetWorkAreaRect(platform::Rect& rect) const;
    bool IsPrimary() const;
    // Whether the handle is among the display's monitors now.
    bool IsValid() const;

    // Both keep the rectangle's size. Centring truncates toward zero; a rectangle larger than the target is clipped
    // to the target's top-left corner and overhangs right and bottom.
    void CenterRectOnMonitor(platform::Rect& rect, bool useWorkArea) const;
    void ClipRectToMonitor(platform::Rect& rect, bool useWorkArea) const;

private:
    platform::Rect Target(bool useWorkArea) const;

    platform::MonitorHandle m_hMonitor = 0;
};
