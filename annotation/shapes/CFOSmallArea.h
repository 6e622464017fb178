// One piece of a hit area: a polygon, or a two-point segment, with the bounding rectangle of its points. A segment
// piece is hit anywhere within the tolerance across it (not past its end points); a polygon piece is hit inside it by
// the even-odd rule or exactly on a vertex. Points on the right or bottom edge of the bounding rectangle are outside,
// as the rectangle's right and bottom are exclusive.
//
// Pieces are values owned by their area. The class belongs to the file family of the shape root (it writes and reads
// no record of its own) and starts with no references when copied.
#pragma once

#include "annotation/shapes/FOIUnknown.h"
#include "platform/Geometry.h"

#include <utility>
#include <vector>

class CFOSmallArea : public FOIUnknown {
    ORV_DECLARE_SERIAL(CFOSmallArea)

public:
    CFOSmallArea() = default;
    // A copy of the points (none for a null array or a count below 1), then RecalcRect.
    CFOSmallArea(const platform::Point* points, int count);
    CFOSmallArea(const CFOSmallArea& other);
    // As the copy, the points taken over (areas gathered from many parts move their pieces).
    CFOSmallArea(CFOSmallArea&& other) noexcept
        : FOIUnknown(other), m_rect(other.m_rect), m_points(std::move(other.m_points)) {}
    CFOSmallArea& operator=(const CFOSmallArea& other);
    ~CFOSmallArea() override = default;

    const platform::Point* GetPoints() const { return m_points.data(); }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    // The point at the index, or (0, 0) outside 0 .. count - 1.
    platform::Point GetPoint(int index) const;
    // The piece's stored rectangle (as of the last RecalcRect).
    const platform::Rect& GetRect() const { return m_rect; }

    // (least x, least y, greatest x, greatest y) of the points; (0, 0, 0, 0) without points.
    platform::Rect GetPointsBoundRect() const;
    void RecalcRect();

    // The points become a copy of the other's, then RecalcRect.
    void Copy(const CFOSmallArea& other);

    bool HitTest(int x, int y, int tolerance) const;

private:
    platform::Rect m_rect;
    std::vector<platform::Point> m_points;
};
