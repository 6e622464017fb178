// Line end of kind 2: the notched arrow head, outlined (the barbs lie 2L behind the tip, the notch L behind it).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyArrowObject();

    // Fills the end's outline (4 points) as this kind does; kinds 3 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
