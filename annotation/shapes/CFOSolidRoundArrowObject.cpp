/*
 * A circle line end. Its outline comes from the empty round arrow's BuildOutline, and DrawOutline
 * draws the small circle about point 0. It needs a context and at least one point.
 */
#include "annotation/shapes/CFOSolidRoundArrowObject.h"

#include "annotation/shapes/CFOEmptyRoundArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidRoundArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidRoundArrowObject::CFOSolidRoundArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidRoundArrowObject::ComputeOutline() {
    CFOEmptyRoundArrowObject::BuildOutline(*this);
}

void CFOSolidRoundArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(1))
        return;
    DrawSmallCircle(pDC, 0);
    // Leaves the context's current position at point 0 after the circle is drawn.
    pDC->MoveTo(Pt(0).x, Pt(0).y);
}
