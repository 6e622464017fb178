// Line end of kind 5: the triangle with its tip at the end point, filled.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
