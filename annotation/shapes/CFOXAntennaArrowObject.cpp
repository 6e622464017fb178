/*
 * Builds and draws line end kind 19. It stores the Full point on the line, two side points at None
 * and two side points at Full. The fork is drawn from point 0 out to the None side points, and the
 * bar joins the Full side points.
 */
#include "annotation/shapes/CFOXAntennaArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOXAntennaArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOXAntennaArrowObject::CFOXAntennaArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOXAntennaArrowObject::ComputeOutline() {
    const Frame f = FrameOf(*this);
    const platform::Point points[] = {
        BackPoint(f, Back::Full),    BackPoint(f, Back::None, 1),  BackPoint(f, Back::None, -1),
        BackPoint(f, Back::Full, 1), BackPoint(f, Back::Full, -1),
    };
    SetPointsPtr(points, 5);
}

void CFOXAntennaArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(5))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
    DrawBar(pDC, 3, 4);
}
