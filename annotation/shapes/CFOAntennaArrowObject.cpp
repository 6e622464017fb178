/*
 * Draws the fork line end. Its outline comes from the empty right-triangle end's BuildOutline and
 * is drawn as two bars from point 0.
 */
#include "annotation/shapes/CFOAntennaArrowObject.h"

#include "annotation/shapes/CFOEmptyRTriArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOAntennaArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOAntennaArrowObject::CFOAntennaArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOAntennaArrowObject::ComputeOutline() {
    CFOEmptyRTriArrowObject::BuildOutline(*this);
}

void CFOAntennaArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawBar(pDC, 0, 1);
    DrawBar(pDC, 0, 2);
}
