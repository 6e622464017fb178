/*
 * Adds two extension lines to the straight line, one at each end along the left normal of the
 * first-to-last direction. ExtensionLines derives them in doubles; BuildArea appends them to the
 * hit area as open polylines and DrawBody draws them after the line. The length is clamped when
 * set and refused when loaded out of range.
 */
#include "annotation/shapes/CFODimLineShape.h"

#include "annotation/shapes/CFOArea.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

using platform::DeviceContext;
using platform::Point;

ORV_IMPLEMENT_SERIAL(CFODimLineShape, &CFOLineShape::classInfo, FOIUnknown::Schema)

namespace {

// A coordinate computed in doubles, kept inside the int range whatever the record held.
int ClampCoord(double v) {
    // std::round sends halves away from zero (2.5 gives 3) and the clamp stays in double, so the
    // int conversion cannot overflow.
    return int(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
}

} // namespace

CFODimLineShape::CFODimLineShape() : CFOLineShape(ShapeType) {}

CFODimLineShape::CFODimLineShape(const CFODimLineShape& source)
    : CFOLineShape(source), m_nExtension(source.m_nExtension) {}

CFODimLineShape::~CFODimLineShape() = default;

CFODrawShape* CFODimLineShape::Clone() const {
    return new CFODimLineShape(*this);
}

void CFODimLineShape::SetExtensionLength(int nLength) {
    // The setter clamps silently, while a loaded record outside the range throws instead.
    m_nExtension = std::clamp(nLength, -platform::MaxCoordinate, platform::MaxCoordinate);
    UpdateArea();
}

void CFODimLineShape::SerializeExtra(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_nExtension;
        return;
    }
    int32_t nExtension = 0;
    ar >> nExtension;
    // The extension lines reach this far from points within the coordinate bound: a coordinate-sized length keeps
    // them inside the position bound of the records.
    if (!platform::IsCoordinateInRange(nExtension))
        throw platform::ArchiveException(platform::ArchiveException::Generic);
    m_nExtension = nExtension;
}

CFODrawShape::PointArray CFODimLineShape::ExtensionLines(const Point* points, int nCount) const {
    PointArray lines;
    if (!points || nCount < 2)
        return lines;
    const Point& a = points[0];
    // Only the first and last points matter; points between them are ignored.
    const Point& b = points[nCount - 1];
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return lines;
    // The left normal on the screen (y grows downwards), scaled to the extension length.
    const double nx = dy / length * m_nExtension;
    const double ny = -dx / length * m_nExtension;
    for (const Point& p : {a, b}) {
        lines.push_back(p);
        lines.emplace_back(ClampCoord(p.x + nx), ClampCoord(p.y + ny));
    }
    return lines;
}

void CFODimLineShape::BuildArea(CFOArea& area) {
    CFOLineShape::BuildArea(area);
    const PointArray lines = ExtensionLines(m_points.data(), m_nPointCount);
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        CFOArea piece;
        piece.Build(&lines[i], 2, CFOArea::OpenPolyline);
        area.Append(piece);
    }
    // Taken from the whole area, so the position covers the extension lines too.
    m_rcPosition = area.GetBoundRect();
}

void CFODimLineShape::DrawBody(DeviceContext* pDC) {
    CFOLineShape::DrawBody(pDC);
    const PointArray lines = ExtensionLines(m_points.data(), m_nPointCount);
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        pDC->Polyline(&lines[i], 2);
}

void CFODimLineShape::DrawBodyAlt(DeviceContext* pDC) {
    // The qualified call bypasses virtual dispatch, so a subclass's DrawBody is not reached from
    // here.
    CFODimLineShape::DrawBody(pDC);
}
