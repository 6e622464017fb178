// Line end of kind 24: a big circle about the end point and three bars across the line.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORounTriCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORounTriCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORounTriCrossArrowObject();

    // Fills the end's outline (7 points) as this kind does; kinds 28 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 7 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
