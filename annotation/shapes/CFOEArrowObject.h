// Line end of kind 38: the open square, three sides of the square behind the end point, open towards the line.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
