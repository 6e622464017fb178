/*
 * Outlined triangle line end with no builder of its own: it borrows the normal arrow's three-point
 * outline and closes it.
 */
#include "annotation/shapes/CFOEmptyTriArrowObject.h"

#include "annotation/shapes/CFONormalArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOEmptyTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOEmptyTriArrowObject::CFOEmptyTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOEmptyTriArrowObject::ComputeOutline() {
    // Any change to CFONormalArrowObject::BuildOutline reshapes this end too; DrawOutline draws
    // its first three points in order.
    CFONormalArrowObject::BuildOutline(*this);
}

void CFOEmptyTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawClosed(pDC, {0, 1, 2});
}
