// Line end of kind 37: a small circle about the end point and an outlined triangle behind it, tip away from the end.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundRTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundRTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundRTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
