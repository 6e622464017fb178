// A window tracker that answers from the windows a test gives it; a window it does not know does not exist.
#pragma once

#include "platform/WindowTracker.h"

#include <map>
#include <vector>

namespace test {

using platform::Rect;
using platform::WindowId;

// The answers the tracker gives for one window. An owner of 0 means the window has no owner, which
// ends the walk in DescendsFrom.
struct FakeWindow {
    Rect rect;
    bool visible = true;
    bool minimized = false;
    bool maximized = false;
    bool taskBar = false;
    bool popup = false;
    uint32_t processId = 0;
    WindowId owner = 0;
};

// Any id missing from windows is reported as no window: false, 0 or nullopt.
class FakeWindowTracker final : public platform::WindowTracker {
public:
    std::map<WindowId, FakeWindow> windows;
    WindowId active = 0; // the window in front

    // Ids come out in ascending order, as the map keeps them.
    std::vector<WindowId> ClientWindows() override {
        std::vector<WindowId> ids;
        for (const auto& [id, w] : windows)
            ids.push_back(id);
        return ids;
    }
    WindowId ActiveWindow() override { return active; }
    bool IsWindow(WindowId id) override { return Find(id) != nullptr; }
    bool IsVisible(WindowId id) override { return Find(id) && Find(id)->visible; }
    bool IsMinimized(WindowId id) override { return Find(id) && Find(id)->minimized; }
    bool IsMaximized(WindowId id) override { return Find(id) && Find(id)->maximized; }
    bool IsTaskBar(WindowId id) override { return Find(id) && Find(id)->taskBar; }
    uint32_t ProcessId(WindowId id) override { return Find(id) ? Find(id)->processId : 0; }
    // Every window has an empty title.
    QString Title(WindowId) override { return {}; }
    std::optional<Rect> WindowRect(WindowId id) override {
        return Find(id) ? std::optional<Rect>(Find(id)->rect) : std::nullopt;
    }
    // The walk climbs through owners only. A window whose owner is 0, or is not in windows, stops
    // it, and a window never counts as descending from itself.
    bool DescendsFrom(WindowId id, WindowId ancestor) override {
        for (const FakeWindow* w = Find(id); w && w->owner != 0; w = Find(w->owner))
            if (w->owner == ancestor)
                return true;
        return false;
    }
    // No window is ever found at a point.
    WindowId TopLevelAt(const platform::Point&) override { return 0; }
    bool IsCaptionlessPopup(WindowId id) override { return Find(id) && Find(id)->popup; }

private:
    // The returned pointer stays valid only while windows keeps that entry.
    const FakeWindow* Find(WindowId id) const {
        const auto it = windows.find(id);
        return it == windows.end() ? nullptr : &it->second;
    }
};

} // namespace test
