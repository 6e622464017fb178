/*
 * Implements the crossed open arrow head. The outline holds the tip and the two barb points as the
 * plain arrow has them, plus two points at Back::OnePointTwo with the last argument true.
 * DrawOutline strokes both barbs from the tip, then the bar from point 3 to point 4.
 */
#include "annotation/shapes/CFONormalCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFONormalCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFONormalCrossArrowObject::CFONormalCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFONormalCrossArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
        BackPoint(f, Back::OnePointTwo, 1, true),
        BackPoint(f, Back::OnePointTwo, -1, true),
    };
    SetPointsPtr(points, 5);
}

void CFONormalCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(5))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
    DrawBar(pDC, 3, 4);
}
