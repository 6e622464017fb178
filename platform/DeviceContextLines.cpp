// Lines, figures and paths of the device context: every figure becomes an outline of device points, which is drawn
// (fill, then pen) or, between BeginPath and EndPath, recorded into the path.
#include "platform/DeviceContext.h"

#include "platform/DeviceContextDetail.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

using detail::BuildPath;
using detail::FigureData;
using detail::Segment;
using detail::SplitFigures;

// Adds one figure as a subpath: a move to its start, then a cubic for each Bezier segment and a
// line for every other one, with every point moved by offset on both axes. A figure with no
// segments adds nothing, so a lone start point leaves no empty subpath.
void detail::AppendFigure(QPainterPath* path, const FigureData& f, double offset, bool close) {
    if (f.segments.empty())
        return;
    const QPointF d(offset, offset);
    path->moveTo(f.start + d);
    for (const Segment& s : f.segments) {
        if (s.bezier)
            path->cubicTo(s.c1 + d, s.c2 + d, s.end + d);
        else
            path->lineTo(s.end + d);
    }
    if (close)
        path->closeSubpath();
}

// A figure is closed when it is marked closed or when closeAll is set; fills pass true, so an open
// figure is still filled as a closed area.
QPainterPath detail::BuildPath(const std::vector<FigureData>& figures, double offset, bool closeAll) {
    QPainterPath path;
    for (const FigureData& f : figures)
        AppendFigure(&path, f, offset, f.closed || closeAll);
    return path;
}

namespace {

// Writes 13 points: the start, then four groups of control, control and end, one group for each
// quarter. k is the control points' distance from an axis point as a fraction of the radius. For
// example, l=0, r=10, t=0, b=20 gives centre (5,10) and radii 5 and 10, so the points begin at
// (10,10), then (10, 10-5.52…).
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

// Points are appended as they are, with no move inserted, so each figure must begin with its own
// PT_MOVETO.
void DeviceContext::AddToPath(const std::vector<PathPoint>& figure) {
    m_path.insert(m_path.end(), figure.begin(), figure.end());
}

// Draws (or records, inside a path) one outline in device units: the fill first (the outline moved by fillOffset),
// then the pen.
bool DeviceContext::Figure(std::vector<PathPoint>&& outline, double fillOffset, bool canFill) {
    // Inside an open path nothing is drawn: the outline is only recorded, and the call succeeds
    // even on a context that is not valid.
    if (m_pathState == PathState::Open) {
        AddToPath(outline);
        return true;
    }
    if (!IsValid())
        return false;
    // The fill comes first so that the pen is drawn over the fill's edge.
    if (canFill)
        FillDevice(FillOf(outline, fillOffset));
    return StrokeDevice(outline);
}

// The figures as filled, by the poly-fill mode, every one closed, moved by offset.
QPainterPath DeviceContext::FillOf(const std::vector<PathPoint>& figures, double offset) const {
    QPainterPath fill = BuildPath(SplitFigures(figures), offset, true);
    // WINDING fills every area the outline winds around; any other mode fills by odd-even
    // crossings.
    fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return fill;
}

// ---- lines and figures ---------------------------------------------------------------------------------------------

namespace {

// Converts a Qt path into device points. A curve element is the first control point and is
// followed by two data elements, the second control point and the end. All three are tagged
// PT_BEZIERTO and consumed together, and a curve whose data elements are missing is dropped.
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
    // Closing marks the last point with PT_CLOSEFIGURE, but never a trailing move, which would
    // close an empty figure.
    if (close && !out->empty() && out->back().type != PT_MOVETO)
        out->back().type |= PT_CLOSEFIGURE;
}

} // namespace

// Returns the previous position in logical units. In an open path, consecutive moves collapse into
// one: a second MoveTo replaces a trailing PT_MOVETO, so the path holds no empty figures.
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
    // In an open path, a new figure starts at the previous position when the path is empty or its
    // last figure is closed; otherwise the line continues the open figure.
    if (m_pathState == PathState::Open) {
        if (m_path.empty() || (m_path.back().type & PT_CLOSEFIGURE))
            m_path.push_back({double(MapX(from.x)), double(MapY(from.y)), PT_MOVETO});
        m_path.push_back({double(MapX(x)), double(MapY(y)), PT_LINETO});
        return true;
    }
    // Outside a path, the line is a two-point figure that is stroked and never filled.
    return Figure(
        {{double(MapX(from.x)), double(MapY(from.y)), PT_MOVETO}, {double(MapX(x)), double(MapY(y)), PT_LINETO}}, 0,
        false);
}

bool DeviceContext::Polyline(const Point* points, int count) {
    return Polyline(points, count, nullptr);
}

// At least two points are needed, and the current position is left unchanged. With an outline
// cache and no open path, the line is stroked directly so that the cache can be used; otherwise it
// goes through Figure and is recorded when a path is open.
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
    outline.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        outline.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), i == 0 ? PT_MOVETO : PT_LINETO});
    // The closing flag makes the stroke return to the first point; the polygon is also filled.
    outline.back().type |= PT_CLOSEFIGURE;
    return Figure(std::move(outline), 0, true);
}

bool DeviceContext::FillPolygonAlpha(const Point* points, int count, COLORREF color, int alpha) {
    if (!points || count < 2 || !IsValid())
        return false;
    // The single count is passed as a one-entry array of counts.
    return FillPolygonsAlpha(points, &count, 1, color, alpha);
}

bool DeviceContext::FillPolygonsAlpha(const Point* points, const int* counts, int polygonCount, COLORREF color,
                                      int alpha) {
    // The selected pen, brush, mix mode and poly-fill mode play no part here.
    if (!points || !counts || polygonCount < 0 || !IsValid())
        return false;
    QColor qcolor = ToQColor(color);
    // The colour is drawn over the destination with its alpha held to 0..255, and without an
    // outline.
    qcolor.setAlpha(std::clamp(alpha, 0, 255));
    PreparePainter();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(qcolor);
    QPolygonF figure;
    const Point* p = points;
    // Counts walk through points one after another. A negative count stops the loop, and the call
    // still returns true. A polygon of fewer than two points is skipped, but its points are
    // consumed. For example, counts {3,1,4} fill points 0..2, skip point 3 and fill points 4..7.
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
    // A start point plus three points for each curve: 4, 7 or 10 points are accepted, while 5 is
    // rejected. The figure is not filled and the current position does not move.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return false;
    std::vector<PathPoint> outline;
    outline.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        outline.push_back({double(MapX(points[i].x)), double(MapY(points[i].y)), i == 0 ? PT_MOVETO : PT_BEZIERTO});
    return Figure(std::move(outline), 0, false);
}

bool DeviceContext::PolyDraw(const Point* points, const uint8_t* types, int count) {
    // Any invalid type rejects the whole call before anything is drawn or recorded, and the
    // current position stays where it was.
    if (!points || !types || count < 1)
        return false;
    std::vector<PathPoint> outline;
    outline.reserve(size_t(count) + 1);
    Point last = m_state.currentPos;
    for (int i = 0; i < count; ++i) {
        // The closing flag is removed only to classify the point; the stored type keeps it.
        const uint8_t type = types[i] & ~PT_CLOSEFIGURE;
        // Bezier points come in threes, two control points and an end, which alone may close the figure.
        const int taken = type == PT_BEZIERTO ? 3 : 1;
        if (type == PT_BEZIERTO) {
            // The two control points must be exactly PT_BEZIERTO; only the third point of the
            // group may carry the closing flag.
            if (i + 2 >= count || types[i] != PT_BEZIERTO || types[i + 1] != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return false;
        } else if (type != PT_MOVETO && type != PT_LINETO) {
            return false;
        }
        // A line or curve with no open figure before it starts one at the last point. For example,
        // a single PT_LINETO to (10,10) from the position (5,5) gives a move to (5,5) and then a
        // line to (10,10).
        if (type != PT_MOVETO && (outline.empty() || (outline.back().type & PT_CLOSEFIGURE)))
            outline.push_back({double(MapX(last.x)), double(MapY(last.y)), PT_MOVETO});
        for (int k = i; k < i + taken; ++k)
            outline.push_back({double(MapX(points[k].x)), double(MapY(points[k].y)), types[k]});
        i += taken - 1;
        // last becomes the final point of the group, which is where the next implicit figure would
        // start.
        last = points[i];
    }
    m_state.currentPos = last;
    if (m_pathState == PathState::Open) {
        AddToPath(outline);
        return true;
    }
    return Figure(std::move(outline), 0, false);
}

// The device rectangle of a rectangle or ellipse, normalised; an inside-frame pen wider than a pixel keeps its stroke
// inside it.
Rect DeviceContext::FrameBox(int left, int top, int right, int bottom) const {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    // The rectangle shrinks by w-1 pixels in each dimension. For w=4, the left and top move in by
    // 2 and the right and bottom by 1; for w=5, every side moves in by 2.
    if (m_state.pen.Style() == PS_INSIDEFRAME && DevicePenWidth() > 1) {
        const int w = DevicePenWidth();
        d.InflateRect(-(w / 2), -(w / 2), -((w - 1) / 2), -((w - 1) / 2));
    }
    return d;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    const Rect d = FrameBox(left, top, right, bottom);
    // An empty rectangle draws nothing, yet it succeeds inside an open path or on a valid context.
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    // The outline runs through the pixels l..r-1; the fill covers the pixels inside it.
    const double l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
    // For example, the device rectangle (0,0,10,5) gives the corners (0,0), (9,0), (9,4) and
    // (0,4).
    return Figure(
        {{l, t, PT_MOVETO}, {r, t, PT_LINETO}, {r, b, PT_LINETO}, {l, b, uint8_t(PT_LINETO | PT_CLOSEFIGURE)}}, 0,
        true);
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    const Rect d = FrameBox(left, top, right, bottom);
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    std::vector<QPointF> pts;
    // The ellipse is inscribed in the inclusive pixel box, as the rectangle is.
    EllipseFigure(d.left, d.top, d.right - 1, d.bottom - 1, &pts);
    std::vector<PathPoint> outline;
    for (size_t i = 0; i < pts.size(); ++i)
        outline.push_back({pts[i].x(), pts[i].y(), i == 0 ? PT_MOVETO : PT_BEZIERTO});
    outline.back().type |= PT_CLOSEFIGURE;
    // The fill's outline is built half a pixel right and down of the pen's outline.
    return Figure(std::move(outline), 0.5, true);
}

namespace {

// The box through the outermost pixels of a normalised device rectangle, left..right-1 and top..bottom-1. Its sides
// are taken in 64 bits: a rectangle from a record can be more than 2^31 wide.
QRectF FigureBox(const Rect& d) {
    return QRectF(d.left, d.top, double(int64_t(d.right) - d.left - 1), double(int64_t(d.bottom) - d.top - 1));
}

} // namespace

bool DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    // No inside-frame shrink is applied here, unlike Rectangle and Ellipse.
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    if (d.IsRectEmpty())
        return m_pathState == PathState::Open || IsValid();
    // The corner radii are half the device ellipse size with the signs dropped. For example, a
    // device ellipse of 20 by 10 gives radii of 10 and 5.
    const Size radii = LPtoDPSize(Size(ellipseWidth, ellipseHeight));
    QPainterPath path;
    path.addRoundedRect(FigureBox(d), std::abs(radii.cx) / 2.0, std::abs(radii.cy) / 2.0);
    std::vector<PathPoint> outline;
    AppendQPath(path, true, &outline);
    return Figure(std::move(outline), 0.5, true);
}

namespace {

// Kinds cross ArcFigure as ints, so Arc, Pie and Chord each pass int(ArcKind).
enum class ArcKind { Arc, Pie, Chord };

template <typename PathPointT>
bool ArcOutline(const Rect& d, const Point& start, const Point& end, ArcKind kind, std::vector<PathPointT>* out) {
    // An empty box yields no outline and a false result.
    if (d.IsRectEmpty())
        return false;
    const QRectF box = FigureBox(d);
    const QPointF c = box.center();
    // Angles are measured from the box centre, with y negated because device y grows downward
    // while Qt's arc angles run counter-clockwise. The start and end points only set directions.
    const double a0 = std::atan2(-(start.y - c.y()), start.x - c.x()) * 180.0 / M_PI;
    const double a1 = std::atan2(-(end.y - c.y()), end.x - c.x()) * 180.0 / M_PI;
    double sweep = a1 - a0;
    // The sweep is held to (0,360]: a0=90 and a1=0 give 270, and coincident points give a full
    // circle.
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // A pie starts at the centre; arcTo then draws a line from there to the arc's start before
        // the arc itself, and closing returns to the centre.
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    // Pies and chords are closed; an arc stays open.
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
    // Only pies and chords are filled.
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
// ---- paths ---------------------------------------------------------------------------------------------------------

bool DeviceContext::BeginPath() {
    // Starting a path discards any earlier one, even a closed path that was never used.
    m_path.clear();
    m_pathState = PathState::Open;
    return true;
}

bool DeviceContext::EndPath() {
    if (m_pathState != PathState::Open)
        return false;
    // Once closed, the path takes no more figures; Figure draws again instead of recording.
    m_pathState = PathState::Closed;
    return true;
}

bool DeviceContext::AbortPath() {
    m_path.clear();
    m_pathState = PathState::None;
    return true;
}

bool DeviceContext::CloseFigure() {
    // Closing fails outside an open path, on an empty path, or right after a move.
    if (m_pathState != PathState::Open || m_path.empty() || m_path.back().type == PT_MOVETO)
        return false;
    m_path.back().type |= PT_CLOSEFIGURE;
    return true;
}

// The recorded path, which it consumes.
std::vector<DeviceContext::PathPoint> DeviceContext::TakePath() {
    std::vector<PathPoint> path;
    // Swapping leaves the stored path empty and the state None, so any stroke, fill, region or
    // clip uses the path only once. A second call fails until EndPath runs again.
    path.swap(m_path);
    m_pathState = PathState::None;
    return path;
}

bool DeviceContext::StrokePath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    return StrokeDevice(TakePath());
}

bool DeviceContext::FillPath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    return FillDevice(FillOf(TakePath()));
}

bool DeviceContext::StrokeAndFillPath() {
    if (m_pathState != PathState::Closed || !IsValid())
        return false;
    std::vector<PathPoint> path = TakePath();
    // Fills first, so that the outline is drawn over the fill's edge.
    FillDevice(FillOf(path));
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
    // The path is consumed, even when the region comes out empty.
    const QPainterPath fill = FillOf(TakePath());
    // Rasterised with the same rule as a fill, so the region holds exactly the pixels FillPath would paint. The mask
    // covers only the part of the path's box within the given rectangle (in double, as far coordinates would
    // overflow int), so its size follows the device, not the path.
    const QRectF limit = within.ToQRect();
    // The path's box is widened by a pixel on each side as a margin around its rasterised edge.
    const QRectF bounds = fill.boundingRect().adjusted(-1, -1, 1, 1);
    if (limit.isEmpty() || !bounds.intersects(limit))
        return Region();
    // Aligning to whole pixels can round outward, so the box is cut to the rectangle again.
    const QRect box = bounds.intersected(limit).toAlignedRect().intersected(within.ToQRect());
    if (box.isEmpty())
        return Region();
    // The fill is painted black on transparent with no antialiasing; the pixels it sets become the
    // region, which is then moved from mask coordinates back to device ones.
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
    // Reading the path does not consume it, and it is possible only after EndPath. Either output
    // may be null.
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

} // namespace platform
