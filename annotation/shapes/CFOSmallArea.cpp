#include "annotation/shapes/CFOSmallArea.h"

#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/FOGeometry.h"

#include <algorithm>
#include <array>
#include <climits>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOSmallArea, &FOIUnknown::classInfo, FOIUnknown::Schema)

namespace {

// The piece's own side and crossing tests. The products are taken in 128 bits: differences of 32-bit coordinates
// are 33-bit values, and their products do not fit in 64 bits for points far apart.
int SideOfLine(const Point& a, const Point& b, const Point& p) {
    const __int128 lhs = __int128(int64_t(b.x) - a.x) * (int64_t(p.y) - a.y);
    const __int128 rhs = __int128(int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
    return lhs > rhs ? 1 : -1;
}

bool SegmentsCross(const Point& a, const Point& b, const Point& c, const Point& d) {
    return SideOfLine(a, b, c) * SideOfLine(a, b, d) < 1 && SideOfLine(c, d, a) * SideOfLine(c, d, b) < 1;
}

} // namespace

CFOSmallArea::CFOSmallArea(const Point* points, int count) {
    if (points && count > 0)
        m_points.assign(points, points + count);
    RecalcRect();
}

CFOSmallArea::CFOSmallArea(const CFOSmallArea& other)
    : FOIUnknown(other), m_rect(other.m_rect), m_points(other.m_points) {}

CFOSmallArea& CFOSmallArea::operator=(const CFOSmallArea& other) {
    if (this != &other)
        Copy(other);
    return *this;
}

Point CFOSmallArea::GetPoint(int index) const {
    if (index < 0 || index >= GetCount())
        return Point();
    return m_points[size_t(index)];
}

Rect CFOSmallArea::GetPointsBoundRect() const {
    if (m_points.empty())
        return Rect();
    Rect r(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (const Point& p : m_points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void CFOSmallArea::RecalcRect() {
    m_rect = GetPointsBoundRect();
}

void CFOSmallArea::Copy(const CFOSmallArea& other) {
    if (this != &other)
        m_points = other.m_points;
    RecalcRect();
}

bool CFOSmallArea::HitTest(int x, int y, int tolerance) const {
    if (m_points.empty())
        return false;
    const Point p(x, y);
    Rect rect = m_rect;
    rect.NormalizeRect();

    std::array<Point, 4> band;
    const Point* poly = m_points.data();
    int count = GetCount();
    if (count == 2 && tolerance > 0) {
        // Grown in 64 bits, so that a piece near the ends of the int range does not wrap around.
        if (x < int64_t(rect.left) - tolerance || x >= int64_t(rect.right) + tolerance ||
            y < int64_t(rect.top) - tolerance || y >= int64_t(rect.bottom) + tolerance)
            return false;
        // Turn the segment onto the x axis, widen it there by the tolerance on both sides, and map the band back.
        const Point p0 = m_points[0];
        const Point p1 = m_points[1];
        CFOMatrix t;
        t.Rotate(-double(FOGetLineAngle(p0, p1)));
        Point q0 = p0;
        Point q1 = p1;
        t.TransformPoint(q0);
        t.TransformPoint(q1);
        band = {Point(q0.x, platform::detail::Add(q0.y, -int64_t(tolerance))),
                Point(q1.x, platform::detail::Add(q1.y, -int64_t(tolerance))),
                Point(q1.x, platform::detail::Add(q1.y, tolerance)),
                Point(q0.x, platform::detail::Add(q0.y, tolerance))};
        for (Point& corner : band)
            t.InverseTransformPoint(corner); // a rotation always has an inverse
        poly = band.data();
        count = 4;
    } else if (!rect.PtInRect(p)) {
        return false;
    }

    // Even-odd rule along a ray to the right, well past the polygon; a point on a vertex is a hit.
    const int64_t rayEnd = std::min<int64_t>(int64_t(rect.right) + std::max(tolerance, 0) + 50, INT_MAX);
    const Point far(static_cast<int32_t>(rayEnd), y);
    int crossings = 0;
    for (int k = 0; k < count - 1; ++k) {
        if (p == poly[k])
            return true;
        if (SegmentsCross(p, far, poly[k], poly[k + 1]))
            ++crossings;
    }
    if (p == poly[count - 1])
        return true;
    if (SegmentsCross(p, far, poly[count - 1], poly[0]))
        ++crossings;
    return (crossings & 1) != 0;
}
