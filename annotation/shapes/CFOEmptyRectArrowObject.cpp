/*
 * Outlined square line end; its static helper is also called by the open-square kind 38, so the
 * corner order serves both drawers.
 */
#include "annotation/shapes/CFOEmptyRectArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyRectArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyRectArrowObject::CFOEmptyRectArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyRectArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    // Corners run +1 then -1 at full length back, then -1 and +1 at the end point, so consecutive
    // points share an edge; kind 38 relies on points 2 and 3 being the pair at the end point.
    const platform::Point points[] = {
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
        BackPoint(f, Back::None, -1),
        BackPoint(f, Back::None, 1),
    };
    end.SetPointsPtr(points, 4);
}

void CFOEmptyRectArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOEmptyRectArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawClosed(pDC, {0, 1, 2, 3});
}
