/*
 * A filled reversed triangle. The outline comes from the empty reversed-triangle arrow's
 * BuildOutline, and drawing fills its first three points. Without a context or three points,
 * DrawOutline draws nothing.
 */
#include "annotation/shapes/CFOSolidRTriArrowObject.h"

#include "annotation/shapes/CFOEmptyRTriArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOSolidRTriArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOSolidRTriArrowObject::CFOSolidRTriArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOSolidRTriArrowObject::ComputeOutline() {
    CFOEmptyRTriArrowObject::BuildOutline(*this);
}

void CFOSolidRTriArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(3))
        return;
    DrawFilled(pDC, 3);
}
