// The device context's life, its saved states and selections, the logical-to-device mapping, the painter made ready
// for a drawing call, and the device's capabilities. The drawing itself lives in the other DeviceContext*.cpp files,
// one concern each: the selected objects applied (Objects), lines, figures and paths (Lines), regions and clipping
// (Clipping), text (Text), rectangles and block transfers (Raster).
#include "platform/DeviceContext.h"

#include "platform/DeviceContextDetail.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

using detail::Clamp32;
using detail::MulDivRound;

// ---- construction -------------------------------------------------------------------------------------------------

DeviceContext::DeviceContext(QImage* image) : m_image(image), m_device(image) {
    // A null image gets no painter, so IsValid reports false.
    if (image && !image->isNull()) {
        m_ownedPainter = std::make_unique<QPainter>();
        // begin can fail; m_painter then stays null while the owned painter is still kept.
        if (m_ownedPainter->begin(image))
            m_painter = m_ownedPainter.get();
    }
    Init();
}

DeviceContext::DeviceContext(QPaintDevice* device, Technology technology) : m_technology(technology), m_device(device) {
    // When the device is an image, it is also recorded as one, so BITSPIXEL can report the image's
    // depth.
    if (device && device->devType() == QInternal::Image)
        m_image = static_cast<QImage*>(device);
    if (device) {
        m_ownedPainter = std::make_unique<QPainter>();
        if (m_ownedPainter->begin(device))
            m_painter = m_ownedPainter.get();
    }
    Init();
}

DeviceContext::DeviceContext(QPainter* painter, Technology technology) : m_technology(technology) {
    if (painter && painter->isActive()) {
        m_painter = painter;
        m_device = painter->device();
        if (m_device && m_device->devType() == QInternal::Image)
            m_image = static_cast<QImage*>(m_device);
        // The borrowed painter's state is saved here and restored in the destructor, so the caller
        // gets back its transform, clip and hints.
        m_painter->save();
        m_hasOuterClip = painter->hasClipping();
        // The clip the caller had set is kept so that it can still bound drawing after this
        // context sets its own clip.
        if (m_hasOuterClip)
            m_outerClip = painter->clipRegion();
        // Coordinates reach the painter already mapped by MapX and MapY, so the caller's transform
        // is cleared to avoid applying a second one.
        m_painter->resetTransform();
    }
    Init();
}

DeviceContext::DeviceContext(int width, int height) {
    // A zero or negative size becomes 1 pixel, so the image is never null. The image is filled
    // with black.
    m_ownedImage = std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_ownedImage->fill(Qt::black);
    m_image = m_ownedImage.get();
    m_device = m_image;
    m_ownedPainter = std::make_unique<QPainter>();
    if (m_ownedPainter->begin(m_image))
        m_painter = m_ownedPainter.get();
    Init();
}

DeviceContext::~DeviceContext() {
    // Only a borrowed painter is restored; an owned painter is ended instead.
    if (m_painter && !m_ownedPainter)
        m_painter->restore();
    if (m_ownedPainter && m_ownedPainter->isActive())
        m_ownedPainter->end();
}

void DeviceContext::Init() {
    if (!m_painter)
        return;
    // Drawing is aliased on whole pixels, with the brush pattern anchored at the device origin.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->setBrushOrigin(0, 0);
}

bool DeviceContext::IsValid() const {
    return m_painter && m_painter->isActive();
}

Size DeviceContext::DeviceSize() const {
    if (!m_device)
        return Size();
    return Size(m_device->width(), m_device->height());
}

Rect DeviceContext::DeviceBounds() const {
    const Size s = DeviceSize();
    return Rect(0, 0, s.cx, s.cy);
}

// ---- state ---------------------------------------------------------------------------------------------------------

int DeviceContext::SaveDC() {
    m_saved.push_back(m_state);
    // The returned level counts from 1, which is the value RestoreDC accepts as an absolute level.
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreDC(int saved) {
    const int depth = static_cast<int>(m_saved.size());
    int index;
    // A positive level is absolute and a negative one counts back from the newest. With 3 saved
    // states, -1 gives index 2, the latest state, and 1 gives index 0, the first. A level of 0 or
    // one out of range returns false and changes nothing.
    if (saved > 0 && saved <= depth)
        index = saved - 1;
    else if (saved < 0 && -saved <= depth)
        index = depth + saved;
    else
        return false;
    m_state = m_saved[static_cast<size_t>(index)];
    // The restored entry and everything saved after it are dropped.
    m_saved.resize(static_cast<size_t>(index));
    return true;
}

Pen DeviceContext::SelectPen(const Pen& pen) {
    return std::exchange(m_state.pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
    return std::exchange(m_state.brush, brush);
}
Font DeviceContext::SelectFont(const Font& font) {
    return std::exchange(m_state.font, font);
}
COLORREF DeviceContext::SetTextColor(COLORREF color) {
    // Only the low 24 bits of the colour are kept; the top byte is cleared.
    return std::exchange(m_state.textColor, color & 0xFFFFFF);
}
COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color & 0xFFFFFF);
}

int DeviceContext::SetBkMode(int mode) {
    // An unknown mode returns 0 and leaves the state as it was, like the other setters below.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int DeviceContext::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, mode);
}

int DeviceContext::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

unsigned DeviceContext::SetTextAlign(unsigned align) {
    return std::exchange(m_state.textAlign, align);
}

// ---- mapping -------------------------------------------------------------------------------------------------------

namespace {

// The extents a mapping mode sets: one to one for MM_TEXT; the metric modes their logical units an inch over 96 pixels
// an inch, y up. MM_ISOTROPIC and MM_ANISOTROPIC take the extents the program sets.
struct ModeExtents {
    int mode;
    Size windowExt;
    Size viewportExt;
};
// For example, MM_LOMETRIC maps 254 logical units to 96 pixels, which is 0.1 mm per unit at 96
// pixels an inch, and the negative viewport extent turns y upward.
constexpr ModeExtents kModeExtents[] = {
    {MM_TEXT, {1, 1}, {1, 1}},
    {MM_LOMETRIC, {254, 254}, {96, -96}},
    {MM_HIMETRIC, {2540, 2540}, {96, -96}},
    {MM_LOENGLISH, {100, 100}, {96, -96}},
    {MM_HIENGLISH, {1000, 1000}, {96, -96}},
    {MM_TWIPS, {1440, 1440}, {96, -96}},
};

} // namespace

int DeviceContext::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = m_state.mapMode;
    m_state.mapMode = mode;
    // The fixed modes overwrite both extents. MM_ANISOTROPIC is not listed, so it keeps whatever
    // extents were set before.
    for (const ModeExtents& fixed : kModeExtents) {
        if (fixed.mode == mode) {
            m_state.windowExt = fixed.windowExt;
            m_state.viewportExt = fixed.viewportExt;
        }
    }
    if (mode == MM_ISOTROPIC) {
        // Square units from one to one, unless the extents come from MM_ANISOTROPIC (which keeps the current ones).
        if (previous != MM_ANISOTROPIC) {
            m_state.windowExt = Size(1, 1);
            m_state.viewportExt = Size(1, 1);
        }
        AdjustIsotropic();
    }
    return previous;
}

Point DeviceContext::SetWindowOrg(int x, int y) {
    return std::exchange(m_state.windowOrg, Point(x, y));
}
Point DeviceContext::SetViewportOrg(int x, int y) {
    return std::exchange(m_state.viewportOrg, Point(x, y));
}

Size DeviceContext::SetWindowExt(int cx, int cy) {
    return SetExtent(&m_state.windowExt, cx, cy);
}
Size DeviceContext::SetViewportExt(int cx, int cy) {
    return SetExtent(&m_state.viewportExt, cx, cy);
}

Size DeviceContext::SetExtent(Size* extent, int cx, int cy) {
    const Size previous = *extent;
    // Extents change only in the two programmable modes, and a zero component is ignored so no
    // mapping ever divides by zero. The previous extent is returned either way.
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        *extent = Size(cx, cy);
        AdjustIsotropic();
    }
    return previous;
}

void DeviceContext::AdjustIsotropic() {
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    Size& v = m_state.viewportExt;
    const Size& w = m_state.windowExt;
    const int64_t vx = std::abs(int64_t(v.cx)), vy = std::abs(int64_t(v.cy));
    const int64_t wx = std::abs(int64_t(w.cx)), wy = std::abs(int64_t(w.cy));
    // Shrink the extent of the axis whose unit is larger, so both units are equal.
    if (vx * wy < vy * wx) {
        // The result is at least 1, so the shrunk extent is never 0.
        const int32_t n = std::max(1, MulDivRound(vx, wy, wx));
        v.cy = v.cy < 0 ? -n : n;
    } else if (vx * wy > vy * wx) {
        const int32_t n = std::max(1, MulDivRound(vy, wx, wy));
        v.cx = v.cx < 0 ? -n : n;
    }
}

namespace {

// One coordinate from one space to the other: to origin + (v - from origin) * to extent / from extent.
int MapCoordinate(int v, int fromOrg, int fromExt, int toOrg, int toExt) {
    // For example, under MM_LOMETRIC with both origins at 0, y = 100 maps to 100 * -96 / 254 =
    // -37.8, which rounds to -38. Clamp32 keeps results that overflow 32 bits inside the int
    // range.
    return Clamp32(int64_t(toOrg) + MulDivRound(int64_t(v) - fromOrg, toExt, fromExt));
}

} // namespace

int DeviceContext::MapX(int x) const {
    return MapCoordinate(x, m_state.windowOrg.x, m_state.windowExt.cx, m_state.viewportOrg.x, m_state.viewportExt.cx);
}
int DeviceContext::MapY(int y) const {
    return MapCoordinate(y, m_state.windowOrg.y, m_state.windowExt.cy, m_state.viewportOrg.y, m_state.viewportExt.cy);
}
int DeviceContext::UnmapX(int x) const {
    return MapCoordinate(x, m_state.viewportOrg.x, m_state.viewportExt.cx, m_state.windowOrg.x, m_state.windowExt.cx);
}
int DeviceContext::UnmapY(int y) const {
    return MapCoordinate(y, m_state.viewportOrg.y, m_state.viewportExt.cy, m_state.windowOrg.y, m_state.windowExt.cy);
}

Rect DeviceContext::ToDevice(const Rect& r) const {
    // The corners are mapped separately and not reordered, so under y-up modes top can end up
    // greater than bottom.
    return Rect(MapX(r.left), MapY(r.top), MapX(r.right), MapY(r.bottom));
}

void DeviceContext::LPtoDP(Point* points, int count) const {
    for (int i = 0; points && i < count; ++i)
        points[i] = Point(MapX(points[i].x), MapY(points[i].y));
}
void DeviceContext::LPtoDP(Rect* rect) const {
    if (rect)
        *rect = ToDevice(*rect);
}
void DeviceContext::DPtoLP(Point* points, int count) const {
    for (int i = 0; points && i < count; ++i)
        points[i] = Point(UnmapX(points[i].x), UnmapY(points[i].y));
}
void DeviceContext::DPtoLP(Rect* rect) const {
    if (rect)
        *rect = Rect(UnmapX(rect->left), UnmapY(rect->top), UnmapX(rect->right), UnmapY(rect->bottom));
}
Size DeviceContext::LPtoDPSize(Size s) const {
    // Sizes are scaled by the extents only, with no origin, and their signs follow the extents.
    return Size(MulDivRound(s.cx, m_state.viewportExt.cx, m_state.windowExt.cx),
                MulDivRound(s.cy, m_state.viewportExt.cy, m_state.windowExt.cy));
}
Size DeviceContext::DPtoLPSize(Size s) const {
    return Size(MulDivRound(s.cx, m_state.windowExt.cx, m_state.viewportExt.cx),
                MulDivRound(s.cy, m_state.windowExt.cy, m_state.viewportExt.cy));
}

// ---- the painter ---------------------------------------------------------------------------------------------------

void DeviceContext::PreparePainter() {
    // Drawing calls here leave the hints, the brush origin and the clip as they found them (text restores what it
    // changes), so only a changed clip needs the painter set again. Comparing regions is cheap: an unchanged clip
    // shares its data.
    if (m_painterPrepared && m_preparedHasClip == m_state.hasClip &&
        (!m_state.hasClip || m_preparedClip == m_state.clip))
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setBrushOrigin(0, 0);
    // A clip set by the caller of a borrowed painter must be applied even when this context has no
    // clip of its own.
    if (m_state.hasClip || m_hasOuterClip)
        m_painter->setClipRegion(ClipRegion());
    else
        m_painter->setClipping(false);
    m_painterPrepared = true;
    m_preparedHasClip = m_state.hasClip;
    // Without a clip an empty region is stored, so the comparison above is only made when a clip
    // is set.
    m_preparedClip = m_state.hasClip ? m_state.clip : QRegion();
}

// ---- device capabilities -------------------------------------------------------------------------------------------

int DeviceContext::GetDeviceCaps(int index) const {
    const Size size = DeviceSize();
    const bool printer = IsPrinting() && m_device;
    // Devices other than printers are taken as 96 pixels an inch.
    const int dpiX = printer ? m_device->logicalDpiX() : 96;
    const int dpiY = printer ? m_device->logicalDpiY() : 96;
    switch (index) {
    case TECHNOLOGY:
        return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
        return size.cx;
    case VERTRES:
        return size.cy;
    case HORZSIZE:
        // Millimetres from pixels: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508.
        return dpiX > 0 ? int(std::lround(size.cx * 25.4 / dpiX)) : 0;
    case VERTSIZE:
        return dpiY > 0 ? int(std::lround(size.cy * 25.4 / dpiY)) : 0;
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case BITSPIXEL:
        // An image reports its own depth; otherwise the device's depth is used, or 32 when there
        // is no device.
        return m_image ? m_image->depth() : (m_device ? m_device->depth() : 32);
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    default:
        return 0;
    }
}

} // namespace platform
