// Line end of kind 25: a big circle about the end point and an outlined diamond behind it.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORoundFlagArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORoundFlagArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORoundFlagArrowObject();

    // Fills the end's outline (5 points) as this kind does; kinds 29 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
