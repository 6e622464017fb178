// Line end of kind 22: a big circle about the end point and a bar across the line L back.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORoundCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORoundCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORoundCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
