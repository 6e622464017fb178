/*
 * Outlined notched-arrow line end; a static helper, shared with another kind, writes the four
 * points, and DrawOutline closes them as a polygon.
 */
#include "annotation/shapes/CFOEmptyArrowObject.h"

#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyArrowObject::CFOEmptyArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyArrowObject::BuildOutline(CFOBaseEndObject& end) {
    const Frame f = FrameOf(end);
    // The notch L behind the tip is rounded, not truncated; the barbs are placed from it.
    const platform::Point notch(RoundEnd(f.e.x - f.lc), RoundEnd(f.e.y - f.ls));
    // Both barbs are placed from the rounded notch, so they line up with the notch point as it is
    // stored.
    const platform::Point points[] = {f.e, BackPoint(notch, f, Back::Full, 1), notch,
                                      BackPoint(notch, f, Back::Full, -1)};
    // Order tip, barb, notch, barb makes the closed polygon pass through the notch between the
    // barbs.
    end.SetPointsPtr(points, 4);
}

void CFOEmptyArrowObject::ComputeOutline() {
    BuildOutline(*this);
}

void CFOEmptyArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawClosed(pDC, {0, 1, 2, 3});
}
