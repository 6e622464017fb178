/*
 * Watches the desktop's cursor and active window on a private xcb connection. Start connects,
 * requires XFixes 2 or later and the _NET_ACTIVE_WINDOW atom, selects property changes and cursor
 * notifications on the root, records the values current at that moment, and hooks a socket
 * notifier on the connection's descriptor to Drain. Drain empties the event queue and calls a
 * callback only when the root's cursor serial or active window differs from the last one recorded.
 * Stop, which the destructor also calls, deletes the notifier and then disconnects; Start after
 * Stop connects again.
 */
#include "platform/DesktopWatcher.h"

#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// Replies and events from xcb are allocated with malloc, so they are wrapped to be freed with
// std::free on every return path.
template <typename T> std::unique_ptr<T, decltype(&std::free)> MakeReply(T* reply) {
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}

} // namespace

DesktopWatcher::DesktopWatcher(QObject* parent) : QObject(parent) {}

DesktopWatcher::~DesktopWatcher() {
    Stop();
}

bool DesktopWatcher::Start() {
    // An existing connection means the watcher is already watching, so no second connection is
    // made.
    if (m_connection)
        return true;
    int screenNumber = 0;
    // A null display name makes xcb use the DISPLAY environment variable, and screenNumber
    // receives that display's default screen.
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        // A connection in an error state must still be disconnected to free it.
        xcb_disconnect(c);
        return false;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the default screen. If fewer screens are listed, rem reaches 0 and the check below
    // fails.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    // XFixes answers only to clients that have told it their version; cursor notifications need version 2.
    const auto version = MakeReply(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    static const char activeName[] = "_NET_ACTIVE_WINDOW";
    const auto atom =
        MakeReply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof activeName - 1, activeName), nullptr));
    // On any failure the connection is closed and m_connection stays null, so IsWatching stays
    // false.
    if (!screens.rem || !xfixes || !xfixes->present || !version || version->major_version < 2 || !atom) {
        xcb_disconnect(c);
        return false;
    }
    m_connection = c;
    m_root = screens.data->root;
    m_activeAtom = atom->atom;
    // XFixes events are numbered from first_event; the cursor notify event is first_event +
    // XCB_XFIXES_CURSOR_NOTIFY.
    m_xfixesEvent = xfixes->first_event;

    // Each client has its own event mask on the root: this adds ours without touching anyone else's.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_xfixes_select_cursor_input(c, m_root, XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
    // The values are read after the input is selected, so a change made in between either shows in
    // the value read or arrives as an event.
    m_activeWindow = ReadActiveWindow();
    m_cursorSerial = ReadCursorSerial();

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DesktopWatcher::Drain);
    // The replies above may have brought events along, which the notifier would not see.
    QMetaObject::invokeMethod(this, &DesktopWatcher::Drain, Qt::QueuedConnection);
    return true;
}

void DesktopWatcher::Stop() {
    delete m_notifier; // before its descriptor closes
    m_notifier = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

std::uint32_t DesktopWatcher::ReadActiveWindow() {
    const auto reply = MakeReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A missing property, one of another type or format, or one shorter than one 32-bit value
    // counts as no active window (0).
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::uint32_t DesktopWatcher::ReadCursorSerial() {
    const auto reply =
        MakeReply(xcb_xfixes_get_cursor_image_reply(m_connection, xcb_xfixes_get_cursor_image(m_connection), nullptr));
    // If there is no reply, the serial is 0.
    return reply ? reply->cursor_serial : 0;
}

void DesktopWatcher::Drain() {
    // A callback may delete the watcher, so its liveness is checked after each event before any
    // member is touched again.
    QPointer<DesktopWatcher> alive(this);
    while (m_connection) {
        const auto event = MakeReply(xcb_poll_for_event(m_connection));
        if (!event)
            break;
        // Masking with 0x7f clears the bit that marks events delivered through SendEvent, so those
        // events match too.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == m_xfixesEvent + XCB_XFIXES_CURSOR_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_xfixes_cursor_notify_event_t*>(event.get());
            if (notify->window != m_root || notify->cursor_serial == m_cursorSerial)
                continue;
            // The serial is stored before the callback runs, so CursorSerial() already returns the
            // new value inside it.
            m_cursorSerial = notify->cursor_serial;
            if (m_onCursor)
                m_onCursor(m_cursorSerial);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->window != m_root || notify->atom != m_activeAtom)
                continue;
            // The notification only says that the property changed, so the value is read again and
            // compared with the last one.
            const std::uint32_t active = ReadActiveWindow();
            if (active == m_activeWindow)
                continue;
            m_activeWindow = active;
            if (m_onActiveWindow)
                m_onActiveWindow(active);
        }
        if (!alive)
            return; // a callback destroyed the watcher
    }
    // xcb_poll_for_event returns null both when the queue is empty and when the connection broke,
    // so the error state tells the two apart.
    if (const int error = m_connection ? xcb_connection_has_error(m_connection) : 0) {
        qWarning("The desktop watcher's X connection broke (xcb error %d)", error);
        // A closed socket stays readable, so without this the notifier would keep calling Drain.
        m_notifier->setEnabled(false); // the display is gone: nothing more will come
    }
}

} // namespace platform
