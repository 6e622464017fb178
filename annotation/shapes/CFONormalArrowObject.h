// Line end of kind 1: the open arrow head, two barbs from the tip at the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFONormalArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFONormalArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFONormalArrowObject();

    // Fills the end's outline (3 points) as this kind does; kinds 4, 5, 22, 26 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
