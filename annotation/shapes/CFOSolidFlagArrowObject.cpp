/*
 * A filled diamond line end. It borrows the empty flag arrow's BuildOutline for its outline and
 * fills its first four points. Without a context or four points, DrawOutline draws nothing.
 */
#include "annotation/shapes/CFOSolidFlagArrowObject.h"

#include "annotation/shapes/CFOEmptyFlagArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidFlagArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidFlagArrowObject::CFOSolidFlagArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidFlagArrowObject::ComputeOutline() {
    CFOEmptyFlagArrowObject::BuildOutline(*this);
}

void CFOSolidFlagArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawFilled(pDC, 4);
}
