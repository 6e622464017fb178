#include "platform/X11DamageTracker.h"

#include "platform/XConnection.h"

#include <xcb/damage.h>
#include <xcb/xfixes.h>

namespace platform {

X11DamageTracker::X11DamageTracker(std::shared_ptr<XConnection> connection) : m_connection(std::move(connection)) {}

std::unique_ptr<X11DamageTracker> X11DamageTracker::Create(std::shared_ptr<XConnection> connection) {
    if (!connection || !connection->IsUsable())
        return nullptr;
    xcb_connection_t* c = connection->get();
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!damage || !damage->present || !xfixes || !xfixes->present)
        return nullptr;
    // Both versions must be announced on this connection before any other request of the extension.
    const xcb_xfixes_query_version_cookie_t fixesCookie =
        xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    const xcb_damage_query_version_cookie_t damageCookie =
        xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION);
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_xfixes_query_version_reply_t> fixesVersion =
        TakeReply(xcb_xfixes_query_version_reply(c, fixesCookie, &error), error);
    error = nullptr;
    XReply<xcb_damage_query_version_reply_t> damageVersion =
        TakeReply(xcb_damage_query_version_reply(c, damageCookie, &error), error);
    if (!fixesVersion || fixesVersion->major_version < 2 || !damageVersion)
        return nullptr;

    std::unique_ptr<X11DamageTracker> tracker(new X11DamageTracker(connection));
    tracker->m_notifyEvent = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    const uint32_t region = xcb_generate_id(c);
    if (!connection->Check(xcb_xfixes_create_region_checked(c, region, 0, nullptr)))
        return nullptr;
    tracker->m_region = region;
    return tracker;
}

bool X11DamageTracker::StartTracking() {
    if (m_failed)
        return false;
    m_failed = true;
    xcb_connection_t* c = m_connection->get();
    const uint32_t id = xcb_generate_id(c);
    if (!m_connection->Check(xcb_damage_create_checked(c, id, m_connection->Root(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)))
        return false;
    // A window's damage starts as the whole window: emptied, so that only what changes from now on is told.
    xcb_damage_subtract(c, id, XCB_NONE, XCB_NONE);
    xcb_flush(c);
    m_damage = id;
    m_failed = false;
    return true;
}

X11DamageTracker::~X11DamageTracker() {
    if (!m_connection->IsUsable())
        return;
    xcb_connection_t* c = m_connection->get();
    if (m_damage != 0)
        xcb_damage_destroy(c, m_damage);
    if (m_region != 0)
        xcb_xfixes_destroy_region(c, m_region);
    xcb_flush(c);
}

bool X11DamageTracker::ReadEvents() {
    bool notified = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->get())) {
        XReply<xcb_generic_event_t> owned(event);
        // Other events (errors of unchecked requests among them) are not ours to handle; they are dropped.
        if ((event->response_type & 0x7F) == m_notifyEvent &&
            reinterpret_cast<const xcb_damage_notify_event_t*>(event)->damage == m_damage)
            notified = true;
    }
    return notified;
}

ScreenCapture::Changes X11DamageTracker::Take() {
    if (!m_connection->IsUsable())
        return {};
    // The server tracks damage from the first ask on: a capture that never asks costs it nothing.
    if (m_damage == 0) {
        // Everything changed for this ask; from the next on, only what changed is told (without a damage object,
        // everything always changed).
        m_all = !StartTracking();
        return {};
    }
    xcb_connection_t* c = m_connection->get();
    const bool notified = ReadEvents();
    if (m_all) {
        // Emptied so that the next change sends an event again; what came before is covered by "everything".
        xcb_damage_subtract(c, m_damage, XCB_NONE, XCB_NONE);
        xcb_flush(c);
        m_all = false;
        return {};
    }
    if (!notified)
        return {false, {}};
    // Taking the damage empties it; a change after this sends the next event. The fetch's reply comes after the
    // subtract is done, so it holds everything taken.
    xcb_damage_subtract(c, m_damage, XCB_NONE, m_region);
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_xfixes_fetch_region_reply_t> reply =
        TakeReply(xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, m_region), &error), error);
    if (!reply) {
        m_all = true;
        return {};
    }
    ScreenCapture::Changes changes{false, {}};
    const xcb_rectangle_t* rects = xcb_xfixes_fetch_region_rectangles(reply.get());
    const int count = xcb_xfixes_fetch_region_rectangles_length(reply.get());
    changes.rects.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        changes.rects.emplace_back(rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height);
    return changes;
}

} // namespace platform
