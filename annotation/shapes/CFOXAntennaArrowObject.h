// Line end of kind 19: the fork with a bar across its root.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOXAntennaArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOXAntennaArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOXAntennaArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
