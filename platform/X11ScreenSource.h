// The monitors of the X display: RandR 1.5 monitors (the active ones), each handle the monitor's name atom, which
// every client of the display sees alike. A monitor's work area is the desktop's work area (_NET_WORKAREA of the
// current desktop, else of the first) clipped to the monitor; without that property, or when the two do not meet,
// it is the monitor's rectangle.
//
// The source keeps a connection of its own, opened on first use and opened again after the server broke it. With
// no display, or a server without RandR 1.5, there are no monitors.
#pragma once

#include "platform/ScreenSource.h"

#include <memory>

struct xcb_connection_t;

namespace platform {

class X11ScreenSource : public ScreenSource {
public:
    X11ScreenSource();
    ~X11ScreenSource() override;
    X11ScreenSource(const X11ScreenSource&) = delete;
    X11ScreenSource& operator=(const X11ScreenSource&) = delete;

    std::vector<MonitorInfo> Monitors() override;
    std::optional<Rect> WindowRect(WindowId window) override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    // True with a working connection; false when there is no display.
    bool Connect();
    std::optional<Rect> DesktopWorkArea();

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    uint32_t m_root = 0;
    bool m_hasMonitors = false;  // the server speaks RandR 1.5
};

}  // namespace platform
