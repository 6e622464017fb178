// The pointer as the display shows it: which cursor is shown, its picture and hot spot, and where the pointer is.
//
// A cursor "handle" is a number that changes whenever the displayed cursor changes (0: none known). Current()
// gives the picture of the cursor shown now; it is fetched again only when the handle changed, so asking every tick
// is cheap.
#pragma once

#include "platform/Geometry.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class CursorSource {
public:
    struct Cursor {
        uint32_t handle = 0; // 0: no cursor known
        QImage image;        // Format_ARGB32_Premultiplied; null when no cursor is known
        Point hotspot;       // the hot spot's offset inside the image

        bool IsNull() const { return image.isNull(); }
    };

    virtual ~CursorSource() = default;

    // The handle of the cursor shown now.
    virtual uint32_t CurrentHandle() = 0;
    // The cursor shown now, with its picture.
    virtual Cursor Current() = 0;
    // The pointer's position on the screen; nothing when it is on another screen or there is no display.
    virtual std::optional<Point> Position() = 0;
    // A descriptor that becomes readable when the pointer moved or its picture changed, or -1 when nothing tells.
    virtual int MotionNotifierHandle() { return -1; }

    // The cursor source of this display, or one that knows no cursor when there is no display.
    static std::unique_ptr<CursorSource> Create();
};

} // namespace platform
