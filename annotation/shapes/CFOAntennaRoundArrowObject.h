// Line end of kind 20: the fork with a big circle behind its root.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOAntennaRoundArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOAntennaRoundArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOAntennaRoundArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
