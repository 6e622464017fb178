#include "platform/RawInput.h"

#include "platform/XConnection.h"

#include <xcb/xinput.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

// The worker thread owns the reading of events; the UI thread only sends requests (xcb is thread-safe for that).
class X11RawInputSource final : public RawInputSource {
public:
    X11RawInputSource(std::shared_ptr<XConnection> connection, Sink sink)
        : m_x(std::move(connection)), m_sink(std::move(sink)) {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_x->get(), &xcb_input_id);
        m_opcode = ext && ext->present ? ext->major_opcode : 0;
        // A window of our own, never shown: the message that ends the worker goes to it.
        m_wake = xcb_generate_id(m_x->get());
        xcb_create_window(m_x->get(), XCB_COPY_FROM_PARENT, m_wake, m_x->Root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(m_x->get());
        m_thread = std::thread([this] { Run(); });
    }

    ~X11RawInputSource() override {
        Listen(0);
        m_stop = true;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_wake;
        xcb_send_event(m_x->get(), 0, m_wake, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_x->get());
        if (m_thread.joinable())
            m_thread.join();
        xcb_destroy_window(m_x->get(), m_wake);
        xcb_flush(m_x->get());
    }

    bool Listen(unsigned devices) override {
        uint32_t mask = 0;
        if (devices & Mouse)
            mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
        if (devices & Keyboard)
            mask |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
        return m_x->SelectRawEvents(mask);
    }

    Point CursorPos() override {
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_query_pointer_reply_t> reply =
            TakeReply(xcb_query_pointer_reply(m_x->get(), xcb_query_pointer(m_x->get(), m_x->Root()), &error), error);
        return reply ? Point(reply->root_x, reply->root_y) : Point();
    }

    unsigned Modifiers() override {
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_query_pointer_reply_t> reply =
            TakeReply(xcb_query_pointer_reply(m_x->get(), xcb_query_pointer(m_x->get(), m_x->Root()), &error), error);
        if (!reply)
            return 0;
        return ((reply->mask & XCB_MOD_MASK_SHIFT) ? Shift : 0u) | ((reply->mask & XCB_MOD_MASK_CONTROL) ? Control : 0u);
    }

    bool IsUsable() const { return m_opcode != 0; }

private:
    void Run() {
        // xcb lets this thread wait for events while the UI thread sends requests and waits for their replies.
        while (!m_stop) {
            xcb_generic_event_t* event = xcb_wait_for_event(m_x->get());
            if (!event)
                break; // the connection broke
            Handle(event);
            std::free(event);
        }
    }

    void Handle(xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
        if (ge->extension != m_opcode)
            return;
        // The raw events share their head: device, time, detail.
        auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
        RawInputEvent out;
        out.detail = raw->detail;
        out.time = raw->time;
        out.sequence = raw->sequence;
        switch (ge->event_type) {
        case XCB_INPUT_RAW_MOTION: out.kind = RawInputEvent::Motion; break;
        case XCB_INPUT_RAW_BUTTON_PRESS: out.kind = RawInputEvent::ButtonPress; break;
        case XCB_INPUT_RAW_BUTTON_RELEASE: out.kind = RawInputEvent::ButtonRelease; break;
        case XCB_INPUT_RAW_KEY_PRESS: out.kind = RawInputEvent::KeyPress; break;
        case XCB_INPUT_RAW_KEY_RELEASE: out.kind = RawInputEvent::KeyRelease; break;
        default: return;
        }
        m_sink(out);
    }

    std::shared_ptr<XConnection> m_x;
    Sink m_sink;
    xcb_window_t m_wake = 0;
    uint8_t m_opcode = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

std::unique_ptr<RawInputSource> RawInputSource::Create(Sink sink) {
    std::shared_ptr<XConnection> connection = XConnection::Open();
    if (!connection || !connection->IsUsable())
        return nullptr;
    if (!connection->AnnounceInput2())
        return nullptr;
    auto source = std::make_unique<X11RawInputSource>(std::move(connection), std::move(sink));
    if (!source->IsUsable())
        return nullptr;
    return source;
}

} // namespace platform
