// Line end of kind 33: two open arrow heads one behind the other, with a shorter bar across the line behind them.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOBiNormalCrossArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOBiNormalCrossArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOBiNormalCrossArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 8 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
