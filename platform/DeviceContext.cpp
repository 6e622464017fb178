#include "platform/DeviceContext.h"

#include <QBitmap>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a * b / c, exact in 64 bits, halves rounded away from zero. c is never 0 (extents of 0 are refused).
int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    const int64_t n = a * b;
    int64_t q = n / c;
    const int64_t r = n % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    return Clamp32(q);
}

// The composition mode of a mix mode; R2_BLACK and R2_WHITE also replace the colour. R2_NOP is handled by callers.
QPainter::CompositionMode Rop2Mode(int rop2, QColor* color) {
    switch (rop2) {
    case R2_BLACK:
        *color = Qt::black;
        return QPainter::CompositionMode_Source;
    case R2_WHITE:
        *color = Qt::white;
        return QPainter::CompositionMode_Source;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

bool IsRasterOpMode(QPainter::CompositionMode mode) {
    return mode >= QPainter::RasterOp_SourceOrDestination;
}

// Whether pixels drawn in the mode depend on the destination's beyond source-over: a copy of opaque pixels does not.
bool DependsOnDestination(QPainter::CompositionMode mode, bool opaqueSource) {
    return mode != QPainter::CompositionMode_SourceOver && !(mode == QPainter::CompositionMode_Source && opaqueSource);
}

// A figure of a path: a start point and line or Bezier segments.
struct Segment {
    bool bezier;
    QPointF c1, c2, end;
};
struct FigureData {
    QPointF start;
    std::vector<Segment> segments;
    bool closed = false;
};

template <typename PathPointT> std::vector<FigureData> SplitFigures(const std::vector<PathPointT>& points) {
    std::vector<FigureData> figures;
    for (size_t i = 0; i < points.size(); ++i) {
        const uint8_t type = points[i].type & ~PT_CLOSEFIGURE;
        const QPointF p(points[i].x, points[i].y);
        if (type == PT_MOVETO || figures.empty() || figures.back().closed) {
            figures.push_back(FigureData{type == PT_MOVETO ? p : QPointF(points[i].x, points[i].y), {}, false});
            if (type == PT_MOVETO)
                continue;
        }
        FigureData& f = figures.back();
        if (type == PT_BEZIERTO && i + 2 < points.size()) {
            f.segments.push_back(
                Segment{true, p, QPointF(points[i + 1].x, points[i + 1].y), QPointF(points[i + 2].x, points[i + 2].y)});
            i += 2;
        } else {
            f.segments.push_back(Segment{false, {}, {}, p});
        }
        if (points[i].type & PT_CLOSEFIGURE)
            f.closed = true;
    }
    return figures;
}

// A painter path of the figures moved by offset; closeAll closes open figures too (for filling).
QPainterPath BuildPath(const std::vector<FigureData>& figures, double offset, bool closeAll) {
    QPainterPath path;
    const QPointF d(offset, offset);
    for (const FigureData& f : figures) {
        if (f.segments.empty())
            continue;
        path.moveTo(f.start + d);
        for (const Segment& s : f.segments) {
            if (s.bezier)
                path.cubicTo(s.c1 + d, s.c2 + d, s.end + d);
            else
                path.lineTo(s.end + d);
        }
        if (f.closed || closeAll)
            path.closeSubpath();
    }
    return path;
}

// The pixels of a one-pixel pen along the figures, as the platform draws them: each segment from its start pixel up to
// but not including its end pixel (Bresenham), a closed figure back to its first pixel, curves flattened first. The
// dash pattern (in pixels; empty = solid) advances one step a pixel over the whole call; pixels in its gaps go to off.
// Only pixels whose major coordinate lies within bounds are produced: a segment is entered at the step where it comes
// into bounds, with the error term it would have there, so a line with far-away ends (coordinates from a record can be
// anywhere in the int range) costs no more than one across the device, and its visible pixels are the same.
void CosmeticPixels(const std::vector<FigureData>& figures, const QList<qreal>& dashes, const QRect& bounds,
                    std::vector<QPoint>* on, std::vector<QPoint>* off) {
    int total = 0;
    for (qreal d : dashes)
        total += std::max(1, int(d));
    int64_t step = 0;
    auto plot = [&](int64_t x, int64_t y) {
        bool inDash = true;
        if (total > 0) {
            int pos = int(step % total);
            for (int i = 0; i < dashes.size(); ++i) {
                const int len = std::max(1, int(dashes[i]));
                if (pos < len) {
                    inDash = i % 2 == 0;
                    break;
                }
                pos -= len;
            }
        }
        ++step;
        (inDash ? on : off)->push_back(QPoint(int(x), int(y)));
    };
    // One segment along its major axis: major coordinate m from m0 in direction sm for count steps, minor coordinate
    // n from n0 in direction sn, rising dn times over the count; lo..hi the visible range of the major coordinate.
    auto walk = [&](int64_t m0, int64_t sm, int64_t n0, int64_t sn, int64_t count, int64_t dn, int64_t lo,
                    int64_t hi, bool xMajor) {
        const int64_t first = std::max<int64_t>(0, sm > 0 ? lo - m0 : m0 - hi);
        const int64_t last = std::min<int64_t>(count - 1, sm > 0 ? hi - m0 : m0 - lo);
        if (first > last) {
            step += count;
            return;
        }
        // The error term starts at count / 2 and loses dn a step, gaining count back whenever it goes below zero; after
        // i steps it is (count / 2 - i * dn) mod count, and the minor coordinate has moved k times.
        const int64_t e0 = count / 2;
        const __int128 raw = __int128(e0) - __int128(first) * dn;
        __int128 err = raw % count;
        if (err < 0)
            err += count;
        const int64_t k = int64_t((err - raw) / count);
        int64_t e = int64_t(err);
        int64_t m = m0 + sm * first, n = n0 + sn * k;
        step += first;
        for (int64_t i = first; i <= last; ++i) {
            if (xMajor)
                plot(m, n);
            else
                plot(n, m);
            m += sm;
            e -= dn;
            if (e < 0) {
                n += sn;
                e += count;
            }
        }
        step += count - 1 - last;
    };
    auto line = [&](QPoint a, QPoint b) {
        const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
        const int64_t sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        if (dx >= dy)
            walk(a.x(), sx, a.y(), sy, dx, dy, bounds.left(), bounds.right(), true);
        else
            walk(a.y(), sy, a.x(), sx, dy, dx, bounds.top(), bounds.bottom(), false);
    };
    for (const FigureData& f : figures) {
        if (f.segments.empty())
            continue;
        std::vector<FigureData> one{f};
        const QList<QPolygonF> polygons = BuildPath(one, 0, false).toSubpathPolygons();
        for (const QPolygonF& polygon : polygons) {
            QPoint previous;
            bool first = true;
            for (const QPointF& pf : polygon) {
                const QPoint p(int(std::lround(pf.x())), int(std::lround(pf.y())));
                if (!first && p != previous)
                    line(previous, p);
                previous = p;
                first = false;
            }
            if (f.closed) {
                const QPoint start(int(std::lround(polygon.first().x())), int(std::lround(polygon.first().y())));
                if (previous != start)
                    line(previous, start);
            }
        }
    }
}

QPainter::CompositionMode BltMode(uint32_t rop, bool* usesSource, bool* usesPattern, QColor* fixed) {
    *usesSource = false;
    *usesPattern = false;
    switch (rop) {
    case SRCCOPY:
        *usesSource = true;
        return QPainter::CompositionMode_Source;
    case SRCPAINT:
        *usesSource = true;
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        *usesSource = true;
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        *usesSource = true;
        return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE:
        *usesSource = true;
        return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY:
        *usesSource = true;
        return QPainter::RasterOp_NotSource;
    case NOTSRCERASE:
        *usesSource = true;
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT:
        *usesSource = true;
        return QPainter::RasterOp_NotSourceOrDestination;
    case PATCOPY:
        *usesPattern = true;
        return QPainter::CompositionMode_SourceOver;
    case PATINVERT:
        *usesPattern = true;
        return QPainter::RasterOp_SourceXorDestination;
    case DSTINVERT:
        *fixed = Qt::black;
        return QPainter::RasterOp_NotDestination;
    case BLACKNESS:
        *fixed = Qt::black;
        return QPainter::CompositionMode_Source;
    case WHITENESS:
        *fixed = Qt::white;
        return QPainter::CompositionMode_Source;
    default:
        return QPainter::CompositionMode_Clear; // marker: computed pixel by pixel
    }
}

// One pixel of a ternary raster operation: bit i of the operation's truth table (the third byte of the code) is the
// result for pattern bit P, source bit S, destination bit D with i = 4P + 2S + D.
uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    const uint32_t table = (rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result | 0xFF000000u;
}

void EllipseFigure(double l, double t, double r, double b, std::vector<QPointF>* out) {
    // Four cubic arcs from the rightmost point counter-clockwise on the screen.
    constexpr double k = 0.5522847498307936;
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    *out = {{cx + rx, cy},          {cx + rx, cy - k * ry}, {cx + k * rx, cy - ry}, {cx, cy - ry},
            {cx - k * rx, cy - ry}, {cx - rx, cy - k * ry}, {cx - rx, cy},          {cx - rx, cy + k * ry},
            {cx - k * rx, cy + ry}, {cx, cy + ry},          {cx + k * rx, cy + ry}, {cx + rx, cy + k * ry},
            {cx + rx, cy}};
}

} // namespace

// ---- construction -------------------------------------------------------------------------------------------------

DeviceContext::DeviceContext(QImage* image) : m_image(image), m_device(image) {
    if (image && !image->isNull()) {
        m_ownedPainter = std::make_unique<QPainter>();
        if (m_ownedPainter->begin(image))
            m_painter = m_ownedPainter.get();
    }
    Init();
}

DeviceContext::DeviceContext(QPaintDevice* device, Technology technology) : m_technology(technology), m_device(device) {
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
        m_painter->save();
        m_hasOuterClip = painter->hasClipping();
        if (m_hasOuterClip)
            m_outerClip = painter->clipRegion();
        m_painter->resetTransform();
    }
    Init();
}

DeviceContext::DeviceContext(int width, int height) {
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
    if (m_painter && !m_ownedPainter)
        m_painter->restore();
    if (m_ownedPainter && m_ownedPainter->isActive())
        m_ownedPainter->end();
}

void DeviceContext::Init() {
    if (!m_painter)
        return;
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
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::RestoreDC(int saved) {
    const int depth = static_cast<int>(m_saved.size());
    int index;
    if (saved > 0 && saved <= depth)
        index = saved - 1;
    else if (saved < 0 && -saved <= depth)
        index = depth + saved;
    else
        return false;
    m_state = m_saved[static_cast<size_t>(index)];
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
    return std::exchange(m_state.textColor, color & 0xFFFFFF);
}
COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color & 0xFFFFFF);
}

int DeviceContext::SetBkMode(int mode) {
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

int DeviceContext::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = m_state.mapMode;
    m_state.mapMode = mode;
    // Metric modes: 96 pixels an inch, y up.
    switch (mode) {
    case MM_TEXT:
        m_state.windowExt = Size(1, 1);
        m_state.viewportExt = Size(1, 1);
        break;
    case MM_LOMETRIC:
        m_state.windowExt = Size(254, 254);
        m_state.viewportExt = Size(96, -96);
        break;
    case MM_HIMETRIC:
        m_state.windowExt = Size(2540, 2540);
        m_state.viewportExt = Size(96, -96);
        break;
    case MM_LOENGLISH:
        m_state.windowExt = Size(100, 100);
        m_state.viewportExt = Size(96, -96);
        break;
    case MM_HIENGLISH:
        m_state.windowExt = Size(1000, 1000);
        m_state.viewportExt = Size(96, -96);
        break;
    case MM_TWIPS:
        m_state.windowExt = Size(1440, 1440);
        m_state.viewportExt = Size(96, -96);
        break;
    case MM_ISOTROPIC:
        if (previous != MM_ANISOTROPIC) {
            m_state.windowExt = Size(1, 1);
            m_state.viewportExt = Size(1, 1);
        }
        AdjustIsotropic();
        break;
    default:
        break; // MM_ANISOTROPIC keeps the current extents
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
    const Size previous = m_state.windowExt;
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        m_state.windowExt = Size(cx, cy);
        AdjustIsotropic();
    }
    return previous;
}

Size DeviceContext::SetViewportExt(int cx, int cy) {
    const Size previous = m_state.viewportExt;
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && cx != 0 && cy != 0) {
        m_state.viewportExt = Size(cx, cy);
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
        const int32_t n = std::max(1, MulDivRound(vx, wy, wx));
        v.cy = v.cy < 0 ? -n : n;
    } else if (vx * wy > vy * wx) {
        const int32_t n = std::max(1, MulDivRound(vy, wx, wy));
        v.cx = v.cx < 0 ? -n : n;
    }
}

int DeviceContext::MapX(int x) const {
    return Clamp32(int64_t(m_state.viewportOrg.x) +
                   MulDivRound(int64_t(x) - m_state.windowOrg.x, m_state.viewportExt.cx, m_state.windowExt.cx));
}
int DeviceContext::MapY(int y) const {
    return Clamp32(int64_t(m_state.viewportOrg.y) +
                   MulDivRound(int64_t(y) - m_state.windowOrg.y, m_state.viewportExt.cy, m_state.windowExt.cy));
}
int DeviceContext::UnmapX(int x) const {
    return Clamp32(int64_t(m_state.windowOrg.x) +
                   MulDivRound(int64_t(x) - m_state.viewportOrg.x, m_state.windowExt.cx, m_state.viewportExt.cx));
}
int DeviceContext::UnmapY(int y) const {
    return Clamp32(int64_t(m_state.windowOrg.y) +
                   MulDivRound(int64_t(y) - m_state.viewportOrg.y, m_state.windowExt.cy, m_state.viewportExt.cy));
}

Rect DeviceContext::ToDevice(const Rect& r) const {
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
    return Size(MulDivRound(s.cx, m_state.viewportExt.cx, m_state.windowExt.cx),
                MulDivRound(s.cy, m_state.viewportExt.cy, m_state.windowExt.cy));
}
Size DeviceContext::DPtoLPSize(Size s) const {
    return Size(MulDivRound(s.cx, m_state.windowExt.cx, m_state.viewportExt.cx),
                MulDivRound(s.cy, m_state.windowExt.cy, m_state.viewportExt.cy));
}

// ---- drawing helpers -----------------------------------------------------------------------------------------------

QRegion DeviceContext::ClipRegion() const {
    QRegion region(DeviceBounds().ToQRect());
    if (m_state.hasClip)
        region &= m_state.clip;
    if (m_hasOuterClip)
        region &= m_outerClip;
    return region;
}

void DeviceContext::PreparePainter() {
    // Drawing calls here leave the hints, the brush origin and the clip as they found them (text restores what it
    // changes), so only a changed clip needs the painter set again. Comparing regions is cheap: an unchanged clip
    // shares its data.
    if (m_painterPrepared && m_preparedHasClip == m_state.hasClip &&
        (!m_state.hasClip || m_preparedClip == m_state.clip))
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setBrushOrigin(0, 0);
    if (m_state.hasClip || m_hasOuterClip)
        m_painter->setClipRegion(ClipRegion());
    else
        m_painter->setClipping(false);
    m_painterPrepared = true;
    m_preparedHasClip = m_state.hasClip;
    m_preparedClip = m_state.hasClip ? m_state.clip : QRegion();
}

bool DeviceContext::BrushFor(const Brush& brush, QBrush* out) const {
    const QColor text = ToQColor(m_state.textColor);
    const QColor back = ToQColor(m_state.bkColor);
    switch (brush.GetKind()) {
    case Brush::Kind::Null:
        return false;
    case Brush::Kind::Solid:
        *out = QBrush(ToQColor(brush.Color()));
        return true;
    case Brush::Kind::Hatch: {
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(m_state.bkMode == OPAQUE ? back : QColor(Qt::transparent));
        const std::array<uint8_t, 8> bits = Brush::HatchBits(brush.HatchStyle());
        const QRgb line = ToQColor(brush.Color()).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (bits[static_cast<size_t>(y)] & (0x80 >> x))
                    tile.setPixel(x, y, line);
        *out = QBrush(tile);
        return true;
    }
    case Brush::Kind::Pattern: {
        QImage tile = brush.PatternImage();
        if (tile.format() == QImage::Format_Mono) {
            tile.setColorCount(2);
            tile.setColor(0, text.rgb());
            tile.setColor(1, back.rgb());
        }
        *out = QBrush(tile.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return true;
    }
    }
    return false;
}

int DeviceContext::DevicePenWidth() const {
    const Pen& pen = m_state.pen;
    if (pen.Width() <= 1 && !pen.IsExtended())
        return std::max(1, std::abs(LPtoDPSize(Size(pen.Width(), 0)).cx));
    if (!pen.IsGeometric())
        return 1;
    return std::max(1, std::abs(LPtoDPSize(Size(pen.Width(), 0)).cx));
}

bool DeviceContext::StrokeDevice(const std::vector<PathPoint>& points, StrokeOutline* outline) {
    const Pen& pen = m_state.pen;
    if (pen.IsNull() || !Rop2Draws() || points.empty())
        return true;
    QColor color = ToQColor(pen.Color());
    QPainter::CompositionMode mode = Rop2Mode(m_state.rop2, &color);
    if (IsRasterOpMode(mode) && !m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        mode = QPainter::CompositionMode_SourceOver;

    const int width = DevicePenWidth();
    const bool onePixel = width <= 1;
    // Plain pens wider than a pixel draw solid; cosmetic dashes are in pixels, geometric ones scale with the width.
    int style = pen.Style();
    if (style == PS_INSIDEFRAME || (!onePixel && !pen.IsExtended()))
        style = PS_SOLID;

    QPen qpen(color);
    qpen.setWidth(onePixel ? 0 : width);
    qpen.setCosmetic(onePixel);
    if (!onePixel) {
        qpen.setCapStyle(pen.EndCap() == Pen::Cap::Round    ? Qt::RoundCap
                         : pen.EndCap() == Pen::Cap::Square ? Qt::SquareCap
                                                            : Qt::FlatCap);
        qpen.setJoinStyle(pen.LineJoin() == Pen::Join::Round   ? Qt::RoundJoin
                          : pen.LineJoin() == Pen::Join::Bevel ? Qt::BevelJoin
                                                               : Qt::MiterJoin);
    }
    QList<qreal> dashes;
    if (style == PS_USERSTYLE) {
        for (uint32_t d : pen.UserDashes()) {
            const double device = onePixel ? double(d) : std::abs(LPtoDPSize(Size(Clamp32(d), 0)).cx) / double(width);
            dashes << std::max(device, 0.001);
        }
        if (dashes.size() % 2)
            dashes << dashes;
    } else if (onePixel) {
        switch (style) {
        case PS_DASH:
            dashes = {18, 6};
            break;
        case PS_DOT:
            dashes = {3, 3};
            break;
        case PS_DASHDOT:
            dashes = {9, 6, 3, 6};
            break;
        case PS_DASHDOTDOT:
            dashes = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
        }
    } else {
        switch (style) {
        case PS_DASH:
            qpen.setStyle(Qt::DashLine);
            break;
        case PS_DOT:
            qpen.setStyle(Qt::DotLine);
            break;
        case PS_DASHDOT:
            qpen.setStyle(Qt::DashDotLine);
            break;
        case PS_DASHDOTDOT:
            qpen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    }
    const bool styled = !dashes.isEmpty() || qpen.style() != Qt::SolidLine;
    m_combinedWithDestination |= DependsOnDestination(mode, color.alpha() == 255);

    const std::vector<FigureData> figures = SplitFigures(points);
    PreparePainter();
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setCompositionMode(mode);
    if (onePixel) {
        std::vector<QPoint> on, off;
        const QPaintDevice* device = m_painter->device();
        const QRect bounds = device ? QRect(-2, -2, device->width() + 4, device->height() + 4) : QRect();
        CosmeticPixels(figures, dashes, bounds, &on, &off);
        if (!off.empty() && m_state.bkMode == OPAQUE) {
            m_painter->setPen(QPen(ToQColor(m_state.bkColor), 0));
            m_painter->drawPoints(off.data(), static_cast<int>(off.size()));
        }
        m_painter->setPen(qpen);
        m_painter->drawPoints(on.data(), static_cast<int>(on.size()));
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }

    // Odd widths are centred on pixel centres, so that the stroke covers whole pixels.
    const QPainterPath path = BuildPath(figures, width % 2 ? 0.5 : 0.0, false);
    if (styled && m_state.bkMode == OPAQUE) {
        QPen gaps = qpen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ToQColor(m_state.bkColor));
        m_painter->setPen(gaps);
        m_painter->drawPath(path);
    }
    if (!dashes.isEmpty())
        qpen.setDashPattern(dashes);
    if (outline && !styled && m_painter->paintEngine()->type() == QPaintEngine::Raster &&
        m_painter->combinedTransform().isIdentity()) {
        // The raster painter strokes a wide pen by filling the stroker's outline of the path (winding rule); the kept
        // outline is that outline, made by a stroker set from the same pen. Other engines (a printer's) stroke.
        if (outline->m_outline.isEmpty() || outline->m_pen != qpen || outline->m_line != path) {
            outline->m_outline = QPainterPathStroker(qpen).createStroke(path);
            outline->m_line = path;
            outline->m_pen = qpen;
        }
        m_painter->fillPath(outline->m_outline, qpen.brush());
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    m_painter->setPen(qpen);
    m_painter->drawPath(path);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool DeviceContext::FillDevice(const QPainterPath& path) {
    QBrush brush;
    if (!Rop2Draws() || !BrushFor(m_state.brush, &brush))
        return true;
    QColor color = brush.color();
    QPainter::CompositionMode mode = Rop2Mode(m_state.rop2, &color);
    if (m_state.rop2 == R2_BLACK || m_state.rop2 == R2_WHITE)
        brush = QBrush(color);
    if (IsRasterOpMode(mode) && !m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        mode = QPainter::CompositionMode_SourceOver;
    m_combinedWithDestination |= DependsOnDestination(mode, brush.isOpaque());
    PreparePainter();
    m_painter->setCompositionMode(mode);
    m_painter->fillPath(path, brush);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

void DeviceContext::AddToPath(const std::vector<PathPoint>& figure) {
    m_path.insert(m_path.end(), figure.begin(), figure.end());
}

// Draws (or records, inside a path) one outline in device units: the fill first (the outline moved by fillOffset),
// then the pen.
bool DeviceContext::Figure(std::vector<PathPoint>&& outline, double fillOffset, bool canFill) {
    if (m_pathState == PathState::Open) {
        AddToPath(outline);
        return true;
    }
    if (!IsValid())
        return false;
    if (canFill) {
        QPainterPath fill = BuildPath(SplitFigures(outline), fillOffset, true);
        fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        FillDevice(fill);
    }
    return StrokeDevice(outline);
}

// ---- lines and figures ---------------------------------------------------------------------------------------------

namespace {

template <typename PathPointT> void AppendQPath(const QPainterPath& path, bool close, std::vector<PathPointT>* out) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out->push_back({e.x, e.y, PT_MOVETO});
        } else if (e.isLineTo()) {
            out->push_back({e.x, e.y, PT_LINETO});
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            out->push_back({e.x, e.y, PT_BEZIERTO});
            out->push_back({c2.x, c2.y, PT_BEZIERTO});
            out->push_back({end.x, end.y, PT_BEZIERTO});
            i += 2;
        }
    }
    if (close && !out->empty() && out->back().type != PT_MOVETO)
        out->back().type |= PT_CLOSEFIGURE;
}

} // namespace

Point DeviceContext::MoveTo(int x, int y) {
    const Point previous = m_state.currentPos;
    m_state.currentPos = Point(x, y);
    if (m_pathState == PathState::Open) {
        const PathPoint p{double(MapX(x)), double(MapY(y)), PT_MOVETO};
        if (!m_path.empty() && m_path.back().type == PT_MOVETO)
            m_path.back() = p;
        else
            m_path.push_back(p);
    }
    return previous;
}

bool DeviceContext::LineTo(int x, int y) {
    const Point from = m_state.currentPos;
    m_state.currentPos = Point(x, y);
    if (m_pathState == PathState::Open) {
        if (m_path.empty() || (m_path.back().type & PT_CLOSEFIGURE))
            m_path.push_back({double(MapX(from.x)), double(MapY(from.y)), PT_MOVETO});
        m_path.push_back({double(MapX(x)), double(MapY(y)), PT_LINETO});
        return true;
    }
    return Figure(
        {{double(MapX(from.x)), double(MapY(from.y)), PT_MOVETO}, {double(MapX(x)), double(MapY(y)), PT_LINETO}}, 0,
        false);
}

bool DeviceContext::Polyline(const Point* points, int count) {
    return Polyline(points, count, nullptr);
}

bool DeviceContext::Polyline(const Point* points, int count, StrokeOutline* outline) {
    if (!points || count < 2)
        return false;
    std::vector<PathPoint> line;
    line.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        line.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), i == 0 ? PT_MOVETO : PT_LINETO});
    if (!outline || m_pathState == PathState::Open)
        return Figure(std::move(line), 0, false);
    return IsValid() && StrokeDevice(line, outline);
}

bool DeviceContext::Polygon(const Point* points, int count) {
    if (!points || count < 2)
        return false;
    std::vector<PathPoint> outline;
    for (int i = 0; i < count; ++i)
        outline.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), i == 0 ? PT_MOVETO : PT_LINETO});
    outline.back().type |= PT_CLOSEFIGURE;
    return Figure(std::move(outline), 0, true);
}

bool DeviceContext::FillPolygonAlpha(const Point* points, int count, COLORREF color, int alpha) {
    if (!points || count < 2 || !IsValid())
        return false;
    return FillPolygonsAlpha(points, &count, 1, color, alpha);
}

bool DeviceContext::FillPolygonsAlpha(const Point* points, const int* counts, int polygonCount, COLORREF color,
                                      int alpha) {
    if (!points || !counts || polygonCount < 0 || !IsValid())
        return false;
    QColor qcolor = ToQColor(color);
    qcolor.setAlpha(std::clamp(alpha, 0, 255));
    PreparePainter();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(qcolor);
    QPolygonF figure;
    const Point* p = points;
    for (int k = 0; k < polygonCount; ++k) {
        const int count = counts[k];
        if (count < 0)
            break;
        if (count >= 2) {
            figure.resize(count);
            for (int i = 0; i < count; ++i)
                figure[i] = QPointF(MapX(p[i].x), MapY(p[i].y));
            m_painter->drawPolygon(figure, Qt::OddEvenFill);
        }
        p += count;
    }
    m_painter->restore();
    return true;
}

bool DeviceContext::PolyBezier(const Point* points, int count) {
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return false;
    std::vector<PathPoint> outline;
    for (int i = 0; i < count; ++i)
        outline.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), i == 0 ? PT_MOVETO : PT_BEZIERTO});
    return Figure(std::move(outline), 0, false);
}

bool DeviceContext::PolyDraw(const Point* points, const uint8_t* types, int count) {
    if (!points || !types || count < 1)
        return false;
    std::vector<PathPoint> outline;
    Point last = m_state.currentPos;
    for (int i = 0; i < count; ++i) {
        const uint8_t type = types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_BEZIERTO) {
            if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return false;
        } else if (type != PT_MOVETO && type != PT_LINETO) {
            return false;
        }
        if (type != PT_MOVETO && (outline.empty() || (outline.back().type & PT_CLOSEFIGURE)))
            outline.push_back({double(MapX(last.x)), double(MapY(last.y)), PT_MOVETO});
        outline.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), types[i]});
        last = points[i];
    }
    m_state.currentPos = last;
    if (m_pathState == PathState::Open) {
        AddToPath(outline);
        return true;
    }
    return Figure(std::move(outline), 0, false);
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    if (m_state.pen.Style() == PS_INSIDEFRAME && DevicePenWidth() > 1) {
        const int w = DevicePenWidth();
        d.InflateRect(-(w / 2), -(w / 2), -((w - 1) / 2), -((w - 1) / 2));
    }
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    // The outline runs through the pixels l..r-1; the fill covers the pixels inside it.
    const double l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
    return Figure(
        {{l, t, PT_MOVETO}, {r, t, PT_LINETO}, {r, b, PT_LINETO}, {l, b, uint8_t(PT_LINETO | PT_CLOSEFIGURE)}}, 0,
        true);
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    if (m_state.pen.Style() == PS_INSIDEFRAME && DevicePenWidth() > 1) {
        const int w = DevicePenWidth();
        d.InflateRect(-(w / 2), -(w / 2), -((w - 1) / 2), -((w - 1) / 2));
    }
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    std::vector<QPointF> pts;
    EllipseFigure(d.left, d.top, d.right - 1, d.bottom - 1, &pts);
    std::vector<PathPoint> outline;
    for (size_t i = 0; i < pts.size(); ++i)
        outline.push_back({pts[i].x(), pts[i].y(), i == 0 ? PT_MOVETO : PT_BEZIERTO});
    outline.back().type |= PT_CLOSEFIGURE;
    return Figure(std::move(outline), 0.5, true);
}

bool DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    const Size radii = LPtoDPSize(Size(ellipseWidth, ellipseHeight));
    QPainterPath path;
    path.addRoundedRect(QRectF(d.left, d.top, d.Width() - 1, d.Height() - 1), std::abs(radii.cx) / 2.0,
                        std::abs(radii.cy) / 2.0);
    std::vector<PathPoint> outline;
    AppendQPath(path, true, &outline);
    return Figure(std::move(outline), 0.5, true);
}

namespace {

enum class ArcKind { Arc, Pie, Chord };

template <typename PathPointT>
bool ArcOutline(const Rect& d, const Point& start, const Point& end, ArcKind kind, std::vector<PathPointT>* out) {
    if (d.IsRectEmpty())
        return false;
    const QRectF box(d.left, d.top, d.Width() - 1, d.Height() - 1);
    const QPointF c = box.center();
    const double a0 = std::atan2(-(start.y - c.y()), start.x - c.x()) * 180.0 / M_PI;
    const double a1 = std::atan2(-(end.y - c.y()), end.x - c.x()) * 180.0 / M_PI;
    double sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    AppendQPath(path, kind != ArcKind::Arc, out);
    return true;
}

} // namespace

bool DeviceContext::ArcFigure(int kind, const Rect& rect, const Point& start, const Point& end) {
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    const auto arcKind = static_cast<ArcKind>(kind);
    std::vector<PathPoint> outline;
    if (!ArcOutline(d, ToDevice(start.x, start.y), ToDevice(end.x, end.y), arcKind, &outline))
        return false;
    return Figure(std::move(outline), 0.5, arcKind != ArcKind::Arc);
}

bool DeviceContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return ArcFigure(int(ArcKind::Arc), Rect(left, top, right, bottom), Point(xStart, yStart), Point(xEnd, yEnd));
}

bool DeviceContext::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return ArcFigure(int(ArcKind::Pie), Rect(left, top, right, bottom), Point(xStart, yStart), Point(xEnd, yEnd));
}

bool DeviceContext::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return ArcFigure(int(ArcKind::Chord), Rect(left, top, right, bottom), Point(xStart, yStart), Point(xEnd, yEnd));
}

// ---- rectangles and block transfers --------------------------------------------------------------------------------

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
    if (!IsValid())
        return false;
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    QBrush qbrush;
    if (d.IsRectEmpty() || !BrushFor(brush, &qbrush))
        return true;
    PreparePainter();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(d.ToQRect(), qbrush);
    return true;
}

bool DeviceContext::FrameRect(const Rect& rect, const Brush& brush) {
    if (!IsValid())
        return false;
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    QBrush qbrush;
    if (d.IsRectEmpty() || !BrushFor(brush, &qbrush))
        return true;
    const Size unit = LPtoDPSize(Size(1, 1));
    const int wx = std::min(std::max(1, std::abs(unit.cx)), d.Width());
    const int wy = std::min(std::max(1, std::abs(unit.cy)), d.Height());
    PreparePainter();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRegion frame(d.ToQRect());
    frame -= QRegion(d.left + wx, d.top + wy, d.Width() - 2 * wx, d.Height() - 2 * wy);
    for (const QRect& r : frame)
        m_painter->fillRect(r, qbrush);
    return true;
}

bool DeviceContext::InvertRect(const Rect& rect) {
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    return RasterOp(d, nullptr, QRect(), DSTINVERT);
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, uint32_t rop) {
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    d.NormalizeRect();
    return RasterOp(d, nullptr, QRect(), rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc,
                           uint32_t rop) {
    if (!source.m_image)
        return false;
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    d.NormalizeRect();
    const Point s = source.ToDevice(xSrc, ySrc);
    return RasterOp(d, source.m_image, QRect(s.x, s.y, d.Width(), d.Height()), rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc,
                               int widthSrc, int heightSrc, uint32_t rop) {
    if (!source.m_image)
        return false;
    Rect s = source.ToDevice(Rect(xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc));
    return StretchBlt(x, y, width, height, *source.m_image, s.left, s.top, s.Width(), s.Height(), rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const QImage& source, int xSrc, int ySrc,
                               int widthSrc, int heightSrc, uint32_t rop) {
    if (source.isNull())
        return false;
    // Negative sizes mirror, as the platform's stretching does.
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    const bool mirrorX = (d.Width() < 0) != (widthSrc < 0);
    const bool mirrorY = (d.Height() < 0) != (heightSrc < 0);
    d.NormalizeRect();
    Rect s(xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc);
    s.NormalizeRect();
    if (!mirrorX && !mirrorY)
        return RasterOp(d, &source, s.ToQRect(), rop);
    const QImage flipped = source.copy(s.ToQRect()).mirrored(mirrorX, mirrorY);
    return RasterOp(d, &flipped, flipped.rect(), rop);
}

// Every block transfer ends here: target in device units, source (if any) an image area stretched onto it.
bool DeviceContext::RasterOp(const Rect& target, const QImage* source, const QRect& sourceRect, uint32_t rop) {
    if (!IsValid())
        return false;
    if (target.IsRectEmpty())
        return true;
    bool usesSource = false, usesPattern = false;
    QColor fixed;
    const QPainter::CompositionMode mode = BltMode(rop, &usesSource, &usesPattern, &fixed);
    const bool rasterOps = m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    PreparePainter();

    if (mode != QPainter::CompositionMode_Clear) {
        if (IsRasterOpMode(mode) && !rasterOps)
            return false;
        // Fixed colours are opaque; a pattern is never copied in Source mode.
        m_combinedWithDestination |= DependsOnDestination(mode, !usesSource || (source && !source->hasAlphaChannel()));
        m_painter->setCompositionMode(mode);
        if (usesSource) {
            if (!source || sourceRect.isEmpty())
                return false;
            m_painter->drawImage(target.ToQRect(), *source, sourceRect);
        } else if (usesPattern) {
            QBrush brush;
            if (BrushFor(m_state.brush, &brush))
                m_painter->fillRect(target.ToQRect(), brush);
        } else {
            m_painter->fillRect(target.ToQRect(), fixed);
        }
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }

    // Operations without a composition mode of their own: computed pixel by pixel on an image target.
    if (!m_image)
        return false;
    m_combinedWithDestination = true;
    Rect area;
    if (!area.IntersectRect(target, DeviceBounds()))
        return true;
    const QSize size(area.Width(), area.Height());
    QImage pattern(size, QImage::Format_RGB32);
    pattern.fill(Qt::black);
    {
        QBrush brush;
        if (BrushFor(m_state.brush, &brush)) {
            QPainter p(&pattern);
            p.setBrushOrigin(-area.left, -area.top);
            p.fillRect(pattern.rect(), brush);
        }
    }
    QImage src(size, QImage::Format_RGB32);
    src.fill(Qt::black);
    if (source && !sourceRect.isEmpty()) {
        QPainter p(&src);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(target.left - area.left, target.top - area.top, target.Width(), target.Height()), *source,
                    sourceRect);
    }
    const QImage dst = m_image->copy(area.ToQRect()).convertToFormat(QImage::Format_RGB32);
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* pl = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const QRgb* dl = reinterpret_cast<const QRgb*>(dst.constScanLine(y));
        QRgb* rl = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            rl[x] = Rop3(rop, pl[x], sl[x], dl[x]);
    }
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(area.left, area.top), result);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

// ---- text ----------------------------------------------------------------------------------------------------------

// The selected font at its device size. A negative height is the em size, a positive one the cell height (found by
// scaling from a first measurement), 0 a default of 13 pixels. The device size is held to MaxFontPixels: the font
// engine renders and measures glyphs at that size, and a record's huge font would cost gigabytes for one character.
QFont DeviceContext::DeviceFont() const {
    const Font& font = m_state.font;
    QFont q;
    if (!font.faceName.isEmpty())
        q.setFamily(font.faceName);
    const int device = std::min(std::abs(LPtoDPSize(Size(0, font.height)).cy), MaxFontPixels);
    q.setPixelSize(std::max(1, font.height == 0 ? 13 : device));
    if (font.height > 0) {
        const QFontMetrics fm(q, m_device);
        if (fm.height() > 0)
            q.setPixelSize(std::clamp(int(std::lround(double(device) * device / fm.height())), 1, MaxFontPixels));
    }
    q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == FW_DONTCARE ? FW_NORMAL : font.weight, 100, 900)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    return q;
}

bool DeviceContext::TextOut(int x, int y, const QString& text) {
    if (!IsValid())
        return false;
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    const unsigned align = m_state.textAlign;
    const Point origin = (align & TA_UPDATECP) ? ToDevice(m_state.currentPos.x, m_state.currentPos.y) : ToDevice(x, y);
    const int width = fm.horizontalAdvance(text);
    int dx = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    int baseline = fm.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -fm.descent();

    PreparePainter();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->translate(origin.x, origin.y);
    if (m_state.font.escapement != 0)
        m_painter->rotate(-m_state.font.escapement / 10.0);
    if (m_state.bkMode == OPAQUE)
        m_painter->fillRect(QRect(dx, baseline - fm.ascent(), width, fm.height()), ToQColor(m_state.bkColor));
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(m_state.textColor));
    m_painter->drawText(QPoint(dx, baseline), text);
    m_painter->restore();

    if (align & TA_UPDATECP) {
        const int newX = (align & TA_CENTER) == TA_CENTER ? origin.x
                         : (align & TA_RIGHT)             ? origin.x - width
                                                          : origin.x + width;
        m_state.currentPos = Point(UnmapX(newX), m_state.currentPos.y);
    }
    return true;
}

Size DeviceContext::GetTextExtent(const QString& text) const {
    const QFontMetrics fm(DeviceFont(), m_device);
    const Size logical = DPtoLPSize(Size(fm.horizontalAdvance(text), fm.height()));
    return Size(std::abs(logical.cx), std::abs(logical.cy));
}

TextMetrics DeviceContext::GetTextMetrics() const {
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    auto y = [this](int v) { return std::abs(DPtoLPSize(Size(0, v)).cy); };
    auto x = [this](int v) { return std::abs(DPtoLPSize(Size(v, 0)).cx); };
    TextMetrics tm;
    tm.ascent = y(fm.ascent());
    tm.descent = y(fm.descent());
    tm.height = y(fm.ascent() + fm.descent());
    tm.internalLeading = y(std::max(0, fm.ascent() + fm.descent() - font.pixelSize()));
    tm.externalLeading = y(std::max(0, fm.leading()));
    tm.aveCharWidth = x(fm.averageCharWidth());
    tm.maxCharWidth = x(fm.maxWidth());
    tm.weight = m_state.font.weight == FW_DONTCARE ? FW_NORMAL : m_state.font.weight;
    tm.italic = m_state.font.italic;
    tm.underlined = m_state.font.underline;
    tm.struckOut = m_state.font.strikeOut;
    tm.pitchAndFamily = QFontInfo(font).fixedPitch() ? 0 : TMPF_FIXED_PITCH;
    return tm;
}

// Splits text into the lines DrawText draws; measuring (DT_CALCRECT) and drawing both use it, so they agree.
void DeviceContext::LayoutText(const QString& text, int width, unsigned format, const QFontMetrics& fm,
                               std::vector<QString>* lines) const {
    QStringList paragraphs;
    if (format & DT_SINGLELINE) {
        QString one = text;
        one.remove(QChar('\r'));
        one.remove(QChar('\n'));
        paragraphs << one;
    } else {
        QString normalized = text;
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QChar('\r'), QChar('\n'));
        paragraphs = normalized.split(QChar('\n'));
    }
    for (QString paragraph : paragraphs) {
        if (format & DT_EXPANDTABS) {
            QString expanded;
            for (QChar c : paragraph) {
                if (c == QChar('\t'))
                    expanded += QString(8 - expanded.size() % 8, QChar(' '));
                else
                    expanded += c;
            }
            paragraph = expanded;
        }
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines->push_back(paragraph);
            continue;
        }
        // Greedy breaking at spaces; a word wider than the box stands alone on its line; the spaces at a break go.
        QString line;
        const int n = static_cast<int>(paragraph.size());
        int i = 0;
        while (i < n) {
            int j = i;
            while (j < n && paragraph[j] == QChar(' '))
                ++j;
            int k = j;
            while (k < n && paragraph[k] != QChar(' '))
                ++k;
            const QString candidate = line + paragraph.mid(i, k - i);
            if (k > j && !line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
                lines->push_back(line);
                line = paragraph.mid(j, k - j);
            } else {
                line = candidate;
            }
            i = k;
        }
        lines->push_back(line);
    }
    if (format & DT_END_ELLIPSIS) {
        for (QString& line : *lines)
            if (fm.horizontalAdvance(line) > width)
                line = fm.elidedText(line, Qt::ElideRight, std::max(0, width));
    }
}

int DeviceContext::DrawText(const QString& text, Rect* rect, unsigned format) {
    if (!rect || !IsValid())
        return 0;
    QString shown = text;
    if (!(format & DT_NOPREFIX)) {
        // "&x" marks a mnemonic (shown without the '&'), "&&" is a literal '&'.
        QString out;
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i] == QChar('&') && i + 1 < shown.size())
                ++i;
            else if (shown[i] == QChar('&'))
                continue;
            out += shown[i];
        }
        shown = out;
    }
    const Rect d = ToDevice(*rect);
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    std::vector<QString> lines;
    LayoutText(shown, d.Width(), format, fm, &lines);
    const int lineHeight = fm.height();
    const int total = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        rect->right = UnmapX(d.left + widest);
        rect->bottom = UnmapY(d.top + total);
        return std::abs(DPtoLPSize(Size(0, total)).cy);
    }

    int y = d.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = d.top + (d.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = d.bottom - lineHeight;
    }
    const int y0 = y;
    PreparePainter();
    m_painter->save();
    if (!(format & DT_NOCLIP)) {
        Rect clip = d;
        clip.NormalizeRect();
        m_painter->setClipRect(clip.ToQRect(), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(m_state.textColor));
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = d.left;
        if (format & DT_CENTER)
            x = d.left + (d.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = d.right - w;
        if (m_state.bkMode == OPAQUE)
            m_painter->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_state.bkColor));
        m_painter->drawText(QPoint(x, y + fm.ascent()), line);
        y += lineHeight;
    }
    m_painter->restore();
    return std::abs(DPtoLPSize(Size(0, y0 - d.top + total)).cy);
}

// ---- clipping ------------------------------------------------------------------------------------------------------

namespace {

int KindOf(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    const QRegion r = d.IsRectEmpty() ? QRegion() : QRegion(d.ToQRect());
    m_state.clip = m_state.hasClip ? m_state.clip.intersected(r) : r.intersected(DeviceBounds().ToQRect());
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    m_state.clip = d.IsRectEmpty() ? base : base.subtracted(QRegion(d.ToQRect()));
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::SelectClipRgn(const Region* region, int mode) {
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        m_state.hasClip = false;
        m_state.clip = QRegion();
        return SIMPLEREGION;
    }
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    const QRegion& r = region->ToQRegion();
    switch (mode) {
    case RGN_AND:
        m_state.clip = base.intersected(r);
        break;
    case RGN_OR:
        m_state.clip = base.united(r);
        break;
    case RGN_XOR:
        m_state.clip = base.xored(r);
        break;
    case RGN_DIFF:
        m_state.clip = base.subtracted(r);
        break;
    case RGN_COPY:
        m_state.clip = r;
        break;
    default:
        return RGN_ERROR;
    }
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::GetClipBox(Rect* rect) const {
    const QRegion region = ClipRegion();
    if (rect) {
        *rect = Rect::FromQRect(region.boundingRect());
        DPtoLP(rect);
        rect->NormalizeRect();
    }
    return KindOf(region);
}

Rect DeviceContext::GetDeviceClipBox() const {
    return Rect::FromQRect(ClipRegion().boundingRect());
}

bool DeviceContext::GetClipRgn(Region* region) const {
    if (!m_state.hasClip)
        return false;
    if (region)
        *region = Region(m_state.clip);
    return true;
}

bool DeviceContext::PtVisible(int x, int y) const {
    const Point p = ToDevice(x, y);
    return ClipRegion().contains(QPoint(p.x, p.y));
}

// ---- paths ---------------------------------------------------------------------------------------------------------

bool DeviceContext::BeginPath() {
    m_path.clear();
    m_pathState = PathState::Open;
    return true;
}

bool DeviceContext::EndPath() {
    if (m_pathState != PathState::Open)
        return false;
    m_pathState = PathState::Closed;
    return true;
}

bool DeviceContext::AbortPath() {
    m_path.clear();
    m_pathState = PathState::None;
    return true;
}

bool DeviceContext::CloseFigure() {
    if (m_pathState != PathState::Open || m_path.empty() || m_path.back().type == PT_MOVETO)
        return false;
    m_path.back().type |= PT_CLOSEFIGURE;
    return true;
}

bool DeviceContext::StrokePath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    std::vector<PathPoint> path;
    path.swap(m_path);
    m_pathState = PathState::None;
    return StrokeDevice(path);
}

bool DeviceContext::FillPath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    QPainterPath fill = BuildPath(SplitFigures(m_path), 0, true);
    fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_path.clear();
    m_pathState = PathState::None;
    return FillDevice(fill);
}

bool DeviceContext::StrokeAndFillPath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    std::vector<PathPoint> path;
    path.swap(m_path);
    m_pathState = PathState::None;
    QPainterPath fill = BuildPath(SplitFigures(path), 0, true);
    fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    FillDevice(fill);
    // The fill closes every figure; so does the outline around it.
    for (size_t i = 0; i + 1 <= path.size(); ++i)
        if (i + 1 == path.size() || path[i + 1].type == PT_MOVETO)
            if (path[i].type != PT_MOVETO)
                path[i].type |= PT_CLOSEFIGURE;
    return StrokeDevice(path);
}

Region DeviceContext::PathToRegion() {
    return PathToRegionWithin(DeviceBounds());
}

Region DeviceContext::PathToRegionWithin(const Rect& within) {
    if (m_pathState != PathState::Closed)
        return Region();
    QPainterPath fill = BuildPath(SplitFigures(m_path), 0, true);
    fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_path.clear();
    m_pathState = PathState::None;
    // Rasterised with the same rule as a fill, so the region holds exactly the pixels FillPath would paint. The mask
    // covers only the part of the path's box within the given rectangle (in double, as far coordinates would
    // overflow int), so its size follows the device, not the path.
    const QRectF limit = within.ToQRect();
    const QRectF bounds = fill.boundingRect().adjusted(-1, -1, 1, 1);
    if (limit.isEmpty() || !bounds.intersects(limit))
        return Region();
    const QRect box = bounds.intersected(limit).toAlignedRect().intersected(within.ToQRect());
    if (box.isEmpty())
        return Region();
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.topLeft());
        p.fillPath(fill, Qt::black);
    }
    QRegion region(QBitmap::fromImage(mask.createAlphaMask()));
    region.translate(box.topLeft());
    return Region(region);
}

bool DeviceContext::SelectClipPath(int mode) {
    if (m_pathState != PathState::Closed)
        return false;
    // Only the pixels the clip can keep matter: with RGN_AND those within the present clip, otherwise the surface.
    const Region region = PathToRegionWithin(mode == RGN_AND ? GetDeviceClipBox() : DeviceBounds());
    return SelectClipRgn(&region, mode) != RGN_ERROR;
}

bool DeviceContext::GetPath(std::vector<Point>* points, std::vector<uint8_t>* types) const {
    if (m_pathState != PathState::Closed)
        return false;
    if (points)
        points->clear();
    if (types)
        types->clear();
    for (const PathPoint& p : m_path) {
        if (points)
            points->push_back(Point(UnmapX(int(std::lround(p.x))), UnmapY(int(std::lround(p.y)))));
        if (types)
            types->push_back(p.type);
    }
    return true;
}

// ---- device capabilities -------------------------------------------------------------------------------------------

int DeviceContext::GetDeviceCaps(int index) const {
    const Size size = DeviceSize();
    const bool printer = IsPrinting() && m_device;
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
        return dpiX > 0 ? int(std::lround(size.cx * 25.4 / dpiX)) : 0;
    case VERTSIZE:
        return dpiY > 0 ? int(std::lround(size.cy * 25.4 / dpiY)) : 0;
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case BITSPIXEL:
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
