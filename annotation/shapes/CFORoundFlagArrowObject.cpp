/*
 * Builds a five-point outline: the end point, then four points behind it at the Half, Full (sides
 * 1 and -1) and OnePointFive back offsets. It draws a big circle about point 0 and a closed
 * outline through points 1 to 4.
 */
#include "annotation/shapes/CFORoundFlagArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORoundFlagArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORoundFlagArrowObject::CFORoundFlagArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORoundFlagArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Half),
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::OnePointFive),
        BackPoint(f, Back::Full, -1),
    };
    end.SetPointsPtr(points, 5);
}

void CFORoundFlagArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFORoundFlagArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(5))
        return;
    DrawBigCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3, 4});
}
