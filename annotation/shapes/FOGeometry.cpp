#include "annotation/shapes/FOGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

using platform::Point;
using platform::Rect;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Truncation toward zero, clamped to the int range (a plain cast of an out-of-range double is undefined).
int32_t Truncate(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

int FORound(double value) {
    return Truncate(std::round(value));
}

double FODistance(int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int FOSideOfLine(const Point& a, const Point& b, const Point& p) {
    // Differences of 32-bit values need 33 bits, their products 66.
    const __int128 lhs = static_cast<__int128>(int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
    const __int128 rhs = static_cast<__int128>(int64_t(p.y) - a.y) * (int64_t(b.x) - a.x);
    return lhs < rhs ? 1 : -1;
}

bool FOSegmentsCross(const Point& a, const Point& b, const Point& c, const Point& d) {
    return FOSideOfLine(a, b, c) * FOSideOfLine(a, b, d) < 1 && FOSideOfLine(c, d, a) * FOSideOfLine(c, d, b) < 1;
}

bool FOPtInPointsRect(const Point& p, const Point& corner1, const Point& corner2) {
    return p.x >= std::min(corner1.x, corner2.x) && p.x <= std::max(corner1.x, corner2.x) &&
           p.y >= std::min(corner1.y, corner2.y) && p.y <= std::max(corner1.y, corner2.y);
}

bool FOPtInPointsRect(int x, int y, int x1, int y1, int x2, int y2) {
    return FOPtInPointsRect(Point(x, y), Point(x1, y1), Point(x2, y2));
}

bool FORectsOverlap(const Point& a1, const Point& a2, const Point& b1, const Point& b2) {
    if ((FOPtInPointsRect(a1, b1, b2) && FOPtInPointsRect(a2, b1, b2)) ||
        (FOPtInPointsRect(b1, a1, a2) && FOPtInPointsRect(b2, a1, a2)))
        return true;
    // Edges: top (a1.y), bottom (a2.y), left (a1.x), right (a2.x) of each rectangle.
    const Point aTopL(a1.x, a1.y), aTopR(a2.x, a1.y), aBotL(a1.x, a2.y), aBotR(a2.x, a2.y);
    const Point bTopL(b1.x, b1.y), bTopR(b2.x, b1.y), bBotL(b1.x, b2.y), bBotR(b2.x, b2.y);
    const Point aHorizontal[2][2] = {{aTopL, aTopR}, {aBotL, aBotR}};
    const Point aVertical[2][2] = {{aTopL, aBotL}, {aTopR, aBotR}};
    const Point bHorizontal[2][2] = {{bTopL, bTopR}, {bBotL, bBotR}};
    const Point bVertical[2][2] = {{bTopL, bBotL}, {bTopR, bBotR}};
    for (const auto& h : aHorizontal)
        for (const auto& v : bVertical)
            if (FOSegmentsCross(h[0], h[1], v[0], v[1]))
                return true;
    for (const auto& v : aVertical)
        for (const auto& h : bHorizontal)
            if (FOSegmentsCross(v[0], v[1], h[0], h[1]))
                return true;
    return false;
}

bool FORectsOverlap(int left1, int top1, int right1, int bottom1, int left2, int top2, int right2, int bottom2) {
    return FORectsOverlap(Point(left1, top1), Point(right1, bottom1), Point(left2, top2), Point(right2, bottom2));
}

int FOGetLineAngle(const Point& a, const Point& b) {
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    double degrees;
    if (dx == 0)
        degrees = dy >= 0 ? 90.0 : -90.0;
    else {
        degrees = std::atan(dy / dx) * kDegreesPerRadian;
        if (dx < 0)
            degrees += 180.0;
    }
    return FORound(degrees * 10.0);
}

int FOGetVectorAngle(int x, int y) {
    if (y != 0 && x != 0)
        return FORound(std::atan2(-double(y), double(x)) * kDegreesPerRadian * 100.0);
    if (x == 0) {
        if (y < 0)
            return 9000;
        if (y > 0)
            return -9000;
        return 0;
    }
    return x < 0 ? -18000 : 0;
}

void FORotatePoint(Point& point, const Point& centre, double s, double c) {
    const double dx = double(point.x) - centre.x;
    const double dy = double(point.y) - centre.y;
    point.x = FORound(dx * c + centre.x + dy * s);
    point.y = FORound(dy * c + centre.y - dx * s);
}

void FOMirrorPoint(Point& point, const Point& a, const Point& b) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t x = point.x, y = point.y;
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (dx == 0) {
        point.x = clamp(2 * int64_t(a.x) - x);
    } else if (dy == 0) {
        point.y = clamp(2 * int64_t(a.y) - y);
    } else if (dx == dy) {
        point = Point(clamp(y + a.x - a.y), clamp(x + a.y - a.x));
    } else if (dx == -dy) {
        point = Point(clamp(int64_t(a.x) + a.y - y), clamp(int64_t(a.y) + a.x - x));
    } else {
        const int lineAngle = FOGetVectorAngle(static_cast<int>(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX)),
                                               static_cast<int>(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX)));
        const int pointAngle = FOGetVectorAngle(clamp(x - a.x), clamp(y - a.y));
        const double g = (2.0 * lineAngle - 2.0 * pointAngle) / 100.0 * kRadiansPerDegree;
        FORotatePoint(point, a, std::sin(g), std::cos(g));
    }
}

Point FOLineIntersection(const Point& a, const Point& b, const Point& c, const Point& d) {
    const double denominator = (double(b.x) - a.x) * (double(d.y) - c.y) - (double(b.y) - a.y) * (double(d.x) - c.x);
    if (denominator == 0)
        return a; // parallel lines: no crossing point (callers pass crossing segments only)
    const double u =
        ((double(a.y) - d.y) * (double(d.x) - c.x) - (double(a.x) - d.x) * (double(d.y) - c.y)) / denominator;
    return Point(Truncate(a.x + std::trunc((double(b.x) - a.x) * u + 0.5)),
                 Truncate(a.y + std::trunc((double(b.y) - a.y) * u + 0.5)));
}

void FOGetPointsBoundRect(Rect& rect, const std::vector<Point>& points) {
    if (points.empty())
        return;
    Point topLeft, bottomRight;
    FOGetPointArrayBounds(topLeft, bottomRight, points.data(), static_cast<int>(points.size()));
    rect = Rect(topLeft, bottomRight);
}

void FOGetPointArrayBounds(Point& topLeft, Point& bottomRight, const Point* points, int count) {
    if (!points || count <= 0)
        return;
    Point tl = points[0], br = points[0];
    for (int i = 1; i < count; ++i) {
        tl.x = std::min(tl.x, points[i].x);
        tl.y = std::min(tl.y, points[i].y);
        br.x = std::max(br.x, points[i].x);
        br.y = std::max(br.y, points[i].y);
    }
    topLeft = tl;
    bottomRight = br;
}

Rect FOUnionRect(const Rect& a, const Rect& b) {
    Rect ra = a, rb = b;
    ra.NormalizeRect();
    rb.NormalizeRect();
    if (ra.IsRectNull())
        return rb;
    if (rb.IsRectNull())
        return ra;
    if (ra.Width() == 0 && ra.Height() == 0)
        return rb;
    if (rb.Width() == 0 && rb.Height() == 0)
        return ra;
    return Rect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
}

QPointF FOMidPoint(const QPointF& a, const QPointF& b) {
    return QPointF((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
}

namespace {

// Whether M lies within the tolerance of the line PQ.
bool IsFlatWithin(const QPointF& p, const QPointF& m, const QPointF& q, double tolerance) {
    const double area2 = (q.x() - p.x()) * (m.y() - p.y()) - (m.x() - p.x()) * (q.y() - p.y());
    const double length2 = (q.x() - p.x()) * (q.x() - p.x()) + (q.y() - p.y()) * (q.y() - p.y());
    return area2 * area2 <= tolerance * tolerance * length2;
}

} // namespace

bool FOIsFlatEnough(const QPointF& p, const QPointF& m, const QPointF& q) {
    return IsFlatWithin(p, m, q, 1.0);
}

namespace {

Point ToPoint(const QPointF& p) {
    return Point(Truncate(p.x()), Truncate(p.y()));
}

bool SameSegment(const QPointF (&a)[4], const QPointF (&b)[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Each level halves the segment; the distance of a curve from its chord shrinks fourfold a level, so any curve of
// integer coordinates is flat long before this depth. The bound keeps hostile input from running away.
constexpr int kMaxDepth = 40;

// A segment is flat when its middle lies within 1 unit of the chord, or within 1/kToleranceDivisor of the segment's
// extent when that is more: a curve up to kToleranceDivisor units across flattens exactly as ever, a larger one into
// no more points than that size would give (a few hundred a segment), so the work and the hit area a record makes
// do not grow with its coordinates' magnitude.
constexpr double kToleranceDivisor = 65536.0;

// The points a curve of many segments flattens into: about this many, at most twice this and two a segment beyond
// (FOFlattenBezier).
constexpr double kCurvePointBudget = 65536.0;

// Appends the flattened segment; a half is flat when its middle lies within the tolerance of its chord, at the depth
// bound, or once the array holds limit points (a half then adds its end points only).
void FlattenSegment(std::vector<Point>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth,
                    double tolerance, size_t limit) {
    for (;;) {
        const QPointF m01 = FOMidPoint(p0, p1), m12 = FOMidPoint(p1, p2), m23 = FOMidPoint(p2, p3);
        const QPointF m012 = FOMidPoint(m01, m12), m123 = FOMidPoint(m12, m23);
        const QPointF m = FOMidPoint(m012, m123);
        const QPointF current[4] = {p0, p1, p2, p3};

        if (IsFlatWithin(p0, m012, m, tolerance) || depth >= kMaxDepth || out.size() >= limit) {
            if (out.empty())
                out.push_back(ToPoint(p0));
            out.push_back(ToPoint(m));
        } else {
            const QPointF left[4] = {p0, m01, m012, m};
            if (!SameSegment(left, current))
                FlattenSegment(out, p0, m01, m012, m, depth + 1, tolerance, limit);
        }

        if (IsFlatWithin(m, m23, p3, tolerance) || depth >= kMaxDepth || out.size() >= limit) {
            if (out.empty())
                out.push_back(ToPoint(m));
            out.push_back(ToPoint(p3));
            return;
        }
        const QPointF right[4] = {m, m123, m23, p3};
        if (SameSegment(right, current))
            return;
        p0 = m;
        p1 = m123;
        p2 = m23;
        ++depth;
    }
}

bool AllFinite(std::initializer_list<QPointF> points) {
    return std::all_of(points.begin(), points.end(),
                       [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

// The segment flattened within at least the given tolerance (see FOFlattenBezierSegment) and the limit.
void FlattenSegmentWithin(std::vector<Point>& out, const QPointF& p0, const QPointF& p1, const QPointF& p2,
                          const QPointF& p3, double minTolerance, size_t limit) {
    if (!AllFinite({p0, p1, p2, p3}))
        return;
    double extent = 0;
    for (const QPointF& p : {p1, p2, p3})
        extent = std::max({extent, std::abs(p.x() - p0.x()), std::abs(p.y() - p0.y())});
    FlattenSegment(out, p0, p1, p2, p3, 0, std::max({1.0, extent / kToleranceDivisor, minTolerance}), limit);
}

// The points a segment needs at tolerance 1 (uniform halving keeps a cubic within t of its pieces with
// sqrt(0.75 * d / t) of them, d the larger second difference of its control points); at tolerance t, this over
// sqrt(t). 0 for non-finite points.
double SegmentNeed(const Point* p) {
    const double ax = double(p[0].x) - 2.0 * p[1].x + p[2].x, ay = double(p[0].y) - 2.0 * p[1].y + p[2].y;
    const double bx = double(p[1].x) - 2.0 * p[2].x + p[3].x, by = double(p[1].y) - 2.0 * p[2].y + p[3].y;
    const double d = std::max(std::hypot(ax, ay), std::hypot(bx, by));
    return std::isfinite(d) ? std::sqrt(0.75 * d) : 0.0;
}

} // namespace

void FOFlattenBezierSegment(std::vector<Point>& out, const QPointF& p0, const QPointF& p1, const QPointF& p2,
                            const QPointF& p3) {
    FlattenSegmentWithin(out, p0, p1, p2, p3, 0.0, SIZE_MAX);
}

void FOFlattenBezier(std::vector<Point>& out, const Point* points, int count) {
    if (!points || count <= 0) {
        if (count <= 2)
            out.clear();
        return;
    }
    if (count <= 2) {
        out.assign(points, points + count);
        return;
    }
    if (count == 3)
        return;
    const int segments = (count - 1) / 3;
    // At tolerance t the curve needs about need / sqrt(t) points: its tolerance is raised until that keeps within the
    // budget. A curve of usual size flattens as it always has; thousands of segments looping far afield take a few
    // points each instead of hundreds, and the limit holds the count whatever the estimate missed.
    double need = 0;
    for (int s = 0; s < segments; ++s)
        need += SegmentNeed(points + 3 * s);
    const double minTolerance = need > kCurvePointBudget ? (need / kCurvePointBudget) * (need / kCurvePointBudget) : 0;
    const size_t limit = out.size() + 2 * size_t(kCurvePointBudget);
    for (int s = 0; s < segments; ++s) {
        const Point* p = points + 3 * s;
        FlattenSegmentWithin(out, QPointF(p[0].x, p[0].y), QPointF(p[1].x, p[1].y), QPointF(p[2].x, p[2].y),
                             QPointF(p[3].x, p[3].y), minTolerance, limit);
    }
}

QString FORandomNumberText() {
    // The product wraps in 32 bits: computed unsigned (signed overflow would be undefined), read back as signed.
    const uint32_t a = static_cast<uint32_t>(std::rand());
    const uint32_t b = static_cast<uint32_t>(std::rand());
    const uint32_t c = static_cast<uint32_t>(std::rand());
    return QString::number(static_cast<int32_t>(a * b * c));
}

int FOSplitTextLines(const QString& text, QStringList& lines) {
    if (text.isEmpty())
        return 0;
    int count = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        ++count;
        if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return count + 1;
}
