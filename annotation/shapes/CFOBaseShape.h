// The geometry every shape has before it has points: a position rectangle (its bounding box in logical units of the
// page), a reference rectangle that the model stores into it before drawing, and two hit areas. The draw shape
// derives from it and builds the first area from its points; the second is a copy of the first or a variant the
// ellipse and the rounded rectangle build. The model's and the canvas's hit-tests ask for one of the two (GetArea).
// An area is built when it is asked for: UpdateArea marks both, so that creating, loading or editing a shape, which
// changes its geometry several times, builds them at most once, and only when a hit-test needs them. Only what the
// position rectangle follows is built at once (UpdatePositionRect).
//
// The class writes and reads nothing of its own: a shape record starts with the draw shape's fields. A shape is not
// copied through this class; the draw shape's copy starts this part empty, as a new shape does.
#pragma once

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOIUnknown.h"
#include "platform/Geometry.h"

#include <QString>

class CFOBaseShape : public FOIUnknown {
    ORV_DECLARE_SERIAL(CFOBaseShape)

public:
    CFOBaseShape() = default;
    CFOBaseShape(const CFOBaseShape&) = delete;
    CFOBaseShape& operator=(const CFOBaseShape&) = delete;
    ~CFOBaseShape() override = default;

    // The rectangle becomes the position rectangle; the caption is not kept here.
    virtual void Create(const platform::Rect& rect, QString caption);
    // The position rectangle normalised, never empty: a zero width or height becomes 1.
    virtual platform::Rect GetBoundRect() const;
    // (right - left, bottom - top) of the position rectangle, not normalised.
    virtual platform::Size GetSize() const;
    // The width and height of GetSize in millimetres.
    virtual double GetWidthInUnits() const;
    virtual double GetHeightInUnits() const;
    // The width and height of the reference rectangle in millimetres.
    virtual double GetRefWidthInUnits() const;
    virtual double GetRefHeightInUnits() const;
    virtual void SetRefRect(const platform::Rect& rect);
    // The rectangle becomes the position rectangle, then UpdateArea. The two values are for shapes with ports.
    virtual void SetRectAndUpdate(const platform::Rect& rect, double scaleX, double scaleY);
    // Builds the given area from the shape's geometry; here it only empties it.
    virtual void BuildArea(CFOArea& area);
    // Marks both areas for rebuilding from the geometry, then UpdatePositionRect. An area still marked is rebuilt
    // when it is asked for: the first by emptying it and BuildArea, the second by UpdateSecondArea after the first.
    virtual void UpdateArea();
    // The second area becomes a copy of the first.
    virtual void UpdateSecondArea();
    virtual void OnPortsChanged();

    // The second area when the flag is non-zero, else the first; rebuilt first when UpdateArea marked it.
    CFOArea& GetArea(int nSecond) {
        BuildMarkedAreas(nSecond != 0);
        return nSecond ? m_areaSecond : m_areaFirst;
    }
    const CFOArea& GetArea(int nSecond) const { return const_cast<CFOBaseShape*>(this)->GetArea(nSecond); }
    // Whether GetArea(nSecond) is hit at the point within the tolerance, and the bounds its GetBoundRect gives (the
    // first area). A shape whose area gathers other shapes' areas (the group) answers from theirs without gathering
    // them, so that a hit-test costs what the pieces cost, however deep the shapes nest.
    virtual bool HitTestArea(int nSecond, int x, int y, int tolerance) const;
    virtual platform::Rect GetAreaBoundRect();
    CFOArea& GetFirstArea() { return GetArea(0); }
    const CFOArea& GetFirstArea() const { return GetArea(0); }
    // The centre of GetBoundRect, halves rounded toward zero.
    platform::Point GetCenterPoint() const;

    const platform::Rect& GetPositionRect() const { return m_rcPosition; }
    const platform::Rect& GetRefRect() const { return m_rcRef; }

protected:
    // Brings the position rectangle up to the geometry after UpdateArea. Here the first area is built at once, as
    // the shapes take its bounds for their position; a shape whose position does not follow its area sets the
    // position itself and leaves the area to the next ask.
    virtual void UpdatePositionRect();

    platform::Rect m_rcPosition;
    platform::Rect m_rcRef;
    // Destroyed second, then first (reverse order of declaration).
    CFOArea m_areaFirst;
    CFOArea m_areaSecond;

private:
    // Builds the first area when it is marked, and with bSecond the second as well. An area whose build throws
    // stays marked, so that the next ask tries again. (Shapes live on the heap and are never const objects, so the
    // const GetArea may build through a cast.)
    void BuildMarkedAreas(bool bSecond);

    bool m_bFirstAreaMarked = false;
    bool m_bSecondAreaMarked = false;
};
