// Line end of kind 18: the fork, two bars from a point L back out to either side of the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOAntennaArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOAntennaArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOAntennaArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
