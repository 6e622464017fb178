// Line end of kind 10: the small circle about the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyRoundArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyRoundArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyRoundArrowObject();

    // Fills the end's outline (1 points) as this kind does; kinds 11 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 1 point.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
