/*
 * Reuses CFORoundFlagArrowObject's five-point outline. It draws a small circle about point 0 and a
 * closed four-sided outline through points 1 to 4.
 */
#include "annotation/shapes/CFOSRoundFlagArrowObject.h"

#include "annotation/shapes/CFORoundFlagArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundFlagArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundFlagArrowObject::CFOSRoundFlagArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundFlagArrowObject::ComputeOutline() {
    CFORoundFlagArrowObject::BuildOutline(*this);
}

void CFOSRoundFlagArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // Point 4 is the last index read.
    if (!pDC || !HasPoints(5))
        return;
    DrawSmallCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3, 4});
}
