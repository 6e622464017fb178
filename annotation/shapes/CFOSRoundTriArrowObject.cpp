/*
 * Takes its outline from CFORounTriArrowObject's BuildOutline. It draws a small circle about point
 * 0 and a closed triangle through points 1 to 3.
 */
#include "annotation/shapes/CFOSRoundTriArrowObject.h"

#include "annotation/shapes/CFORounTriArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundTriArrowObject::CFOSRoundTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundTriArrowObject::ComputeOutline() {
    CFORounTriArrowObject::BuildOutline(*this);
}

void CFOSRoundTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // The four-point check covers index 3, the highest drawn.
    if (!pDC || !HasPoints(4))
        return;
    DrawSmallCircle(pDC, 0);
    DrawClosed(pDC, {1, 2, 3});
}
