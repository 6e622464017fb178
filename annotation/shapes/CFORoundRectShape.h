// The rounded rectangle of the annotation: the outline of a rectangle with elliptic corners, rebuilt from the corner
// rectangle (untransformed shape coordinates) and the corner handle (control handle 1), whose offset from the corner
// rectangle's top-left corner gives the two corner radii. Dragging the handle to or past the top-left corner gives
// square corners; it stops at the corner rectangle's centre. The body is drawn as the rectangle's is; the viewer's
// rectangle marker derives from this class.
//
// Record: the ports-shape record, the original corner handle (two int32), the corner rectangle (four int32). A corner
// rectangle that is not normalised (left above right or top above bottom) or reaches past the coordinate bound fails
// the read: no shape writes one.
#pragma once

#include "annotation/shapes/CFODrawPortsShape.h"

class CFORoundRectShape : public CFODrawPortsShape {
    ORV_DECLARE_SERIAL(CFORoundRectShape)

public:
    static constexpr int KitType = 40;
    // Below this width or height the shape is built in a 400 x 400 square and scaled to the rectangle.
    static constexpr int MinBuildSize = 200;
    static constexpr int BuildSize = 400;

    // A ports shape; kit type 40, fill colour white, 1042 cleared, free transform on; then the default draw style.
    CFORoundRectShape();
    // Constructed as above, then the ports-shape copy of the source and its corner rectangle.
    CFORoundRectShape(const CFORoundRectShape& source);
    ~CFORoundRectShape() override;

    // The ports-shape copy, then the corner rectangle (the corner handle comes with the draw-shape part).
    void Copy(const CFORoundRectShape& source);

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // The normalised rectangle (a small one is built in 400 x 400 and scaled) with radii a quarter of its size, the
    // corner handle there, the caption as the text, the ports-shape Create, a centre port, UpdateArea.
    void Create(const platform::Rect& rect, QString caption) override;
    // The second area: one piece per segment.
    void UpdateSecondArea() override;
    void DrawShadow(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    // The array is emptied and receives the current corner handle.
    void GetSpecialPoints(PointArray& points) const override;
    // Drags the corner handle (clamped between the top-left corner and the centre of the corner rectangle) and
    // rebuilds the outline; true. False, and nothing changes, when the transform has no inverse or the outline would
    // take a point past the coordinate bound.
    bool OffsetHandle1(int dx, int dy) override;
    // The same on the tracking points and the tracking corner handle; the shape does not change. True.
    bool TrackHandle1(int dx, int dy) override;

    // The outline of the rectangle with the corner radii becomes the point list (count and points, taken as the
    // original points). One radius 0 gives the plain rectangle's closed outline; an empty rectangle its four corners.
    void SetRoundRectPoints(const platform::Rect& rect, int rx, int ry);

    const platform::Rect& GetCornerRect() const { return m_rcCorner; }

private:
    // The handle mapped through the transform, moved, mapped back, and clamped into the corner rectangle's top-left
    // quarter. False when the transform has no inverse.
    bool DraggedHandle(const CFOMatrix& m, int dx, int dy, platform::Point& p) const;
    // The outline of the corner rectangle for the handle position p: its four corners when p is the top-left corner,
    // else the rounded outline with radii p - top-left (1 for 0).
    PointArray OutlineFor(const platform::Point& p) const;

    platform::Rect m_rcCorner;
};
