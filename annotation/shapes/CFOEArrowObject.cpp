/*
 * Line end that borrows the square end's four-point outline and draws it as an open polyline, so
 * one side of the square is left out.
 */
#include "annotation/shapes/CFOEArrowObject.h"

#include "annotation/shapes/CFOEmptyRectArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEArrowObject::CFOEArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEArrowObject::ComputeOutline() {
    CFOEmptyRectArrowObject::BuildOutline(*this);
}

void CFOEArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    // Order 2, 1, 0, 3 runs from one corner at the end point, round the back, to the other,
    // leaving the side between points 3 and 2 undrawn.
    DrawOpen(pDC, {2, 1, 0, 3});
}
