// Line end of kind 7: the reversed triangle, filled.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidRTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidRTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidRTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
