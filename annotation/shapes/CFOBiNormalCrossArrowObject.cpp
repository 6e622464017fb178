/*
 * Builds the eight outline points of the double open arrow head with a trailing bar, and draws
 * them as five segments.
 */
#include "annotation/shapes/CFOBiNormalCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOBiNormalCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOBiNormalCrossArrowObject::CFOBiNormalCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOBiNormalCrossArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
        BackPoint(f, Back::ThreeQuarters),
        BackPoint(f, Back::OnePointFive, 1),
        BackPoint(f, Back::OnePointFive, -1),
        BackPoint(f, Back::OnePointSevenFive, 1, true),
        BackPoint(f, Back::OnePointSevenFive, -1, true),
    };
    // Head one is the end point joined to 0-1 and 0-2. Head two starts 3/4 L back and is joined to
    // the points 1.5 L back (3-4, 3-5). The bar 6-7 lies 1.75 L back.
    SetPointsPtr(points, 8);
}

void CFOBiNormalCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(8))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
    DrawBar(pDC, 3, 4);
    DrawBar(pDC, 3, 5);
    DrawBar(pDC, 6, 7);
}
