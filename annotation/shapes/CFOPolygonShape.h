// The polygon: a closed figure through its points, drawn with the shape's pen and brush and hit inside its outline.
// It is the straight line's point handling (every vertex a handle, edited by its points) with a closed outline; it
// has no line ends.
#pragma once

#include "annotation/shapes/CFOLineShape.h"

class CFOPolygonShape : public CFOLineShape {
    ORV_DECLARE_SERIAL(CFOPolygonShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 27;

    CFOPolygonShape();
    CFOPolygonShape(const CFOPolygonShape& source);
    CFOPolygonShape& operator=(const CFOPolygonShape&) = delete;
    ~CFOPolygonShape() override;

    CFODrawShape* Clone() const override;
    // The closed outline of the points; the position rectangle becomes its bounds.
    void BuildArea(CFOArea& area) override;
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
};
