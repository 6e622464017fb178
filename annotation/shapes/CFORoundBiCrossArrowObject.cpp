/*
 * Builds a five-point outline: the end point, then a pair of points at the Full back offset and a
 * pair at the ThreeQuarters back offset, each pair with sides 1 and -1. It draws this as a big
 * circle about point 0 and a bar through each pair.
 */
#include "annotation/shapes/CFORoundBiCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORoundBiCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORoundBiCrossArrowObject::CFORoundBiCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORoundBiCrossArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
        BackPoint(f, Back::ThreeQuarters, 1),
        BackPoint(f, Back::ThreeQuarters, -1),
    };
    end.SetPointsPtr(points, 5);
}

void CFORoundBiCrossArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFORoundBiCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // DrawBar reads indices up to 4, so a shorter outline draws nothing.
    if (!pDC || !HasPoints(5))
        return;
    DrawBigCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
    DrawBar(pDC, 3, 4);
}
