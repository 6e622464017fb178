/*
 * Builds a four-point outline: the end point, a pair at the Half back offset with sides 1 and -1,
 * and one point at Full. It draws a big circle about point 0 and a closed triangle through points
 * 1 to 3.
 */
#include "annotation/shapes/CFORoundRTriArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORoundRTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORoundRTriArrowObject::CFORoundRTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORoundRTriArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Half, 1),
        BackPoint(f, Back::Half, -1),
        BackPoint(f, Back::Full),
    };
    end.SetPointsPtr(points, 4);
}

void CFORoundRTriArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFORoundRTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawBigCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3});
}
