// Registered messages between our programs on one X display: the message transport.
//
// - A message id is the atom of the message's text, interned on the display, so both programs get the same id.
// - Each program has a MessageEndpoint: a small unmapped InputOnly window of its own on its own xcb connection. A
//   program makes its endpoint findable by owning the selection "ORVANTA_WNDCLASS_<class>" named after its window
//   class; another program finds it with FindWindowByClass (the selection owner). Ownership ends with the window, so
//   a program that is gone is not found.
// - Post sends a ClientMessage to the window and does not wait for the receiver.
// - Send sends a ClientMessage carrying a sequence number and the sender's own window, and waits for the receiver's
//   acknowledgement, which carries the handler's result. The receiver acknowledges only after its handler has
//   returned, so whatever the sender keeps alive until Send returns (a shared-memory block with the arguments) lives
//   across the receiver's whole handling. A send that is not acknowledged within the timeout returns nothing; its
//   late acknowledgement is recognised by its sequence number, never taken for another send's, and only tells the
//   late-answer handler that the receiver answers again.
// - Destroying an endpoint waits until the X server has handled everything it sent (a round trip), so that a program
//   may end right after its last acknowledgement or post: the server drops what it has not read yet from a connection
//   that hung up.
//
// Wire format (ClientMessage, format 32, five 32-bit fields):
//   message:         type = message id; [0] wparam, [1] lparam, [2] sequence (0 for a post), [3] reply window (0 for
//                    a post), [4] kPostTag or kSendTag
//   acknowledgement: type = "ORVANTA_MESSAGE_ACK"; [0] sequence, [1] message id, [2] window the message went to,
//                    [3] result low 32 bits, [4] result high 32 bits
//
// Received ClientMessages are outside input: only format 32 messages addressed to the endpoint's window, of a
// message id that has a handler, with a consistent tag, sequence and reply window are delivered; acknowledgements
// count only when they match the send that is waiting (sequence, message and window). Everything else is dropped.
// X does not tell who sent a ClientMessage: any client on the display can send one to any window, and any client
// can take a selection. The receiver cannot authenticate the sender; the sender finds its peer only as the current
// selection owner.
//
// Threads: an endpoint belongs to the thread that created it; its socket notifier delivers messages to the handlers
// on that thread's event loop. The free functions may be called from any thread.
//
// While Send waits it dispatches nothing: messages that reach the endpoint meanwhile are queued and delivered, in
// order, from the event loop after Send has returned. So two endpoints that send to each other at the same moment
// both time out; our protocol avoids that (commands are sent one way, events are only posted back). A sender whose
// window must keep answering gives Send a function to call while it waits (turning its event loop); the endpoint
// reads nothing else meanwhile, and a Send from inside that function is refused.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

using WindowId = std::uint32_t;
using MessageId = std::uint32_t;

// The id of a registered message (the atom of its text); 0 when there is no display or the text is empty.
MessageId RegisterMessage(const QString& text);

// The window that owns the selection of the window class, or 0 when there is none (or no display).
WindowId FindWindowByClass(const QString& windowClass);

// The selection a program owns for its window class: "ORVANTA_WNDCLASS_<class>".
QString ClassSelectionName(const QString& windowClass);

struct Message {
    MessageId id = 0;
    std::uint32_t wparam = 0;
    std::uint32_t lparam = 0;
    bool sent = false; // true for a send (the handler's result goes back), false for a post
    WindowId sender = 0; // a send's reply window (the sender's endpoint, as it says); 0 for a post
};

class MessageEndpoint : public QObject {
public:
    using Handler = std::function<std::int64_t(const Message&)>;

    static constexpr std::uint32_t kPostTag = 0x4F525650; // "ORVP"
    static constexpr std::uint32_t kSendTag = 0x4F525653; // "ORVS"

    // Connects to the display of $DISPLAY and creates the endpoint's window; IsValid() tells whether that worked.
    explicit MessageEndpoint(QObject* parent = nullptr);
    ~MessageEndpoint() override;
    MessageEndpoint(const MessageEndpoint&) = delete;
    MessageEndpoint& operator=(const MessageEndpoint&) = delete;

    bool IsValid() const;
    WindowId Window() const { return m_window; }
    // Whether a Send waits now (the caller is inside its whileWaiting).
    bool IsSending() const { return m_bSending; }

    // Takes the class's selection for this endpoint's window (a previous owner loses it); true when the endpoint
    // owns it afterwards. OwnsClass turns false when another client takes the selection away.
    bool OwnClass(const QString& windowClass);
    bool OwnsClass(const QString& windowClass) const;

    // Messages of this id are delivered to the handler; an empty handler stops that. A post's result is ignored.
    // A handler may destroy the endpoint (deleteLater is the better habit); a send whose handler destroyed it is not
    // acknowledged.
    void SetHandler(MessageId id, Handler handler);

    // Calls onGone once when the window is destroyed (its client ended or was killed), from the event loop. A window
    // already watched gets the new callback. False, and no call, when the window does not exist now. The callback may
    // destroy the endpoint.
    bool WatchWindow(WindowId window, std::function<void()> onGone);
    // Stops watching the window; nothing when it is not watched.
    void UnwatchWindow(WindowId window);

    // Posts the message to the window without waiting for the receiver. False when the endpoint is not valid, the
    // id or window is 0, or the X server refused it (no such window).
    bool Post(WindowId window, MessageId id, std::uint32_t wparam, std::uint32_t lparam);

    // Sends the message and waits up to the timeout for the receiver's result. Nothing when the endpoint is not
    // valid, the window does not exist, no acknowledgement came in time, or another Send of this endpoint is waiting.
    // whileWaiting, when given, is called about every 10 ms until the answer comes; it may destroy the endpoint (the
    // send gives nothing then).
    std::optional<std::int64_t> Send(WindowId window, MessageId id, std::uint32_t wparam, std::uint32_t lparam,
                                     std::chrono::milliseconds timeout, const std::function<void()>& whileWaiting = {});

    // Called, from the event loop, with the window a send went to when its acknowledgement comes after the send gave
    // up waiting: that receiver answers again. An empty function stops that.
    void SetLateAnswerHandler(std::function<void(WindowId)> handler) { m_onLateAnswer = std::move(handler); }

private:
    struct FreeEvent {
        void operator()(void* event) const;
    };
    using EventPtr = std::unique_ptr<void, FreeEvent>; // an xcb event (a typedef xcb does not let us declare)

    void Drain();
    void ScheduleDrain();
    // False when the endpoint was destroyed by a handler.
    bool Handle(EventPtr event);
    std::uint32_t NextSequence();

    xcb_connection_t* m_connection = nullptr;
    WindowId m_window = 0;
    std::uint32_t m_ackAtom = 0;
    std::uint32_t m_sequence = 0;
    QSocketNotifier* m_notifier = nullptr; // child of this endpoint
    std::map<MessageId, Handler> m_handlers;
    std::set<std::uint32_t> m_ownedSelections;
    std::map<QString, std::uint32_t> m_classSelections; // class -> selection atom
    std::map<WindowId, std::function<void()>> m_watched; // other clients' windows whose destruction is awaited
    std::deque<EventPtr> m_pending;                     // read while Send waited, not yet handled
    std::function<void(WindowId)> m_onLateAnswer;
    bool m_drainScheduled = false;
    bool m_bSending = false; // a Send waits: only it reads the connection
};

} // namespace platform
