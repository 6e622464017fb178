// Line end of kind 32: the open arrow head with a shorter bar across the line behind it.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFONormalCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFONormalCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFONormalCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
