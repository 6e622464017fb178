// The straight line and the polyline: an open polyline of two or more points drawn with the shape's pen, with an
// optional line end at its first and at its last point and an optional right-angle mode (FOLineShapeCore). Every
// vertex is a selection handle; the shape is edited by its points.
#pragma once

#include "annotation/shapes/FOLineShapeCore.h"

class CFOLineShape : public FOLineShapeCore {
    ORV_DECLARE_SERIAL(CFOLineShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 24;

    // No points, no line ends; fill type 1 and fill colour 0, no brush, shadow allowed; the default draw style.
    CFOLineShape();
    // The source's points, style, flags and right-angle flag; line ends of the source's kinds with its values.
    CFOLineShape(const CFOLineShape& source);
    CFOLineShape& operator=(const CFOLineShape&) = delete;
    ~CFOLineShape() override;

    // The two points (left, top) and (right, bottom) as SetPoints sets them; the caption becomes the text (1001).
    void Create(const platform::Rect& rect, QString caption) override;
    CFODrawShape* Clone() const override;
    // Every current point is a handle.
    void GetBoundPoints(PointArray& points) const override;
    bool IsPointShape() const override;

    // The points become the shape's (originals reset), routed when the right-angle flag is set; the area is rebuilt.
    // False, and nothing changes, for a negative count or a null array with points.
    bool SetPoints(const platform::Point* points, int nCount);
    bool SetPointsFromArray(const PointArray& points);

protected:
    // For the polygon and the beziers: the line's construction with another kit type.
    explicit CFOLineShape(int nShapeType);
};
