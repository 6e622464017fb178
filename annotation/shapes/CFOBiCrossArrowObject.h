// Line end of kind 16: two bars across the line, L/2 and L behind the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOBiCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOBiCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOBiCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
