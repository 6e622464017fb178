// The pen stroke: the freehand path the presenter drew, kept as the points the pen passed through and drawn as one
// polyline with the shape's pen, without smoothing, with optional line ends (FOLineShapeCore). Unlike the straight
// line it is selected by the eight handles of its bounds; its points can be edited in the view's point-editing mode.
//
// A stroke whose points are all axis-parallel when they are set takes the right-angle flag, and keeps it: later
// point moves follow the right-angle rules, and setting points again routes the stroke between its first and last
// point.
#pragma once

#include "annotation/shapes/FOLineShapeCore.h"

class CFOFreeLineShape : public FOLineShapeCore {
    ORV_DECLARE_SERIAL(CFOFreeLineShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 37;

    // As the straight line, with its own kit type and the point-editing flag set.
    CFOFreeLineShape();
    CFOFreeLineShape(const CFOFreeLineShape& source);
    CFOFreeLineShape& operator=(const CFOFreeLineShape&) = delete;
    ~CFOFreeLineShape() override;

    // The four corners (top-left, top-right, bottom-right, bottom-left) as an open stroke; routed when the
    // right-angle flag is set; the caption becomes the text (1001).
    void Create(const platform::Rect& rect, QString caption) override;
    CFODrawShape* Clone() const override;

    // The points become the stroke's (originals reset); with the right-angle flag they are routed, otherwise the
    // flag is set when every point is axis-parallel to the one before it; the area is rebuilt. True.
    bool SetPoints(const PointArray& points);

protected:
    // For the brush stroke: the pen stroke's construction with another kit type.
    explicit CFOFreeLineShape(int nShapeType);
};
