/*
 * Implements the open and closed bezier shapes around one static Flatten, which turns control
 * points into straight segments. BuildArea, the track outline during editing and the body drawing
 * all flatten the same way, so what is hit-tested matches what is drawn. Each BuildArea also sets
 * the position rectangle to the area's bounds. The closed variant differs only in passing bClosed
 * and in drawing a polygon with no line ends.
 */
#include "annotation/shapes/CFOBezierLineShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOGeometry.h"
#include "platform/DeviceContext.h"


using platform::DeviceContext;
using platform::Point;

ORV_IMPLEMENT_SERIAL(CFOBezierLineShape, &CFOLineShape::classInfo, FOIUnknown::Schema)
ORV_IMPLEMENT_SERIAL(CFOCloseBezierShape, &CFOBezierLineShape::classInfo, FOIUnknown::Schema)

CFODrawShape::PointArray CFOBezierLineShape::Flatten(const Point* points, int nCount, bool bClosed) {
    PointArray out;
    if (!points || nCount <= 0)
        return out;
    // Four or more points go to the curve flattening; one to three points are copied as they are
    // and joined straight.
    if (nCount >= 4)
        FOFlattenBezier(out, points, nCount);
    else
        out.assign(points, points + nCount);
    // A single point is not closed: one control point stays one point, without a repeat of itself.
    if (bClosed && out.size() > 1)
        out.push_back(points[0]);
    return out;
}

CFOBezierLineShape::CFOBezierLineShape() : CFOLineShape(ShapeType) {}

CFOBezierLineShape::CFOBezierLineShape(int nShapeType) : CFOLineShape(nShapeType) {}

CFOBezierLineShape::CFOBezierLineShape(const CFOBezierLineShape& source) : CFOLineShape(source) {}

CFOBezierLineShape::~CFOBezierLineShape() = default;

CFODrawShape* CFOBezierLineShape::Clone() const {
    return new CFOBezierLineShape(*this);
}

void CFOBezierLineShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    const PointArray curve = Flatten(m_points.data(), m_nPointCount, false);
    const int n = int(curve.size());
    // A curve of a single point is built as a closed polygon; longer curves are built as an open
    // polyline.
    area.Build(curve.data(), n, n == 1 ? CFOArea::ClosedPolygon : CFOArea::OpenPolyline);
    // The line ends are appended to the area, so they count in hit-tests and in the bounds taken
    // on the next line.
    AppendEndsToArea(area, curve.data(), n);
    m_rcPosition = area.GetBoundRect();
}

void CFOBezierLineShape::DrawTrackOutline(DeviceContext* pDC) {
    const PointArray curve = Flatten(m_trackPoints.data(), m_nTrackCount, false);
    DrawLineFigure(pDC, curve.data(), int(curve.size()), false);
}

void CFOBezierLineShape::DrawBody(DeviceContext* pDC) {
    CFODrawShape::DrawBody(pDC);
    const PointArray curve = Flatten(m_points.data(), m_nPointCount, false);
    DrawLineFigure(pDC, curve.data(), int(curve.size()), true);
}

void CFOBezierLineShape::DrawBodyAlt(DeviceContext* pDC) {
    // The call is qualified, so the alternate drawing is this class's body even when a derived
    // class overrides DrawBody.
    CFOBezierLineShape::DrawBody(pDC);
}

CFOCloseBezierShape::CFOCloseBezierShape() : CFOBezierLineShape(ShapeType) {}

CFOCloseBezierShape::CFOCloseBezierShape(const CFOCloseBezierShape& source) : CFOBezierLineShape(source) {}

CFOCloseBezierShape::~CFOCloseBezierShape() = default;

CFODrawShape* CFOCloseBezierShape::Clone() const {
    return new CFOCloseBezierShape(*this);
}

void CFOCloseBezierShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    const PointArray curve = Flatten(m_points.data(), m_nPointCount, true);
    area.Build(curve.data(), int(curve.size()), CFOArea::ClosedPolygon);
    m_rcPosition = area.GetBoundRect();
}

void CFOCloseBezierShape::DrawTrackOutline(DeviceContext* pDC) {
    const PointArray curve = Flatten(m_trackPoints.data(), m_nTrackCount, true);
    if (!curve.empty())
        pDC->Polygon(curve.data(), int(curve.size()));
}

void CFOCloseBezierShape::DrawBody(DeviceContext* pDC) {
    CFODrawShape::DrawBody(pDC);
    const PointArray curve = Flatten(m_points.data(), m_nPointCount, true);
    if (!curve.empty())
        pDC->Polygon(curve.data(), int(curve.size()));
}

void CFOCloseBezierShape::DrawBodyAlt(DeviceContext* pDC) {
    CFOCloseBezierShape::DrawBody(pDC);
}
