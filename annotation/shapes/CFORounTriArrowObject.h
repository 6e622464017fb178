// Line end of kind 34: a small circle about the end point and an outlined triangle behind it, tip towards the end.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFORounTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFORounTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFORounTriArrowObject();

    // Fills the end's outline (4 points) as this kind does; kinds 35 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
