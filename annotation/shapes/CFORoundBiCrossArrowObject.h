// Line end of kind 23: a big circle about the end point and two bars across the line.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORoundBiCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORoundBiCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORoundBiCrossArrowObject();

    // Fills the end's outline (5 points) as this kind does; kinds 27 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 5 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
