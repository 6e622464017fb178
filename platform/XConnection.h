// One xcb connection to the X display with the few helpers the X11 services need: the root window, interned atoms
// (cached), checked requests and bounded property reads. Replies are owned by XReply, which frees them.
//
// Who shares a connection: the screen capture and the window tracker may share one (they only send requests and read
// replies). The cursor source reads events from its connection, so it gets a connection of its own; sharing that one
// would make it swallow other users' events. A connection is used from one thread at a time.
//
// This header includes xcb and is for the X11 classes of platform/ only; the rest of the system sees the small
// interfaces (ScreenCapture, CursorSource, WindowTracker).
#pragma once

#include <xcb/xcb.h>

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct XReplyFree {
    void operator()(void* p) const { std::free(p); }
};
// A reply (or any block libxcb allocated with malloc), freed when it goes out of scope.
template <class T> using XReply = std::unique_ptr<T, XReplyFree>;

// The reply of a request, or null; an error that came instead is freed here.
template <class T> XReply<T> TakeReply(T* reply, xcb_generic_error_t* error) {
    std::free(error);
    return XReply<T>(reply);
}

class XConnection {
public:
    // Connects to the display named (null: $DISPLAY). Null when there is no display or the server refuses.
    static std::shared_ptr<XConnection> Open(const char* displayName = nullptr);

    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t Root() const { return m_root; }
    const xcb_screen_t& Screen() const { return *m_screen; }
    // False once the server closed the connection (every later request then fails as a value).
    bool IsUsable() const { return xcb_connection_has_error(m_connection) == 0; }

    // The atom of the name, interned on first use (only_if_exists false); XCB_ATOM_NONE when the server refuses.
    xcb_atom_t Atom(const std::string& name);
    // Interns the names with one round trip, so that later Atom calls answer from the cache.
    void InternAtoms(const std::vector<std::string>& names);

    // Waits for a checked request: true when the server carried it out.
    bool Check(xcb_void_cookie_t cookie);

    // A property of a window, read up to maxBytes (rounded down to whole 32-bit units). Nothing when the window or
    // property does not exist, or when type is given (not XCB_GET_PROPERTY_TYPE_ANY) and the property has another
    // type, or when its format is not the one asked (0: any). Properties are written by any client: the value is
    // never trusted beyond these bounds.
    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        uint8_t format = 0; // 8, 16 or 32
        QByteArray bytes;
    };
    std::optional<Property> GetProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                                        uint32_t maxBytes);
    // The 32-bit values of a property of the given type (at most maxItems); empty when missing or of another kind.
    std::vector<uint32_t> GetProperty32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t maxItems);

    // Announces XInput 2.2 to the server (it speaks XInput 2 only to a client that did): false without XInput 2.
    bool AnnounceInput2();
    // Asks for the raw events of the mask (XCB_INPUT_XI_EVENT_MASK_RAW_*) of every master device on the root.
    bool SelectRawEvents(uint32_t mask);

private:
    XConnection(xcb_connection_t* connection, const xcb_screen_t* screen);

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen; // points into the connection's setup data, valid while the connection lives
    xcb_window_t m_root;
    std::unordered_map<std::string, xcb_atom_t> m_atoms;
};

} // namespace platform
