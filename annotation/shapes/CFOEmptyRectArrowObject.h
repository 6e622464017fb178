// Line end of kind 8: the square behind the end point, outlined.
#pragma once

#include "annotation/shapes/CFOBaseEndObject.h"

class CFOEmptyRectArrowObject : public CFOBaseEndObject {
    ORV_DECLARE_SERIAL(CFOEmptyRectArrowObject)

public:
    // Length 8, width 4; the rest as the base.
    CFOEmptyRectArrowObject();

    // Fills the end's outline (4 points) as this kind does; kinds 9, 38 share it.
    static void BuildOutline(CFOBaseEndObject& end);
    void ComputeOutline() override;
    // Nothing when the outline has fewer than 4 points.
    void DrawOutline(platform::DeviceContext* pDC) override;
};
