// Line end of kind 30: two outlined triangles one behind the other, the first with its tip at the end point.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOBiTriArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOBiTriArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOBiTriArrowObject();

    // Fills the end's outline (6 points) as this kind does; kinds 31 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 6 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
