/*
 * Keeps the display's raw input for the picking tools. Start creates the source with a sink that
 * posts each record to the UI thread. SetListening switches device delivery and the pointer poll
 * on or off. Dispatch turns each record into calls on every listener. A shared pending-move flag,
 * set on the source's thread and cleared in Dispatch, lets only one motion wait at a time; Stop
 * releases the source.
 */
#include "controller/CInputMonitor.h"

#include <QMetaObject>
#include <QPointer>

namespace {

// The error value Start returns when no source could be made.
constexpr int kFailed = -1;
// X key codes are the keyboard's scan codes plus 8.
constexpr uint32_t kXKeyCodeOffset = 8;

} // namespace

CInputMonitor::CInputMonitor() {
    m_pointerPoll.setInterval(kPointerPollMs);
    connect(&m_pointerPoll, &QTimer::timeout, this, &CInputMonitor::PollPointer);
}

CInputMonitor::~CInputMonitor() {
    Stop();
}

// While a source exists, a second Start keeps it and its device mask.
int CInputMonitor::Start(QWidget* /*window*/, unsigned devices) {
    if (m_source)
        return 0;
    // The sink runs on the source's thread: it only queues the record for the UI thread. The receiver is this
    // object, so records still queued when it is gone are dropped by Qt.
    QPointer<CInputMonitor> self(this);
    // The flag is captured by its shared pointer, so the sink can test it on the source's thread
    // without touching the monitor.
    std::shared_ptr<std::atomic<bool>> movePending = m_movePending;
    m_source = platform::RawInputSource::Create([self, movePending](const platform::RawInputEvent& event) {
        // exchange returns the previous value: when a move is already queued, this one is dropped.
        if (event.kind == platform::RawInputEvent::Motion && movePending->exchange(true))
            return;
        QMetaObject::invokeMethod(self.data(), [self, event] {
            if (self)
                self->Dispatch(event);
        }, Qt::QueuedConnection);
    });
    if (!m_source)
        return kFailed;
    // Only the two device bits are kept; for example, 7 becomes 3.
    m_devices = devices & (DeviceMouse | DeviceKeyboard);
    return 0;
}

bool CInputMonitor::StartAndAcquire(QWidget* window, unsigned devices) {
    return Start(window, devices) == 0 && m_source != nullptr;
}

void CInputMonitor::AddListener(CFunImplementBase* listener) {
    if (listener)
        m_listeners.push_back(listener);
}

bool CInputMonitor::SetListening(bool bOn) {
    if (!m_source)
        return false;
    // When the state does not change, the source is not asked again.
    if (bOn == m_bListening)
        return true;
    m_bListening = bOn;
    const bool ok = m_source->Listen(bOn ? m_devices : 0);
    if (bOn && (m_devices & DeviceMouse)) {
        // The listeners see the pointer from its first move on, not where it rests when listening starts.
        m_lastMove = m_source->CursorPos();
        m_pointerPoll.start();
    } else {
        m_pointerPoll.stop();
    }
    return ok;
}

void CInputMonitor::PollPointer() {
    if (!m_source || !m_bListening)
        return;
    if (m_source->CursorPos() != m_lastMove)
        Dispatch(platform::RawInputEvent{platform::RawInputEvent::Motion});
}

void CInputMonitor::Stop() {
    m_pointerPoll.stop();
    // Joins the source's thread; records it queued are dropped with this object.
    m_source.reset();
    m_bListening = false;
}

void CInputMonitor::Dispatch(const platform::RawInputEvent& event) {
    using platform::RawInputEvent;
    if (event.kind == RawInputEvent::Motion)
        m_movePending->store(false);
    const bool mouse = event.kind == RawInputEvent::Motion || event.kind == RawInputEvent::ButtonPress ||
                       event.kind == RawInputEvent::ButtonRelease;
    if (mouse) {
        const platform::Point pos = m_source ? m_source->CursorPos() : platform::Point();
        const unsigned keys = m_source ? m_source->Modifiers() : 0;
        if (event.kind == RawInputEvent::Motion)
            m_lastMove = pos;
        const bool down = event.kind == RawInputEvent::ButtonPress;
        // A copy: a listener may change the list (Stop at exit).
        const std::vector<CFunImplementBase*> listeners = m_listeners;
        for (CFunImplementBase* l : listeners) {
            unsigned flags = keys;
            if (event.kind == RawInputEvent::Motion) {
                l->OnMouseMove(flags, pos.x, pos.y);
                continue;
            }
            // Detail 1 maps to the left button, 3 to the right and 2 to the middle; 4 and 5 are
            // wheel steps.
            switch (event.detail) {
            case 1:
                flags |= 1;
                down ? l->OnLButtonDown(flags, pos.x, pos.y) : l->OnLButtonUp(flags, pos.x, pos.y);
                break;
            case 3:
                flags |= 2;
                down ? l->OnRButtonDown(flags, pos.x, pos.y) : l->OnRButtonUp(flags, pos.x, pos.y);
                break;
            case 2:
                flags |= 0x10;
                down ? l->OnMButtonDown(flags, pos.x, pos.y) : l->OnMButtonUp(flags, pos.x, pos.y);
                break;
            case 4:
            case 5:
                // Only the press of a wheel step counts and its release is ignored; for example,
                // detail 5 pressed gives a delta of -120.
                if (down)
                    l->OnMouseWheel(flags, event.detail == 4 ? 120 : -120, pos.x, pos.y);
                break;
            default:
                break;
            }
        }
        return;
    }
    // Example: X code 9 gives 1, the Esc scan code; a code below 8 gives 0.
    const uint32_t key = event.detail >= kXKeyCodeOffset ? event.detail - kXKeyCodeOffset : 0;
    const std::vector<CFunImplementBase*> listeners = m_listeners;
    for (CFunImplementBase* l : listeners) {
        if (event.kind == RawInputEvent::KeyPress)
            l->OnKeyDown(key, event.time, event.sequence);
        else
            l->OnKeyUp(key, event.time, event.sequence);
    }
}
