// Line end of kind 6: the reversed triangle, its base across the end point, its tip L back, outlined.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyRTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyRTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyRTriArrowObject();

    // Fills the end's outline (3 points) as this kind does; kinds 7, 18 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
