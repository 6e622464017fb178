/*
 * Reuses CFORounTriCrossArrowObject's seven-point outline. It draws a small circle about point 0
 * and three bars: through points 1 and 2, 3 and 4, and 5 and 6.
 */
#include "annotation/shapes/CFOSRoundTriCrossObject.h"

#include "annotation/shapes/CFORounTriCrossArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundTriCrossObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundTriCrossObject::CFOSRoundTriCrossObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundTriCrossObject::ComputeOutline() {
    CFORounTriCrossArrowObject::BuildOutline(*this);
}

void CFOSRoundTriCrossObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(7))
        return;
    DrawSmallCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
    DrawBar(pDC, 3, 4);
    DrawBar(pDC, 5, 6);
}
