#include "platform/Region.h"

#include <QPolygon>

namespace platform {

Region Region::FromRect(const Rect& r) {
    Rect n = r;
    n.NormalizeRect();
    return n.IsRectEmpty() ? Region() : Region(QRegion(n.ToQRect()));
}

Region Region::FromPolygon(const std::vector<Point>& points, int fillMode) {
    if (points.size() < 3)
        return Region();
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const Point& p : points)
        polygon << QPoint(p.x, p.y);
    return Region(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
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
