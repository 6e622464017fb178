// The selected objects of the device context applied: the pen's strokes (with the platform's one-pixel lines and
// dash patterns), the brush's fills (hatch and pattern brushes in the context's colours), both through the mix mode,
// and the font at its device size.
#include "platform/DeviceContext.h"

#include "platform/CosmeticPixels.h"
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

// The lines of a one-pixel pen along the figures, as the platform draws them: each segment from its start pixel up to
// but not including its end pixel, a closed figure back to its first pixel, each curve flattened as the painter
// flattens it (see CosmeticPixels::Curve: one that shows nothing is not flattened).
void CosmeticLines(const std::vector<FigureData>& figures, CosmeticPixels* pixels) {
    for (const FigureData& f : figures) {
        if (f.segments.empty())
            continue;
        const QPoint start = CosmeticPixels::Pixel(f.start);
        QPoint previous = start;
        QPointF from = f.start;
        for (const detail::Segment& s : f.segments) {
            const QPoint p = CosmeticPixels::Pixel(s.end);
            if (s.bezier)
                pixels->Curve(from, s.c1, s.c2, s.end);
            else if (p != previous)
                pixels->Line(previous, p);
            previous = p;
            from = s.end;
        }
        if (f.closed && previous != start)
            pixels->Line(previous, start);
    }
    pixels->Flush();
}

// Whether the runs of a one-pixel pen can be laid straight into the image's rows, as the painter would lay them, and
// the rectangle they are cut to: a raster painter on an image of 32 bits a pixel, untransformed, copying opaque
// colours, clipped to at most one rectangle. The painter fills a run of a pixel or two for about what it takes to
// fill a long one, which is most of the cost of a line that crosses the screen at a slant.
bool RunsGoIntoRows(QPainter& painter, QImage* image, QPainter::CompositionMode mode, QRect* rows) {
    if (!image || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        !painter.combinedTransform().isIdentity() || image->devicePixelRatio() != 1 ||
        (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
        return false;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    *rows = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1)
            return false;
        *rows &= clip.boundingRect();
    }
    return true;
}

// Runs of one pixel across, each within the image, laid in the opaque colour (its 32-bit value in every format
// RunsGoIntoRows takes).
void LayRuns(QImage* image, const QRect* runs, int count, QRgb color) {
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (int i = 0; i < count; ++i) {
        const QRect& r = runs[i];
        uchar* row = bits + r.top() * stride;
        if (r.height() == 1) {
            std::fill_n(reinterpret_cast<QRgb*>(row) + r.left(), r.width(), color);
            continue;
        }
        for (int y = 0; y < r.height(); ++y, row += stride)
            reinterpret_cast<QRgb*>(row)[r.left()] = color;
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

// Whether the path is longer than `length`: its control points' polygon, never shorter than the path, answers most
// cases without measuring the curves.
bool LongerThan(const QPainterPath& path, double length) {
    double bound = 0;
    for (int i = 1; i < path.elementCount() && bound <= length; ++i)
        if (!path.elementAt(i).isMoveTo())
            bound += QLineF(path.elementAt(i - 1), path.elementAt(i)).length();
    if (bound <= length)
        return false;
    // Nor is it shorter than its chords (a curve's from its start to its end): past them, it is longer.
    double chords = 0;
    for (int i = 1; i < path.elementCount() && chords <= length; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isLineTo()) {
            chords += QLineF(path.elementAt(i - 1), e).length();
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            chords += QLineF(path.elementAt(i - 1), path.elementAt(i + 2)).length();
            i += 2;
        }
    }
    return chords > length * (1 + 1e-9) || path.length() > length;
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

// Whether the line from a to b meets the rectangle (edges included).
bool LineMeets(const QPointF& a, const QPointF& b, const QRectF& r) {
    double t0 = 0, t1 = 0;
    return detail::ClipRange(a, b, r, &t0, &t1);
}

// Whether the painter's dasher walks every element of the path along it on a device covering `device`: it passes over
// an element that lies wholly off its device (a line that misses it, a piece of a curve's flattening that lies beside
// it) and reckons the pattern on after it otherwise than along it. A line that comes onto the device it dashes as it
// is; a curve it is sure to walk only when the curve lies on the device.
bool DasherWalksAll(const QPainterPath& path, const QRectF& device) {
    const auto on = [&](const QPointF& p) {
        return p.x() >= device.left() && p.x() <= device.right() && p.y() >= device.top() && p.y() <= device.bottom();
    };
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isLineTo()) {
            // (A line of no length moves the pattern on by nothing, wherever it lies.)
            if (QPointF(e) != at && !LineMeets(at, e, device))
                return false;
        } else if (e.isCurveTo()) {
            if (!on(at) || !on(e) || (i + 1 < path.elementCount() && !on(path.elementAt(i + 1))) ||
                (i + 2 < path.elementCount() && !on(path.elementAt(i + 2))))
                return false;
            i += 2;
            if (i >= path.elementCount())
                break;
        }
        at = path.elementAt(i);
    }
    return true;
}

// One batch of a wide stroke laid by the painter whose device covers `device` (its own units): an outline filled with
// the pen's colour when `filled`, the path stroked with the pen otherwise. The painter's own dasher passes over what
// of a path lies off its device and reckons the pattern on after it otherwise than along it, so that dashes near the
// device's edges move as the figure is scrolled. The raster painter, when it does not scale, strokes a wide pen by
// filling the outline a stroker makes of the path (winding rule): there a dashed batch with an element its dasher
// would pass over is laid as that outline, which dashes all of it (as the painter does a path that lies on its
// device), filled; the batch is no longer than a batch's length of dashes (see CutStroke). A batch whose elements all
// come onto the device the painter strokes, to the same pixels and at a fraction of the cost, and so does a batch of
// separate lines with flat or square caps, whose dashes the painter lays line by line, each dash by itself (no
// dasher; see SeparateLines). Other engines (a printer's) stroke. A batch with a pen of no line is an outline already
// (a joint fill, see CutStroke), filled.
void LayBatch(QPainter& painter, const QPainterPath& batch, const QPen& pen, bool filled, const QRectF& device) {
    if (filled || pen.style() == Qt::NoPen) {
        painter.fillPath(batch, pen.brush());
    } else if (pen.style() != Qt::SolidLine && !DasherWalksAll(batch, device) &&
               (pen.capStyle() == Qt::RoundCap || !detail::SeparateLines(batch)) &&
               painter.paintEngine()->type() == QPaintEngine::Raster &&
               painter.combinedTransform().type() <= QTransform::TxTranslate) {
        painter.fillPath(QPainterPathStroker(pen).createStroke(batch), pen.brush());
    } else {
        painter.setPen(pen);
        painter.drawPath(batch);
    }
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
        const QPaintDevice* device = m_painter->device();
        QRect bounds = device ? QRect(-2, -2, device->width() + 4, device->height() + 4) : QRect();
        // The runs are filled as rectangles, each pixel once; a painter that scales (a device of more than one pixel a
        // unit) draws points, one a pixel, as its pen does. Where the painter only copies pixels into an image's
        // rows, the runs are laid there, cut to the image and its clip.
        const bool asRects = m_painter->combinedTransform().type() <= QTransform::TxTranslate;
        const bool intoRows = color.alpha() == 255 && ToQColor(m_state.bkColor).alpha() == 255 &&
                              RunsGoIntoRows(*m_painter, m_image, mode, &bounds);
        QRgb ink = 0;
        std::vector<QPoint> points;
        const CosmeticPixels::Sink draw = [&](const QRect* runs, int count) {
            if (intoRows) {
                LayRuns(m_image, runs, count, ink);
                return;
            }
            if (asRects) {
                m_painter->drawRects(runs, count);
                return;
            }
            for (int i = 0; i < count; ++i) {
                for (int y = runs[i].top(); y <= runs[i].bottom(); ++y)
                    for (int x = runs[i].left(); x <= runs[i].right(); ++x)
                        points.push_back(QPoint(x, y));
                if (points.size() >= size_t(CosmeticPixels::BatchSize) || i + 1 == count) {
                    m_painter->drawPoints(points.data(), int(points.size()));
                    points.clear();
                }
            }
        };
        const auto use = [&](const QColor& c) {
            ink = c.rgba();
            if (intoRows)
                return;
            if (asRects) {
                m_painter->setPen(Qt::NoPen);
                m_painter->setBrush(c);
            } else {
                m_painter->setPen(QPen(c, 0));
            }
        };
        // The gaps of an opaque background first, all of them, then the dashes over them: where lines cross, a
        // dash wins over a gap.
        if (!dashes.isEmpty() && m_state.bkMode == OPAQUE) {
            use(ToQColor(m_state.bkColor));
            CosmeticPixels gaps(dashes, bounds, {}, draw);
            CosmeticLines(figures, &gaps);
        }
        use(color);
        CosmeticPixels pixels(dashes, bounds, draw, {});
        CosmeticLines(figures, &pixels);
        m_painter->setBrush(Qt::NoBrush);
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
    // gets the pixels the whole painting gave it (a curve larger than WholeCurveSpan is flattened where it is cut). A
    // painter with a transform of its own keeps the path.
    const bool cut = m_painter->combinedTransform().isIdentity();
    const QRectF keep =
        QRectF(DeviceBounds().ToQRect()).adjusted(-2.0 * width - 2, -2.0 * width - 2, 2.0 * width + 2, 2.0 * width + 2);
    // The pen's pattern in pixels as the painter lays it (the first 32 entries, an even number of them).
    QList<qreal> pattern;
    if (styled && laysDashes) {
        const QList<qreal> widths = qpen.dashPattern();
        const qsizetype count = std::min<qsizetype>(widths.size(), 32) & ~qsizetype(1);
        for (qsizetype i = 0; i < count; ++i)
            pattern << std::max(widths[i], qreal(0)) * width;
    }
    // Figures that are each one line, with flat or square caps: the painter lays every line of the whole path by
    // itself (see SeparateLines). (A figure with a curve is no line: the path is not built for it. The path drops a
    // curve of no length.)
    const auto curved = [](const FigureData& f) {
        QPointF at = f.start;
        for (const detail::Segment& s : f.segments) {
            if (s.bezier && (s.c1 != at || s.c2 != at || s.end != at))
                return true;
            at = s.end;
        }
        return false;
    };
    const bool linesApart = qpen.capStyle() != Qt::RoundCap && std::none_of(figures.begin(), figures.end(), curved) &&
                            detail::SeparateLines(BuildPath(figures, offset, false));
    // Cut for the dashes when `dashed`, for a solid stroke otherwise; uncut, the two paths are the same. Figures cut
    // to separate lines are stroked as the whole path is.
    const auto strokePath = [&](bool dashed) {
        if (!cut)
            return BuildPath(figures, offset, false);
        QPainterPath within =
            StrokePathWithin(figures, offset, keep, dashed ? pattern : QList<qreal>(), qpen.dashOffset() * width);
        if (!linesApart && !within.isEmpty() && detail::SeparateLines(within))
            detail::EndInNoLine(&within);
        return within;
    };
    // Strokes are drawn in batches, each with its pen (see CutStroke); a painter with a transform of its own strokes
    // the path whole (the batches' mask is laid on the device).
    const auto batches = [&](const QPainterPath& whole, const QPen& pen, bool dashed) {
        std::vector<std::pair<QPainterPath, QPen>> draws;
        if (!cut) {
            draws.emplace_back(whole, pen);
            return draws;
        }
        const detail::StrokeCut pieces =
            detail::CutStroke(whole, width, dashed ? pattern : QList<qreal>(), dashed ? pen.dashOffset() * width : 0.0,
                              pen.capStyle() == Qt::FlatCap, QRectF(DeviceBounds().ToQRect()));
        QPen flat = pen;
        flat.setCapStyle(Qt::FlatCap);
        for (size_t i = 0; i < pieces.batches.size(); ++i) {
            const detail::StrokeBatch& batch = pieces.batches[i];
            QPen batchPen = batch.flatCaps ? flat : pen;
            if (batch.solid)
                batchPen.setStyle(Qt::SolidLine);
            else if (dashed && batch.phase >= 0)
                batchPen.setDashOffset(batch.phase / width);
            if (batch.joint < 0) {
                draws.emplace_back(batch.path, batchPen);
                continue;
            }
            // The pieces of a joint fill: their outlines, as the painter makes them, in one path, filled with the
            // pen's colour (a pen of no line).
            const QPainterPath outline = QPainterPathStroker(batchPen).createStroke(batch.path);
            if (i > 0 && pieces.batches[i - 1].joint == batch.joint) {
                draws.back().first.addPath(outline);
                continue;
            }
            batchPen.setStyle(Qt::NoPen);
            draws.emplace_back(outline, batchPen);
        }
        QPen ends = pen;
        ends.setStyle(Qt::SolidLine);
        ends.setJoinStyle(Qt::BevelJoin);
        for (const QPainterPath& some : pieces.ends)
            draws.emplace_back(some, ends);
        return draws;
    };
    QPainterPath path = strokePath(styled && laysDashes);
    // No more dashes than the device can tell apart: a pattern shorter than a pixel, or more than MaxDashPeriods of it
    // along what is stroked, is drawn solid (as the painter itself draws a path longer than about as many periods).
    if (styled && laysDashes && (DashPeriod(qpen) < 1 || LongerThan(path, MaxDashPeriods * DashPeriod(qpen)))) {
        styled = false;
        qpen.setStyle(Qt::SolidLine);
        path = strokePath(false);
    }
    const bool replaces = !DependsOnDestination(mode, color.alpha() == 255);
    if (styled && m_state.bkMode == OPAQUE) {
        QPen gaps = qpen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ToQColor(m_state.bkColor));
        const bool gapsReplace = !DependsOnDestination(mode, gaps.color().alpha() == 255);
        DrawStrokeBatches(batches(laysDashes ? strokePath(false) : path, gaps, false), gapsReplace, false,
                          linesApart);
    }
    if (!laysDashes) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    if (styled) {
        // Dashes are laid along no more than MaxDashPeriods periods, in batches cut where the pattern goes on.
        DrawStrokeBatches(batches(path, qpen, true), replaces, false, linesApart);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    // The outline of a line of more elements than this is not kept: making it costs about twice a stroke of the
    // line, and it takes a kilobyte or so a point.
    constexpr int kKeptOutlineElements = 16384;
    if (outline && path.elementCount() > kKeptOutlineElements)
        outline->Clear();
    if (outline && path.elementCount() <= kKeptOutlineElements &&
        m_painter->paintEngine()->type() == QPaintEngine::Raster && m_painter->combinedTransform().isIdentity()) {
        // The raster painter strokes a wide pen by filling the stroker's outline of the path (winding rule); the kept
        // outline is that outline of each batch, made by a stroker set from the batch's pen. Other engines (a
        // printer's) stroke.
        if (outline->m_outlines.empty() || outline->m_pen != qpen || outline->m_line != path) {
            outline->m_outlines.clear();
            for (const auto& [batch, pen] : batches(path, qpen, false))
                outline->m_outlines.push_back(pen.style() == Qt::NoPen ? batch
                                                                       : QPainterPathStroker(pen).createStroke(batch));
            outline->m_line = path;
            outline->m_pen = qpen;
        }
        std::vector<std::pair<QPainterPath, QPen>> fills;
        for (const QPainterPath& o : outline->m_outlines)
            fills.emplace_back(o, qpen);
        DrawStrokeBatches(std::move(fills), replaces, true);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    DrawStrokeBatches(batches(path, qpen, false), replaces, false, linesApart);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

// Batches of a wide stroke, each drawn with its pen (`filled`: the batches are the stroke's outlines, to be filled
// with the pen's colour; `replaces`: the mode lays the same pixels again unchanged; `linesApart`: the whole path is
// lines that the painter lays each by itself, see SeparateLines). In a mode that lays the same pixels again unchanged
// each is drawn by itself, and so are batches of separate lines where the whole path's lines are laid apart;
// otherwise the pixels they cover are found first (on a mask of their bounds on the device) and drawn once, as one
// stroke of the whole path draws them. Each batch is let go once drawn: the painter keeps a converted copy of a path
// it draws with the path, and a line of many batches would hold them all.
void DeviceContext::DrawStrokeBatches(std::vector<std::pair<QPainterPath, QPen>> batches, bool replaces, bool filled,
                                      bool linesApart) {
    if (batches.empty())
        return;
    // (The painter lays a path of separate lines line by line, a pixel that two cover twice in such a mode: a batch
    // of several subpaths goes through the mask unless the whole path's lines are laid apart.)
    const auto subpaths = [](const QPainterPath& path) {
        int count = 0;
        for (int i = 0; i < path.elementCount() && count < 2; ++i)
            count += path.elementAt(i).isMoveTo();
        return count;
    };
    const bool apart = linesApart && !filled && m_painter->paintEngine()->type() == QPaintEngine::Raster &&
                       std::all_of(batches.begin(), batches.end(),
                                   [](const auto& b) { return detail::SeparateLines(b.first); });
    if (replaces || apart ||
        (batches.size() == 1 && (filled || batches.front().second.style() == Qt::NoPen ||
                                 subpaths(batches.front().first) == 1))) {
        const QRectF device = DeviceBounds().ToQRect();
        for (auto& [batch, pen] : batches) {
            LayBatch(*m_painter, batch, pen, filled, device);
            batch = QPainterPath();
        }
        return;
    }
    QRectF reach;
    double widest = 0;
    for (const auto& [batch, pen] : batches) {
        reach |= batch.controlPointRect();
        widest = std::max(widest, pen.widthF());
    }
    if (!filled)
        reach.adjust(-widest * 2 - 2, -widest * 2 - 2, widest * 2 + 2, widest * 2 + 2);
    const QRect area = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & DeviceBounds().ToQRect();
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-area.left(), -area.top());
        for (auto& [batch, pen] : batches) {
            QPen white = pen;
            white.setColor(Qt::white);
            LayBatch(painter, batch, white, filled, area);
            batch = QPainterPath();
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
    m_painter->fillRect(covered.boundingRect(), batches.front().second.brush());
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
