/*
 * Takes its six points from CFOBiTriArrowObject's BuildOutline and draws them as two closed
 * triangles, points 0 to 2 and points 3 to 5, with no circle.
 */
#include "annotation/shapes/CFOSBiTriArrowObject.h"

#include "annotation/shapes/CFOBiTriArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSBiTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSBiTriArrowObject::CFOSBiTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSBiTriArrowObject::ComputeOutline() {
    CFOBiTriArrowObject::BuildOutline(*this);
}

void CFOSBiTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(6))
        return;
    DrawClosed(pDC, {0, 1, 2});
    DrawClosed(pDC, {3, 4, 5});
}
