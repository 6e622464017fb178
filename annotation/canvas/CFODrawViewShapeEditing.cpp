// Pointer editing of existing shapes: what a press in the select state (or in a drawing tool's ready state without
// Alt) does to the shapes already there, and the move, resize, point and anchor drags it arms. The edits themselves are
// the view's undoable operations (CFODrawViewEdits.cpp); the outlines are the tracking actors'. A drawing tool that
// draws over shapes (DrawsOverShapes) leaves the shapes' bodies alone: only the selected shape's handles and points
// take its press.
//
// A locked shape takes a point removed or inserted with Ctrl; only the point drag that would follow is withheld (the
// lock means no move, resize, point or anchor drag). A segment without length is never a place to insert a point,
// and the shape a point goes into is the hit shape of the drag that follows. The resize reads the handle that was
// pressed, not the last one hovered.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <utility>

using platform::Point;
using platform::Rect;

namespace {

constexpr int kSegmentTolerance = 8; // logical units

bool IsLocked(const CFODrawShape* pShape) {
    return CFODrawView::GetShapeStyle(pShape, FOProp::Locked) != 0;
}

bool IsResizeProtected(const CFODrawShape* pShape) {
    return CFODrawView::GetShapeStyle(pShape, FOProp::ProtectResize) != 0;
}

// Squared distance of the point from the segment a-b (which has a length).
double SegmentDistance2(const Point& p, const Point& a, const Point& b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t = ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    const double fx = a.x + t * dx - p.x, fy = a.y + t * dy - p.y;
    return fx * fx + fy * fy;
}

} // namespace

bool CFODrawView::PressOnShapes(uint32_t nFlags, int x, int y, int nCode) {
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    const bool hadSelection = !m_selection.IsEmpty();
    const Point p = DeviceToLogical(Point(x, y));
    if (PressOnHandle(nFlags, p.x, p.y, nCode) || InsertPointOnSegment(nFlags, p.x, p.y, nCode) ||
        ClickSelect(nFlags, p.x, p.y, nCode))
        return true;
    if (hadSelection && !(nFlags & (FOMouseFlag::Shift | FOMouseFlag::Control)))
        ClearSelection();
    if (m_dragState == FODragState::Select && nCode == 1)
        m_dragState = FOToolState::BandPressed;
    return false;
}

bool CFODrawView::PressOnHandle(uint32_t nFlags, int x, int y, int nCode) {
    if (nCode != 1 || (m_dragState != FODragState::Select && !IsShapeToolReady()) || m_selection.GetCount() != 1)
        return false;
    int index = -1;
    if (CFODrawShape* shape = HitTestAnchors(x, y, index)) {
        m_hitShape = shape;
        m_hitHandle = index;
        if (!IsLocked(shape) && !IsResizeProtected(shape))
            m_dragState = FOToolState::AnchorPressed1 + 2 * index;
        return true;
    }
    CFODrawShape* shape = HitTestHandles(x, y, index);
    if (!shape)
        return false;
    m_hitShape = shape;
    m_hitHandle = index;
    if (HasPointHandles(shape)) {
        if ((nFlags & FOMouseFlag::Control) && shape->GetPointCount() > 2)
            RemoveSpot(shape, index);
        else if (!IsLocked(shape))
            m_dragState = FOToolState::PointPressed;
        return true;
    }
    if (!IsLocked(shape) && !IsResizeProtected(shape)) {
        shape->UpdateArea();
        m_dragState = FOToolState::ResizePressed;
    }
    return true;
}

bool CFODrawView::InsertPointOnSegment(uint32_t nFlags, int x, int y, int) {
    if (!(nFlags & FOMouseFlag::Control) || !IsDesignMode())
        return false;
    CFODrawShape* shape = nullptr;
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos && !shape;) {
        CFODrawShape* candidate = m_selection.GetNext(pos);
        if (candidate && candidate->HitTestArea(0, x, y, kSegmentTolerance))
            shape = candidate;
    }
    if (!shape || !HasPointHandles(shape))
        return false;
    std::vector<Point> points;
    shape->GetTransformedPoints(points);
    // A closed shape has one more segment, from its last point back to the first; a point put there follows the last.
    const size_t nSegments = points.size() < 2 ? 0 : (IsClosedPointShape(shape) ? points.size() : points.size() - 1);
    const Point pointer(x, y);
    for (size_t i = 0; i < nSegments; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        if (a == b)
            continue;
        if (SegmentDistance2(pointer, a, b) > double(kSegmentTolerance) * kSegmentTolerance)
            continue;
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double t = ((double(x) - a.x) * dx + (double(y) - a.y) * dy) / (dx * dx + dy * dy);
        const Point foot(static_cast<int>(std::round(a.x + t * dx)), static_cast<int>(std::round(a.y + t * dy)));
        const int index = static_cast<int>(i) + 1;
        m_hitShape = shape;
        if (!AddSpot(shape, index, foot.x, foot.y))
            return false;
        m_hitHandle = index;
        if (!IsLocked(shape))
            m_dragState = FOToolState::PointPressed;
        return true;
    }
    return false;
}

bool CFODrawView::ClickSelect(uint32_t nFlags, int x, int y, int nCode) {
    if (!IsDesignMode() || !m_currentModel)
        return false;
    // Drawing over shapes: the body of a shape is no target for a drawing tool's press.
    if (nCode == 1 && IsShapeToolReady() && DrawsOverShapes())
        return false;
    CFODrawShape* shape = m_currentModel->FindShapeAt(x, y, IsShapeToolReady() ? 1 : 0);
    if (!shape)
        return false;
    const bool shift = nFlags & FOMouseFlag::Shift;
    const bool ctrl = nFlags & FOMouseFlag::Control;
    // With Shift or Ctrl, a press on a shape held by a selected group is a press on that group, which is what shows
    // selected there: Shift takes it out, Ctrl gives it the primary mark, as on any selected shape. A plain press
    // still selects the member alone.
    if ((shift || ctrl) && !m_selection.Find(shape))
        if (CFODrawShape* holder = GetSelectedHolder(shape))
            shape = holder;
    const bool selected = m_selection.Find(shape) != nullptr;
    CFOCompList repaint(10);
    bool used = false;
    if (m_selection.IsEmpty()) {
        AddToSelection(shape);
        m_currentModel->SetMarkedShape(m_selection, shape);
        repaint.AddTail(shape);
    } else if (selected && ctrl) {
        CFODrawShape* primary = GetPrimarySelection();
        if (primary && primary != shape) {
            m_currentModel->SetMarkedShape(m_selection, shape);
            repaint.AddTail(primary);
            repaint.AddTail(shape);
        }
    } else if (selected && nCode == 1 && shift && m_selection.GetCount() > 1) {
        CFODrawShape* primary = GetPrimarySelection();
        if (primary) {
            CFOCompList one(10);
            one.AddTail(shape);
            m_currentModel->SetMarkedShape(one, nullptr);
            repaint.AddTail(shape);
            if (primary == shape) {
                repaint.AddTailList(m_selection);
                m_selection.RemoveAt(m_selection.Find(shape));
                ResetPrimarySelection();
            } else {
                m_selection.RemoveAt(m_selection.Find(shape));
            }
        }
        m_dragState = FODragState::Select;
    } else if (selected) {
        if (nCode == 1) {
            m_pressedSelected = true;
            // The release without a drag makes this the only selected shape.
            m_hitShape = shape;
        } else {
            used = true;
        }
    } else if (shift || ctrl) {
        CFODrawShape* primary = GetPrimarySelection();
        // A group comes in for the selected shapes it holds; their handles go.
        if (const auto* group = dynamic_cast<const CFOGroupShape*>(shape))
            DeselectHeldShapes(*group, &repaint);
        AddToSelection(shape);
        m_currentModel->SetMarkedShape(m_selection, shape);
        if (primary)
            repaint.AddTail(primary);
        repaint.AddTail(shape);
    } else {
        repaint.AddTailList(m_selection);
        m_selection.RemoveAll();
        AddToSelection(shape);
        m_currentModel->SetMarkedShape(m_selection, GetFirstSelectedShape());
        repaint.AddTail(shape);
    }
    if (!repaint.IsEmpty()) {
        RepaintShapes(&repaint);
        used = true;
    }
    if (nCode == 1 && (m_dragState == FODragState::Select || IsShapeToolReady()) && !IsLocked(shape) &&
        !GetShapeStyle(shape, FOProp::ProtectMove)) {
        m_pressLogical = Point(x, y);
        m_dragState = FOToolState::MovePressed;
        return true;
    }
    return used;
}

// ---- Move ----

void CFODrawView::TrackMove(uint32_t nFlags, int x, int y) {
    const Point p = DeviceToLogical(Point(x, y));
    int dx = p.x - m_pressLogical.x;
    int dy = p.y - m_pressLogical.y;
    if ((nFlags & FOMouseFlag::Shift) || m_constrain) {
        if (std::abs(dy) < std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    SetCursorFromResource(FOCursorId::MovingShapes);
    if (Point(dx, dy) == m_trackOffset && m_tracker.GetDrawnCount() > 0)
        return;
    {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
        m_tracker.MoveTracking(&dc, dx, dy);
    }
    m_bandRect = LogicalToDeviceRect(m_tracker.GetTrackingBounds());
    m_trackOffset = Point(dx, dy);
}

void CFODrawView::TrackMoveFree(int x, int y) {
    const bool constrain = std::exchange(m_constrain, false);
    TrackMove(0, x, y);
    m_constrain = constrain;
}

// ---- Resize ----

void CFODrawView::ResizeScaleAt(const Point& point, uint32_t nFlags) {
    Point p = DeviceToLogical(point);
    ClampPointsToCanvas(nullptr, &p, 1);
    const bool ctrl = nFlags & FOMouseFlag::Control;
    // In double: a halved width of 1 must not become 0.
    double w = m_resizeSize.cx, h = m_resizeSize.cy;
    if (ctrl) {
        w /= 2;
        h /= 2;
    }
    const Point r = m_pressLogical;
    const double left = (r.x - p.x) / w + 1, right = (p.x - r.x) / w + 1;
    const double up = (r.y - p.y) / h + 1, down = (p.y - r.y) / h + 1;
    // Per bound handle, the side it drags on each axis (-1 left or top, 1 right or bottom, 0 none); the opposite
    // handle stays fixed.
    static constexpr int kSideX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    static constexpr int kSideY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    double sx = 1.0, sy = 1.0;
    int fixed = 8;
    if (m_hitHandle >= 0 && m_hitHandle < 8) {
        const auto n = static_cast<size_t>(m_hitHandle);
        sx = kSideX[n] < 0 ? left : kSideX[n] > 0 ? right : 1.0;
        sy = kSideY[n] < 0 ? up : kSideY[n] > 0 ? down : 1.0;
        fixed = (m_hitHandle + 4) % 8;
    }
    if (ctrl)
        fixed = 8;
    NormalizeScaleFactors(sx, sy);
    const bool corner = m_hitHandle >= 0 && m_hitHandle <= 6 && m_hitHandle % 2 == 0;
    if (corner && ((nFlags & FOMouseFlag::Shift) || (m_hitShape && GetShapeStyle(m_hitShape, FOProp::KeepAspect)))) {
        const double m = std::max(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    m_resizeScaleX = sx;
    m_resizeScaleY = sy;
    m_resizeAnchor = fixed;
    m_resizePoint = p;
    m_resizeFlags = nFlags;
}

void CFODrawView::TrackResize(const Point& point, uint32_t nFlags) {
    SetCursorFromResource(FOCursorId::Drawing);
    ResizeScaleAt(point, nFlags);
    {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
        m_tracker.ScaleTracking(&dc, 0, 0, m_resizeScaleX, m_resizeScaleY, m_resizeAnchor);
    }
    m_bandRect = LogicalToDeviceRect(m_tracker.GetTrackingBounds());
}

// ---- Release without a drag ----

void CFODrawView::EndPressWithoutDrag() {
    ReleaseMouse();
    if (m_pressedSelected) {
        CFOCompList repaint(10);
        repaint.AddTailList(m_selection);
        if (m_hitShape) {
            m_selection.RemoveAll();
            AddToSelection(m_hitShape);
            repaint.AddTail(m_hitShape);
        }
        if (!repaint.IsEmpty()) {
            ResetPrimarySelection();
            RepaintShapes(&repaint);
        }
    }
    ResetTool();
}
