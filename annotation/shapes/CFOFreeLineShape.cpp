/*
 * Pen-stroke shape on the line core; points come from SetPoints or from Create's four rectangle
 * corners. In both paths the originals are reset, routing applies when the right-angle flag is
 * set, and the area is rebuilt last.
 */
#include "annotation/shapes/CFOFreeLineShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOFreeLineShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

CFOFreeLineShape::CFOFreeLineShape() : CFOFreeLineShape(ShapeType) {}

// The protected form lets the brush stroke pass its own kit type while still enabling point
// editing.
CFOFreeLineShape::CFOFreeLineShape(int nShapeType) : FOLineShapeCore(nShapeType) {
    m_bCanEditPoints = 1;
}

CFOFreeLineShape::CFOFreeLineShape(const CFOFreeLineShape& source) : FOLineShapeCore(source, 0) {}

CFOFreeLineShape::~CFOFreeLineShape() = default;

CFODrawShape* CFOFreeLineShape::Clone() const {
    return new CFOFreeLineShape(*this);
}

bool CFOFreeLineShape::SetPoints(const PointArray& points) {
    // The count is set first, since std::copy writes points.size() entries from the start of
    // m_points.
    SetPointCount(static_cast<int>(points.size()));
    std::copy(points.begin(), points.end(), m_points.begin());
    // Reset before routing, so the originals are the points as given, not the routed ones.
    ResetOriginalPoints();
    if (m_bRightAngle)
        RouteRightAngle();
    else if (IsAxisParallel())
        m_bRightAngle = 1;
    // Rebuilt after routing so the area matches the final points.
    UpdateArea();
    return true;
}

void CFOFreeLineShape::Create(const Rect& rect, QString caption) {
    SetPointCount(4);
    m_points[0] = Point(rect.left, rect.top);
    m_points[1] = Point(rect.right, rect.top);
    m_points[2] = Point(rect.right, rect.bottom);
    m_points[3] = Point(rect.left, rect.bottom);
    ResetOriginalPoints();
    if (m_bRightAngle)
        RouteRightAngle();
    // Without comp properties the caption is dropped; the area is still rebuilt.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        FO_VALUE value;
        value.m_nType = FOValueKind::String;
        value.m_strValue = caption;
        pProps->SetValue(FOProp::Caption, value);
    }
    UpdateArea();
}
