/*
 * Builds a line end's two-point outline from its frame, the full back point on sides 1 and -1, and
 * draws one bar between them; ComputeOutline applies the static builder to this object.
 */
#include "annotation/shapes/CFOCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOCrossArrowObject::CFOCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOCrossArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
    };
    end.SetPointsPtr(points, 2);
}

void CFOCrossArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(2))
        return;
    DrawBar(pDC, 0, 1);
}
