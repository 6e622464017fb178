/*
 * Builds the polygon's hit area and position rectangle from its closed outline, and draws the
 * shape, its tracking outline and both body routines through the context's Polygon call.
 */
#include "annotation/shapes/CFOPolygonShape.h"

#include "annotation/shapes/CFOArea.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOPolygonShape, &CFOLineShape::classInfo, FOIUnknown::Schema)

CFOPolygonShape::CFOPolygonShape() : CFOLineShape(ShapeType) {}

CFOPolygonShape::CFOPolygonShape(const CFOPolygonShape& source) : CFOLineShape(source) {}

CFOPolygonShape::~CFOPolygonShape() = default;

CFODrawShape* CFOPolygonShape::Clone() const {
    return new CFOPolygonShape(*this);
}

void CFOPolygonShape::BuildArea(CFOArea& area) {
    // With no points, the area and the position rectangle stay as they were.
    if (m_nPointCount <= 0)
        return;
    area.Build(m_points.data(), m_nPointCount, CFOArea::ClosedPolygon);
    m_rcPosition = area.GetBoundRect();
}

void CFOPolygonShape::DrawTrackOutline(platform::DeviceContext* pDC) {
    if (m_nTrackCount > 0)
        pDC->Polygon(m_trackPoints.data(), m_nTrackCount);
}

void CFOPolygonShape::DrawBody(platform::DeviceContext* pDC) {
    CFODrawShape::DrawBody(pDC);
    if (m_nPointCount > 0)
        pDC->Polygon(m_points.data(), m_nPointCount);
}

void CFOPolygonShape::DrawBodyAlt(platform::DeviceContext* pDC) {
    // The call is qualified, so a subclass that replaces DrawBody still gets the polygon here.
    CFOPolygonShape::DrawBody(pDC);
}
