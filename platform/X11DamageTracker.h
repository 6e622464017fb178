// What changed on the X screen since the last ask, from the DAMAGE extension on the root window.
//
// The damage object reports at the level "non-empty": the server sends one event when the root's damage goes from
// empty to not empty, and nothing more until it is taken. So a screen that stays still sends nothing, and an ask
// without a pending event costs no round trip (the events are read without blocking). An ask after an event takes
// the damage into a region of ours and fetches its rectangles: one round trip, only when something changed.
//
// It reads events from its connection, so it may share a connection only with users that read none (the screen
// capture does: it only sends requests and reads replies).
#pragma once

#include "platform/ScreenCapture.h"

#include <memory>

namespace platform {

class XConnection;

class X11DamageTracker {
public:
    // Null when the server lacks DAMAGE or XFixes (version 2 regions).
    static std::unique_ptr<X11DamageTracker> Create(std::shared_ptr<XConnection> connection);
    ~X11DamageTracker();
    X11DamageTracker(const X11DamageTracker&) = delete;
    X11DamageTracker& operator=(const X11DamageTracker&) = delete;

    // The first ask starts tracking; it, and any ask after a failure, tells that everything changed.
    ScreenCapture::Changes Take();

private:
    explicit X11DamageTracker(std::shared_ptr<XConnection> connection);
    bool StartTracking();
    bool ReadEvents();

    std::shared_ptr<XConnection> m_connection;
    uint32_t m_damage = 0;
    uint32_t m_region = 0;
    uint8_t m_notifyEvent = 0;
    bool m_all = true;     // the last take failed: the next tells everything
    bool m_failed = false; // the damage object could not be made
};

} // namespace platform
