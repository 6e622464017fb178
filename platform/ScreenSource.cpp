#include "platform/ScreenSource.h"

#include "platform/X11ScreenSource.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<ScreenSource*> g_installed{nullptr};

// Overlap area in 64 bits (edges are 32-bit, so the product of two spans fits an unsigned 64-bit value).
uint64_t OverlapArea(const Rect& a, const Rect& b) {
    const int64_t l = std::max<int64_t>(a.left, b.left);
    const int64_t r = std::min<int64_t>(a.right, b.right);
    const int64_t t = std::max<int64_t>(a.top, b.top);
    const int64_t btm = std::min<int64_t>(a.bottom, b.bottom);
    if (r <= l || btm <= t)
        return 0;
    return uint64_t(r - l) * uint64_t(btm - t);
}

// Squared distance between the nearest pixels of the two rectangles; an empty rectangle counts as its top-left pixel.
double SquaredGap(const Rect& monitor, const Rect& rect) {
    const int64_t left = rect.left;
    const int64_t top = rect.top;
    const int64_t right = std::max<int64_t>(rect.right, left + 1);
    const int64_t bottom = std::max<int64_t>(rect.bottom, top + 1);
    const int64_t dx = std::max<int64_t>({0, int64_t(monitor.left) - right + 1, left - monitor.right + 1});
    const int64_t dy = std::max<int64_t>({0, int64_t(monitor.top) - bottom + 1, top - monitor.bottom + 1});
    return double(dx) * double(dx) + double(dy) * double(dy);
}

}  // namespace

Rect ScreenSource::BoundingRect(const std::vector<MonitorInfo>& monitors) {
    Rect result;
    for (const MonitorInfo& m : monitors)
        result.UnionRect(result, m.rect);
    return result;
}

int ScreenSource::NearestIndex(const std::vector<MonitorInfo>& monitors, const Rect& rect) {
    int best = -1;
    uint64_t bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const uint64_t area = OverlapArea(monitors[i].rect, rect);
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0)
        return best;
    double bestGap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const double gap = SquaredGap(monitors[i].rect, rect);
        if (best < 0 || gap < bestGap) {
            bestGap = gap;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Rect ScreenSource::VirtualDesktop() { return BoundingRect(Monitors()); }

std::optional<MonitorInfo> ScreenSource::Find(MonitorHandle handle) {
    if (handle == 0)
        return std::nullopt;
    for (const MonitorInfo& m : Monitors())
        if (m.handle == handle)
            return m;
    return std::nullopt;
}

std::optional<MonitorInfo> ScreenSource::NearestToRect(const Rect& rect) {
    const std::vector<MonitorInfo> monitors = Monitors();
    const int i = NearestIndex(monitors, rect);
    if (i < 0)
        return std::nullopt;
    return monitors[static_cast<size_t>(i)];
}

std::optional<MonitorInfo> ScreenSource::NearestToWindow(WindowId window) {
    const std::optional<Rect> rect = WindowRect(window);
    if (!rect)
        return std::nullopt;
    return NearestToRect(*rect);
}

ScreenSource& ScreenSource::Current() {
    if (ScreenSource* installed = g_installed.load())
        return *installed;
    static X11ScreenSource x11;
    return x11;
}

void ScreenSource::Install(ScreenSource* source) { g_installed.store(source); }

}  // namespace platform
