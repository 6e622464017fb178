/*
 * Fills and draws the double triangle line end; a static function builds the outline, so other end
 * kinds can reuse it.
 */
#include "annotation/shapes/CFOBiTriArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOBiTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOBiTriArrowObject::CFOBiTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOBiTriArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    const platform::Point points[] = {
        f.e,
        BackPoint(f, Back::Half, 1),
        BackPoint(f, Back::Half, -1),
        BackPoint(f, Back::Half),
        BackPoint(f, Back::Full, 1),
        BackPoint(f, Back::Full, -1),
    };
    // Triangle one is the tip with the two points L/2 back. Triangle two starts at the point on
    // the line L/2 back and reaches the two points L back.
    end.SetPointsPtr(points, 6);
}

void CFOBiTriArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOBiTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(6))
        return;
    DrawClosed(pDC, {0, 1, 2});
    DrawClosed(pDC, {3, 4, 5});
}
