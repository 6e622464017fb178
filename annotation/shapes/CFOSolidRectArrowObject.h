// Line end of kind 9: the square behind the end point, filled.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidRectArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidRectArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidRectArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
