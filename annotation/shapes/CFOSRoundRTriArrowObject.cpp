/*
 * Reuses CFORoundRTriArrowObject's four-point outline. It draws a small circle about point 0 and a
 * closed triangle through points 1 to 3.
 */
#include "annotation/shapes/CFOSRoundRTriArrowObject.h"

#include "annotation/shapes/CFORoundRTriArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundRTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundRTriArrowObject::CFOSRoundRTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundRTriArrowObject::ComputeOutline() {
    CFORoundRTriArrowObject::BuildOutline(*this);
}

void CFOSRoundRTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // Index 3 is the last one read.
    if (!pDC || !HasPoints(4))
        return;
    DrawSmallCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3});
}
