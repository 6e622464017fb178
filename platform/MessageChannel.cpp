#include "platform/MessageChannel.h"

#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace platform {
namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> MakeReply(T* reply) {
    return Reply<T>(reply, &std::free);
}

// One connection of the process for look-ups (atoms, selection owners), opened on first use and kept until exit.
// Only requests with replies go over it, so its event queue never fills.
xcb_connection_t* LookupConnection() {
    static xcb_connection_t* const connection = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        return c;
    }();
    if (connection && xcb_connection_has_error(connection))
        return nullptr;
    return connection;
}

std::uint32_t InternAtom(xcb_connection_t* c, const QString& text, bool onlyIfExists) {
    const QByteArray name = text.toUtf8();
    if (!c || name.isEmpty() || name.size() > 0xFFFF)
        return 0;
    const auto cookie =
        xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(name.size()), name.constData());
    const auto reply = MakeReply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : 0;
}

WindowId SelectionOwner(xcb_connection_t* c, std::uint32_t selection) {
    if (!c || !selection)
        return 0;
    const auto reply = MakeReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply ? reply->owner : 0;
}

std::uint8_t EventType(const void* event) {
    return static_cast<const xcb_generic_event_t*>(event)->response_type & 0x7f; // without the SendEvent bit
}

} // namespace

MessageId RegisterMessage(const QString& text) {
    return InternAtom(LookupConnection(), text, false);
}

QString ClassSelectionName(const QString& windowClass) {
    return QStringLiteral("ORVANTA_WNDCLASS_") + windowClass;
}

WindowId FindWindowByClass(const QString& windowClass) {
    if (windowClass.isEmpty())
        return 0;
    xcb_connection_t* c = LookupConnection();
    // A selection atom that does not exist yet has never been owned.
    return SelectionOwner(c, InternAtom(c, ClassSelectionName(windowClass), true));
}

void MessageEndpoint::FreeEvent::operator()(void* event) const {
    std::free(event);
}

MessageEndpoint::MessageEndpoint(QObject* parent) : QObject(parent) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(c);
        return;
    }
    const WindowId window = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    const auto created =
        xcb_create_window_checked(c, 0, window, screens.data->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                                  XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    if (xcb_generic_error_t* error = xcb_request_check(c, created)) {
        std::free(error);
        xcb_disconnect(c);
        return;
    }
    const std::uint32_t ackAtom = InternAtom(c, QStringLiteral("ORVANTA_MESSAGE_ACK"), false);
    if (!ackAtom) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_window = window;
    m_ackAtom = ackAtom;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MessageEndpoint::Drain);
    ScheduleDrain();
}

MessageEndpoint::~MessageEndpoint() {
    delete m_notifier; // before its descriptor closes
    m_notifier = nullptr;
    m_pending.clear();
    if (m_connection) {
        xcb_destroy_window(m_connection, m_window); // gives up the selections it owns
        // A round trip before the connection closes: the server has then handled all this endpoint sent, the last
        // acknowledgement and posts too. A server that sees the connection hang up before it has read them drops
        // them, and a program that ends right after its handler (Exit) hangs up at once.
        if (!xcb_connection_has_error(m_connection))
            std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }
}

bool MessageEndpoint::IsValid() const {
    return m_connection && !xcb_connection_has_error(m_connection);
}

bool MessageEndpoint::OwnClass(const QString& windowClass) {
    if (!IsValid() || windowClass.isEmpty())
        return false;
    const std::uint32_t selection = InternAtom(m_connection, ClassSelectionName(windowClass), false);
    if (!selection)
        return false;
    xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
    const bool owns = SelectionOwner(m_connection, selection) == m_window;
    ScheduleDrain(); // the replies may have brought events along
    m_classSelections[windowClass] = selection;
    if (owns)
        m_ownedSelections.insert(selection);
    else
        m_ownedSelections.erase(selection);
    return owns;
}

bool MessageEndpoint::OwnsClass(const QString& windowClass) const {
    const auto it = m_classSelections.find(windowClass);
    return it != m_classSelections.end() && m_ownedSelections.count(it->second) != 0;
}

void MessageEndpoint::SetHandler(MessageId id, Handler handler) {
    if (!id)
        return;
    if (handler)
        m_handlers[id] = std::move(handler);
    else
        m_handlers.erase(id);
}

bool MessageEndpoint::WatchWindow(WindowId window, std::function<void()> onGone) {
    if (!IsValid() || !window || !onGone)
        return false;
    // The event mask is this connection's own on that window: the window's client and others keep theirs.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const auto cookie = xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    ScheduleDrain();
    if (error) {
        std::free(error);
        m_watched.erase(window);
        return false;
    }
    m_watched[window] = std::move(onGone);
    return true;
}

void MessageEndpoint::UnwatchWindow(WindowId window) {
    if (m_watched.erase(window) == 0 || !IsValid())
        return;
    const std::uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
    // A window that is gone meanwhile gives an error event, dropped like any other.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

namespace {

xcb_client_message_event_t MakeClientMessage(WindowId window, std::uint32_t type, const std::uint32_t (&fields)[5]) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, fields, sizeof fields);
    return event;
}

} // namespace

bool MessageEndpoint::Post(WindowId window, MessageId id, std::uint32_t wparam, std::uint32_t lparam) {
    if (!IsValid() || !window || !id)
        return false;
    const auto event = MakeClientMessage(window, id, {wparam, lparam, 0, 0, kPostTag});
    // An empty event mask delivers the event to the client that created the window.
    const auto cookie =
        xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    ScheduleDrain();
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

std::optional<std::int64_t> MessageEndpoint::Send(WindowId window, MessageId id, std::uint32_t wparam,
                                                  std::uint32_t lparam, std::chrono::milliseconds timeout,
                                                  const std::function<void()>& whileWaiting) {
    if (!IsValid() || !window || !id || m_bSending)
        return std::nullopt;
    if (window == m_window) {
        // To itself: call the handler directly, as the receiving side would.
        const auto it = m_handlers.find(id);
        if (it == m_handlers.end())
            return std::nullopt;
        const Handler handler = it->second;
        return handler(Message{id, wparam, lparam, true, m_window});
    }

    const std::uint32_t sequence = NextSequence();
    const auto event = MakeClientMessage(window, id, {wparam, lparam, sequence, m_window, kSendTag});
    const auto cookie =
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);

    // Until the answer only this wait reads the connection: a drain run by whileWaiting would take the answer.
    m_bSending = true;
    m_notifier->setEnabled(false);
    const QPointer<MessageEndpoint> alive(this);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<std::int64_t> result;
    bool done = false;
    while (!done) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
            EventPtr received(raw);
            const std::uint8_t type = EventType(raw);
            if (type == 0) {
                // An error: ours (no such window) ends the wait; others are dropped as in Drain.
                if (reinterpret_cast<const xcb_generic_error_t*>(raw)->full_sequence == cookie.sequence)
                    done = true;
                continue;
            }
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* ack = reinterpret_cast<const xcb_client_message_event_t*>(raw);
                const std::uint32_t* d = ack->data.data32;
                if (ack->type == m_ackAtom && ack->format == 32 && ack->window == m_window && d[0] == sequence &&
                    d[1] == id && d[2] == window) {
                    result = static_cast<std::int64_t>((static_cast<std::uint64_t>(d[4]) << 32) | d[3]);
                    done = true;
                    continue;
                }
                // Anything else, a late acknowledgement of an earlier send too, is handled after the wait.
            }
            m_pending.push_back(std::move(received));
        }
        if (done || xcb_connection_has_error(m_connection))
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (whileWaiting) {
            whileWaiting();
            if (!alive)
                return std::nullopt;
        }
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        const std::int64_t slice = whileWaiting ? 10 : 60000;
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<std::int64_t>(left.count(), slice)));
        if (ready < 0 && errno != EINTR)
            break;
    }
    m_bSending = false;
    m_notifier->setEnabled(xcb_connection_has_error(m_connection) == 0);
    // What came meanwhile, and a drain that whileWaiting asked for, run from the event loop.
    ScheduleDrain();
    return result;
}

void MessageEndpoint::ScheduleDrain() {
    if (m_drainScheduled || !m_connection)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(this, &MessageEndpoint::Drain, Qt::QueuedConnection);
}

void MessageEndpoint::Drain() {
    m_drainScheduled = false;
    if (!m_connection || m_bSending)
        return; // a waiting Send reads the connection and schedules the drain when it ends
    // Events that Send read while it waited come first: they are older than anything still in xcb's queue.
    for (;;) {
        EventPtr event;
        if (!m_pending.empty()) {
            event = std::move(m_pending.front());
            m_pending.pop_front();
        } else if (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
            event.reset(raw);
        } else {
            break;
        }
        if (!Handle(std::move(event)))
            return; // a handler destroyed the endpoint
    }
    if (const int error = xcb_connection_has_error(m_connection)) {
        qWarning("The message window's X connection broke (xcb error %d): no further messages can be read", error);
        m_notifier->setEnabled(false);
    }
}

bool MessageEndpoint::Handle(EventPtr event) {
    switch (EventType(event.get())) {
    case XCB_CLIENT_MESSAGE: {
        const auto* cm = static_cast<const xcb_client_message_event_t*>(event.get());
        if (cm->format != 32 || cm->window != m_window)
            return true; // not for us
        if (cm->type == m_ackAtom) {
            // The answer to a send that gave up waiting: its receiver answers again.
            if (!m_onLateAnswer)
                return true;
            const std::function<void(WindowId)> onLateAnswer = m_onLateAnswer;
            QPointer<MessageEndpoint> alive(this);
            onLateAnswer(cm->data.data32[2]);
            return static_cast<bool>(alive);
        }
        const auto it = m_handlers.find(cm->type);
        if (it == m_handlers.end())
            return true;
        const std::uint32_t* d = cm->data.data32;
        const std::uint32_t sequence = d[2];
        const WindowId replyWindow = d[3];
        Message message{cm->type, d[0], d[1], false};
        if (d[4] == kSendTag && sequence && replyWindow) {
            message.sent = true;
            message.sender = replyWindow;
        } else if (d[4] != kPostTag || sequence || replyWindow)
            return true;
        const Handler handler = it->second; // the handler may replace itself
        QPointer<MessageEndpoint> alive(this);
        const std::int64_t result = handler(message);
        if (!alive)
            return false;
        if (message.sent && IsValid()) {
            const auto value = static_cast<std::uint64_t>(result);
            const auto ack = MakeClientMessage(replyWindow, m_ackAtom,
                                               {sequence, message.id, m_window, static_cast<std::uint32_t>(value),
                                                static_cast<std::uint32_t>(value >> 32)});
            // A reply window that is gone gives an error event, dropped like any other.
            xcb_send_event(m_connection, 0, replyWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ack));
            xcb_flush(m_connection);
        }
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(event.get());
        const auto it = m_watched.find(destroyed->window);
        if (it == m_watched.end())
            return true;
        const std::function<void()> onGone = std::move(it->second);
        m_watched.erase(it);
        QPointer<MessageEndpoint> alive(this);
        onGone();
        return static_cast<bool>(alive);
    }
    case XCB_SELECTION_CLEAR: {
        const auto* clear = static_cast<const xcb_selection_clear_event_t*>(event.get());
        if (clear->owner == m_window)
            m_ownedSelections.erase(clear->selection);
        return true;
    }
    case XCB_SELECTION_REQUEST: {
        // The selection only marks the window; it holds no data, so every conversion is refused.
        const auto* request = static_cast<const xcb_selection_request_event_t*>(event.get());
        if (request->owner != m_window)
            return true;
        xcb_selection_notify_event_t notify;
        std::memset(&notify, 0, sizeof notify);
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = XCB_NONE;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(m_connection);
        return true;
    }
    default:
        return true; // errors of unchecked requests and anything else
    }
}

std::uint32_t MessageEndpoint::NextSequence() {
    if (++m_sequence == 0)
        m_sequence = 1;
    return m_sequence;
}

} // namespace platform
