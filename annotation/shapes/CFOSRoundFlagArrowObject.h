// Line end of kind 29: a small circle about the end point and an outlined diamond behind it.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundFlagArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundFlagArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundFlagArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
