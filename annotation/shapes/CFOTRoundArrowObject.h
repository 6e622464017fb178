// Line end of kind 21: a bar across the line with a big circle behind it.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOTRoundArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOTRoundArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOTRoundArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 3 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
