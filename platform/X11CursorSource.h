// The cursor on X11 through XFixes: the handle is the XFixes cursor serial, the picture comes from
// GetCursorImage (ARGB, premultiplied) and the hot spot with it.
//
// The source asks for XFixes cursor-change events on the root, so it learns a new serial without fetching the
// picture; the picture is fetched only when the serial differs from the cached one. It reads events from its
// connection, so the connection must be its own (see XConnection.h). Without XFixes 2 there is no cursor.
//
// The position: with XInput 2 the source also asks for raw motion events, which tell that the pointer moved; while
// none came, the position last asked is given again for up to a tenth of a second (a program that warps the pointer
// moves it without a raw event), so a still pointer costs no round trip on most frames.
#pragma once

#include "platform/CursorSource.h"

#include <QElapsedTimer>

#include <memory>

namespace platform {

class XConnection;

class X11CursorSource final : public CursorSource {
public:
    explicit X11CursorSource(std::shared_ptr<XConnection> connection);
    ~X11CursorSource() override;
    X11CursorSource(const X11CursorSource&) = delete;
    X11CursorSource& operator=(const X11CursorSource&) = delete;

    uint32_t CurrentHandle() override;
    Cursor Current() override;
    std::optional<Point> Position() override;
    int MotionNotifierHandle() override;

    // A connection and XFixes.
    bool IsUsable() const;

private:
    // Reads the pending cursor events; the last one's serial becomes the shown handle.
    void ReadEvents();
    // Fetches the picture of the cursor shown now into the cache.
    bool Fetch();
    // Asks for raw motion events (XInput 2), which tell that the pointer moved.
    void SelectRawMotion();
    std::optional<Point> QueryPosition();

    std::shared_ptr<XConnection> m_connection;
    bool m_xfixes = false;
    bool m_events = false;      // cursor-change events arrive, so the serial is known without a fetch
    uint8_t m_cursorNotify = 0; // event code of XFixes CursorNotify
    uint32_t m_shownSerial = 0; // the serial of the cursor shown, as the events last said
    Cursor m_cached;            // the last picture fetched
    uint8_t m_inputOpcode = 0;  // XInput's major opcode when raw motion events arrive, else 0
    bool m_moved = true;        // a raw motion came since the position was last asked
    std::optional<Point> m_position; // the position last asked
    QElapsedTimer m_positionAge;
};

} // namespace platform
