// Line end of kind 15: one bar across the line, L behind the end point (the same figure as kind 14).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOXArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOXArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOXArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 2 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
