// The selected objects of the device context applied: the pen's strokes (with the platform's one-pixel lines and
// dash patterns), the brush's fills (hatch and pattern brushes in the context's colours), both through the mix mode,
// and the font at its device size.
#include "platform/DeviceContext.h"

#include "platform/DeviceContextDetail.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace platform {

using detail::BuildPath;
using detail::Clamp32;
using detail::DependsOnDestination;
using detail::FigureData;
using detail::IsRasterOpMode;
using detail::SplitFigures;
using detail::StrokeBatches;
using detail::StrokePathWithin;

namespace {

// The composition modes of the mix modes that combine the pen with the destination.
struct MixMode {
    int rop2;
    QPainter::CompositionMode mode;
};
constexpr MixMode kMixModes[] = {
    {R2_NOTMERGEPEN, QPainter::RasterOp_NotSourceAndNotDestination},
    {R2_MASKNOTPEN, QPainter::RasterOp_NotSourceAndDestination},
    {R2_NOTCOPYPEN, QPainter::RasterOp_NotSource},
    {R2_MASKPENNOT, QPainter::RasterOp_SourceAndNotDestination},
    {R2_NOT, QPainter::RasterOp_NotDestination},
    {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
    {R2_NOTMASKPEN, QPainter::RasterOp_NotSourceOrNotDestination},
    {R2_MASKPEN, QPainter::RasterOp_SourceAndDestination},
    {R2_NOTXORPEN, QPainter::RasterOp_NotSourceXorDestination},
    {R2_MERGENOTPEN, QPainter::RasterOp_NotSourceOrDestination},
    {R2_MERGEPENNOT, QPainter::RasterOp_SourceOrNotDestination},
    {R2_MERGEPEN, QPainter::RasterOp_SourceOrDestination},
};

// The composition mode of a mix mode; R2_BLACK and R2_WHITE also replace the colour. R2_NOP is handled by callers.
QPainter::CompositionMode Rop2Mode(int rop2, QColor* color) {
    if (rop2 == R2_BLACK || rop2 == R2_WHITE) {
        *color = rop2 == R2_BLACK ? Qt::black : Qt::white;
        return QPainter::CompositionMode_Source;
    }
    for (const MixMode& mix : kMixModes)
        if (mix.rop2 == rop2)
            return mix.mode;
    return QPainter::CompositionMode_SourceOver;
}

// The dashed pen styles: a one-pixel pen's pattern in pixels, as the platform draws it, and the Qt style of a wider
// pen.
struct DashStyle {
    int style;
    int count;
    qreal pixels[6];
    Qt::PenStyle wide;
};
constexpr DashStyle kDashStyles[] = {
    {PS_DASH, 2, {18, 6}, Qt::DashLine},
    {PS_DOT, 2, {3, 3}, Qt::DotLine},
    {PS_DASHDOT, 4, {9, 6, 3, 6}, Qt::DashDotLine},
    {PS_DASHDOTDOT, 6, {9, 3, 3, 3, 3, 3}, Qt::DashDotDotLine},
};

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

// The dash periods along its stroked path beyond which a wide pen is drawn solid.
constexpr double MaxDashPeriods = 10000;

// The length in pixels after which a wide pen's dashes repeat, as the painter lays them: the first 32 entries of the
// pattern, an even number of them, each times the width.
double DashPeriod(const QPen& pen) {
    const QList<qreal> pattern = pen.dashPattern();
    const qsizetype count = std::min<qsizetype>(pattern.size(), 32) & ~qsizetype(1);
    double period = 0;
    for (qsizetype i = 0; i < count; ++i)
        period += std::max(pattern[i], qreal(0)) * pen.widthF();
    return period;
}

// A wide pen's user pattern (in widths, dashes and gaps in turn) as it is laid: a dash shorter than a pixel with flat
// caps shows nothing (a sliver where it happens to cover a pixel's centre) and is left out, its length and its gap
// joining the gap before it; with other caps the pen's end shows a dot of its width and the dash stays. *lead is where
// the laid pattern starts within the given one (in widths), when its first dashes are left out. Empty when no dash
// is left.
QList<qreal> LaidDashes(const QList<qreal>& pattern, int width, bool flatCaps, double* lead) {
    const double pixel = 1.0 / width;
    QList<qreal> laid;
    *lead = 0;
    for (qsizetype i = 0; i + 1 < pattern.size(); i += 2) {
        if (!flatCaps || pattern[i] >= pixel) {
            laid << pattern[i] << pattern[i + 1];
        } else if (laid.isEmpty()) {
            *lead += pattern[i] + pattern[i + 1];
        } else {
            laid.back() += pattern[i] + pattern[i + 1];
        }
    }
    if (!laid.isEmpty())
        laid.back() += *lead;
    return laid;
}

} // namespace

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
    } else {
        for (const DashStyle& dash : kDashStyles) {
            if (dash.style != style)
                continue;
            if (onePixel)
                dashes = QList<qreal>(dash.pixels, dash.pixels + dash.count);
            else
                qpen.setStyle(dash.wide);
        }
    }
    bool styled = !dashes.isEmpty() || qpen.style() != Qt::SolidLine;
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
    const double offset = width % 2 ? 0.5 : 0.0;
    bool laysDashes = true;
    if (!dashes.isEmpty()) {
        double lead = 0;
        dashes = LaidDashes(dashes, width, qpen.capStyle() == Qt::FlatCap, &lead);
        laysDashes = !dashes.isEmpty();
        if (laysDashes) {
            qpen.setDashPattern(dashes);
            if (lead > 0)
                qpen.setDashOffset(DashPeriod(qpen) / width - lead);
        }
    }
    // The painter strokes a path over its whole length, so the path is cut to the device widened by more than the pen
    // reaches beside its line (see StrokePathWithin). The device, not the clip: a part painted again under a clip
    // gets the pixels the whole painting gave it (a curve is flattened where it is cut). A painter with a transform of
    // its own keeps the path.
    const bool cut = m_painter->combinedTransform().isIdentity();
    const QRectF keep =
        QRectF(DeviceBounds().ToQRect()).adjusted(-2.0 * width - 2, -2.0 * width - 2, 2.0 * width + 2, 2.0 * width + 2);
    // A dash period of 0 cuts for a solid stroke; uncut, the two paths are the same.
    const auto strokePath = [&](double dashPeriod) {
        return cut ? StrokePathWithin(figures, offset, keep, dashPeriod) : BuildPath(figures, offset, false);
    };
    QPainterPath path = strokePath(styled && laysDashes ? DashPeriod(qpen) : 0);
    // No more dashes than the device can tell apart: a pattern shorter than a pixel, or more than MaxDashPeriods of it
    // along what is stroked, is drawn solid (as the painter itself draws a path longer than about as many periods).
    if (styled && laysDashes && (DashPeriod(qpen) < 1 || path.length() > MaxDashPeriods * DashPeriod(qpen))) {
        styled = false;
        qpen.setStyle(Qt::SolidLine);
        path = strokePath(0);
    }
    const bool replaces = !DependsOnDestination(mode, color.alpha() == 255);
    if (styled && m_state.bkMode == OPAQUE) {
        QPen gaps = qpen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ToQColor(m_state.bkColor));
        const bool gapsReplace = !DependsOnDestination(mode, gaps.color().alpha() == 255);
        DrawStrokeBatches(StrokeBatches(laysDashes ? strokePath(0) : path, width), gaps, gapsReplace, false);
    }
    if (!laysDashes) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    if (styled) {
        // Dashes are short pieces of no more than MaxDashPeriods periods: the painter lays them in one stroke.
        m_painter->setPen(qpen);
        m_painter->drawPath(path);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    if (outline && m_painter->paintEngine()->type() == QPaintEngine::Raster &&
        m_painter->combinedTransform().isIdentity()) {
        // The raster painter strokes a wide pen by filling the stroker's outline of the path (winding rule); the kept
        // outline is that outline of each batch, made by a stroker set from the same pen. Other engines (a printer's)
        // stroke.
        if (outline->m_outlines.empty() || outline->m_pen != qpen || outline->m_line != path) {
            outline->m_outlines.clear();
            const QPainterPathStroker stroker(qpen);
            for (const QPainterPath& batch : StrokeBatches(path, width))
                outline->m_outlines.push_back(stroker.createStroke(batch));
            outline->m_line = path;
            outline->m_pen = qpen;
        }
        DrawStrokeBatches(outline->m_outlines, qpen, replaces, true);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    DrawStrokeBatches(StrokeBatches(path, width), qpen, replaces, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

// Batches of a solid wide stroke drawn with the pen (`filled`: the batches are the stroke's outlines, to be filled
// with the pen's colour; `replaces`: the mode lays the same pixels again unchanged). In a mode that lays the same
// pixels again unchanged each is drawn by itself; otherwise the pixels they cover are found first (on a mask of their
// bounds on the device) and drawn once, as one stroke of the whole path draws them.
void DeviceContext::DrawStrokeBatches(const std::vector<QPainterPath>& batches, const QPen& pen, bool replaces,
                                      bool filled) {
    if (batches.size() <= 1 || replaces) {
        m_painter->setPen(filled ? QPen(Qt::NoPen) : pen);
        for (const QPainterPath& batch : batches) {
            if (filled)
                m_painter->fillPath(batch, pen.brush());
            else
                m_painter->drawPath(batch);
        }
        return;
    }
    QRectF reach;
    for (const QPainterPath& batch : batches)
        reach |= batch.controlPointRect();
    if (!filled)
        reach.adjust(-pen.widthF() * 2 - 2, -pen.widthF() * 2 - 2, pen.widthF() * 2 + 2, pen.widthF() * 2 + 2);
    const QRect area = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & DeviceBounds().ToQRect();
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-area.left(), -area.top());
        QPen white = pen;
        white.setColor(Qt::white);
        painter.setPen(filled ? QPen(Qt::NoPen) : white);
        for (const QPainterPath& batch : batches) {
            if (filled)
                painter.fillPath(batch, Qt::white);
            else
                painter.drawPath(batch);
        }
    }
    std::vector<QRect> runs;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < mask.width() && row[x])
                ++x;
            runs.push_back(QRect(area.left() + begin, area.top() + y, x - begin, 1));
        }
    }
    if (runs.empty())
        return;
    QRegion covered;
    covered.setRects(runs.data(), int(runs.size()));
    m_painter->save();
    m_painter->setClipRegion(covered, Qt::IntersectClip);
    m_painter->fillRect(covered.boundingRect(), pen.brush());
    m_painter->restore();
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

} // namespace platform
