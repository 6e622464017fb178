// Line end of kind 31: two outlined triangles one behind the other (the same figure as kind 30).
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOSBiTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOSBiTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOSBiTriArrowObject();

    void ComputeOutline() override;
    // Nothing when the outline has fewer than 6 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
