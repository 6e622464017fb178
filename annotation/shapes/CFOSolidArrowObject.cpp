/*
 * A filled notched arrow head. ComputeOutline builds its points with the empty arrow's
 * BuildOutline, and DrawOutline fills the first four. Until at least four points exist, nothing is
 * drawn.
 */
#include "annotation/shapes/CFOSolidArrowObject.h"

#include "annotation/shapes/CFOEmptyArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidArrowObject::CFOSolidArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidArrowObject::ComputeOutline() {
    CFOEmptyArrowObject::BuildOutline(*this);
}

void CFOSolidArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawFilled(pDC, 4);
}
