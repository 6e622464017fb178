/*
 * Outlined reversed-triangle line end; a static helper writes the apex and two base corners and
 * DrawOutline closes them into a triangle.
 */
#include "annotation/shapes/CFOEmptyRTriArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyRTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyRTriArrowObject::CFOEmptyRTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyRTriArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    // Without a side argument the apex stays on the axis at full length; +1 and -1 put the base
    // corners on opposite sides of the end point.
    const platform::Point points[] = {
        BackPoint(f, Back::Full),
        BackPoint(f, Back::None, 1),
        BackPoint(f, Back::None, -1),
    };
    end.SetPointsPtr(points, 3);
}

void CFOEmptyRTriArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOEmptyRTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawClosed(pDC, {0, 1, 2});
}
