// Line end of kind 13: the diamond from the end point L back, filled.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidFlagArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidFlagArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidFlagArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
