/*
 * Builds and draws line end kind 17. ComputeOutline stores six points as three pairs, one pair at
 * each back position (Third, TwoThirds, Full), with the sides 1 and -1. DrawOutline then draws
 * each pair as one bar.
 */
#include "annotation/shapes/CFOTriCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOTriCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOTriCrossArrowObject::CFOTriCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOTriCrossArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        BackPoint(f, Back::Third, 1),      BackPoint(f, Back::Third, -1), BackPoint(f, Back::TwoThirds, 1),
        BackPoint(f, Back::TwoThirds, -1), BackPoint(f, Back::Full, 1),   BackPoint(f, Back::Full, -1),
    };
    SetPointsPtr(points, 6);
}

void CFOTriCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // DrawOutline reads points 0 to 5, so it stops unless all six are present.
    if (!pDC || !HasPoints(6))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 2, 3);
    DrawBar(pDC, 4, 5);
}
