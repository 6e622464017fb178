/*
 * Builds and draws a line end of a bar and a big circle. ComputeOutline stores two side points at
 * Back::ThreeQuarters and a third at Back::OnePointFive. DrawOutline draws the bar between the
 * first two and the circle at the third, but only once all three are stored.
 */
#include "annotation/shapes/CFOTRoundArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOTRoundArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOTRoundArrowObject::CFOTRoundArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOTRoundArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        BackPoint(f, Back::ThreeQuarters, 1),
        BackPoint(f, Back::ThreeQuarters, -1),
        BackPoint(f, Back::OnePointFive),
    };
    SetPointsPtr(points, 3);
}

void CFOTRoundArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawBar(pDC, 0, 1);
    DrawBigCircle(pDC, 2);
}
