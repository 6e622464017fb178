// The model's edit primitives (the steps the move, resize and point-edit actions run), the direct shape-value access,
// the unique names and captions of new shapes, the model's default font, the paste offset and the port and link
// fix-up.
//
// The primitives guard their body: an exception raised by a shape operation ends the primitive with false (0); the
// steps that already ran stay done, as with any failed edit step.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiModelPropAction.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/model/CFOShapeValueAction.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOFontUnits.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>

using platform::Point;
using platform::Rect;

namespace {
// A text shape re-places what is attached to it after a geometric change.
void UpdateAttachedText(CFODrawShape* pShape) {
    if (auto* pText = dynamic_cast<CFOStaticShape*>(pShape))
        pText->UpdateAttached();
}

// The body of a guarded primitive: false when a shape operation failed with an exception.
template <class Body> bool Guarded(Body body) {
    // Only exceptions derived from std::exception are turned into false; any other exception still
    // leaves the primitive. A body that itself returns false passes that false through unchanged.
    try {
        return body();
    } catch (const std::exception&) {
        return false;
    }
}

// The value carries the colour type tag, so a setter that receives it reads m_crValue as the
// colour.
FO_VALUE ColorValue(platform::COLORREF cr) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = cr;
    return value;
}

// A shape that lacks the property answers an empty string, so in the name search it can only clash
// with an empty candidate.
QString ShapeString(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) ? value.m_strValue : QString();
}
} // namespace

// ---- Edit primitives ----

bool CFODataModel::OffsetShape(CFODrawShape* pShape, int dx, int dy) {
    // A shape the model does not hold is refused before anything moves, and the modified flag
    // stays as it was.
    if (!pShape || !HoldsShape(pShape))
        return false;
    return Guarded([&] {
        // The order matters: the area follows the new position and the attached text follows the
        // area. The reference rectangle and the tracking copies are then taken from the moved
        // bounds, and only after that are the enclosing groups fitted around the result.
        pShape->Offset(dx, dy);
        pShape->UpdateArea();
        UpdateAttachedText(pShape);
        pShape->SetRefRect(pShape->GetBoundRect());
        pShape->BeginTracking();
        FitGroupsAround(pShape);
        SetModifiedFlag(true);
        return true;
    });
}

int CFODataModel::OffsetShapes(const CFOCompList& list, int dx, int dy) {
    // A zero offset moves nothing, counts nothing and leaves the modified flag alone.
    if (dx == 0 && dy == 0)
        return 0;
    int nCount = 0;
    try {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            // Null entries are skipped and not counted.
            if (!pShape)
                continue;
            // The reference rectangle is the bounds taken before the move, shifted by the same
            // offset. For example, bounds (10,10,30,20) with dx 5 and dy -2 give (15,8,35,18).
            Rect rect = pShape->GetBoundRect();
            rect.OffsetRect(dx, dy);
            pShape->Offset(dx, dy);
            UpdateAttachedText(pShape);
            pShape->SetRefRect(rect);
            pShape->BeginTracking();
            FitGroupsAround(pShape);
            ++nCount;
        }
    } catch (const std::exception&) {
        // An exception reports 0 moved shapes, but the shapes already moved in this loop stay
        // where they are.
        return 0;
    }
    // The modified flag is set once, and only when at least one shape moved.
    if (nCount > 0)
        SetModifiedFlag(true);
    return nCount;
}

void CFODataModel::LimitMoveOffset(const CFODrawShape& shape, int& dx, int& dy) {
    // The shape first shortens the step for itself; for a group, each member then shortens it
    // further.
    shape.LimitOffset(dx, dy);
    // A group moves its members by its own step.
    if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(&shape)) {
        const CFOCompList& members = pGroup->GetMembers();
        // The member walk stops as soon as the step is zero in both directions, since nothing can
        // shorten it more.
        for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos && (dx != 0 || dy != 0);)
            LimitMoveOffset(*static_cast<const CFODrawShape*>(members.GetNext(pos)), dx, dy);
    }
}

void CFODataModel::LimitMoveOffset(const CFOCompList& list, int& dx, int& dy) {
    // A step shortened for one shape only gets shorter for the next; the shapes before are asked again until none
    // shortens it (a shorter step in the same direction stays within every bound that the longer one kept).
    for (int pass = 0; pass < 4 && (dx != 0 || dy != 0); ++pass) {
        // For example, shape A allows dx 10 and shape B cuts it to 6; the next pass asks A again
        // with 6, and if neither shape changes it the loop ends. At most four passes run, so the
        // step that comes back is whatever the last pass left.
        const int wasX = dx;
        const int wasY = dy;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos && (dx != 0 || dy != 0);)
            if (const auto* pShape = static_cast<const CFODrawShape*>(list.GetNext(pos)))
                LimitMoveOffset(*pShape, dx, dy);
        // A pass that changes neither value means every shape in the list accepted the step.
        if (dx == wasX && dy == wasY)
            return;
    }
}

bool CFODataModel::MoveShapePoint(CFODrawShape* pShape, int nIndex, int dx, int dy) {
    if (!pShape || !HoldsShape(pShape))
        return false;
    return Guarded([&] {
        // When the shape refuses the point move, the primitive answers false and neither the
        // tracking copies nor the modified flag is touched. nIndex is passed on as given.
        if (!pShape->MovePoint(nIndex, dx, dy))
            return false;
        pShape->BeginTracking();
        FitGroupsAround(pShape);
        SetModifiedFlag(true);
        return true;
    });
}

namespace {
// One control-handle move of a listed shape: the shape's handle k, then its tracking copies.
template <class Model> bool OffsetHandleOf(Model& model, CFODrawShape* pShape, int k, int dx, int dy) {
    // Each of the five public handle methods lands here with its own k, after the same holding
    // check that OffsetShape makes.
    if (!pShape || !model.HoldsShape(pShape))
        return false;
    return Guarded([&] {
        bool bDone = false;
        switch (k) {
        case 1:
            bDone = pShape->OffsetHandle1(dx, dy);
            break;
        case 2:
            bDone = pShape->OffsetHandle2(dx, dy);
            break;
        case 3:
            bDone = pShape->OffsetHandle3(dx, dy);
            break;
        case 4:
            bDone = pShape->OffsetHandle4(dx, dy);
            break;
        // Any k other than 1 to 4 moves handle 5.
        default:
            bDone = pShape->OffsetHandle5(dx, dy);
            break;
        }
        (void)bDone; // the shape's own answer does not decide: the handle step ran
        // The tracking copies are renewed and the groups around the shape refitted whatever the
        // shape answered for its handle.
        pShape->BeginTracking();
        model.FitGroupsAround(pShape);
        model.SetModifiedFlag(true);
        return true;
    });
}
} // namespace

bool CFODataModel::OffsetShapeHandle1(CFODrawShape* pShape, int dx, int dy) {
    return OffsetHandleOf(*this, pShape, 1, dx, dy);
}

bool CFODataModel::OffsetShapeHandle2(CFODrawShape* pShape, int dx, int dy) {
    return OffsetHandleOf(*this, pShape, 2, dx, dy);
}

bool CFODataModel::OffsetShapeHandle3(CFODrawShape* pShape, int dx, int dy) {
    return OffsetHandleOf(*this, pShape, 3, dx, dy);
}

bool CFODataModel::OffsetShapeHandle5(CFODrawShape* pShape, int dx, int dy) {
    return OffsetHandleOf(*this, pShape, 5, dx, dy);
}

bool CFODataModel::OffsetShapeHandle4(CFODrawShape* pShape, int dx, int dy) {
    return OffsetHandleOf(*this, pShape, 4, dx, dy);
}

Point CFODataModel::AnchorOfRect(const Rect& rect, unsigned nAnchor) {
    // The centre is summed in 64 bits so that two large coordinates do not overflow. For example,
    // left 2000000000 and right 2100000000 give cx 2050000000.
    const int cx = static_cast<int>((int64_t(rect.left) + rect.right) / 2);
    const int cy = static_cast<int>((int64_t(rect.top) + rect.bottom) / 2);
    // Anchors 0 to 7 run clockwise from the top-left corner through the middles of the edges, and
    // any other value answers the centre. For example, rect (0,0,10,20) with anchor 3 gives
    // (10,10).
    switch (nAnchor) {
    case 0:
        return Point(rect.left, rect.top);
    case 1:
        return Point(cx, rect.top);
    case 2:
        return Point(rect.right, rect.top);
    case 3:
        return Point(rect.right, cy);
    case 4:
        return Point(rect.right, rect.bottom);
    case 5:
        return Point(cx, rect.bottom);
    case 6:
        return Point(rect.left, rect.bottom);
    case 7:
        return Point(rect.left, cy);
    default:
        return Point(cx, cy);
    }
}

namespace {
// Whether the scale is made whole: the shape, its ports and the members of a group at any depth each refuse one that
// would take a point past the coordinate bound, by themselves, and a shape scaled in part has no inverse.
bool ScalesWhole(const CFODrawShape& shape, double sx, double sy, const Point& anchor) {
    // The shape's own check comes first, and a refusal at any depth ends the whole walk at once.
    if (!shape.ScaleFits(sx, sy, anchor.x, anchor.y))
        return false;
    // Ports are checked like shapes, and the recursion walks the ports or members of each port in
    // turn.
    if (const auto* pPorts = dynamic_cast<const CFODrawPortsShape*>(&shape)) {
        const CFOCompList& ports = pPorts->GetPortList();
        for (CFOCompList::POSITION pos = ports.GetHeadPosition(); pos;)
            if (!ScalesWhole(*static_cast<const CFODrawShape*>(ports.GetNext(pos)), sx, sy, anchor))
                return false;
    }
    if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(&shape)) {
        const CFOCompList& members = pGroup->GetMembers();
        for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos;)
            if (!ScalesWhole(*static_cast<const CFODrawShape*>(members.GetNext(pos)), sx, sy, anchor))
                return false;
    }
    return true;
}

void ScaleOne(CFODrawShape* pShape, double sx, double sy, unsigned nAnchor) {
    // The anchor comes from each shape's own bounds, so the shapes of one list scale about
    // different points.
    const Point anchor = CFODataModel::AnchorOfRect(pShape->GetBoundRect(), nAnchor);
    pShape->Scale(sx, sy, anchor.x, anchor.y);
    UpdateAttachedText(pShape);
}
} // namespace

bool CFODataModel::ScaleShapes(const CFOCompList& list, double sx, double sy, unsigned nAnchor) {
    // An identity scale answers false before anything runs, so nothing changes and the modified
    // flag stays as it was.
    if (sx == 1.0 && sy == 1.0)
        return false;
    return Guarded([&] {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            // Each non-null entry is scaled about its own anchor and has the groups around it
            // refitted, in list order.
            if (auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos))) {
                ScaleOne(pShape, sx, sy, nAnchor);
                FitGroupsAround(pShape);
            }
        }
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::ScaleShape(CFODrawShape* pShape, double sx, double sy, unsigned nAnchor) {
    // A null shape or an identity scale answers false with nothing changed.
    if (!pShape || (sx == 1.0 && sy == 1.0))
        return false;
    // At the coordinate bound the shape stays as it is, and the resize action that asked is not recorded.
    if (!ScalesWhole(*pShape, sx, sy, AnchorOfRect(pShape->GetBoundRect(), nAnchor)))
        return false;
    return Guarded([&] {
        ScaleOne(pShape, sx, sy, nAnchor);
        FitGroupsAround(pShape);
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::RotateShapes(const CFOCompList& list, int nAngle) {
    // A zero angle answers false and changes nothing.
    if (nAngle == 0)
        return false;
    return Guarded([&] {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (!pShape)
                continue;
            // The shape turns about its area centre, and the offset then puts that centre back
            // where it was. For example, a centre at (50,40) that ends at (52,39) is offset by
            // (-2,1), which cancels any drift of the centre.
            const Point c = pShape->GetAreaBoundRect().CenterPoint();
            pShape->Rotate(nAngle, c.x, c.y);
            const Point c2 = pShape->GetAreaBoundRect().CenterPoint();
            pShape->Offset(c.x - c2.x, c.y - c2.y);
            FitGroupsAround(pShape);
        }
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::RotateShape(CFODrawShape* pShape, double x, double y, int nAngle) {
    if (!pShape || nAngle == 0)
        return false;
    return Guarded([&] {
        // A bezier (open or closed) turns about the given point; every other shape keeps its centre.
        const Point c = pShape->GetCenterPoint();
        pShape->Rotate(nAngle, x, y);
        if (!dynamic_cast<CFOBezierLineShape*>(pShape)) {
            const Point c2 = pShape->GetCenterPoint();
            pShape->Offset(c.x - c2.x, c.y - c2.y);
        }
        FitGroupsAround(pShape);
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::SetShapeRefRect(CFODrawShape* pShape, const Rect& rect, double a, double b) {
    // Only a shape the model holds takes a new rectangle.
    if (!pShape || !HoldsShape(pShape))
        return false;
    return Guarded([&] {
        // a and b are handed to the shape as they stand. The reference rectangle then becomes the
        // requested rectangle, not the bounds the shape ends with.
        pShape->SetRectAndUpdate(rect, a, b);
        pShape->SetRefRect(rect);
        pShape->BeginTracking();
        FitGroupsAround(pShape);
        SetModifiedFlag(true);
        return true;
    });
}

namespace {
// The outline's four points follow the canvas corners.
void FitFormOutline(CFODrawShape* pOutline, const Rect& rc) {
    if (!pOutline)
        return;
    // An outline with fewer than four points is grown to four. Any further points stay as they
    // are, and only the first four are placed on the corners.
    if (pOutline->GetPointCount() < 4)
        pOutline->SetPointCount(4);
    pOutline->SetPoint(0, Point(rc.left, rc.top));
    pOutline->SetPoint(1, Point(rc.right, rc.top));
    pOutline->SetPoint(2, Point(rc.right, rc.bottom));
    pOutline->SetPoint(3, Point(rc.left, rc.bottom));
    pOutline->UpdateArea();
}
} // namespace

bool CFODataModel::ResizeForm(CFODrawShape* pShape, const Rect& rect) {
    return Guarded([&] {
        // The given shape's reference rectangle is refreshed from its bounds before the canvas
        // changes.
        if (pShape)
            pShape->SetRefRect(pShape->GetBoundRect());
        ResizeCanvas(rect);
        // The outline follows the form rectangle as read back after the resize, not the rectangle
        // passed in.
        FitFormOutline(m_pFormShape, GetFormRect());
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::ResizeFormAndCaption(CFODrawShape* pShape, const QString& strCaption, const Rect& rect) {
    return Guarded([&] {
        if (pShape)
            pShape->SetRefRect(pShape->GetBoundRect());
        // The rectangle and the caption are set in one call before the outline is refitted, as in
        // ResizeForm.
        SetFormRectAndCaption(rect, strCaption);
        FitFormOutline(m_pFormShape, GetFormRect());
        SetModifiedFlag(true);
        return true;
    });
}

bool CFODataModel::SetShapeAndCanvasColours(CFODrawShape* pShape, platform::COLORREF crFill,
                                            platform::COLORREF crText) {
    // The records' setters drop the cached brushes that depend on the colours.
    if (pShape) {
        // The shape takes both colours, then the canvas properties take the same pair; a null
        // shape changes only the canvas. The answer is always true.
        pShape->SetPropValue(FOProp::FontColor, ColorValue(crText));
        pShape->SetPropValue(FOProp::FillColor, ColorValue(crFill));
    }
    SetPropertyValue(FOFormProp::FontColor, ColorValue(crText));
    SetPropertyValue(FOFormProp::BackColor, ColorValue(crFill));
    SetModifiedFlag(true);
    return true;
}

// ---- Property changes with undo ----

CFOMultiShapePropAction* CFODataModel::CreatePropertyAction() {
    // The caller owns the new action until it is handed to the undo core.
    return new CFOMultiShapePropAction(this);
}

CFOMultiShapePropAction* CFODataModel::SetShapesPropertyWithUndo(const CFOCompList& list, const FO_VALUE& value,
                                                                 int nPropId) {
    // The action is held by unique_ptr so that it is freed when an exception leaves this method or
    // when Execute does not record it.
    std::unique_ptr<CFOMultiShapePropAction> pAction(CreatePropertyAction());
    pAction->AddShapesProperty(list, value, nPropId);
    // A change that finds every shape at the value is still one (empty) step; the action is dropped here only when
    // the core did not record it.
    if (!Execute(pAction.get(), true))
        return nullptr;
    SetModifiedFlag(true);
    return pAction.release(); // the undo core's
}

CFOMultiShapePropAction* CFODataModel::SetShapesBoolProperty(const CFOCompList& list, bool bValue, int nPropId) {
    // Each typed setter only wraps the value in its kind, so all of them share one undo path and
    // one result rule.
    return SetShapesPropertyWithUndo(list, FOMakeValue<FOBoolKind>(bValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesStringProperty(const CFOCompList& list, const QString& strValue,
                                                               int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FOStringKind>(strValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesIntProperty(const CFOCompList& list, int32_t nValue, int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FOIntKind>(nValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesIntProperty2(const CFOCompList& list, int32_t nValue, int nPropId) {
    // This variant forwards unchanged to SetShapesIntProperty.
    return SetShapesIntProperty(list, nValue, nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesFloatProperty(const CFOCompList& list, float fValue, int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FOFloatKind>(fValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesDoubleProperty(const CFOCompList& list, double dValue, int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FODoubleKind>(dValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesDateTimeProperty(const CFOCompList& list, const FODateTime& dtValue,
                                                                 int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FODateTimeKind>(dtValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesColorProperty(const CFOCompList& list, platform::COLORREF crValue,
                                                              int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FOColorKind>(crValue), nPropId);
}

CFOMultiShapePropAction* CFODataModel::SetShapesDWordProperty(const CFOCompList& list, uint32_t dwValue, int nPropId) {
    return SetShapesPropertyWithUndo(list, FOMakeValue<FODWordKind>(dwValue), nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelIntProperty2(int32_t nValue, int nPropId) {
    // This variant forwards unchanged to SetModelIntProperty.
    return SetModelIntProperty(nValue, nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelFloatProperty(float fValue, int nPropId) {
    return SetModelPropertyWithUndo(FOMakeValue<FOFloatKind>(fValue), nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelDoubleProperty(double dValue, int nPropId) {
    return SetModelPropertyWithUndo(FOMakeValue<FODoubleKind>(dValue), nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelDateTimeProperty(const FODateTime& dtValue, int nPropId) {
    return SetModelPropertyWithUndo(FOMakeValue<FODateTimeKind>(dtValue), nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelDWordProperty(uint32_t dwValue, int nPropId) {
    return SetModelPropertyWithUndo(FOMakeValue<FODWordKind>(dwValue), nPropId);
}

// ---- Direct shape values ----

void CFODataModel::SetShapeValueDirect(CFODrawShape* pShape, int nPropId, const FO_VALUE& value) {
    if (!pShape)
        return;
    // The value is set first, then the cursor and the line ends are refreshed from it. No action
    // is built here, so this method records no undo step.
    pShape->SetPropValue(nPropId, value);
    pShape->UpdateCursorAndEnds();
    // A value may change the shape's bounds (a text box's caption, a line width).
    FitGroupsAround(pShape);
}

FO_VALUE CFODataModel::GetShapeValue(CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    if (!pShape)
        return value;
    // The shape may refresh its values before any of them is read.
    pShape->BeforeGetPropValue();
    // A failed lookup answers a default FO_VALUE, whatever GetPropValue left in the local.
    if (!pShape->GetPropValue(value, nPropId))
        value = FO_VALUE();
    return value;
}

void CFODataModel::SetDesignMode(bool bDesign) {
    // The window-control types are plain draw shapes here, with no control to switch: only the canvas property changes.
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    // The flag is stored as 1 or 0 in m_bValue, under the bool type tag.
    value.m_bValue = bDesign ? 1 : 0;
    SetPropertyValue(FOFormProp::DesignMode, value);
}

// ---- Names and captions ----

namespace {
// "<stem><n>" with the smallest n from 1 that no shape uses for the property; the walk restarts at the head after
// every clash, so numbers freed below the largest are taken again.
QString NumberedText(const CFODataModel::ShapeList& shapes, const QString& strStem, int nPropId) {
    // Numbering starts at 1, so the first shape of a stem gets "<stem>1", never the bare stem.
    unsigned n = 1;
    QString candidate = strStem + QString::number(n);
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Null entries are skipped.
        auto* pShape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
        if (pShape && ShapeString(pShape, nPropId) == candidate) {
            ++n;
            candidate = strStem + QString::number(n);
            // For example, with "Rect1" and "Rect2" in the list, the walk clashes at "Rect1" and
            // restarts with "Rect2". It clashes again, restarts with "Rect3" and finds no clash.
            // An empty list answers "<stem>1" at once.
            pos = shapes.GetHeadPosition();
        }
    }
    return candidate;
}
} // namespace

QString CFODataModel::GetUniqueName(int nType) {
    const QString strPrefix = GetTypeNamePrefix(nType);
    // Without name numbering, every new shape of a type gets the same bare prefix.
    if (!IsNameNumbering())
        return strPrefix;
    return NumberedText(m_shapes, strPrefix, FOProp::ObjectName);
}

QString CFODataModel::GetUniqueCaption(int nType) {
    const QString strCaption = GetTypeCaption(nType);
    // Type 7, like any type when caption numbering is off, keeps the plain caption.
    if (!IsCaptionNumbering() || nType == 7)
        return strCaption;
    return NumberedText(m_shapes, strCaption, FOProp::Caption);
}

// ---- Default font ----

const platform::Font& CFODataModel::GetFont(platform::DeviceContext* pDC) {
    // The font is built once and then kept. Every font setter drops it, so the next call rebuilds
    // it from the current fields and the given device context.
    if (!m_pFont)
        m_pFont = std::make_unique<platform::Font>(CreateFont(pDC));
    return *m_pFont;
}

platform::Font CFODataModel::CreateFont(platform::DeviceContext* pDC) const {
    FOFontSpec fontSpec;
    fontSpec.faceName = m_strFontFace;
    // A stored height of 1 or more wins; otherwise the point size is converted to logical units on
    // pDC.
    fontSpec.height = m_nFontHeight >= 1 ? m_nFontHeight : FOPointsToLogical(m_nFontPointSize, pDC, true);
    fontSpec.weight = m_nFontWeight;
    fontSpec.italic = m_bFontItalic != 0;
    fontSpec.underline = m_bFontUnderline != 0;
    fontSpec.strikeOut = m_bFontStrikeOut != 0;
    return FOMakeLogicalFont(fontSpec);
}

void CFODataModel::ReleaseFont() {
    m_pFont.reset();
}

void CFODataModel::SetFontFace(const QString* pFace) {
    ReleaseFont();
    if (pFace)
        m_strFontFace = *pFace;
}

void CFODataModel::SetFontPointSize(int nPoints, platform::DeviceContext* pDC) {
    ReleaseFont();
    // The cached font is dropped even when a size below 2 points is refused and the old values
    // stay.
    if (nPoints < 2)
        return;
    m_nFontPointSize = nPoints;
    // The height is derived at once from the points, so CreateFont uses this height rather than
    // converting the points again.
    m_nFontHeight = FOPointsToLogical(nPoints, pDC, true);
}

void CFODataModel::SetFontHeight(int nHeight, platform::DeviceContext* pDC) {
    ReleaseFont();
    m_nFontHeight = nHeight;
    // The point size is derived back from the height. A height below 1 makes CreateFont fall back
    // to that point size.
    m_nFontPointSize = FOLogicalToPoints(nHeight, pDC, true);
}

void CFODataModel::SetFontWeight(int nWeight) {
    ReleaseFont();
    // Weights outside 0 to 1000 are ignored and the old weight stays, though the cached font is
    // still dropped.
    if (nWeight >= 0 && nWeight <= 1000)
        m_nFontWeight = nWeight;
}

void CFODataModel::SetFontColor(platform::COLORREF crColor) {
    ReleaseFont();
    m_crFont = crColor;
}

void CFODataModel::SetFontItalic(bool bOn) {
    ReleaseFont();
    m_bFontItalic = bOn ? 1 : 0;
}

void CFODataModel::SetFontUnderline(bool bOn) {
    ReleaseFont();
    m_bFontUnderline = bOn ? 1 : 0;
}

void CFODataModel::SetFontStrikeOut(bool bOn) {
    ReleaseFont();
    m_bFontStrikeOut = bOn ? 1 : 0;
}

// ---- Paste offset ----

bool CFODataModel::AdjustPasteOffset(const CFOCompList& list, int& dx, int& dy) {
    // In form mode, or without keep-inside, the offset is accepted as given.
    if (IsFormMode() || !IsKeepInside())
        return true;
    const Rect rcForm = GetFormRect();
    // The canvas size is the range the moved shapes are kept within: x from 0 to W and y from 0 to
    // H.
    const int64_t W = rcForm.Width();
    const int64_t H = rcForm.Height();

    // U: the union of the shapes' bounds moved by the offset, normalised; 64-bit so that no sum overflows.
    bool bAny = false;
    // These are the edges of the union of the moved shapes' bounds, in 64 bits so that no sum
    // overflows.
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (!pShape)
            continue;
        const Rect r = pShape->GetBoundRect();
        // Each rectangle is normalised before the offset is added, so reversed corners still give
        // the true extent.
        const int64_t l = int64_t(std::min(r.left, r.right)) + dx, rr = int64_t(std::max(r.left, r.right)) + dx;
        const int64_t t = int64_t(std::min(r.top, r.bottom)) + dy, b = int64_t(std::max(r.top, r.bottom)) + dy;
        if (!bAny) {
            left = l, top = t, right = rr, bottom = b;
            bAny = true;
        } else {
            left = std::min(left, l), top = std::min(top, t), right = std::max(right, rr), bottom = std::max(bottom, b);
        }
    }
    // Writing back clamps to the int range, so a result past it saturates instead of wrapping.
    const auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    int64_t ndx = dx, ndy = dy;
    // A union counts as too wide or too high only when it is strictly larger than the canvas.
    const bool bWider = right - left > W;
    const bool bHigher = bottom - top > H;
    bool bResult = true;
    // When the union is larger than the canvas both ways, its top-left corner is moved to (0,0).
    // The answer is false only when left and top were both already 0, which leaves the offset
    // unchanged.
    if (bWider && bHigher) {
        const int64_t oldDy = ndy;
        if (top != 0)
            ndy -= top;
        if (left != 0) {
            ndx -= left;
            bResult = true;
        } else {
            bResult = ndy != oldDy;
        }
    } else if (bHigher) {
        // The union is too high but not too wide. If its top already sits at 0, the offset is
        // refused unchanged. Otherwise the top goes to 0 and the horizontal span is brought within
        // 0..W.
        if (top == 0)
            return false;
        ndy -= top;
        if (right > W)
            ndx += W - right;
        if (left < 0)
            ndx -= left;
    } else if (bWider) {
        // The union is too wide but not too high. If its left edge already sits at 0, the offset
        // is refused unchanged. Otherwise the left edge goes to 0 and the vertical span is brought
        // within 0..H.
        if (left == 0)
            return false;
        ndx -= left;
        if (bottom > H)
            ndy += H - bottom;
        if (top < 0)
            ndy -= top;
    } else {
        // A list with no non-null shape is accepted unchanged.
        if (!bAny)
            return true;
        // With W = H = 100, a union from x 90 to 120 and y 10 to 30 gets ndx += 100 - 120 = -20,
        // so it ends at 70..100, and y needs nothing. For a union that fits, the right-edge and
        // left-edge fixes can never both apply.
        if (right > W)
            ndx += W - right;
        if (bottom > H)
            ndy += H - bottom;
        if (left < 0)
            ndx -= left;
        if (top < 0)
            ndy -= top;
    }
    dx = clampInt(ndx);
    dy = clampInt(ndy);
    return bResult;
}

// ---- Ports and links ----

namespace {
template <class Fn> void ForEachPort(const CFOCompList& shapes, Fn fn) {
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Shapes without ports are skipped by the cast. Ports are walked by index, and null ports
        // are skipped.
        auto* pPorts = dynamic_cast<CFODrawPortsShape*>(static_cast<CFODrawShape*>(shapes.GetNext(pos)));
        if (!pPorts)
            continue;
        const int nCount = pPorts->GetPortCount();
        for (int i = 0; i < nCount; ++i) {
            if (CFOPortShape* pPort = pPorts->GetPortAt(i))
                fn(pPort);
        }
    }
}
} // namespace

void CFODataModel::CollectPorts(CFOCompList& target, const CFOCompList& shapes) {
    // The ports are appended to target without clearing it first.
    ForEachPort(shapes, [&](CFOPortShape* pPort) { target.AddTail(pPort); });
}

void CFODataModel::CollectPortsOfList(const CFOCompList& shapes, CFOCompList& target) {
    // Target is cleared first, and each port's links are refreshed as the port is collected.
    target.RemoveAll();
    if (shapes.IsEmpty())
        return;
    ForEachPort(shapes, [&](CFOPortShape* pPort) {
        pPort->UpdateLinks();
        target.AddTail(pPort);
    });
}

CFOPortShape* CFODataModel::FindPortByName(const CFOCompList& ports, const QString& strName) {
    CFOCompList::POSITION pos = ports.GetHeadPosition();
    while (pos) {
        auto* pPort = dynamic_cast<CFOPortShape*>(static_cast<CFODrawShape*>(ports.GetNext(pos)));
        // The first port in list order with that name wins. Its tracking copies and area are
        // renewed before it is returned.
        if (pPort && ShapeString(pPort, FOProp::ObjectName) == strName) {
            pPort->BeginTracking();
            pPort->UpdateArea();
            return pPort;
        }
    }
    return nullptr;
}

CFOPortShape* CFODataModel::FindPortAtPoint(const Point& point) {
    CFOPortShape* pFound = nullptr;
    ForEachPort(m_shapes, [&](CFOPortShape* pPort) {
        // The link point must match exactly. The first port in shape order wins; later ports are
        // still visited but ignored.
        if (!pFound && pPort->GetLinkPoint() == point)
            pFound = pPort;
    });
    return pFound;
}

void CFODataModel::NotifyPortsChanged(const CFOCompList& list) {
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        // Each non-null shape in the list is told, whether it has ports or not.
        if (auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos)))
            pShape->OnPortsChanged();
    }
}
