// The selection of the drawing view, the repaint after each recorded action, and drag tracking.
//
// A selected group stands for every shape it holds, at any depth: the selection never holds a shape together with a
// group that holds it (the shape would be moved, scaled and copied twice, and its copy would be a record no paste
// reads). AddToSelection keeps this: a shape held by a selected group stays out, and a group that comes in takes the
// place of the selected shapes it holds. The outermost selected group thus wins whatever the order of the additions.
//
// After every recorded, undone or redone action the model reports the action (hint 0). The view then re-selects the
// shapes the action touched and repaints exactly the area they cover before and after, together with the handles of
// the old selection; the edit operations never repaint by themselves.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOGroupMembers.h"
#include "annotation/model/CFOAction.h"
#include "annotation/model/CFOActionMacro.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOShapeAction.h"
#include "annotation/model/CFOShapeListAction.h"
#include "annotation/model/CFOShapeListMacro.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <cstdlib>

#include <unordered_set>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

bool IsVisible(const CFODrawShape* pShape) {
    return CFODrawView::GetShapeStyle(pShape, FOProp::Visible, 1) != 0;
}

void SetPrimaryMark(CFODrawShape* pShape, bool bOn) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bOn ? 1 : 0;
    pShape->SetPropValue(FOProp::AnchorMark, value);
}

// Appends the list's shapes that the target does not hold yet (indexed, so that a long list stays linear).
void AppendOnce(CFOCompList& target, const CFOCompList& list) {
    target.KeepIndex();
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        FOIUnknown* shape = list.GetNext(pos);
        if (shape && !target.Find(shape))
            target.AddTail(shape);
    }
}

} // namespace

// ---- Selection ----

bool CFODrawView::AddToSelection(CFODrawShape* pShape) {
    if (!pShape || !IsVisible(pShape) || GetShapeStyle(pShape, FOProp::ProtectSelect) || m_selection.Find(pShape))
        return false;
    if (GetSelectedHolder(pShape))
        return false;
    if (const auto* group = dynamic_cast<const CFOGroupShape*>(pShape))
        DeselectHeldShapes(*group, nullptr);
    m_selection.AddTail(pShape);
    return true;
}

CFODrawShape* CFODrawView::GetSelectedHolder(const CFODrawShape* pShape) const {
    // A shape of the page's own list has no holder (every shape has one): no walk for Select All, a band or a paste.
    if (!pShape || m_selection.IsEmpty() || (m_currentModel && m_currentModel->GetShapes().Find(pShape)))
        return nullptr;
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        auto* group = dynamic_cast<CFOGroupShape*>(m_selection.GetNext(pos));
        if (group && group->Holds(pShape))
            return group;
    }
    return nullptr;
}

void CFODrawView::DeselectHeldShapes(const CFOGroupShape& group, CFOCompList* pTaken) {
    if (m_selection.IsEmpty())
        return;
    // Each asked of the selection's index: linear in what the group holds.
    ForEachHeld(group, [&](CFODrawShape* member) {
        if (CFOCompList::POSITION at = m_selection.Find(member)) {
            if (pTaken)
                pTaken->AddTail(member);
            m_selection.RemoveAt(at);
        }
    });
}

void CFODrawView::ClearSelection() {
    CFOCompList old(10);
    old.AddTailList(m_selection);
    m_selection.RemoveAll();
    RepaintShapes(&old);
}

void CFODrawView::SelectAll() {
    const BufferHold hold(*this); // the old selection's handles and the new one's, drawn once
    EndGesture();
    ClearSelection();
    CFOCompList repaint(10);
    if (m_currentModel) {
        const CFODataModel::ShapeList& shapes = m_currentModel->GetShapes();
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* shape = shapes.GetNext(pos);
            if (!shape || !IsVisible(shape))
                continue;
            repaint.AddTail(shape);
            AddToSelection(shape);
        }
    }
    ResetPrimarySelection();
    if (!repaint.IsEmpty())
        RepaintShapes(&repaint);
    m_constrain = false;
    m_shapeType = 0;
    m_dragState = FODragState::Select;
    SetSystemCursor(FOCursorId::Arrow);
}

CFODrawShape* CFODrawView::GetFirstSelectedShape() const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;)
        if (CFODrawShape* shape = m_selection.GetNext(pos))
            return shape;
    return nullptr;
}

int CFODrawView::CollectShapesInRect(CFOCompList* pOut, const Rect& rect, bool bInside) {
    if (!pOut)
        return 0;
    if (!m_currentModel)
        return pOut->GetCount();
    Rect area = rect;
    area.NormalizeRect();
    const CFODataModel::ShapeList& shapes = m_currentModel->GetShapes();
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* shape = shapes.GetNext(pos);
        if (!shape)
            continue;
        const Rect b = shape->GetBoundRect();
        const bool passes =
            bInside ? FOPtInPointsRect(b.left, b.top, area.left, area.top, area.right, area.bottom) &&
                          FOPtInPointsRect(b.right, b.bottom, area.left, area.top, area.right, area.bottom)
                    : FORectsOverlap(b.left, b.top, b.right, b.bottom, area.left, area.top, area.right, area.bottom);
        if (passes)
            pOut->AddTail(shape);
    }
    return pOut->GetCount();
}

CFODrawShape* CFODrawView::GetPrimarySelection() const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (shape && GetShapeStyle(shape, FOProp::AnchorMark))
            return shape;
    }
    return nullptr;
}

CFODrawShape* CFODrawView::ResetPrimarySelection() {
    bool found = false;
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (!shape || !GetShapeStyle(shape, FOProp::AnchorMark))
            continue;
        if (found)
            SetPrimaryMark(shape, false);
        found = true;
    }
    if (found)
        return nullptr;
    CFODrawShape* first = GetFirstSelectedShape();
    if (first)
        SetPrimaryMark(first, true);
    return first;
}

// ---- Repaint after a recorded action ----

void CFODrawView::OnUpdate(void*, int nHint, void* pParam) {
    // The model reports each executed, undone or redone action with hint 0 and the action. The page manager's hint 0
    // carries a page model instead: no action to repaint after.
    if (nHint == FOHint::ActionDone && pParam && m_modelNotice)
        RepaintAfterAction(pParam);
}

void CFODrawView::RepaintAfterAction(void* pParam) {
    auto* base = static_cast<CFOBaseAction*>(pParam);
    auto* macro = dynamic_cast<CFOActionMacro*>(base);
    auto* action = macro ? nullptr : dynamic_cast<CFOAction*>(base);
    if (!macro && !action)
        return;

    // S: the action's shapes; A: its own invalid rectangle.
    CFOCompList shapes(10);
    Rect invalid;
    if (action) {
        if (auto* one = dynamic_cast<CFOShapeAction*>(action); one && one->GetShape())
            shapes.AddTail(one->GetShape());
        else if (auto* list = dynamic_cast<CFOShapeListAction*>(action))
            AppendOnce(shapes, list->GetShapes());
        invalid = action->GetInvalidRect();
    } else {
        if (auto* list = dynamic_cast<CFOShapeListMacro*>(macro))
            AppendOnce(shapes, list->GetShapes());
        invalid = macro->GetMacroInvalidRect();
    }

    // L: the selection before; the selection then holds the visible, selectable shapes of the action.
    CFOCompList old(10);
    old.AddTailList(m_selection);
    auto reselect = [&]() {
        m_selection.RemoveAll();
        // What a group of the action holds is left to the group (a property step lists a group's members before the
        // group): skipped here, it is not added only to be taken out again when the group comes.
        std::unordered_set<const FOIUnknown*> held;
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
            if (const auto* group = dynamic_cast<const CFOGroupShape*>(shapes.GetNext(pos)))
                ForEachHeld(*group, [&held](const CFODrawShape* member) { held.insert(member); });
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            auto* shape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
            if (IsVisible(shape) && !held.contains(shape))
                AddToSelection(shape);
        }
        ResetPrimarySelection();
    };
    // L + S, each shape once.
    auto oldAndShapes = [&](CFOCompList& both) {
        both.AddTailList(old);
        AppendOnce(both, shapes);
    };
    // G(B(L + S) united with A), or without A.
    auto repaintArea = [&](bool bWithInvalid) {
        CFOCompList both(10);
        oldAndShapes(both);
        Rect r = GetShapeListRect(both);
        if (bWithInvalid)
            r = FOUnionRect(r, invalid);
        RepaintWithHandles(r);
    };

    const int type = base->GetType();
    if (action) {
        switch (type) {
        case FOActionType::AddComp:
        case FOActionType::AddComps: {
            reselect();
            CFOCompList both(10);
            oldAndShapes(both);
            RepaintShapes(&both);
            break;
        }
        case FOActionType::RemoveComp:
        case FOActionType::RemoveComps: {
            m_selection.RemoveAll();
            CFOCompList both(10);
            oldAndShapes(both);
            RepaintShapes(&both);
            break;
        }
        case FOActionType::MoveComp:
        case FOActionType::MoveComps:
        case FOActionType::SizeSpot:
        case FOActionType::ScaleExtend:
        case FOActionType::AddSpot:
        case FOActionType::RemoveSpot:
            reselect();
            repaintArea(true);
            break;
        case FOActionType::OrderSingle: {
            reselect();
            CFOCompList both(10);
            both.AddTailList(old);
            for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
                auto* shape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
                if (IsVisible(shape) && !both.Find(shape))
                    both.AddTail(shape);
            }
            RepaintShapes(&both);
            break;
        }
        case FOActionType::MoveAnchor:
        case FOActionType::MoveExtAnchor:
        case FOActionType::MoveThirdAnchor:
        case FOActionType::MoveFourAnchor:
        case FOActionType::MoveFiveAnchor:
            reselect();
            InvalidateAll(false, false);
            break;
        default: // the single property actions (only ever inside a property macro) and unknown types
            break;
        }
        return;
    }
    switch (type) {
    case FOActionType::Align:
    case FOActionType::MultiShapeProp:
        reselect();
        repaintArea(true);
        break;
    case FOActionType::Order:
        reselect();
        repaintArea(false);
        break;
    case FOActionType::DirectMacro: {
        // Delete, eraser, clear all and their undo: nothing stays selected. The old selection's handles go too.
        m_selection.RemoveAll();
        auto* direct = dynamic_cast<CFODirectActionMacro*>(macro);
        if (direct && direct->HasGeometryAction()) {
            InvalidateAll(false, false);
            break;
        }
        RepaintShapes(&old);
        Rect r;
        if (direct)
            direct->GetInvalidRect(r);
        RepaintRect(r);
        break;
    }
    case FOActionType::MultiModelProp:
        InvalidateAll(false, false);
        break;
    default:
        break;
    }
}

// ---- Drag tracking ----

void CFODrawView::BeginTracking(const CFOCompList* pList) {
    if (m_tracker.GetDrawnCount() > 0) {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
    }
    m_tracker.Reset();
    m_tracker.SetShapes(pList);
}

void CFODrawView::EndTracking() {
    m_tracker.Reset();
}

void CFODrawView::EraseTracking(platform::DeviceContext* pDC) {
    m_tracker.EraseActors(pDC);
}

namespace {
// The logical offset of a drag step from the press; with Shift only the dominant axis (a tie keeps the vertical).
Point DragOffset(const Point& logical, const Point& press, uint32_t nFlags) {
    int dx = logical.x - press.x;
    int dy = logical.y - press.y;
    if (nFlags & FOMouseFlag::Shift) {
        if (std::abs(dy) < std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    return Point(dx, dy);
}
} // namespace

void CFODrawView::TrackPointDrag(uint32_t nFlags, int x, int y) {
    const Point p = DeviceToLogical(Point(x, y));
    SetCursorFromResource(FOCursorId::Drawing);
    const Point d = DragOffset(p, m_pressLogical, nFlags);
    {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
        m_tracker.MovePointTracking(&dc, m_hitHandle, d.x, d.y);
    }
    m_trackOffset = d;
}

void CFODrawView::TrackAnchorDrag(int nAnchor, uint32_t nFlags, int x, int y) {
    const Point p = DeviceToLogical(Point(x, y));
    SetCursorFromResource(FOCursorId::Drawing);
    const Point d = DragOffset(p, m_pressLogical, nFlags);
    {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
        m_tracker.MoveAnchorTracking(&dc, nAnchor, d.x, d.y);
    }
    m_trackOffset = d;
}
