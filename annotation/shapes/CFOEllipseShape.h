// The ellipse of the annotation: thirteen points, four cubic Bezier arcs that start at the diagonal points of the
// ellipse inscribed in the dragged rectangle, filled with the style's fill along the curve and outlined with its pen.
// A filled and a hollow ellipse are the same class and differ only in the fill type (1043). The viewer's ellipse
// marker calls DrawBody before drawing its label.
//
// Record: the ports-shape record, nothing more.
#pragma once

#include "annotation/shapes/CFODrawPortsShape.h"

class CFOEllipseShape : public CFODrawPortsShape {
    ORV_DECLARE_SERIAL(CFOEllipseShape)

public:
    static constexpr int KitType = 23;
    static constexpr int PointCount = 13;
    // Below this width or height the ellipse is built in a 100 x 100 square and scaled to the rectangle.
    static constexpr int MinBuildSize = 40;
    static constexpr int BuildSize = 100;

    // A ports shape; kit type 23, fill colour white, 1042 cleared, free transform on; then the default draw style.
    CFOEllipseShape();
    // Constructed as above, then the ports-shape copy of the source.
    CFOEllipseShape(const CFOEllipseShape& source);
    ~CFOEllipseShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // Thirteen points of the ellipse in the rectangle (a small one is built in 100 x 100 and scaled), the caption as
    // the text, the ports-shape Create, a centre port, UpdateArea.
    void Create(const platform::Rect& rect, QString caption) override;
    // The first area from the Bezier outline (closed); the position rectangle becomes its bounds.
    void BuildArea(CFOArea& area) override;
    // The second area from the open Bezier outline.
    void UpdateSecondArea() override;
    void OnEditChanged() override;

    // The Bezier path through the tracking points, stroked and filled in the tracking state.
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawShadow(platform::DeviceContext* pDC) override;
    // The Bezier path of the current points in the fill colour, pattern colour and fill type of the style.
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;

    // Writes the 13 current points of the ellipse inscribed in the rectangle (coordinates truncated toward zero and
    // kept within the coordinate bound of the records).
    // The point count must already be 13; nothing otherwise.
    virtual void BuildEllipsePoints(const platform::Rect& rect);
};
