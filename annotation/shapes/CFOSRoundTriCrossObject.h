// Line end of kind 28: a small circle about the end point and three bars across the line.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundTriCrossObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundTriCrossObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundTriCrossObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 7 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
