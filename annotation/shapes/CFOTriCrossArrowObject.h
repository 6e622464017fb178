// Line end of kind 17: three bars across the line, L/3, 2L/3 and L behind the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOTriCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOTriCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOTriCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 6 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
