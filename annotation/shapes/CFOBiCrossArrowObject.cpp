/*
 * Computes and draws the double cross-bar line end from four outline points, each bar being a pair
 * on either side of the line.
 */
#include "annotation/shapes/CFOBiCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOBiCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOBiCrossArrowObject::CFOBiCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOBiCrossArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        BackPoint(f, Back::Half, 1),
        BackPoint(f, Back::Half, -1),
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
    };
    // Points 0-1 are the bar at L/2 and points 2-3 the bar at L; DrawOutline joins them in those
    // pairs.
    SetPointsPtr(points, 4);
}

void CFOBiCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 2, 3);
}
