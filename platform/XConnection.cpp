/*
 * Opens one xcb connection and wraps it with the screen chosen by the display name, so that the
 * X11 services can send requests through a single object. Open connects, checks the connection and
 * walks to the screen before the private constructor takes ownership; the destructor disconnects.
 * Atoms are interned in batches and cached in m_atoms, so Atom answers later calls without a round
 * trip. GetProperty bounds every property read by size, type and format, and GetProperty32 builds
 * on it. AnnounceInput2 must succeed before SelectRawEvents asks for XInput 2 raw events on the
 * root.
 */
#include "platform/XConnection.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cstring>

namespace platform {

std::shared_ptr<XConnection> XConnection::Open(const char* displayName) {
    // Without a name, an unset or empty DISPLAY gives null before any connection attempt; a given
    // name is passed on as it stands.
    if (!displayName) {
        const char* env = std::getenv("DISPLAY");
        if (!env || !*env)
            return nullptr;
    }
    int screenNumber = 0;
    // xcb_connect always returns an object, one in error state when it failed; it must be disconnected either way.
    xcb_connection_t* connection = xcb_connect(displayName, &screenNumber);
    if (!connection)
        return nullptr;
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The screen number that xcb_connect reported is walked to in the setup's screen list; a
    // number past the last screen, say 2 with only one screen, leaves rem at 0 and the connection
    // is refused.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem <= 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::shared_ptr<XConnection>(new XConnection(connection, it.data));
}

XConnection::XConnection(xcb_connection_t* connection, const xcb_screen_t* screen)
    : m_connection(connection), m_screen(screen), m_root(screen->root) {}

XConnection::~XConnection() {
    xcb_disconnect(m_connection);
}

void XConnection::InternAtoms(const std::vector<std::string>& names) {
    // Every request is sent before any reply is awaited, so n names cost one round trip and not n.
    std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> pending;
    for (const std::string& name : names) {
        // Names already cached are skipped, and so are names too long for the request's 16-bit
        // length field.
        if (m_atoms.count(name) || name.size() > UINT16_MAX)
            continue;
        pending.emplace_back(name, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data()));
    }
    for (const auto& [name, cookie] : pending) {
        xcb_generic_error_t* error = nullptr;
        XReply<xcb_intern_atom_reply_t> reply = TakeReply(xcb_intern_atom_reply(m_connection, cookie, &error), error);
        // A refused name is not cached, so that a later call asks again.
        if (reply && reply->atom != XCB_ATOM_NONE)
            m_atoms[name] = reply->atom;
    }
}

xcb_atom_t XConnection::Atom(const std::string& name) {
    auto it = m_atoms.find(name);
    if (it == m_atoms.end()) {
        InternAtoms({name});
        it = m_atoms.find(name);
    }
    return it == m_atoms.end() ? xcb_atom_t(XCB_ATOM_NONE) : it->second;
}

// xcb caches the extension query, so this asks the server at most once. Version 2.2 is requested,
// and any answer with major version 2 or more is accepted.
bool XConnection::AnnounceInput2() {
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!input || !input->present)
        return false;
    xcb_generic_error_t* error = nullptr;
    const XReply<xcb_input_xi_query_version_reply_t> version = TakeReply(
        xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), &error),
        error);
    return version && version->major_version >= 2;
}

bool XConnection::SelectRawEvents(uint32_t mask) {
    // The request expects an event mask header followed directly by its mask words; mask_len 1
    // means one 32-bit word.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{};
    selection.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.head.mask_len = 1;
    selection.mask = mask;
    return Check(xcb_input_xi_select_events_checked(m_connection, m_root, 1, &selection.head));
}

// Waits for the server's answer. A reply without error still fails when the connection is no
// longer usable.
bool XConnection::Check(xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    if (error) {
        std::free(error);
        return false;
    }
    return IsUsable();
}

std::optional<XConnection::Property> XConnection::GetProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                              uint8_t format, uint32_t maxBytes) {
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    // The length is given in 32-bit units, so a maxBytes of 10 asks for 2 units, which is 8 bytes.
    XReply<xcb_get_property_reply_t> reply =
        TakeReply(xcb_get_property_reply(
                      m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, maxBytes / 4), &error),
                  error);
    // A property of another type comes back with its type and no value; a missing one with type None.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    if (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)
        return std::nullopt;
    if (reply->format != 8 && reply->format != 16 && reply->format != 32)
        return std::nullopt;
    if (format != 0 && reply->format != format)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    // The copy is capped at maxBytes, and a negative length counts as 0.
    const uint32_t bytes = std::min<uint32_t>(length > 0 ? uint32_t(length) : 0, maxBytes);
    Property result;
    result.type = reply->type;
    result.format = reply->format;
    result.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), qsizetype(bytes));
    return result;
}

std::vector<uint32_t> XConnection::GetProperty32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                 uint32_t maxItems) {
    std::vector<uint32_t> values;
    // Guards the multiplication: a maxItems above UINT32_MAX/4 would overflow, so the byte bound
    // becomes the largest multiple of 4. For example, 16 items give 64 bytes.
    const uint32_t maxBytes = maxItems > UINT32_MAX / 4 ? UINT32_MAX & ~3u : maxItems * 4;
    const std::optional<Property> p = GetProperty(window, property, type, 32, maxBytes);
    if (!p)
        return values;
    // A trailing part shorter than 4 bytes is dropped.
    values.resize(size_t(p->bytes.size()) / 4);
    if (!values.empty())
        std::memcpy(values.data(), p->bytes.constData(), values.size() * 4);
    return values;
}

} // namespace platform
