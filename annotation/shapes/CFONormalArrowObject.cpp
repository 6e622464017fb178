/*
 * Implements the open arrow head. BuildOutline puts the tip and two points behind it on either
 * side into the end's outline, and DrawOutline strokes from the tip to each of them, so no bar
 * joins the two back points.
 */
#include "annotation/shapes/CFONormalArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFONormalArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFONormalArrowObject::CFONormalArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFONormalArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
    };
    end.SetPointsPtr(points, 3);
}

void CFONormalArrowObject::ComputeOutline() {
    // The end builds its own outline with the shared static builder.
    BuildOutline(*this);
}

void CFONormalArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
}
