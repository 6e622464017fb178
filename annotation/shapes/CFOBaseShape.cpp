/*
 * Implements the base shape's geometry: the position rectangle, the two rectangles' sizes in
 * millimetres, and lazy building of the two hit areas. UpdateArea sets both marks, and GetArea
 * calls BuildMarkedAreas before it hands out an area. BuildMarkedAreas clears each mark only after
 * that area's build returns, so a derived BuildArea or UpdateSecondArea runs once per geometry
 * change.
 */
#include "annotation/shapes/CFOBaseShape.h"

#include "annotation/shapes/CFOScaleUint.h"

using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOBaseShape, &FOIUnknown::classInfo, FOIUnknown::Schema)

void CFOBaseShape::Create(const Rect& rect, QString) {
    m_rcPosition = rect;
}

Rect CFOBaseShape::GetBoundRect() const {
    Rect r = m_rcPosition;
    r.NormalizeRect();
    // Example: the rectangle (10,20)-(10,20) becomes (10,20)-(11,21), so the bounds always have
    // some size.
    if (r.left == r.right)
        r.right = platform::detail::Add(r.left, 1);
    if (r.top == r.bottom)
        r.bottom = platform::detail::Add(r.top, 1);
    return r;
}

platform::Size CFOBaseShape::GetSize() const {
    return m_rcPosition.GetSize();
}

double CFOBaseShape::GetWidthInUnits() const {
    return CFOScaleUint(CFOScaleUint::UnitMillimetre).FromPixelsX(GetSize().cx);
}

double CFOBaseShape::GetHeightInUnits() const {
    return CFOScaleUint(CFOScaleUint::UnitMillimetre).FromPixelsY(GetSize().cy);
}

double CFOBaseShape::GetRefWidthInUnits() const {
    return CFOScaleUint(CFOScaleUint::UnitMillimetre).FromPixelsX(m_rcRef.Width());
}

double CFOBaseShape::GetRefHeightInUnits() const {
    return CFOScaleUint(CFOScaleUint::UnitMillimetre).FromPixelsY(m_rcRef.Height());
}

void CFOBaseShape::SetRefRect(const Rect& rect) {
    m_rcRef = rect;
}

void CFOBaseShape::SetRectAndUpdate(const Rect& rect, double, double) {
    m_rcPosition = rect;
    UpdateArea();
}

void CFOBaseShape::BuildArea(CFOArea& area) {
    area.RemoveAll();
}

bool CFOBaseShape::HitTestArea(int nSecond, int x, int y, int tolerance) const {
    return GetArea(nSecond).HitTest(x, y, tolerance);
}

platform::Rect CFOBaseShape::GetAreaBoundRect() {
    return GetArea(0).GetBoundRect();
}

void CFOBaseShape::UpdateArea() {
    // Both marks are set before UpdatePositionRect, which here builds the first area at once and
    // leaves the second for its next request.
    m_bFirstAreaMarked = true;
    m_bSecondAreaMarked = true;
    UpdatePositionRect();
}

void CFOBaseShape::UpdatePositionRect() {
    BuildMarkedAreas(false);
}

void CFOBaseShape::BuildMarkedAreas(bool bSecond) {
    if (m_bFirstAreaMarked) {
        m_areaFirst.RemoveAll();
        BuildArea(m_areaFirst);
        m_bFirstAreaMarked = false;
    }
    // The second area is derived from the first, so it is built only after the first is up to
    // date.
    if (bSecond && m_bSecondAreaMarked) {
        UpdateSecondArea();
        m_bSecondAreaMarked = false;
    }
}

void CFOBaseShape::UpdateSecondArea() {
    m_areaSecond.RemoveAll();
    m_areaSecond.Copy(m_areaFirst);
}

void CFOBaseShape::OnPortsChanged() {}

platform::Point CFOBaseShape::GetCenterPoint() const {
    return GetBoundRect().CenterPoint();
}
