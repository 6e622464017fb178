// Line end of kind 27: a small circle about the end point and two bars across the line.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundBiCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundBiCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundBiCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
