/*
 * Small-circle line end; the outline stores only the end point, and the circle around it is drawn
 * at draw time.
 */
#include "annotation/shapes/CFOEmptyRoundArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyRoundArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyRoundArrowObject::CFOEmptyRoundArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyRoundArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
    };
    // The helper is shared with kind 11, so changing the stored count or point changes that end
    // too.
    end.SetPointsPtr(points, 1);
}

void CFOEmptyRoundArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOEmptyRoundArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(1))
        return;
    DrawSmallCircle(pDC, 0);
}
