// Screen capture on X11: copies an area of the root window, clipped to the root, so that an area reaching past the
// screen never becomes an X error (the server refuses GetImage outside the drawable).
//
// With MIT-SHM the server writes the pixels straight into one shared-memory segment of ours (a memfd passed to the
// server when it takes descriptors, else a private SysV segment; mode 0600 either way). The segment is kept while the
// area size stays and made anew when it changes, and the frame's QImage wraps it without a copy. Without MIT-SHM (a
// remote display) the frame wraps the GetImage reply instead, again without a copy. Only roots of depth 24 or 32
// with 32 bits per pixel in the host's byte order are read; any other root captures nothing.
//
// Changes come from the DAMAGE extension on the root, on this capture's own connection (no second connection, and
// no round trip on a tick when nothing changed). Parts of the last frame are copied again as bands of full rows
// straight into the segment at the band's row offset: a band has the frame's stride, so no copy is made on our side.
// A whole frame is copied instead on the first copy of an area, when the area moves or changes size, when the bands
// cover most of it, without MIT-SHM, and without DAMAGE (then every ask says everything changed).
#pragma once

#include "platform/ScreenCapture.h"

#include <memory>

namespace platform {

class X11DamageTracker;
class XConnection;

class X11ScreenCapture final : public ScreenCapture {
public:
    // Auto: a memfd segment when the server takes descriptors, else a SysV segment, else GetImage. The others force
    // one way (tests, the benchmark); a forced SysV segment still falls back to GetImage when it cannot be made.
    enum class Transport { Auto, SysVSharedMemory, GetImage };

    explicit X11ScreenCapture(std::shared_ptr<XConnection> connection, Transport transport = Transport::Auto);
    // A capture on a connection of its own to $DISPLAY; null when there is no display or it cannot be read.
    static std::unique_ptr<X11ScreenCapture> Open(Transport transport = Transport::Auto);
    ~X11ScreenCapture() override;
    X11ScreenCapture(const X11ScreenCapture&) = delete;
    X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

    Frame Capture(const Rect& area) override;
    Changes TakeChanges() override;
    int ChangeNotifierHandle() override;
    Frame CaptureParts(const Rect& area, const std::vector<Rect>& rects, std::vector<Rect>& copied) override;
    Rect ScreenRect() override;

    // The bands that CaptureParts copies for the rectangles inside a frame's area (root coordinates): full rows,
    // sorted, rows closer than a few apart merged into one band.
    static std::vector<Rect> BandsFor(const Rect& frameArea, const std::vector<Rect>& rects);
    // Changes are known (DAMAGE on this display).
    bool TracksChanges() const { return m_damage != nullptr; }

    // A connection and a root whose pixels this class can read.
    bool IsUsable() const;
    // Copies go through shared memory (false before the first copy when the server lacks MIT-SHM or after making a
    // segment failed; then GetImage is used).
    bool UsesSharedMemory() const { return m_shm; }

private:
    struct Segment;

    std::shared_ptr<Segment> SegmentFor(int width, int height);
    std::shared_ptr<Segment> MakeFdSegment(int width, int height);
    std::shared_ptr<Segment> MakeSysVSegment(int width, int height);
    Frame CaptureShared(const std::shared_ptr<Segment>& segment, const Rect& area);
    Frame CaptureGetImage(const Rect& area);
    Frame WholeFrame(const Rect& area, std::vector<Rect>& copied);
    static QImage WrapSegment(const std::shared_ptr<Segment>& segment);

    std::shared_ptr<XConnection> m_connection;
    bool m_formatKnown = false; // the root's pixels are 32-bit xRGB in host order
    bool m_shm = false;         // MIT-SHM present and wanted
    bool m_shmFd = false;       // the server takes segments as descriptors (MIT-SHM 1.2)
    // The segment of the current area size. Frames hold it too, so it lives until the last of them is gone.
    std::shared_ptr<Segment> m_segment;
    std::unique_ptr<X11DamageTracker> m_damage; // null without DAMAGE
    // The segment holds a whole frame of m_wholeArea (as asked), copied from m_wholeCopied (clipped to the screen).
    bool m_whole = false;
    Rect m_wholeArea;
    Rect m_wholeCopied;
};

} // namespace platform
