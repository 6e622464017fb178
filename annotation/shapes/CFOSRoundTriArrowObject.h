// Line end of kind 35: a small circle about the end point and an outlined triangle behind it (the same figure as kind
// 34).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSRoundTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSRoundTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSRoundTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
