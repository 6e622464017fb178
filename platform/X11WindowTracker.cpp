/*
 * Answers questions about top-level windows through a shared XConnection, reading window-manager
 * and ICCCM properties: the client list, the active window, a window's state, type, title and
 * process id, and its rectangle including the frame. It can also ask the window manager to
 * activate a window. The constructor interns every atom name in one batch. Each public query first
 * checks for window 0 and a usable connection, and returns 0, false, an empty value or nullopt
 * when either check fails. DescendsFrom walks owner and parent links through Up, and TopLevelAt
 * goes through the client windows from the top down, testing them with the other queries.
 */
#include "platform/X11WindowTracker.h"

#include "platform/XConnection.h"

#include <algorithm>
#include <set>

namespace platform {

namespace {

// Bounds for what clients write into properties.
constexpr uint32_t kMaxClients = 65536;
// This caps the number of atoms read from _NET_WM_STATE or _NET_WM_WINDOW_TYPE, so any entries
// beyond the 64th are ignored.
constexpr uint32_t kMaxAtoms = 64;
constexpr uint32_t kMaxTitleBytes = 4096;
// This caps each frame extent, so a huge value cannot push the window's edges out of the int32
// range.
constexpr uint32_t kMaxFrameExtent = 4096;
// Owner and parent chains are short; a longer one is a loop some client made.
constexpr int kMaxChain = 64;

// Every name that is later passed to x.Atom appears in this list, and the constructor interns all
// of them.
const std::vector<std::string> kAtoms = {
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_PID",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "WM_STATE",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",
    "_NET_FRAME_EXTENTS",
};

// Window types of pop-ups without a title bar: menus, tool tips, notifications, splash screens and the like.
// Undecorated normal windows do not count: some programs draw their own title bar.
const char* const kPopupTypes[] = {
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",    "_NET_WM_WINDOW_TYPE_NOTIFICATION",  "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_COMBO",      "_NET_WM_WINDOW_TYPE_DND",
};

} // namespace

X11WindowTracker::X11WindowTracker(std::shared_ptr<XConnection> connection) : m_connection(std::move(connection)) {
    // Atoms are interned only when the connection is usable. Every query checks IsUsable before it
    // looks an atom up.
    if (m_connection && m_connection->IsUsable())
        m_connection->InternAtoms(kAtoms);
}

X11WindowTracker::~X11WindowTracker() = default;

bool X11WindowTracker::IsUsable() const {
    return m_connection && m_connection->IsUsable();
}

std::vector<WindowId> X11WindowTracker::ClientWindows() {
    std::vector<WindowId> windows;
    if (!IsUsable())
        return windows;
    XConnection& x = *m_connection;
    // The stacking list runs bottom to top; without it, the plain list (in mapping order).
    windows = x.GetProperty32(x.Root(), x.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, kMaxClients);
    // The stacking list is reversed so that windows come top first, which lets TopLevelAt stop at
    // the topmost window under the point. The plain list keeps its own order.
    if (windows.empty())
        windows = x.GetProperty32(x.Root(), x.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, kMaxClients);
    else
        std::reverse(windows.begin(), windows.end());
    // A None entry that a client wrote into the list is dropped, so callers never receive window
    // 0.
    std::erase(windows, WindowId(0));
    return windows;
}

WindowId X11WindowTracker::ActiveWindow() {
    if (!IsUsable())
        return 0;
    XConnection& x = *m_connection;
    const std::vector<uint32_t> active = x.GetProperty32(x.Root(), x.Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    // The result is 0 when no window is active or the property is missing.
    return active.empty() ? 0 : active[0];
}

bool X11WindowTracker::Activate(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    XConnection& x = *m_connection;
    // The request as a pager sends it: the presenter asked for the window, so the window manager does not take it
    // for a program stealing the focus.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x.Atom("_NET_ACTIVE_WINDOW");
    // Source indication 2 marks a pager. The timestamp is the current time, and the third value is
    // the window that is active now.
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = ActiveWindow();
    // The message goes to the root with the substructure masks so that the window manager receives
    // it. Whether the window actually comes up is up to the window manager.
    return x.Check(xcb_send_event_checked(x.get(), 0, x.Root(),
                                          XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                          reinterpret_cast<const char*>(&event)));
}

bool X11WindowTracker::IsWindow(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_get_window_attributes_reply_t> attributes =
        TakeReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error), error);
    // Attributes come back for any window that exists. A destroyed window produces an error, and
    // therefore false.
    return attributes != nullptr;
}

bool X11WindowTracker::IsVisible(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_get_window_attributes_reply_t> attributes =
        TakeReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error), error);
    if (!attributes)
        return false;
    // A minimised window is unmapped by the window manager but still the presenter's to restore.
    return attributes->map_state == XCB_MAP_STATE_VIEWABLE || IsMinimized(window);
}

int X11WindowTracker::WmState(WindowId window) {
    XConnection& x = *m_connection;
    const xcb_atom_t wmState = x.Atom("WM_STATE");
    const std::vector<uint32_t> state = x.GetProperty32(window, wmState, wmState, 1);
    // The first value of WM_STATE is 0 for withdrawn, 1 for normal or 3 for iconic. The result is
    // -1 when the property is missing, and values are capped at 255.
    return state.empty() ? -1 : int(std::min<uint32_t>(state[0], 255));
}

bool X11WindowTracker::HasState(WindowId window, const char* state) {
    XConnection& x = *m_connection;
    const xcb_atom_t wanted = x.Atom(state);
    const std::vector<uint32_t> states = x.GetProperty32(window, x.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, kMaxAtoms);
    // Without this guard, an atom that was never interned (None) would match a 0 entry in the
    // list.
    return wanted != XCB_ATOM_NONE && std::find(states.begin(), states.end(), wanted) != states.end();
}

bool X11WindowTracker::IsMinimized(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    const int wmState = WmState(window);
    // A WM_STATE of 3 (iconic) means minimised, whatever _NET_WM_STATE says.
    if (wmState == 3)
        return true;
    // A withdrawn window may keep a stale _NET_WM_STATE; only a managed one is minimised by it.
    return wmState != 0 && HasState(window, "_NET_WM_STATE_HIDDEN");
}

bool X11WindowTracker::IsMaximized(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    // Both flags are required; a window maximised in only one direction is not counted.
    return HasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") && HasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool X11WindowTracker::IsTaskBar(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    XConnection& x = *m_connection;
    // The root window is the desktop itself: shown, covering every monitor, of no process.
    if (window == x.Root())
        return true;
    const std::vector<uint32_t> types =
        x.GetProperty32(window, x.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, kMaxAtoms);
    const xcb_atom_t dock = x.Atom("_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t desktop = x.Atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    // The None test keeps a 0 entry from matching when the dock or desktop atom was not interned.
    return std::any_of(types.begin(), types.end(),
                       [&](uint32_t t) { return t != XCB_ATOM_NONE && (t == dock || t == desktop); });
}

bool X11WindowTracker::IsCaptionlessPopup(WindowId window) {
    if (window == 0 || !IsUsable())
        return false;
    XConnection& x = *m_connection;
    xcb_generic_error_t* error = nullptr;
    const auto attributes = TakeReply(
        xcb_get_window_attributes_reply(x.get(), xcb_get_window_attributes(x.get(), window), &error), error);
    if (!attributes)
        return false;
    // Override-redirect windows bypass the window manager and never get a title bar, so they count
    // as pop-ups whatever their type.
    if (attributes->override_redirect)
        return true;
    const std::vector<uint32_t> types =
        x.GetProperty32(window, x.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, kMaxAtoms);
    return std::any_of(std::begin(kPopupTypes), std::end(kPopupTypes), [&](const char* name) {
        const xcb_atom_t type = x.Atom(name);
        return type != XCB_ATOM_NONE && std::find(types.begin(), types.end(), type) != types.end();
    });
}

uint32_t X11WindowTracker::ProcessId(WindowId window) {
    if (window == 0 || !IsUsable())
        return 0;
    XConnection& x = *m_connection;
    const std::vector<uint32_t> pid = x.GetProperty32(window, x.Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    // This is whatever value the client wrote, or 0 when the property is not set.
    return pid.empty() ? 0 : pid[0];
}

QString X11WindowTracker::Title(WindowId window) {
    if (window == 0 || !IsUsable())
        return {};
    XConnection& x = *m_connection;
    const xcb_atom_t utf8 = x.Atom("UTF8_STRING");
    // The text is cut at the first NUL, since a property can hold a trailing NUL or several
    // strings one after another.
    auto text = [](const QByteArray& bytes) {
        const qsizetype end = bytes.indexOf('\0');
        return end < 0 ? bytes : bytes.left(end);
    };
    // _NET_WM_NAME is tried first, as UTF-8. WM_NAME of any type is read only when it is missing.
    if (const auto name = x.GetProperty(window, x.Atom("_NET_WM_NAME"), utf8, 8, kMaxTitleBytes))
        return QString::fromUtf8(text(name->bytes));
    const auto name = x.GetProperty(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 8, kMaxTitleBytes);
    if (!name)
        return {};
    if (name->type == XCB_ATOM_STRING)
        return QString::fromLatin1(text(name->bytes));
    if (name->type == utf8)
        return QString::fromUtf8(text(name->bytes));
    // COMPOUND_TEXT and the like: the locale's encoding is the best guess without Xlib.
    return QString::fromLocal8Bit(text(name->bytes));
}

std::optional<Rect> X11WindowTracker::WindowRect(WindowId window) {
    if (window == 0 || !IsUsable())
        return std::nullopt;
    XConnection& x = *m_connection;
    xcb_connection_t* c = x.get();
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(c, window);
    const xcb_translate_coordinates_cookie_t originCookie = xcb_translate_coordinates(c, window, x.Root(), 0, 0);
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_get_geometry_reply_t> geometry = TakeReply(xcb_get_geometry_reply(c, geometryCookie, &error), error);
    error = nullptr;
    XReply<xcb_translate_coordinates_reply_t> origin =
        TakeReply(xcb_translate_coordinates_reply(c, originCookie, &error), error);
    if (!geometry || !origin || !origin->same_screen)
        return std::nullopt;
    // The edges are summed in int32, so an int16 origin plus a uint16 size cannot wrap.
    Rect rect(origin->dst_x, origin->dst_y, int32_t(origin->dst_x) + geometry->width,
              int32_t(origin->dst_y) + geometry->height);
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const std::vector<uint32_t> frame = x.GetProperty32(window, x.Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (frame.size() == 4) {
        const auto extent = [](uint32_t v) { return int32_t(std::min(v, kMaxFrameExtent)); };
        // The extents are passed as left, top, right, bottom, which means indices 0, 2, 1, 3 of
        // the property. For example, the extents {2, 2, 30, 2} grow the top edge by 30.
        rect.InflateRect(extent(frame[0]), extent(frame[2]), extent(frame[1]), extent(frame[3]));
    }
    return rect;
}

WindowId X11WindowTracker::Up(WindowId window) {
    XConnection& x = *m_connection;
    const std::vector<uint32_t> owner = x.GetProperty32(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    // Transient for None or the root means "for the whole group": no owner.
    if (!owner.empty() && owner[0] != 0 && owner[0] != x.Root() && owner[0] != window)
        return owner[0];
    xcb_connection_t* c = x.get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_query_tree_reply_t> tree = TakeReply(xcb_query_tree_reply(c, xcb_query_tree(c, window), &error), error);
    // Reaching the root ends the chain, and a failed tree query also yields 0.
    if (!tree || tree->parent == x.Root())
        return 0;
    return tree->parent;
}

bool X11WindowTracker::DescendsFrom(WindowId window, WindowId ancestor) {
    if (window == 0 || ancestor == 0 || window == ancestor || !IsUsable())
        return false;
    // The seen set stops a loop shorter than kMaxChain, and kMaxChain bounds every walk.
    std::set<WindowId> seen{window};
    WindowId current = window;
    for (int i = 0; i < kMaxChain; ++i) {
        current = Up(current);
        // Meeting a window for the second time means the chain loops, so the answer is false.
        if (current == 0 || !seen.insert(current).second)
            return false;
        if (current == ancestor)
            return true;
    }
    return false;
}

WindowId X11WindowTracker::TopLevelAt(const Point& point) {
    for (WindowId window : ClientWindows()) {
        // IsVisible counts minimised windows as visible, so they are skipped here first, because
        // their rectangle is not on screen.
        if (IsMinimized(window) || !IsVisible(window))
            continue;
        const std::optional<Rect> rect = WindowRect(window);
        if (rect && rect->PtInRect(point))
            return window;
    }
    return 0;
}

} // namespace platform
