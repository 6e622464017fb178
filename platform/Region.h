// A region in device units (a set of pixels), as clip regions and hit regions use it. Rectangles are right- and
// bottom-exclusive like our Rect; polygons fill the pixels whose centres lie inside, by the given fill mode.
#pragma once

#include "platform/Geometry.h"

#include <QRegion>

#include <vector>

namespace platform {

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region kinds (results of CombineRgn, GetClipBox, SelectClipRgn).
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class Region {
public:
    Region() = default;
    explicit Region(const QRegion& r) : m_region(r) {}

    static Region FromRect(const Rect& r);
    // The part of the polygon that lies within the rectangle (normally the clip box of the device it is for): the
    // work and memory follow the rectangle, never the polygon's extent. A polygon reaching beyond the rectangle is
    // cut at a border a little outside it first, so pixels along an edge that crosses that border may differ from
    // the uncut polygon's by the rounding of the cut.
    static Region FromPolygon(const std::vector<Point>& points, int fillMode, const Rect& within);
    static Region FromEllipse(const Rect& box);

    // This := a op b; returns the kind of the result (RGN_ERROR for an unknown mode, leaving this unchanged).
    int Combine(const Region& a, const Region& b, int mode);
    void Offset(int dx, int dy) { m_region.translate(dx, dy); }

    bool PtInRegion(const Point& p) const { return m_region.contains(QPoint(p.x, p.y)); }
    bool RectInRegion(const Rect& r) const { return !r.IsRectEmpty() && m_region.intersects(r.ToQRect()); }
    Rect GetBox() const { return Rect::FromQRect(m_region.boundingRect()); }
    int Kind() const;
    bool IsEmpty() const { return m_region.isEmpty(); }

    const QRegion& ToQRegion() const { return m_region; }
    bool operator==(const Region& o) const { return m_region == o.m_region; }

private:
    QRegion m_region;
};

} // namespace platform
