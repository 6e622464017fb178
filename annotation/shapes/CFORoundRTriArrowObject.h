// Line end of kind 36: a big circle about the end point and an outlined triangle behind it, tip away from the end.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORoundRTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORoundRTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORoundRTriArrowObject();

    // Fills the end's outline (4 points) as this kind does; kinds 37 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
