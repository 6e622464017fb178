/*
 * Draws the fork line end with a circle: four outline points, bars from point 0 to points 1 and 2,
 * and a big circle at point 3.
 */
#include "annotation/shapes/CFOAntennaRoundArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOAntennaRoundArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOAntennaRoundArrowObject::CFOAntennaRoundArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOAntennaRoundArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    // DrawOutline reads these points by index, so their order fixes which ones form the bars and
    // which one the circle.
    const platform::Point points[] = {
        BackPoint(f, Back::Full),
        BackPoint(f, Back::None, 1),
        BackPoint(f, Back::None, -1),
        BackPoint(f, Back::OnePointFive),
    };
    SetPointsPtr(points, 4);
}

void CFOAntennaRoundArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
    DrawBigCircle(pDC, 3);
}
