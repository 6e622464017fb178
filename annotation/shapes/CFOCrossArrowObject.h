// Line end of kind 14: one bar across the line, L behind the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOCrossArrowObject();

    // Fills the end's outline (2 points) as this kind does; kinds 15 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 2 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
