// Shapes made from the points a canvas tool gathered: the straight line, the polyline, the pen stroke and the brush
// stroke, each added to the model as one undoable step.
//
// Design notes:
// - Input that makes no drawable shape (no points, one point, a null point pointer, a negative count) is refused
//   before anything is made: nothing is added, nothing recorded, the modified flag is left alone, and the maker
//   answers false. The canvas never hands such input over; anything else that calls a maker gets the same answer.
// - The polyline and the two strokes rebuild their cursor and line ends from their style before they enter the
//   model, and their hit area then follows, so the observers told about the add see the finished shape and a redo
//   (which rebuilds the area) finds it the same.
#include "annotation/model/CFODataModel.h"

#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOPropertyTable.h"

#include <climits>
#include <functional>

namespace {

// The solid arrow head, the line-end kind of the arrow flag.
constexpr int kArrowHeadKind = 3;

// Owns one reference of a shape being made and releases it on the way out.
class HeldShape {
public:
    explicit HeldShape(CFODrawShape* pShape) : m_pShape(pShape) { m_pShape->AddRef(); }
    HeldShape(const HeldShape&) = delete;
    HeldShape& operator=(const HeldShape&) = delete;
    ~HeldShape() { m_pShape->Release(); }

private:
    CFODrawShape* m_pShape;
};

bool IsDrawable(size_t nCount) {
    return nCount >= 2 && nCount <= size_t(INT_MAX);
}

struct MakeSteps {
    int nType = 0;
    bool bArrow = false;
    bool bRebuildEnds = false;
    // Runs after the caption and the name are set, before the arrow and the add.
    std::function<void()> afterNames;
};

// The common steps once the shape holds its data: bounds from the points, the unique caption and then the unique
// name of the given type, the arrow head, cursor and line ends, then attached and added with undo.
bool AddMadeShape(CFODataModel& model, CFODrawShape* pShape, const MakeSteps& steps) {
    pShape->RecalcBounds();
    pShape->SetPropValue(FOProp::Caption, FOStringValue(model.GetUniqueCaption(steps.nType)));
    pShape->SetPropValue(FOProp::ObjectName, FOStringValue(model.GetUniqueName(steps.nType)));
    if (steps.afterNames)
        steps.afterNames();
    if (steps.bArrow)
        pShape->SetEndArrowType(kArrowHeadKind);
    if (steps.bRebuildEnds) {
        pShape->UpdateCursorAndEnds();
        pShape->UpdateArea();
    }
    model.AttachShape(pShape);
    if (!model.AddShapeWithUndo(pShape))
        return false;
    model.SetModifiedFlag(true);
    return true;
}

} // namespace

void CFODataModel::CreatePort(int nType, int x, int y) {
    auto* pPort = new CFOPortShape;
    HeldShape held(pPort);
    pPort->PlacePort(x, y, nullptr);
    pPort->RecalcBounds();
    pPort->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nType)));
    AttachShape(pPort);
    AddShapeWithUndo(pPort);
    SetModifiedFlag(true);
}

bool CFODataModel::CreateLine(int nType, const platform::Point* pPoints, int nCount, bool bArrow) {
    if (!pPoints || nCount < 2)
        return false;
    auto* pLine = new CFOLineShape;
    HeldShape held(pLine);
    if (!pLine->SetPoints(pPoints, nCount))
        return false;
    return AddMadeShape(*this, pLine, {nType, bArrow, false, {}});
}

bool CFODataModel::CreateLineShape(int nType, const CFODrawShape::PointArray& points, bool bArrow) {
    if (!IsDrawable(points.size()))
        return false;
    auto* pLine = new CFOLineShape;
    HeldShape held(pLine);
    if (!pLine->SetPointsFromArray(points))
        return false;
    return AddMadeShape(*this, pLine, {nType, bArrow, true, {}});
}

namespace {

// The point makers of the polygon and the beziers: the points set from the array, then the common steps.
template <class Shape> bool MakeFromPoints(CFODataModel& model, int nType, const CFODrawShape::PointArray& points,
                                           bool bArrow) {
    if (!IsDrawable(points.size()))
        return false;
    auto* pShape = new Shape;
    HeldShape held(pShape);
    if (!pShape->SetPointsFromArray(points))
        return false;
    return AddMadeShape(model, pShape, {nType, bArrow, false, {}});
}

} // namespace

bool CFODataModel::CreatePolygon(int nType, const CFODrawShape::PointArray& points) {
    return MakeFromPoints<CFOPolygonShape>(*this, nType, points, false);
}

bool CFODataModel::CreateBezierLine(int nType, const CFODrawShape::PointArray& points, bool bArrow) {
    return MakeFromPoints<CFOBezierLineShape>(*this, nType, points, bArrow);
}

bool CFODataModel::CreateCloseBezier(int nType, const CFODrawShape::PointArray& points) {
    return MakeFromPoints<CFOCloseBezierShape>(*this, nType, points, false);
}

void CFODataModel::CreateDimLine(int nType, const platform::Point& ptFirst, const platform::Point& ptSecond,
                                 int nExtension, bool bArrow) {
    auto* pLine = new CFODimLineShape;
    HeldShape held(pLine);
    const platform::Point points[2] = {ptFirst, ptSecond};
    pLine->SetPoints(points, 2);
    pLine->SetExtensionLength(nExtension);
    AddMadeShape(*this, pLine, {nType, false, false, [pLine, bArrow] {
                                    if (!bArrow)
                                        return;
                                    pLine->SetEndArrowType(kArrowHeadKind);
                                    pLine->SetStartArrowType(kArrowHeadKind);
                                }});
}

bool CFODataModel::CreateFreeLine(int nType, const CFODrawShape::PointArray& points, bool bArrow) {
    if (!IsDrawable(points.size()))
        return false;
    auto* pStroke = new CFOFreeLineShape;
    HeldShape held(pStroke);
    pStroke->SetPoints(points);
    return AddMadeShape(*this, pStroke, {nType, bArrow, true, {}});
}

bool CFODataModel::CreatePaintLine(int nType, int nBrushStyle, const CFODrawShape::PointArray& points, int nHalfWidth) {
    if (!IsDrawable(points.size()))
        return false;
    auto* pStroke = new CFOPaintLineShape;
    HeldShape held(pStroke);
    pStroke->SetBrushStyle(nBrushStyle);
    if (nBrushStyle != CFOPaintLineShape::WholePolygon && nBrushStyle != CFOPaintLineShape::FlatTip) {
        if (CFOCompProperties* pProps = pStroke->GetCompProperties())
            pProps->SetPenWidth(1);
        pStroke->ClearTrackPen();
    }
    pStroke->SetPoints(points);
    return AddMadeShape(*this, pStroke,
                        {nType, false, true, [pStroke, nHalfWidth] { pStroke->SetBrushHalfWidth(nHalfWidth); }});
}
