// The viewer's audience window as the X server sees it, read through a connection of the test's own: the window id
// the viewer publishes on its endpoint window, and whether that window is mapped now.
#pragma once

#include "platform/AudienceGuard.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace test {

class AudienceWindowProbe {
public:
    AudienceWindowProbe() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~AudienceWindowProbe() { xcb_disconnect(m_connection); }
    AudienceWindowProbe(const AudienceWindowProbe&) = delete;
    AudienceWindowProbe& operator=(const AudienceWindowProbe&) = delete;

    bool IsValid() const { return xcb_connection_has_error(m_connection) == 0; }

    // The audience window published on the endpoint window; 0 when none is.
    uint32_t PublishedWindow(uint32_t endpoint) {
        const char* name = platform::AudienceGuard::WindowProperty;
        auto* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (!atom)
            return 0;
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, endpoint, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        std::free(atom);
        uint32_t window = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            std::memcpy(&window, xcb_get_property_value(reply), 4);
        std::free(reply);
        return window;
    }

    // Whether the window is mapped (shown, or mapped under an unmapped parent); false when it does not exist.
    bool IsMapped(uint32_t window) {
        auto* reply = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                                      nullptr);
        const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(reply);
        return mapped;
    }

private:
    xcb_connection_t* m_connection;
};

} // namespace test
