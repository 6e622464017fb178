#include "platform/X11ScreenCapture.h"

#include "platform/X11DamageTracker.h"
#include "platform/XConnection.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>

namespace platform {

// One shared-memory segment attached to the server. Owned jointly by the capture (while the area size stays) and by
// every frame image that wraps it, so it is detached and unmapped only when the last of them lets go.
struct X11ScreenCapture::Segment {
    std::shared_ptr<XConnection> connection;
    xcb_shm_seg_t id = 0;
    void* memory = nullptr;
    size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool sysv = false;

    Segment() = default;
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment() {
        if (id != 0 && connection->IsUsable()) {
            // Checked and discarded: an error (the server already dropped it) neither waits nor piles up as an event.
            xcb_discard_reply(connection->get(), xcb_shm_detach_checked(connection->get(), id).sequence);
            xcb_flush(connection->get());
        }
        // The server writes only while a copy request runs, and each copy waits for its reply, so no write is in
        // flight here; the server's own mapping stays valid until it handles the detach.
        if (memory)
            sysv ? void(shmdt(memory)) : void(munmap(memory, bytes));
    }
};

namespace {

// Cleanup of a frame image that wraps a segment: drops the image's share of it.
void ReleaseSegment(void* info) {
    delete static_cast<std::shared_ptr<void>*>(info);
}
// Rows of changes closer than this are copied as one band: one request fewer for a few rows more.
constexpr int kBandGap = 8;

// Cleanup of a frame image that wraps a GetImage reply.
void ReleaseReply(void* reply) {
    std::free(reply);
}

// True when the root's pixels are 32-bit words 0x??RRGGBB in the host's byte order, which is QImage::Format_RGB32.
bool RootIsRgb32(xcb_connection_t* c, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t hostOrder =
        std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder || (screen.root_depth != 24 && screen.root_depth != 32))
        return false;
    bool formatOk = false;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == screen.root_depth)
            formatOk = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!formatOk)
        return false;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&screen); d.rem > 0; xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen.root_visual)
                return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
        }
    }
    return false;
}

} // namespace

X11ScreenCapture::X11ScreenCapture(std::shared_ptr<XConnection> connection, Transport transport)
    : m_connection(std::move(connection)) {
    if (!m_connection || !m_connection->IsUsable())
        return;
    xcb_connection_t* c = m_connection->get();
    m_formatKnown = RootIsRgb32(c, m_connection->Screen());
    if (m_formatKnown)
        m_damage = X11DamageTracker::Create(m_connection);
    if (transport == Transport::GetImage)
        return;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present)
        return;
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_shm_query_version_reply_t> version =
        TakeReply(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), &error), error);
    if (!version)
        return;
    m_shm = true;
    m_shmFd = transport == Transport::Auto &&
              (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
}

X11ScreenCapture::~X11ScreenCapture() = default;

std::unique_ptr<X11ScreenCapture> X11ScreenCapture::Open(Transport transport) {
    std::shared_ptr<XConnection> connection = XConnection::Open();
    if (!connection)
        return nullptr;
    auto capture = std::make_unique<X11ScreenCapture>(std::move(connection), transport);
    if (!capture->IsUsable())
        return nullptr;
    return capture;
}

bool X11ScreenCapture::IsUsable() const {
    return m_connection && m_connection->IsUsable() && m_formatKnown;
}

Rect X11ScreenCapture::ScreenRect() {
    if (!m_connection || !m_connection->IsUsable())
        return {};
    // Asked every time: RandR changes the root's size while we run.
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_get_geometry_reply_t> geometry =
        TakeReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_connection->Root()), &error), error);
    if (!geometry)
        return {};
    return Rect(0, 0, geometry->width, geometry->height);
}

ScreenCapture::Frame X11ScreenCapture::Capture(const Rect& area) {
    m_whole = false;
    if (!IsUsable() || area.IsRectEmpty())
        return {};
    // The root is at most 32767 pixels each way, so the clipped area fits the protocol's 16-bit fields.
    Rect clipped;
    if (!clipped.IntersectRect(area, ScreenRect()))
        return {};
    if (m_shm) {
        if (std::shared_ptr<Segment> segment = SegmentFor(clipped.Width(), clipped.Height())) {
            Frame frame = CaptureShared(segment, clipped);
            m_whole = !frame.IsNull();
            m_wholeArea = area;
            m_wholeCopied = clipped;
            return frame;
        }
        // No segment could be made (a remote server, no shared memory left): copy by GetImage from now on.
        m_shm = false;
    }
    return CaptureGetImage(clipped);
}

std::shared_ptr<X11ScreenCapture::Segment> X11ScreenCapture::SegmentFor(int width, int height) {
    if (m_segment && m_segment->width == width && m_segment->height == height)
        return m_segment;
    m_segment.reset();
    if (m_shmFd)
        m_segment = MakeFdSegment(width, height);
    if (!m_segment)
        m_segment = MakeSysVSegment(width, height);
    return m_segment;
}

std::shared_ptr<X11ScreenCapture::Segment> X11ScreenCapture::MakeFdSegment(int width, int height) {
    auto segment = std::make_shared<Segment>();
    segment->connection = m_connection;
    segment->width = width;
    segment->height = height;
    segment->bytes = size_t(width) * size_t(height) * 4;

    const int fd = memfd_create("orvanta-screen", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (fchmod(fd, 0600) != 0 || ftruncate(fd, off_t(segment->bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, segment->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    segment->memory = memory;
    xcb_connection_t* c = m_connection->get();
    const xcb_shm_seg_t id = xcb_generate_id(c);
    // libxcb closes the descriptor once it is sent (also when sending fails); our mapping keeps the memory.
    if (!m_connection->Check(xcb_shm_attach_fd_checked(c, id, fd, 0))) {
        m_shmFd = false;
        return nullptr; // the segment's destructor unmaps
    }
    segment->id = id;
    return segment;
}

std::shared_ptr<X11ScreenCapture::Segment> X11ScreenCapture::MakeSysVSegment(int width, int height) {
    auto segment = std::make_shared<Segment>();
    segment->connection = m_connection;
    segment->width = width;
    segment->height = height;
    segment->bytes = size_t(width) * size_t(height) * 4;
    segment->sysv = true;

    const int shmid = shmget(IPC_PRIVATE, segment->bytes, IPC_CREAT | 0600);
    if (shmid < 0)
        return nullptr;
    void* memory = shmat(shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    segment->memory = memory;
    xcb_connection_t* c = m_connection->get();
    const xcb_shm_seg_t id = xcb_generate_id(c);
    const bool attached = m_connection->Check(xcb_shm_attach_checked(c, id, uint32_t(shmid), 0));
    // Marked for removal at once (the server has attached by now): it goes away when both sides have detached,
    // also when this process dies, and no other process can attach it meanwhile.
    shmctl(shmid, IPC_RMID, nullptr);
    if (!attached)
        return nullptr;
    segment->id = id;
    return segment;
}

ScreenCapture::Frame X11ScreenCapture::CaptureShared(const std::shared_ptr<Segment>& segment, const Rect& area) {
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_shm_get_image_reply_t> reply = TakeReply(
        xcb_shm_get_image_reply(c,
                                xcb_shm_get_image(c, m_connection->Root(), int16_t(area.left), int16_t(area.top),
                                                  uint16_t(area.Width()), uint16_t(area.Height()), ~0u,
                                                  XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id, 0),
                                &error),
        error);
    const int stride = segment->width * 4;
    if (!reply || reply->size < uint32_t(stride) * uint32_t(segment->height))
        return {};
    return {WrapSegment(segment), area};
}

QImage X11ScreenCapture::WrapSegment(const std::shared_ptr<Segment>& segment) {
    // The image wraps the segment (no copy) and holds a share of it; see ScreenCapture.h for how long it is valid.
    return QImage(static_cast<uchar*>(segment->memory), segment->width, segment->height, segment->width * 4,
                  QImage::Format_RGB32, ReleaseSegment, new std::shared_ptr<void>(segment));
}

ScreenCapture::Changes X11ScreenCapture::TakeChanges() {
    if (!m_damage || !IsUsable())
        return {};
    return m_damage->Take();
}

int X11ScreenCapture::ChangeNotifierHandle() {
    // The damage arrives on this connection.
    if (!m_damage || !IsUsable())
        return -1;
    return xcb_get_file_descriptor(m_connection->get());
}

std::vector<Rect> X11ScreenCapture::BandsFor(const Rect& frameArea, const std::vector<Rect>& rects) {
    std::vector<Rect> rows;
    rows.reserve(rects.size());
    for (const Rect& r : rects) {
        Rect part;
        if (part.IntersectRect(r, frameArea))
            rows.emplace_back(frameArea.left, part.top, frameArea.right, part.bottom);
    }
    std::sort(rows.begin(), rows.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
    std::vector<Rect> bands;
    for (const Rect& r : rows) {
        if (!bands.empty() && r.top <= bands.back().bottom + kBandGap)
            bands.back().bottom = std::max(bands.back().bottom, r.bottom);
        else
            bands.push_back(r);
    }
    return bands;
}

ScreenCapture::Frame X11ScreenCapture::WholeFrame(const Rect& area, std::vector<Rect>& copied) {
    Frame frame = Capture(area);
    if (!frame.IsNull())
        copied.push_back(frame.area);
    return frame;
}

ScreenCapture::Frame X11ScreenCapture::CaptureParts(const Rect& area, const std::vector<Rect>& rects,
                                                    std::vector<Rect>& copied) {
    copied.clear();
    const std::shared_ptr<Segment> segment = m_segment;
    if (!m_shm || !m_whole || !segment || area != m_wholeArea || !IsUsable())
        return WholeFrame(area, copied);
    const Rect frameArea = m_wholeCopied;
    const std::vector<Rect> bands = BandsFor(frameArea, rects);
    int rows = 0;
    for (const Rect& band : bands)
        rows += band.Height();
    if (rows * 4 > frameArea.Height() * 3)
        return WholeFrame(area, copied);

    // Every band is asked for before the first reply is read: one round trip whatever their number.
    xcb_connection_t* c = m_connection->get();
    const uint32_t stride = uint32_t(segment->width) * 4;
    std::vector<xcb_shm_get_image_cookie_t> cookies;
    cookies.reserve(bands.size());
    for (const Rect& band : bands)
        cookies.push_back(xcb_shm_get_image(c, m_connection->Root(), int16_t(band.left), int16_t(band.top),
                                            uint16_t(band.Width()), uint16_t(band.Height()), ~0u,
                                            XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id,
                                            uint32_t(band.top - frameArea.top) * stride));
    // Until every band is in, the segment holds no whole frame.
    m_whole = false;
    bool ok = true;
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        XReply<xcb_shm_get_image_reply_t> reply = TakeReply(xcb_shm_get_image_reply(c, cookies[i], &error), error);
        ok = ok && reply && reply->size >= stride * uint32_t(bands[i].Height());
    }
    if (!ok)
        return {};
    m_whole = true;
    copied = bands;
    return {WrapSegment(segment), frameArea};
}

ScreenCapture::Frame X11ScreenCapture::CaptureGetImage(const Rect& area) {
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* error = nullptr;
    XReply<xcb_get_image_reply_t> reply = TakeReply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection->Root(), int16_t(area.left),
                                          int16_t(area.top), uint16_t(area.Width()), uint16_t(area.Height()), ~0u),
                            &error),
        error);
    const int stride = area.Width() * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < int64_t(stride) * area.Height())
        return {};
    uchar* data = xcb_get_image_data(reply.get());
    // The image wraps the reply's pixels (no copy) and frees the reply with itself.
    QImage image(data, area.Width(), area.Height(), stride, QImage::Format_RGB32, ReleaseReply, reply.release());
    return {image, area};
}

} // namespace platform
