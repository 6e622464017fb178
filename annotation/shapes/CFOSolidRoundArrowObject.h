// Line end of kind 11: the small circle about the end point (drawn as an outline, as kind 10).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidRoundArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidRoundArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidRoundArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 1 point.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
