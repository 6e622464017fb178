/*
 * Serves the cursor picture, its serial and the pointer position from one X connection whose
 * events it reads itself. The constructor enables XFixes, selects cursor-change events on the
 * root, fills the cache with one fetch and then asks for raw motion; each step is skipped when an
 * earlier one fails. With events selected, CurrentHandle and Current drain the queue to learn the
 * shown serial and fetch only when it differs from the cache; otherwise every call fetches.
 * Position reuses the last queried point while no raw motion arrives.
 */
#include "platform/X11CursorSource.h"

#include "platform/XConnection.h"

#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <cstring>

namespace platform {

namespace {

// Cursors are small; a larger picture than this from the server is refused rather than allocated.
constexpr int kMaxCursorSide = 1024;

} // namespace

X11CursorSource::X11CursorSource(std::shared_ptr<XConnection> connection) : m_connection(std::move(connection)) {
    if (!m_connection || !m_connection->IsUsable())
        return;
    xcb_connection_t* c = m_connection->get();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present)
        return;
    // The version must be announced before any other XFixes request.
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_xfixes_query_version_reply_t> version =
        TakeReply(xcb_xfixes_query_version_reply(
                      c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), &error),
                  error);
    // A failed query or a major version below 1 leaves m_xfixes false, so IsUsable stays false and
    // every public call gives an empty result.
    if (!version || version->major_version < 1)
        return;
    m_xfixes = true;
    m_cursorNotify = uint8_t(ext->first_event + XCB_XFIXES_CURSOR_NOTIFY);
    m_events = m_connection->Check(
        xcb_xfixes_select_cursor_input_checked(c, m_connection->Root(), XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR));
    // A failed first fetch is not fatal: Current fetches again while the cache holds no picture.
    Fetch();
    SelectRawMotion();
}

void X11CursorSource::SelectRawMotion() {
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection->get(), &xcb_input_id);
    // Raw motion is selected only when cursor events are; on any failure m_inputOpcode stays 0 and
    // Position asks the server on every call.
    if (m_events && input && input->present && m_connection->AnnounceInput2() &&
        m_connection->SelectRawEvents(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION))
        m_inputOpcode = input->major_opcode;
}

X11CursorSource::~X11CursorSource() = default;

bool X11CursorSource::IsUsable() const {
    return m_xfixes && m_connection->IsUsable();
}

void X11CursorSource::ReadEvents() {
    xcb_connection_t* c = m_connection->get();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        XReply<xcb_generic_event_t> owned(event);
        // The top bit of response_type marks events sent by another client and is masked off; a
        // generic event counts as motion only when its extension byte is XInput's opcode.
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
            if (m_inputOpcode != 0 && reinterpret_cast<const xcb_ge_generic_event_t*>(event)->extension == m_inputOpcode)
                m_moved = true;
            continue;
        }
        if ((event->response_type & 0x7F) != m_cursorNotify)
            continue;
        const auto* notify = reinterpret_cast<const xcb_xfixes_cursor_notify_event_t*>(event);
        // Several notifications in one drain leave the last one's serial.
        if (notify->subtype == XCB_XFIXES_CURSOR_NOTIFY_DISPLAY_CURSOR)
            m_shownSerial = notify->cursor_serial;
    }
}

bool X11CursorSource::Fetch() {
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_xfixes_get_cursor_image_reply_t> reply =
        TakeReply(xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), &error), error);
    if (!reply)
        return false;
    const int width = reply->width;
    const int height = reply->height;
    // The length check keeps the row copies below inside the reply: a 32x32 cursor needs at least
    // 1024 pixel words.
    if (width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide ||
        xcb_xfixes_get_cursor_image_cursor_image_length(reply.get()) < width * height)
        return false;
    // Set even when the picture is already cached, so the handle stays current when events are not
    // selected.
    m_shownSerial = reply->cursor_serial;
    if (reply->cursor_serial == m_cached.handle && !m_cached.IsNull())
        return true;
    // The server's pixels are 32-bit premultiplied ARGB words, which is QImage's Format_ARGB32_Premultiplied.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    // Copied through scanLine, so the image's own stride is used rather than assumed to be width *
    // 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * size_t(width), size_t(width) * 4);
    // The cache changes only after the image is complete, so a failed fetch leaves the previous
    // picture in place.
    m_cached.handle = reply->cursor_serial;
    m_cached.image = std::move(image);
    m_cached.hotspot = Point(reply->xhot, reply->yhot);
    return true;
}

uint32_t X11CursorSource::CurrentHandle() {
    if (!IsUsable())
        return 0;
    if (m_events)
        ReadEvents();
    else
        Fetch();
    return m_shownSerial;
}

CursorSource::Cursor X11CursorSource::Current() {
    if (!IsUsable())
        return {};
    if (m_events) {
        ReadEvents();
        if ((m_shownSerial != m_cached.handle || m_cached.IsNull()) && !Fetch())
            return {};
    } else if (!Fetch()) {
        return {};
    }
    return m_cached;
}

std::optional<Point> X11CursorSource::Position() {
    if (!IsUsable())
        return std::nullopt;
    // A tenth of a second: how long a pointer warped by a program may show at its old place.
    constexpr qint64 kStillPointerMs = 100;
    if (m_inputOpcode != 0) {
        ReadEvents();
        // With no raw motion since a query 40 ms ago, the stored point comes back; at 100 ms,
        // after motion, or when the last query failed, the server is asked again and the timer
        // restarts.
        if (!m_moved && m_position && m_positionAge.isValid() && m_positionAge.elapsed() < kStillPointerMs)
            return m_position;
        m_moved = false;
        m_positionAge.start();
        m_position = QueryPosition();
        return m_position;
    }
    return QueryPosition();
}

int X11CursorSource::MotionNotifierHandle() {
    // Raw motion and cursor changes both arrive on this connection; without either, only asking tells.
    if (!IsUsable() || m_inputOpcode == 0 || !m_events)
        return -1;
    return xcb_get_file_descriptor(m_connection->get());
}

std::optional<Point> X11CursorSource::QueryPosition() {
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_query_pointer_reply_t> reply =
        TakeReply(xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection->Root()), &error), error);
    if (!reply || !reply->same_screen)
        return std::nullopt;
    return Point(reply->root_x, reply->root_y);
}

} // namespace platform
