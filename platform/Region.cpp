#include "platform/Region.h"

#include <QPolygon>

#include <cmath>

namespace platform {

Region Region::FromRect(const Rect& r) {
    Rect n = r;
    n.NormalizeRect();
    return n.IsRectEmpty() ? Region() : Region(QRegion(n.ToQRect()));
}

namespace {

struct PointD {
    double x;
    double y;
};

// One pass of polygon clipping against the half plane inside(p) (Sutherland-Hodgman); cut(a, b) is the crossing of
// the edge a-b with the border. A convex border keeps the winding number of every point inside it.
template <class Inside, class Cut>
std::vector<PointD> ClipPass(const std::vector<PointD>& in, Inside inside, Cut cut) {
    std::vector<PointD> out;
    out.reserve(in.size() + 4);
    for (size_t i = 0; i < in.size(); ++i) {
        const PointD& a = in[i];
        const PointD& b = in[(i + 1) % in.size()];
        const bool ina = inside(a);
        const bool inb = inside(b);
        if (ina)
            out.push_back(a);
        if (ina != inb)
            out.push_back(cut(a, b));
    }
    return out;
}

} // namespace

Region Region::FromPolygon(const std::vector<Point>& points, int fillMode, const Rect& within) {
    Rect box = within;
    box.NormalizeRect();
    if (points.size() < 3 || box.IsRectEmpty())
        return Region();
    const Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    const QRegion limit(box.ToQRect());

    // The cut border lies a margin outside the rectangle, so the cut's rounding stays away from the pixels kept.
    const double margin = 2.0 + (double(box.right) - box.left) + (double(box.bottom) - box.top);
    const double l = box.left - margin, t = box.top - margin, r = box.right + margin, b = box.bottom + margin;
    bool outside = false;
    std::vector<PointD> polygon;
    polygon.reserve(points.size());
    for (const Point& p : points) {
        outside = outside || p.x < l || p.x > r || p.y < t || p.y > b;
        polygon.push_back(PointD{double(p.x), double(p.y)});
    }
    if (outside) {
        const auto atX = [](double x) {
            return [x](const PointD& a, const PointD& c) { return PointD{x, a.y + (c.y - a.y) * (x - a.x) / (c.x - a.x)}; };
        };
        const auto atY = [](double y) {
            return [y](const PointD& a, const PointD& c) { return PointD{a.x + (c.x - a.x) * (y - a.y) / (c.y - a.y), y}; };
        };
        polygon = ClipPass(polygon, [l](const PointD& p) { return p.x >= l; }, atX(l));
        polygon = ClipPass(polygon, [r](const PointD& p) { return p.x <= r; }, atX(r));
        polygon = ClipPass(polygon, [t](const PointD& p) { return p.y >= t; }, atY(t));
        polygon = ClipPass(polygon, [b](const PointD& p) { return p.y <= b; }, atY(b));
        if (polygon.size() < 3)
            return Region();
    }
    QPolygon q;
    q.reserve(static_cast<int>(polygon.size()));
    for (const PointD& p : polygon)
        q << QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    return Region(QRegion(q, rule).intersected(limit));
}

Region Region::FromEllipse(const Rect& box) {
    Rect n = box;
    n.NormalizeRect();
    if (n.IsRectEmpty())
        return Region();
    return Region(QRegion(n.ToQRect(), QRegion::Ellipse));
}

int Region::Combine(const Region& a, const Region& b, int mode) {
    switch (mode) {
    case RGN_AND:
        m_region = a.m_region.intersected(b.m_region);
        break;
    case RGN_OR:
        m_region = a.m_region.united(b.m_region);
        break;
    case RGN_XOR:
        m_region = a.m_region.xored(b.m_region);
        break;
    case RGN_DIFF:
        m_region = a.m_region.subtracted(b.m_region);
        break;
    case RGN_COPY:
        m_region = a.m_region;
        break;
    default:
        return RGN_ERROR;
    }
    return Kind();
}

int Region::Kind() const {
    if (m_region.isEmpty())
        return NULLREGION;
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform
