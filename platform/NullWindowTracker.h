// A window tracker that knows no windows: used when there is no display, and by tests that need no windows.
#pragma once

#include "platform/WindowTracker.h"

namespace platform {

class NullWindowTracker final : public WindowTracker {
public:
    std::vector<WindowId> ClientWindows() override { return {}; }
    WindowId ActiveWindow() override { return 0; }
    bool IsWindow(WindowId) override { return false; }
    bool IsVisible(WindowId) override { return false; }
    bool IsMinimized(WindowId) override { return false; }
    bool IsMaximized(WindowId) override { return false; }
    bool IsTaskBar(WindowId) override { return false; }
    uint32_t ProcessId(WindowId) override { return 0; }
    QString Title(WindowId) override { return {}; }
    std::optional<Rect> WindowRect(WindowId) override { return std::nullopt; }
    bool DescendsFrom(WindowId, WindowId) override { return false; }
    WindowId TopLevelAt(const Point&) override { return 0; }
};

} // namespace platform
