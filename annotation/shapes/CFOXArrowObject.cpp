/*
 * Line end kind 15. Its outline comes from CFOCrossArrowObject::BuildOutline, and only the first
 * two points are drawn, as one bar.
 */
#include "annotation/shapes/CFOXArrowObject.h"

#include "annotation/shapes/CFOCrossArrowObject.h"
#include "platform/DeviceContext.h"

ORV_IMPLEMENT_SERIAL(CFOXArrowObject, &CFOBaseEndObject::classInfo, CFOBaseEndObject::Schema)

CFOXArrowObject::CFOXArrowObject() {
    m_nLength = 8;
    m_nWidth = 4;
}

void CFOXArrowObject::ComputeOutline() {
    CFOCrossArrowObject::BuildOutline(*this);
}

void CFOXArrowObject::DrawOutline(platform::DeviceContext* pDC) {
    if (!pDC || !HasPoints(2))
        return;
    DrawBar(pDC, 0, 1);
}
