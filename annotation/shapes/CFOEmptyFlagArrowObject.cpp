/*
 * Outlined diamond line end; a static helper writes four points in ring order and DrawOutline
 * closes them into a polygon.
 */
#include "annotation/shapes/CFOEmptyFlagArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyFlagArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyFlagArrowObject::CFOEmptyFlagArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyFlagArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    // Tip and full-back point form the long diagonal; the two Half points with side +1 and -1 form
    // the short one, so consecutive points are adjacent corners.
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Half, 1),
        BackPoint(f, Back::Full),
        BackPoint(f, Back::Half, -1),
    };
    end.SetPointsPtr(points, 4);
}

void CFOEmptyFlagArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOEmptyFlagArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawClosed(pDC, {0, 1, 2, 3});
}
