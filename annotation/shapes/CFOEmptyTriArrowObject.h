// Line end of kind 4: the triangle with its tip at the end point, outlined.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
