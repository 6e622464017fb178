// Window facts on X11, read from the EWMH and ICCCM properties the window manager and the clients keep:
// _NET_CLIENT_LIST(_STACKING), _NET_ACTIVE_WINDOW, _NET_WM_PID, _NET_WM_NAME/WM_NAME, _NET_WM_STATE, WM_STATE,
// _NET_WM_WINDOW_TYPE, _NET_FRAME_EXTENTS and WM_TRANSIENT_FOR; geometry from the server.
//
// Window ids are client windows (the ones programs create), never the window manager's frames: the frame only adds
// its extents to the rectangle. Every property is written by some client and read with a bound; the process id is
// what the client claims (a window of a remote client may name a process of another machine).
#pragma once

#include "platform/WindowTracker.h"

#include <memory>

namespace platform {

class XConnection;

class X11WindowTracker final : public WindowTracker {
public:
    explicit X11WindowTracker(std::shared_ptr<XConnection> connection);
    ~X11WindowTracker() override;
    X11WindowTracker(const X11WindowTracker&) = delete;
    X11WindowTracker& operator=(const X11WindowTracker&) = delete;

    std::vector<WindowId> ClientWindows() override;
    WindowId ActiveWindow() override;
    bool Activate(WindowId window) override;
    bool IsWindow(WindowId window) override;
    bool IsVisible(WindowId window) override;
    bool IsMinimized(WindowId window) override;
    bool IsMaximized(WindowId window) override;
    bool IsTaskBar(WindowId window) override;
    bool IsCaptionlessPopup(WindowId window) override;
    uint32_t ProcessId(WindowId window) override;
    QString Title(WindowId window) override;
    std::optional<Rect> WindowRect(WindowId window) override;
    bool DescendsFrom(WindowId window, WindowId ancestor) override;
    WindowId TopLevelAt(const Point& point) override;

    bool IsUsable() const;

private:
    bool HasState(WindowId window, const char* state);
    // ICCCM WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 when the window has none.
    int WmState(WindowId window);
    // The window's owner (WM_TRANSIENT_FOR) when it names a real window, else its parent below the root; 0 at the top.
    WindowId Up(WindowId window);

    std::shared_ptr<XConnection> m_connection;
};

} // namespace platform
