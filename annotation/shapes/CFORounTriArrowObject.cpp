/*
 * Builds the circled-triangle line end from the end's frame: the end point, a point half the
 * length back, and the two full-length back points on either side.
 */
#include "annotation/shapes/CFORounTriArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORounTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORounTriArrowObject::CFORounTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORounTriArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Half),
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
    };
    end.SetPointsPtr(points, 4);
}

void CFORounTriArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFORounTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    // Point 0 centres the small circle; points 1 to 3 close the triangle.
    DrawSmallCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3});
}
