// The bezier line and the closed bezier. Their points are the control points of cubic pieces that share their end
// points: the first point, then three points per piece (two guides and the piece's end); fewer than four points
// are joined straight. Every control point is a handle, and the shapes are edited by their points
// like the straight line. The bezier line is open and may carry line ends, which follow the curve's direction at its
// ends; the closed bezier returns to its first point in a straight segment, is drawn with the shape's brush and has
// no line ends. Both are drawn and hit-tested through the curve laid out as short straight segments.
#pragma once

#include "annotation/shapes/CFOLineShape.h"

class CFOBezierLineShape : public CFOLineShape {
    ORV_DECLARE_SERIAL(CFOBezierLineShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 28;

    CFOBezierLineShape();
    CFOBezierLineShape(const CFOBezierLineShape& source);
    CFOBezierLineShape& operator=(const CFOBezierLineShape&) = delete;
    ~CFOBezierLineShape() override;

    CFODrawShape* Clone() const override;
    void BuildArea(CFOArea& area) override;
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;

    // The curve through the control points as straight segments (closed: back to the first point).
    static PointArray Flatten(const platform::Point* points, int nCount, bool bClosed);

protected:
    explicit CFOBezierLineShape(int nShapeType);
};

class CFOCloseBezierShape : public CFOBezierLineShape {
    ORV_DECLARE_SERIAL(CFOCloseBezierShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 29;

    CFOCloseBezierShape();
    CFOCloseBezierShape(const CFOCloseBezierShape& source);
    CFOCloseBezierShape& operator=(const CFOCloseBezierShape&) = delete;
    ~CFOCloseBezierShape() override;

    CFODrawShape* Clone() const override;
    void BuildArea(CFOArea& area) override;
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
};
