/*
 * Sets up the line shape and gives its points a single way in: SetPoints sizes the point store,
 * copies the points, resets the originals, routes them when the right-angle flag is set and
 * rebuilds the area. SetPointsFromArray and Create both go through it, so every change of points
 * takes the same steps.
 */
#include "annotation/shapes/CFOLineShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOLineShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

CFOLineShape::CFOLineShape() : FOLineShapeCore(ShapeType) {}

CFOLineShape::CFOLineShape(int nShapeType) : FOLineShapeCore(nShapeType) {}

CFOLineShape::CFOLineShape(const CFOLineShape& source) : FOLineShapeCore(source, 0) {}

CFOLineShape::~CFOLineShape() = default;

CFODrawShape* CFOLineShape::Clone() const {
    return new CFOLineShape(*this);
}

bool CFOLineShape::SetPoints(const Point* points, int nCount) {
    // Bad input is refused before anything changes. A null array with a count of 0 passes, and
    // copy_n then copies nothing.
    if (nCount < 0 || (!points && nCount > 0))
        return false;
    SetPointCount(nCount);
    std::copy_n(points, nCount, m_points.begin());
    // The originals are reset before routing, so they hold the points as given and not the routed
    // ones.
    ResetOriginalPoints();
    if (m_bRightAngle)
        RouteRightAngle();
    UpdateArea();
    return true;
}

bool CFOLineShape::SetPointsFromArray(const PointArray& points) {
    return SetPoints(points.data(), static_cast<int>(points.size()));
}

void CFOLineShape::Create(const Rect& rect, QString caption) {
    const Point points[2] = {Point(rect.left, rect.top), Point(rect.right, rect.bottom)};
    SetPoints(points, 2);
    // The caption is stored only when the shape has comp properties; the two points are set either
    // way.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        FO_VALUE value;
        value.m_nType = FOValueKind::String;
        value.m_strValue = caption;
        pProps->SetValue(FOProp::Caption, value);
    }
}

void CFOLineShape::GetBoundPoints(PointArray& points) const {
    GetPointsArray(points);
}

bool CFOLineShape::IsPointShape() const {
    return true;
}
