/*
 * A filled square line end. The outline comes from the empty rectangle arrow's BuildOutline, and
 * drawing fills its first four points. Without a context or four points, DrawOutline draws
 * nothing.
 */
#include "annotation/shapes/CFOSolidRectArrowObject.h"

#include "annotation/shapes/CFOEmptyRectArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidRectArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidRectArrowObject::CFOSolidRectArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidRectArrowObject::ComputeOutline() {
    CFOEmptyRectArrowObject::BuildOutline(*this);
}

void CFOSolidRectArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(4))
        return;
    DrawFilled(pDC, 4);
}
