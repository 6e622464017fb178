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
//
// Changes: a source that can tell what changed on the screen (TakeChanges) can also bring its last frame up to date
// in place (CaptureParts): only the rows that changed are copied again, straight into the frame's memory, so an image
// that wraps the last frame shows the new pixels too, and a caller that drew into it (the pointer) finds its drawing
// overwritten exactly there. A source that cannot tell says "everything changed" and copies whole frames.
#pragma once

#include "platform/Geometry.h"

#include <QImage>

#include <memory>
#include <vector>

namespace platform {

class ScreenCapture {
public:
    struct Frame {
        QImage image; // Format_RGB32, the size of area; null when nothing was copied
        Rect area;    // the part of the asked area that was copied, in root coordinates

        bool IsNull() const { return image.isNull(); }
    };

    // What changed on the screen since the last ask, in root coordinates.
    struct Changes {
        bool all = true;         // unknown: everything may have changed (no tracking, or the first ask)
        std::vector<Rect> rects; // else these; none when the screen stayed still
    };

    virtual ~ScreenCapture() = default;

    virtual Frame Capture(const Rect& area) = 0;
    // Empties what was collected so far. By default everything changed every time.
    virtual Changes TakeChanges() { return {}; }
    // A descriptor that becomes readable when the screen may have changed (changes are waiting for TakeChanges), or
    // -1 when nothing tells: a caller may then sleep until it is readable instead of asking at every frame.
    virtual int ChangeNotifierHandle() { return -1; }
    // Brings the last frame of the area up to date: copies again the rows the rectangles (root coordinates) cover,
    // as bands of the frame's full width, into the frame's memory, and gives the frame; copied gets the parts copied
    // (root coordinates). A whole new frame is copied instead (copied: its area) when the last copy was not a whole
    // frame of this same area, when the rows cover most of the area, or when this source cannot copy parts (the
    // default). A null frame when the copy failed: the caller then holds nothing valid and copies a whole frame.
    virtual Frame CaptureParts(const Rect& area, const std::vector<Rect>& rects, std::vector<Rect>& copied);
    // The rectangle of the whole screen (the root window); empty when there is no screen.
    virtual Rect ScreenRect() = 0;

    // The capture of this display: the X11 one, or one that captures nothing when there is no display.
    static std::unique_ptr<ScreenCapture> Create();
};

} // namespace platform
