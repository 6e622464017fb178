// Line end of kind 26: a big circle about the end point and a bar across the line L back (the same figure as kind 22).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundCrossObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundCrossObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundCrossObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
