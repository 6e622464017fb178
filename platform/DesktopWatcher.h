// Watches two things of the whole desktop on a connection of its own: the cursor shown on the screen (XFixes
// cursor notifications; a cursor is known by its XFixes serial, which XFixesGetCursorImage also reports) and the
// active window (PropertyNotify of _NET_ACTIVE_WINDOW on the root, kept by the window manager).
//
// The callbacks run on the event loop of the thread that called Start (a socket notifier; no threads). They are
// called only for changes: a cursor serial or active window equal to the last one reported (or to the one found at
// Start) is not reported again. An active window of 0 means that no window is active.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

class DesktopWatcher : public QObject {
public:
    using CursorCallback = std::function<void(std::uint32_t serial)>;
    using WindowCallback = std::function<void(std::uint32_t window)>;

    explicit DesktopWatcher(QObject* parent = nullptr);
    ~DesktopWatcher() override;
    DesktopWatcher(const DesktopWatcher&) = delete;
    DesktopWatcher& operator=(const DesktopWatcher&) = delete;

    void SetCursorCallback(CursorCallback callback) { m_onCursor = std::move(callback); }
    void SetActiveWindowCallback(WindowCallback callback) { m_onActiveWindow = std::move(callback); }

    // Connects and starts watching; false (and not watching) when there is no display or no XFixes extension.
    // Starting while watching keeps watching.
    bool Start();
    void Stop();
    bool IsWatching() const { return m_connection != nullptr; }

    std::uint32_t CursorSerial() const { return m_cursorSerial; }
    std::uint32_t ActiveWindow() const { return m_activeWindow; }

private:
    void Drain();
    std::uint32_t ReadActiveWindow();
    std::uint32_t ReadCursorSerial();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeAtom = 0;
    std::uint8_t m_xfixesEvent = 0; // first event number of XFixes
    std::uint32_t m_cursorSerial = 0;
    std::uint32_t m_activeWindow = 0;
    QSocketNotifier* m_notifier = nullptr;
    CursorCallback m_onCursor;
    WindowCallback m_onActiveWindow;
};

} // namespace platform
