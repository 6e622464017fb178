// Screen capture on X11: copies an area of the root window, clipped to the root, so that an area reaching past the
// screen never becomes an X error (the server refuses GetImage outside the drawable).
//
// With MIT-SHM the server writes the pixels straight into one shared-memory segment of ours (a memfd passed to the
// server when it takes descriptors, else a private SysV segment; mode 0600 either way). The segment is kept while the
// area size stays and made anew when it changes, and the frame's QImage wraps it without a copy. Without MIT-SHM (a
// remote display) the frame wraps the GetImage reply instead, again without a copy. Only roots of depth 24 or 32
// with 32 bits per pixel in the host's byte order are read; any other root captures nothing.
#pragma once

#include "platform/ScreenCapture.h"

#include <memory>

namespace platform {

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
    Rect ScreenRect() override;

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

    std::shared_ptr<XConnection> m_connection;
    bool m_formatKnown = false; // the root's pixels are 32-bit xRGB in host order
    bool m_shm = false;         // MIT-SHM present and wanted
    bool m_shmFd = false;       // the server takes segments as descriptors (MIT-SHM 1.2)
    // The segment of the current area size. Frames hold it too, so it lives until the last of them is gone.
    std::shared_ptr<Segment> m_segment;
};

} // namespace platform
