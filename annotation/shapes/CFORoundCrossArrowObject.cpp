/*
 * Uses the normal arrow's outline as its own. It draws a big circle about point 0 and one bar
 * between points 1 and 2.
 */
#include "annotation/shapes/CFORoundCrossArrowObject.h"

#include "annotation/shapes/CFONormalArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFORoundCrossArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFORoundCrossArrowObject::CFORoundCrossArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFORoundCrossArrowObject::ComputeOutline() {
    CFONormalArrowObject::BuildOutline(*this);
}

void CFORoundCrossArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    // Indices 0 to 2 are read below.
    if (!pDC || !HasPoints(3))
        return;
    DrawBigCircle(pDC, 0);
    DrawBar(pDC, 1, 2);
}
