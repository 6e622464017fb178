/*
 * Builds and draws a line end of one bar. ComputeOutline stores two points from BackPoint on the
 * end's frame, at Back::None on sides 1 and -1. DrawOutline draws a bar between them once both are
 * stored.
 */
#include "annotation/shapes/CFOTArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOTArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOTArrowObject::CFOTArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOTArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        BackPoint(f, Back::None, 1),
        BackPoint(f, Back::None, -1),
    };
    SetPointsPtr(points, 2);
}

void CFOTArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(2))
        return;
    DrawBar(pDC, 0, 1);
}
