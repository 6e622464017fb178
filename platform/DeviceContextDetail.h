// What the device context's source files (DeviceContext*.cpp) share: the mapping arithmetic, the question whether a
// composition mode reads the destination, and figures of device points split into segments. Not for use outside them.
#pragma once

#include "platform/DeviceContext.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform::detail {

inline int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a * b / c, exact in 64 bits, halves rounded away from zero. c is never 0 (extents of 0 are refused).
inline int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    const int64_t n = a * b;
    int64_t q = n / c;
    const int64_t r = n % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    return Clamp32(q);
}

inline bool IsRasterOpMode(QPainter::CompositionMode mode) {
    return mode >= QPainter::RasterOp_SourceOrDestination;
}

// Whether pixels drawn in the mode depend on the destination's beyond source-over: a copy of opaque pixels does not.
inline bool DependsOnDestination(QPainter::CompositionMode mode, bool opaqueSource) {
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
            // Room for the figure's segments at most, up to the next figure's start.
            size_t end = i + 1;
            while (end < points.size() && (points[end].type & ~PT_CLOSEFIGURE) != PT_MOVETO &&
                   !(points[end - 1].type & PT_CLOSEFIGURE))
                ++end;
            figures.back().segments.reserve(end - i);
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
QPainterPath BuildPath(const std::vector<FigureData>& figures, double offset, bool closeAll);
// One figure moved by offset added to the path, closed when close is set.
void AppendFigure(QPainterPath* path, const FigureData& f, double offset, bool close);

// The parameter range [t0, t1] of the segment a-b that lies in r (edges included); false when none does.
bool ClipRange(const QPointF& a, const QPointF& b, const QRectF& r, double* t0, double* t1);

// The span across (either way) up to which a curve that comes near the device is stroked whole, as the painter strokes
// it in the whole figure. Its stroke costs the painter about what a straight element costs on the scan lines it
// crosses (a cubic crosses a line at most three times) and the flattening of its outline (a few hundred lines at
// most); a dashed pen's pattern runs along all of its length, which counts for the bound on dash periods.
constexpr double WholeCurveSpan = 16384;

// About how long a path a dashed pen lays in one call of the painter, in pixels and in periods of its pattern: the
// painter's dasher and stroker walk all of the path they are given, off the device too, and an outline made of it
// holds every dash. A dashed batch holds no more (see CutStroke), and a curve longer than that is not laid whole.
constexpr double StrokeBatchLength = 8192;
constexpr double StrokeBatchPeriods = 256;

// The length of a dashed pen's path that one call of the painter lays at most, for a pattern `period` pixels long.
inline double DashedBatchLength(double period) {
    return std::min(StrokeBatchLength, StrokeBatchPeriods * period);
}

// The figures moved by offset as the path a pen strokes to the same pixels inside `keep` shrunk by twice the pen's
// width plus two pixels, as long as the segments lying there: figures wholly within `keep` as they are, the others cut
// to it. `pattern` is the pen's dash pattern in pixels (dashes and gaps in turn; empty for a solid pen) and `phase`
// where it stands at the start of every figure (the painter starts the pattern afresh at each). Of figures that leave
// `keep`, lines are cut to it; a curve that comes into it is laid whole when it spans no more than WholeCurveSpan
// pixels either way (as the painter offsets and dashes it in the whole stroke) and, dashed, when the painter's
// flattening of it is no longer than DashedBatchLength; a larger or longer dashed curve is laid as the lines of that
// flattening which come into `keep` (the lines the painter's dasher dashes), a larger solid one flattened to a tenth
// of a pixel where it comes near (its outline's joins differ by a few pixels from the painter's offset curve). A
// curve wholly outside counts for the dashes by the length of the painter's flattening of it, and is not measured at
// all when nothing of the figure after it comes into `keep`: a figure lays the pixels of its whole stroke wherever it
// stands, and costs what of it comes near and the flattening of its dashed curves, not its size. A figure that ends
// where it starts (closed or not) and leaves `keep` has its last run joined to its first when the painter joins them:
// a solid pen's, and a dashed pen's when one dash of the pattern runs along the whole figure.
QPainterPath StrokePathWithin(const std::vector<FigureData>& figures, double offset, const QRectF& keep,
                              const QList<qreal>& pattern = {}, double phase = 0);

// About how many path elements the painter is given in one stroke or fill of a wide pen (see CutStroke).
constexpr int StrokeBatchElements = 32;
// About how many scan lines the elements of one stroke or fill of a wide pen cross in all, each counted over the rows
// of the device its stroke reaches. The painter's fill of an outline of more than a few dozen edges sorts the
// crossings of every scan line by inserting them one after another, so a batch costs about the square of the edges
// it puts on a line, and a batch of elements that each run the height of the view costs many times what they lay.
// Such batches hold a few elements; short elements still fill a batch of StrokeBatchElements, and so do elements
// within a few pixels across, whose edges the fill counts together on the same few pixels of each line.
constexpr double StrokeBatchRows = 3072;

// A batch of a wide stroke: pieces of the path that the painter strokes by themselves, where the pen's dash pattern
// stands at its start (pixels into the pattern; negative: where the pen's own offset puts it), whether it is to be
// stroked with flat caps (its cut ends; see StrokeCut::ends), whether solid, whatever the pen's pattern (a long
// dash laid apart), and the joint fill it belongs to (-1: none): the batches of one joint fill, one after another,
// are the pieces of a cluster of tight curves, whose stroke outlines are filled together in one fill (winding rule),
// as the whole stroke fills them.
struct StrokeBatch {
    QPainterPath path;
    double phase = -1;
    bool flatCaps = false;
    bool solid = false;
    int joint = -1;
};
struct StrokeCut {
    std::vector<StrokeBatch> batches;
    int joints = 0; // the joint fills made
    // The real ends of subpaths cut into batches of flat caps: a short step in and back out from each, to be stroked
    // solid with the pen's caps and a bevel join, in paths of about as much as a batch holds. Empty when the pen's
    // caps are flat or nothing was cut.
    std::vector<QPainterPath> ends;
};

// The path of a wide pen of `width` pixels as batches the painter strokes one after another to the pixels of the
// whole path (the painter fills a stroke's outline scan line by scan line, and a long self-crossing line filled at
// once makes every scan line sort every edge it meets). `pattern` is the pen's dash pattern in pixels (at most 32
// entries, an even number; empty for a solid pen), `phase` where it stands at the start of every subpath, `flatCaps`
// whether the pen's caps are flat, `shows` the device's rectangle (its rows bound what an element costs; empty: no
// bound). Subpaths are kept together while they fit in a batch; a longer one, or one whose elements cross more scan
// lines than a batch takes, is cut about every StrokeBatchElements elements or StrokeBatchRows rows (a dashed one also
// every DashedBatchLength pixels along it), whichever comes first. A solid pen's at a vertex both batches stroke with
// its join, with flat caps there and its real ends apart (`ends`). A dashed pen's only in gaps of its dashes, carrying
// the pattern on: within a line, at a vertex, or within a curve that a full batch comes to, laid as the lines of the
// painter's flattening of it (which its dasher dashes; curves are laid whole elsewhere, and measured along that
// flattening); before a dash over many elements where the batch would hold more than four times what a batch takes
// with it; and about a dash that holds more than that by itself (elements or rows) or runs longer than a batch's
// length, which is laid apart as the solid line of what the dasher walks along it, cut as a solid pen's line is (flat
// at its cuts, the dash's own ends in the pen's caps; StrokeBatch::solid). A solid subpath is not cut near a cluster
// of curves that bend tighter than about half the pen (the stroker's outline of one winds back, and the whole stroke's
// fill takes out what it overlaps) while the cluster holds up to twice StrokeBatchElements elements and StrokeBatchRows
// rows: it starts a batch of its own where that would hold more, and a subpath within that bound goes whole when a
// cluster reaches its ends. A cluster past the bound is cut all the same, where a batch holds twice StrokeBatchElements
// elements or StrokeBatchRows rows. Within 128 pixels either way its pieces make one joint fill (StrokeBatch::joint)
// of up to 64 times what a batch takes, cut in the middle of a line where there is one (the flat ends there take each
// other out), and a subpath with tight curves within that bound goes whole: the fill sums the windings of the pieces'
// outlines as the whole stroke's does. Elsewhere each cut among tight curves may fill up to about 20 pixels that the
// whole stroke's fill takes out (the bound wins: one fill of tight curves spread along the device's lines or down its
// rows costs the painter about the square of what they lay); a real end among tight curves keeps the pen's cap in its
// batch where the batch's cut can take the cap too.
// A path of up to twice StrokeBatchElements elements and StrokeBatchRows rows is one batch with the pen as it is.
// Batches overlap a little at their cuts, and a self-crossing path crosses itself between batches: only a mode that
// lays the same pixels again unchanged can draw them one by one.
StrokeCut CutStroke(const QPainterPath& path, double width, const QList<qreal>& pattern, double phase, bool flatCaps,
                    const QRectF& shows = QRectF());

// Whether the path is lines only, each a subpath of its own (a move and a line, in turn): the painter draws such a path
// with a wide pen of flat or square caps by its thick-line shortcut, whose pixels are not those of its stroke, and lays
// each line (each dash of it) on the destination by itself.
bool SeparateLines(const QPainterPath& path);
// Ends the path in a line of no length, which the stroker passes over: a path of separate lines cut from one that is
// not is then stroked as the whole path is (the path drops such a line as it is added: it is added a pixel long and
// then moved onto its start).
void EndInNoLine(QPainterPath* path);

} // namespace platform::detail
