// Line end of kind 3: the notched arrow head, filled.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSolidArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSolidArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSolidArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
