/*
 * Answers each query by looking the handle up in the current screen source. It places rectangles
 * against the monitor's full or work-area rectangle, as chosen by Target.
 */
#include "shared/CMonitor.h"

#include <algorithm>
#include <cstdint>

namespace {

// Edge arithmetic wraps in 32 bits as the rest of the rectangle code does.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

void CMonitor::GetMonitorRect(platform::Rect& rect) const {
    platform::ScreenSource& source = platform::ScreenSource::Current();
    const std::optional<platform::MonitorInfo> info = source.Find(m_hMonitor);
    rect = info ? info->rect : source.VirtualDesktop();
}

void CMonitor::GetWorkAreaRect(platform::Rect& rect) const {
    platform::ScreenSource& source = platform::ScreenSource::Current();
    const std::optional<platform::MonitorInfo> info = source.Find(m_hMonitor);
    rect = info ? info->workArea : source.VirtualDesktop();
}

bool CMonitor::IsPrimary() const {
    const std::optional<platform::MonitorInfo> info = platform::ScreenSource::Current().Find(m_hMonitor);
    return info && info->primary;
}

bool CMonitor::IsValid() const { return platform::ScreenSource::Current().IsMonitor(m_hMonitor); }

platform::Rect CMonitor::Target(bool useWorkArea) const {
    platform::Rect target;
    if (useWorkArea)
        GetWorkAreaRect(target);
    else
        GetMonitorRect(target);
    return target;
}

void CMonitor::CenterRectOnMonitor(platform::Rect& rect, bool useWorkArea) const {
    const platform::Rect t = Target(useWorkArea);
    const int64_t w = rect.Width();
    const int64_t h = rect.Height();
    // C++ integer division truncates toward zero, as the placement rule wants.
    rect.left = Wrap(t.left + ((int64_t(t.right) - t.left) - w) / 2);
    rect.top = Wrap(t.top + ((int64_t(t.bottom) - t.top) - h) / 2);
    // Right and bottom are rebuilt from the new corner, keeping the width and height.
    rect.right = Wrap(rect.left + w);
    rect.bottom = Wrap(rect.top + h);
}

void CMonitor::ClipRectToMonitor(platform::Rect& rect, bool useWorkArea) const {
    const platform::Rect t = Target(useWorkArea);
    const int64_t w = rect.Width();
    const int64_t h = rect.Height();
    // The left edge is first capped at t.right - w, then raised to at least t.left. Width 500 at
    // left 1600 on 0..1920 moves to 1420; a rectangle wider than the target ends up at t.left.
    rect.left = Wrap(std::max<int64_t>(t.left, std::min<int64_t>(t.right - w, rect.left)));
    rect.top = Wrap(std::max<int64_t>(t.top, std::min<int64_t>(t.bottom - h, rect.top)));
    rect.right = Wrap(rect.left + w);
    rect.bottom = Wrap(rect.top + h);
}
