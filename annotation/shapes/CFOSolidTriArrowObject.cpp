/*
 * A filled triangle line end. The normal arrow's BuildOutline gives its points, and drawing fills
 * the first three. Without a context or three points, DrawOutline draws nothing.
 */
#include "annotation/shapes/CFOSolidTriArrowObject.h"

#include "annotation/shapes/CFONormalArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidTriArrowObject::CFOSolidTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidTriArrowObject::ComputeOutline() {
    CFONormalArrowObject::BuildOutline(*this);
}

void CFOSolidTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawFilled(pDC, 3);
}
