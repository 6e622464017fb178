/*
 * Answers monitor and window geometry queries over an XCB connection of its own. Connect opens the
 * connection, or opens it again when the old one is broken, finds the root of the display's screen
 * and checks for RandR 1.5; Monitors and WindowRect call it first and return nothing when it
 * fails. Monitors asks RandR for the active monitors and clips each one to the desktop work area,
 * which DesktopWorkArea reads from root properties. Replies are held in pointers that free them,
 * and an error that comes back with a request is freed at once, so a failed request simply gives a
 * null reply.
 */
#include "platform/X11ScreenSource.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// xcb allocates replies and errors with malloc, so they are released with free rather than delete.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The reply of a request, or null; an error that came instead is freed here.
template <class T>
Reply<T> Take(T* reply, xcb_generic_error_t* error) {
    // When a request fails, xcb returns a null reply and fills in error. Freeing the error here
    // lets callers test only the reply. Freeing a null error does nothing.
    std::free(error);
    return Reply<T>(reply);
}

// A 32-bit coordinate plus a size can leave the int32 range. For example, x = 2147483000 plus a
// width of 1000 becomes INT32_MAX instead of wrapping to a negative value.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

xcb_atom_t AtomIfExists(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_intern_atom_reply_t> reply = Take(xcb_intern_atom_reply(c, cookie, &error), error);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// only_if_exists is 1, so the server answers None for a name no client has interned instead of
// creating the atom. AtomIfExists then yields XCB_ATOM_NONE, and Cardinals returns an empty vector
// for it.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
}

// Up to count CARDINAL values of a root property from the given 32-bit offset; fewer (or none) when the property is
// missing, shorter or of another type.
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property, uint32_t offset,
                                uint32_t count) {
    std::vector<uint32_t> values;
    if (property == XCB_ATOM_NONE)
        return values;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply = Take(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_CARDINAL, offset, count), &error),
        error);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32)
        return values;
    // The length is in bytes. Dividing by 4 gives the number of 32-bit values, and the min with
    // count stops a longer reply from being read past what was asked.
    const int length = xcb_get_property_value_length(reply.get());
    const size_t n = std::min<size_t>(length > 0 ? size_t(length) / 4 : 0, count);
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    values.assign(data, data + n);
    return values;
}

}  // namespace

void X11ScreenSource::Disconnect::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }

X11ScreenSource::X11ScreenSource() = default;
X11ScreenSource::~X11ScreenSource() = default;

bool X11ScreenSource::Connect() {
    // A live connection is reused. A broken one is dropped, and the root and the RandR flag are
    // cleared with it, so neither outlives the connection it was read from.
    if (m_connection && !xcb_connection_has_error(m_connection.get()))
        return true;
    m_connection.reset();
    m_root = 0;
    m_hasMonitors = false;

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    int screenNumber = 0;
    // xcb_connect always returns an object, one in error state when it failed; it must be disconnected either way.
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()))
        return false;

    // screenNumber comes from the display name and picks the root to use. If the setup lists fewer
    // screens than that number, there is no root and the connect fails.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem <= 0)
        return false;
    m_root = it.data->root;

    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection.get(), &xcb_randr_id);
    if (randr && randr->present) {
        xcb_generic_error_t* error = nullptr;
        // Asking for version 1.5 also reports the server's own version. Monitors needs 1.5 for
        // GetMonitors.
        Reply<xcb_randr_query_version_reply_t> version = Take(
            xcb_randr_query_version_reply(connection.get(), xcb_randr_query_version(connection.get(), 1, 5), &error),
            error);
        m_hasMonitors = version && (version->major_version > 1 ||
                                    (version->major_version == 1 && version->minor_version >= 5));
    }
    // The connection is stored only after every check has passed. A failed Connect therefore
    // leaves it null, and the next call tries again.
    m_connection = std::move(connection);
    return true;
}

std::optional<Rect> X11ScreenSource::DesktopWorkArea() {
    xcb_connection_t* c = m_connection.get();
    // Both intern requests are sent before either reply is awaited, so the two round trips overlap
    // into one.
    const xcb_intern_atom_cookie_t workAreaCookie = AskAtom(c, "_NET_WORKAREA");
    const xcb_intern_atom_cookie_t desktopCookie = AskAtom(c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t workArea = AtomIfExists(c, workAreaCookie);
    const xcb_atom_t currentDesktop = AtomIfExists(c, desktopCookie);

    // Four values (x, y, width, height) per desktop; the current desktop's, else the first desktop's.
    std::vector<uint32_t> values;
    const std::vector<uint32_t> desktop = Cardinals(c, m_root, currentDesktop, 0, 1);
    // Each desktop takes four values, so desktop index d starts at offset d*4. For example,
    // desktop 2 reads values 8 to 11. The bound keeps d*4 from overflowing uint32.
    if (!desktop.empty() && desktop[0] < UINT32_MAX / 4)
        values = Cardinals(c, m_root, workArea, desktop[0] * 4, 4);
    // A missing current desktop, or an index past the end of the list, falls back to the first
    // desktop's area.
    if (values.size() < 4)
        values = Cardinals(c, m_root, workArea, 0, 4);
    if (values.size() < 4)
        return std::nullopt;
    const int64_t x = values[0];
    const int64_t y = values[1];
    // The right and bottom edges are computed in 64 bits from x plus width and y plus height, then
    // clamped into int32.
    return Rect(Clamp32(x), Clamp32(y), Clamp32(x + values[2]), Clamp32(y + values[3]));
}

std::vector<MonitorInfo> X11ScreenSource::Monitors() {
    std::vector<MonitorInfo> result;
    if (!Connect() || !m_hasMonitors)
        return result;
    xcb_connection_t* c = m_connection.get();

    xcb_generic_error_t* error = nullptr;
    Reply<xcb_randr_get_monitors_reply_t> reply =
        Take(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, m_root, 1), &error), error);
    if (!reply)
        return result;
    // The work area is read once per call and used for every monitor.
    const std::optional<Rect> workArea = DesktopWorkArea();

    for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        // A monitor's name atom is its handle, so monitors without a name are skipped, as are
        // zero-sized ones.
        if (m->name == XCB_ATOM_NONE || m->width == 0 || m->height == 0)
            continue;
        MonitorInfo info;
        info.handle = m->name;
        // The sum is taken in int32, so an int16 x plus a uint16 width cannot wrap. For example, x
        // 30000 plus width 5000 gives a right edge of 35000.
        info.rect = Rect(m->x, m->y, int32_t(m->x) + m->width, int32_t(m->y) + m->height);
        info.primary = m->primary != 0;
        if (!workArea || !info.workArea.IntersectRect(info.rect, *workArea))
            info.workArea = info.rect;
        result.push_back(info);
    }
    return result;
}

std::optional<Rect> X11ScreenSource::WindowRect(WindowId window) {
    if (window == 0 || !Connect())
        return std::nullopt;
    xcb_connection_t* c = m_connection.get();
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(c, window);
    // Both requests are sent before either reply is awaited.
    const xcb_translate_coordinates_cookie_t originCookie = xcb_translate_coordinates(c, window, m_root, 0, 0);

    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry = Take(xcb_get_geometry_reply(c, geometryCookie, &error), error);
    // The error pointer is cleared so that the pointer the first Take already freed can never
    // reach free a second time.
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> origin =
        Take(xcb_translate_coordinates_reply(c, originCookie, &error), error);
    // A window on another screen has no meaningful coordinates on this root.
    if (!geometry || !origin || !origin->same_screen)
        return std::nullopt;
    const int32_t x = origin->dst_x;
    const int32_t y = origin->dst_y;
    return Rect(x, y, x + geometry->width, y + geometry->height);
}

}  // namespace platform
