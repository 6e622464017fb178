/*
 * Takes the normal arrow's outline and draws a big circle about point 0 and one bar between points
 * 1 and 2. This is the same drawing as CFORoundCrossArrowObject.
 */
#include "annotation/shapes/CFOSRoundCrossObject.h"

#include "annotation/shapes/CFONormalArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSRoundCrossObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSRoundCrossObject::CFOSRoundCrossObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSRoundCrossObject::ComputeOutline() {
    CFONormalArrowObject::BuildOutline(*this);
}

void CFOSRoundCrossObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawBigCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
}
