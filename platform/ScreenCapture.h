// Copies of an area of the screen, for the capture loop of the viewer.
//
// Capture copies the asked area (root-window coordinates, right and bottom exclusive) clipped to the screen; the
// frame says which part was copied. An area with nothing on the screen, or a failed copy, gives a null frame: the
// caller paints nothing new for that tick.
//
// Who owns the pixels: the frame's image may wrap memory that belongs to the source (the shared-memory segment the
// display server writes into). It is valid until the next Capture of the same source; the next Capture writes into
// the same memory while the area size stays. A caller that keeps a frame longer copies it (QImage::copy). The memory
// itself is never freed under an image that still refers to it.
#pragma once

#include "platform/Geometry.h"

#include <QImage>

#include <memory>

namespace platform {

class ScreenCapture {
public:
    struct Frame {
        QImage image; // Format_RGB32, the size of area; null when nothing was copied
        Rect area;    // the part of the asked area that was copied, in root coordinates

        bool IsNull() const { return image.isNull(); }
    };

    virtual ~ScreenCapture() = default;

    virtual Frame Capture(const Rect& area) = 0;
    // The rectangle of the whole screen (the root window); empty when there is no screen.
    virtual Rect ScreenRect() = 0;

    // The capture of this display: the X11 one, or one that captures nothing when there is no display.
    static std::unique_ptr<ScreenCapture> Create();
};

} // namespace platform
