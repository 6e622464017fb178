// A screen source that answers with the monitors and windows it was given: for tests, and wherever the monitors
// are known beforehand. Install it with ScreenSource::Install while it lives.
#pragma once

#include "platform/ScreenSource.h"

#include <map>

namespace platform {

class FixedScreenSource : public ScreenSource {
public:
    FixedScreenSource() = default;
    explicit FixedScreenSource(std::vector<MonitorInfo> monitors) : m_monitors(std::move(monitors)) {}

    void SetMonitors(std::vector<MonitorInfo> monitors) { m_monitors = std::move(monitors); }
    void SetWindowRect(WindowId window, const Rect& rect) { m_windows[window] = rect; }

    std::vector<MonitorInfo> Monitors() override { return m_monitors; }
    std::optional<Rect> WindowRect(WindowId window) override;

private:
    std::vector<MonitorInfo> m_monitors;
    std::map<WindowId, Rect> m_windows;
};

}  // namespace platform
