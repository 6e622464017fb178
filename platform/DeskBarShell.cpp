/*
 * Works out the strut a docked desk bar reserves and applies the dock type, strut, skip-taskbar
 * state and transient-for hint to windows over an X connection of its own. StrutForDockedRect is
 * plain geometry measured from the root window's outer edge, and gives nothing when a monitor lies
 * in the gap. X11DeskBarShell interns its atoms once in the constructor. Each setter first flushes
 * the toolkit's connection through SyncToolkitConnection, then sends a checked request whose
 * result becomes the return value. Create falls back to NullDeskBarShell when no usable connection
 * opens.
 */
#include "platform/DeskBarShell.h"

#include "platform/XConnection.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace platform {

std::optional<Strut> StrutForDockedRect(const std::vector<MonitorInfo>& monitors, const Size& screen, int edge,
                                        const Rect& bar) {
    // An empty bar or a screen without positive width and height has no strip to reserve.
    if (bar.IsRectEmpty() || screen.cx <= 0 || screen.cy <= 0)
        return std::nullopt;
    // The gap between the bar and the screen's outer edge, across the bar's span.
    Rect gap;
    Strut strut;
    strut.edge = edge;
    // For each edge, the gap runs from the screen's outer edge to the bar's near side across the
    // bar's span, and the size runs from the outer edge to the bar's far side. For example, a
    // right-edge bar with left 1870 and right 1920 on a 1920-wide screen gives the gap Rect(1920,
    // top, 1920, bottom), which is empty, and a size of 50.
    switch (edge) {
    case 0:
        gap = Rect(0, bar.top, bar.left, bar.bottom);
        // The size is bar.right, not the bar's width, so a left bar that starts away from x 0
        // still reserves everything up to its far side.
        strut.size = uint32_t(std::max(0, bar.right));
        strut.start = bar.top;
        // The end is inclusive, hence one less than the exclusive bottom.
        strut.end = bar.bottom - 1;
        break;
    case 1:
        gap = Rect(bar.left, 0, bar.right, bar.top);
        strut.size = uint32_t(std::max(0, bar.bottom));
        strut.start = bar.left;
        strut.end = bar.right - 1;
        break;
    case 2:
        gap = Rect(bar.right, bar.top, screen.cx, bar.bottom);
        strut.size = uint32_t(std::max(0, screen.cx - bar.left));
        strut.start = bar.top;
        strut.end = bar.bottom - 1;
        break;
    case 3:
        gap = Rect(bar.left, bar.bottom, bar.right, screen.cy);
        strut.size = uint32_t(std::max(0, screen.cy - bar.top));
        strut.start = bar.left;
        strut.end = bar.right - 1;
        break;
    default:
        return std::nullopt;
    }
    // A bar docked at the inner edge between two monitors is refused. On a 3840-wide screen with
    // monitors 0-1920 and 1920-3840, a bar at the right edge of the first monitor has a gap from
    // 1920 to 3840 that meets the second monitor.
    for (const MonitorInfo& monitor : monitors) {
        Rect overlap;
        if (!gap.IsRectEmpty() && overlap.IntersectRect(gap, monitor.rect))
            return std::nullopt;
    }
    // The size can be 0 when the bar lies at or beyond the outer edge, for example a left bar
    // whose right is 0 or less.
    if (strut.size == 0)
        return std::nullopt;
    return strut;
}

namespace {

// The program's own windows are made on the toolkit's connection, ours is another one: what the toolkit asked for
// (a window mapped or unmapped) must reach the server before our change to the same window does.
void SyncToolkitConnection() {
    // qApp can be null, and a toolkit that does not run on X11 has no native X11 interface, so in
    // both cases nothing is synced.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A GetInputFocus round trip is answered only after the server has handled every earlier
    // request on that connection. The reply itself is thrown away and any error is ignored.
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

class X11DeskBarShell final : public DeskBarShell {
public:
    // All atoms the setters use are interned here once, so the later Atom calls only look them up.
    explicit X11DeskBarShell(std::shared_ptr<XConnection> connection) : m_x(std::move(connection)) {
        m_x->InternAtoms({"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_NORMAL",
                          "_NET_WM_STRUT", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                          "_NET_WM_STATE_SKIP_PAGER"});
    }

    Size ScreenSize() override {
        return Size(m_x->Screen().width_in_pixels, m_x->Screen().height_in_pixels);
    }

    // The whole _NET_WM_WINDOW_TYPE property is replaced with the single atom, which drops any
    // other types the window listed.
    bool SetDockType(WindowId window, bool dock) override {
        SyncToolkitConnection();
        const xcb_atom_t type = m_x->Atom(dock ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL");
        // Checked, so that the change is in before the caller's own connection maps the window.
        return m_x->Check(xcb_change_property_checked(m_x->get(), XCB_PROP_MODE_REPLACE, window,
                                                      m_x->Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type));
    }

    bool SetStrut(WindowId window, const std::optional<Strut>& strut) override {
        SyncToolkitConnection();
        const xcb_atom_t partial = m_x->Atom("_NET_WM_STRUT_PARTIAL");
        const xcb_atom_t plain = m_x->Atom("_NET_WM_STRUT");
        // With no strut, both properties are deleted. Only the deletion of _NET_WM_STRUT is
        // checked, so the result reports that request.
        if (!strut) {
            xcb_delete_property(m_x->get(), window, partial);
            return m_x->Check(xcb_delete_property_checked(m_x->get(), window, plain));
        }
        // left, right, top, bottom, then the start and end of each: left_start_y, left_end_y, right_start_y,
        // right_end_y, top_start_x, top_end_x, bottom_start_x, bottom_end_x.
        std::array<uint32_t, 12> values{};
        // Maps the desk bar's edge numbers (0 left, 1 top, 2 right, 3 bottom) to the property's
        // order (left, right, top, bottom). For example, edge 3 gives at = 3, so the size goes to
        // values[3] and the span goes to values[10] and values[11], which are bottom_start_x and
        // bottom_end_x.
        static constexpr int kSizeIndex[4] = {0, 2, 1, 3};
        // Masking with 3 keeps the table index in range for any edge value.
        const int at = kSizeIndex[strut->edge & 3];
        values[size_t(at)] = strut->size;
        // The property holds cardinals, so a negative start or end is clamped to 0 instead of
        // wrapping.
        values[size_t(4 + at * 2)] = uint32_t(std::max(0, strut->start));
        values[size_t(5 + at * 2)] = uint32_t(std::max(0, strut->end));
        // _NET_WM_STRUT takes only the first four values, the sizes; the span values belong to the
        // partial form alone.
        xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, window, plain, XCB_ATOM_CARDINAL, 32, 4, values.data());
        return m_x->Check(xcb_change_property_checked(m_x->get(), XCB_PROP_MODE_REPLACE, window, partial,
                                                      XCB_ATOM_CARDINAL, 32, 12, values.data()));
    }

    bool SetSkipTaskBar(WindowId window, bool skip) override {
        SyncToolkitConnection();
        const xcb_atom_t state = m_x->Atom("_NET_WM_STATE");
        const std::array<xcb_atom_t, 2> atoms = {m_x->Atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                                 m_x->Atom("_NET_WM_STATE_SKIP_PAGER")};
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_get_window_attributes_reply_t> attributes = TakeReply(
            xcb_get_window_attributes_reply(m_x->get(), xcb_get_window_attributes(m_x->get(), window), &error), error);
        // If the window's attributes cannot be read, for example because the window is gone, the
        // state is left untouched and the call reports false.
        if (!attributes)
            return false;
        if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
            // An unmapped window carries its wish in the property, which the window manager reads on mapping.
            std::vector<uint32_t> current = m_x->GetProperty32(window, state, XCB_ATOM_ATOM, 64);
            // Both skip atoms are removed first and added back only when skipping, so repeated
            // calls never list them twice.
            std::erase_if(current, [&](uint32_t a) { return a == atoms[0] || a == atoms[1]; });
            if (skip)
                current.insert(current.end(), atoms.begin(), atoms.end());
            return m_x->Check(xcb_change_property_checked(m_x->get(), XCB_PROP_MODE_REPLACE, window, state,
                                                          XCB_ATOM_ATOM, 32, uint32_t(current.size()),
                                                          current.data()));
        }
        // A mapped window's _NET_WM_STATE belongs to the window manager, which takes the change as a request.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = state;
        event.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.data.data32[1] = atoms[0];
        event.data.data32[2] = atoms[1];
        event.data.data32[3] = 1; // from a normal application
        // The message goes to the root window with the substructure masks, which is where the
        // window manager listens for state requests.
        return m_x->Check(xcb_send_event_checked(m_x->get(), 0, m_x->Root(),
                                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                                 reinterpret_cast<const char*>(&event)));
    }

    WindowId TransientFor(WindowId window) override {
        const std::vector<uint32_t> owner = m_x->GetProperty32(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
        // A window without the hint, or one whose property cannot be read, yields 0.
        return owner.empty() ? 0 : owner[0];
    }

    bool SetTransientFor(WindowId window, WindowId owner) override {
        SyncToolkitConnection();
        // An owner of 0 removes the hint instead of writing a window of 0.
        if (owner == 0)
            return m_x->Check(xcb_delete_property_checked(m_x->get(), window, XCB_ATOM_WM_TRANSIENT_FOR));
        return m_x->Check(xcb_change_property_checked(m_x->get(), XCB_PROP_MODE_REPLACE, window,
                                                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner));
    }

private:
    std::shared_ptr<XConnection> m_x;
};

} // namespace

std::unique_ptr<DeskBarShell> DeskBarShell::Create() {
    // A connection that opens but is not usable falls back to the null shell just like having no
    // display.
    if (std::shared_ptr<XConnection> connection = XConnection::Open(); connection && connection->IsUsable())
        return std::make_unique<X11DeskBarShell>(std::move(connection));
    return std::make_unique<NullDeskBarShell>();
}

} // namespace platform
