/*
 * Builds a seven-point line end from the end's frame: the end point, then pairs of side points at
 * full, two-thirds and five-sixths of the length back.
 */
#include "annotation/shapes/CFORounTriCrossArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORounTriCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORounTriCrossArrowObject::CFORounTriCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORounTriCrossArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
        BackPoint(f, Back::TwoThirds, 1),
        BackPoint(f, Back::TwoThirds, -1),
        BackPoint(f, Back::FiveSixths, 1),
        BackPoint(f, Back::FiveSixths, -1),
    };
    end.SetPointsPtr(points, 7);
}

void CFORounTriCrossArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFORounTriCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(7))
        return;
    // The big circle sits on the end point, and each pair of side points is drawn as one bar
    // across the line.
    DrawBigCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
    DrawBar(pDC, 3, 4);
    DrawBar(pDC, 5, 6);
}
