/*
 * Reuses CFORoundBiCrossArrowObject's five-point outline. It draws a small circle about point 0 in
 * place of the big one, plus a bar through each of the two point pairs.
 */
#include "annotation/shapes/CFOSRoundBiCrossArrowObject.h"

#include "annotation/shapes/CFORoundBiCrossArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundBiCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundBiCrossArrowObject::CFOSRoundBiCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundBiCrossArrowObject::ComputeOutline() {
    CFORoundBiCrossArrowObject::BuildOutline(*this);
}

void CFOSRoundBiCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(5))
        return;
    DrawSmallCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
    DrawBar(pDC, 3, 4);
}
