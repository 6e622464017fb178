// Line end of kind 12: the diamond from the end point L back, outlined.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyFlagArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyFlagArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyFlagArrowObject();

    // Fills the end's outline (4 points) as this kind does; kinds 13 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
