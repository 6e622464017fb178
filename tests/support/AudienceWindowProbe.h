// The viewer's audience window as the X server sees it, read through a connection of the test's own: the window id
// the viewer publishes on its endpoint window, and whether that window is mapped now.
#pragma once

#include "platform/AudienceGuard.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

    // Writes the audience window's property on the endpoint window, as any client can.
    void Publish(uint32_t endpoint, uint32_t window) {
        const xcb_atom_t atom = Atom(platform::AudienceGuard::WindowProperty);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, endpoint, atom, XCB_ATOM_WINDOW, 32, 1, &window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // A top-level window of this client, mapped (the window manager may take a moment to show it); 0 on failure.
    uint32_t MapWindowOfOurOwn() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return window;
    }

    // A top-level window (a child of the root, or of a window manager's frame there) whose WM_NAME is the name; 0
    // when there is none.
    uint32_t FindWindowNamed(const char* name) {
        for (const uint32_t top : Children(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)) {
            if (HasName(top, name))
                return top;
            for (const uint32_t inner : Children(top)) {
                if (HasName(inner, name))
                    return inner;
            }
        }
        return 0;
    }

private:
    xcb_atom_t Atom(const char* name) {
        auto* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return value;
    }
    std::vector<uint32_t> Children(uint32_t window) {
        auto* reply = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        std::vector<uint32_t> children;
        if (reply) {
            const xcb_window_t* first = xcb_query_tree_children(reply);
            children.assign(first, first + xcb_query_tree_children_length(reply));
        }
        std::free(reply);
        return children;
    }
    bool HasName(uint32_t window, const char* name) {
        auto* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        const bool same = reply && xcb_get_property_value_length(reply) == int(std::strlen(name)) &&
                          std::memcmp(xcb_get_property_value(reply), name, std::strlen(name)) == 0;
        std::free(reply);
        return same;
    }

    xcb_connection_t* m_connection;
};

} // namespace test
