// Line end of kind 39: one bar across the line through the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOTArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOTArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOTArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 2 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
