// The pointer tool state machine of the drawing view: one integer, m_dragState, says what the left button means now.
// A tool puts the view into its ready state; the press moves it to the pressed state, the first move that changes the
// point to the dragging state, and the release creates the shape or performs the edit and ends in the select state
// with the arrow cursor (a viewer re-arms its drawing tool after that).
//
// The press on existing shapes and the edit drags live in CFODrawViewShapeEditing.cpp, the strokes and the eraser in
// CFODrawViewStrokes.cpp, the bands in CFODrawViewBands.cpp. No point is ever snapped to a grid.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Rect;

namespace {

// Buttons come from buttons(), which lists those held when the event happens, not the one that
// changed: a press of the left button sets LButton, and its release leaves LButton clear. Alt is
// not carried here; the events keep it in m_altDown instead.
uint32_t FlagsOf(const QMouseEvent* e) {
    uint32_t flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= FOMouseFlag::LButton;
    if (e->buttons() & Qt::RightButton)
        flags |= FOMouseFlag::RButton;
    if (e->buttons() & Qt::MiddleButton)
        flags |= FOMouseFlag::MButton;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= FOMouseFlag::Shift;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= FOMouseFlag::Control;
    return flags;
}

// The floating position is rounded to whole device pixels, so every handler below works in integer
// client coordinates.
Point PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return Point(p.x(), p.y());
}

} // namespace

using FOToolState::IsAnchorDragging;
using FOToolState::IsAnchorPressed;

// ---- Qt events ----

void CFODrawView::mousePressEvent(QMouseEvent* e) {
    // Alt is recorded on every press, move and release, so IsAltKeyDown can still report it when
    // the keyboard query alone does not.
    m_altDown = e->modifiers() & Qt::AltModifier;
    if (e->button() == Qt::LeftButton) {
        // A drag the right button holds keeps it: the left button means nothing until that drag ends.
        if (m_gestureButton != Qt::LeftButton && IsButtonHeld()) {
            e->accept();
            return;
        }
        // The shape under the pointer gets the press first, with the same flags and point, and
        // then the view's state machine acts on it.
        PassMouseToShape(FOShapeInput::LButtonDown, FlagsOf(e), PointOf(e));
        OnLButtonDown(FlagsOf(e), PointOf(e));
    } else {
        QAbstractScrollArea::mousePressEvent(e);
    }
}

void CFODrawView::mouseMoveEvent(QMouseEvent* e) {
    m_altDown = e->modifiers() & Qt::AltModifier;
    // The button that began the gesture is up while the gesture still holds it: its release went to a window that
    // took the pointer (a pop-up menu opened by the other button). The gesture ends as a cancelled one; it would
    // otherwise follow the free pointer and wait for a release that has already come. Only that button counts: the
    // point drag of a Ctrl right press follows the pointer with the left button up.
    if (!(e->buttons() & m_gestureButton) && IsButtonHeld())
        CancelGesture();
    // This runs after a possible cancel, so a move that follows a lost release is handled in the
    // state that StateAfterCancel chose.
    OnMouseMove(FlagsOf(e), PointOf(e));
    // After the view's own cursor: a shape's cursor shows over it.
    PassMouseToShape(FOShapeInput::MouseMove, FlagsOf(e), PointOf(e));
}

void CFODrawView::mouseReleaseEvent(QMouseEvent* e) {
    m_altDown = e->modifiers() & Qt::AltModifier;
    // A left release while another button's gesture holds the view is swallowed, as its press was.
    if (e->button() == Qt::LeftButton && m_gestureButton != Qt::LeftButton && IsButtonHeld())
        e->accept(); // its press was not taken either
    else if (e->button() == Qt::LeftButton)
        OnLButtonUp(FlagsOf(e), PointOf(e));
    else
        QAbstractScrollArea::mouseReleaseEvent(e);
}

// The view itself never reports drawing over the shapes.
bool CFODrawView::DrawsOverShapes() const {
    return false;
}

// Both sources count, so Alt is seen as held if either the last mouse event or the current
// keyboard state has it.
bool CFODrawView::IsAltKeyDown() const {
    // Many window managers take Alt+button-1 for themselves; the press then never reaches the view.
    return m_altDown || (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

// OnPointerHint and OnEraseAt do nothing here. This file calls the hint with 2 after a press the
// shapes took, 1 when hovering finds a shape and 0 when it does not.
void CFODrawView::OnPointerHint(int) {}
void CFODrawView::OnEraseAt(const Point&) {}

// The start and end decorations used by the line previews are replaced through
// CFOBaseEndObject::Assign.
void CFODrawView::SetLineEndPreviews(CFOBaseEndObject* pStart, CFOBaseEndObject* pEnd) {
    CFOBaseEndObject::Assign(m_lineStartEnd, pStart);
    CFOBaseEndObject::Assign(m_lineEndEnd, pEnd);
}

// This is the common end of a finished or cancelled gesture: the select state, the arrow cursor,
// no armed shape type or constraint, and the live band finished.
void CFODrawView::ResetTool() {
    m_constrain = false;
    m_shapeType = 0;
    m_dragState = FODragState::Select;
    SetSystemCursor(FOCursorId::Arrow);
    FinishLiveBand();
}

// These are the states of a drag on existing shapes: resize, move, point edit and anchor drags,
// and a press on a selected shape that waits in a band state.
bool CFODrawView::IsShapeGesture() const {
    switch (m_dragState) {
    case FOToolState::ResizePressed:
    case FOToolState::Resizing:
    case FOToolState::MovePressed:
    case FOToolState::Moving:
    case FOToolState::PointPressed:
    case FOToolState::PointDragging:
        return true;
    default:
        // A press on one of several selected shapes that may not move waits for its release in the band state. The
        // flag outlives the gesture that set it (until the next press): it counts only in that state.
        const bool waiting = m_dragState == FOToolState::BandPressed || m_dragState == FOToolState::Banding;
        return (m_pressedSelected && waiting) || IsAnchorPressed(m_dragState) || IsAnchorDragging(m_dragState);
    }
}

// The tools rely on the order Ready, Pressed, Dragging in consecutive values, as OnLButtonDown's
// += 1 and OnMouseMove's state + 1 show. So RectDragging - 2 is RectReady and RectPressed - 1 is
// also RectReady. A state that returns itself has nothing to cancel.
int CFODrawView::StateAfterCancel() const {
    const int state = m_dragState;
    int next = state;
    switch (state) {
    case FOToolState::EllipsePressed:
    case FOToolState::RectPressed:
    case FOToolState::LinePressed:
        next = state - 1;
        break;
    case FOToolState::EllipseDragging:
    case FOToolState::RectDragging:
    case FOToolState::LineDragging:
        next = state - 2;
        break;
    case FOToolState::PenStroking:
        next = FOToolState::PenReady;
        break;
    case FOToolState::BrushStroking:
        next = FOToolState::BrushReady;
        break;
    case FOToolState::PolylineFirst:
    case FOToolState::PolylineAdding:
        next = FOToolState::PolylineReady;
        break;
    case FOToolState::PanPressed:
    case FOToolState::Panning:
        next = FOToolState::PanReady;
        break;
    case FOToolState::BandPressed:
    case FOToolState::Banding:
        next = FODragState::Select;
        break;
    default:
        if (IsShapeGesture())
            next = FODragState::Select;
        break;
    }
    return next;
}

bool CFODrawView::IsGestureInProgress() const {
    // RectDragging maps to RectReady, so it counts as a gesture. The eraser and tracker checks are
    // needed because the Eraser state maps to itself even while its button is down.
    return StateAfterCancel() != m_dragState || m_eraserPressed || m_tracker.GetDrawnCount() > 0;
}

// Polyline points are added by separate clicks with the button up between them, so those states
// count as a gesture but never as a held button.
bool CFODrawView::IsButtonHeld() const {
    return IsGestureInProgress() && m_dragState != FOToolState::PolylineFirst &&
           m_dragState != FOToolState::PolylineAdding;
}

// With nothing in progress, CancelGesture would still clear the press fields and redraw
// everything; this skips that.
void CFODrawView::EndGesture() {
    if (IsGestureInProgress())
        CancelGesture();
}

void CFODrawView::CancelGesture() {
    // Both the next state and whether a gesture runs are read before any field is reset.
    const int next = StateAfterCancel();
    const bool inGesture = IsGestureInProgress();
    m_hitShape = nullptr;
    m_pressedSelected = false;
    m_pressTaken = false;
    m_trackList.RemoveAll();
    if (!inGesture)
        return;
    // Only a real gesture gets this far. Auto-pan stops, capture is released, and outlines still
    // drawn on the window are drawn again through a window DC, which takes them away.
    KillViewTimer(FOTimerId::AutoPan);
    ReleaseMouse();
    if (m_tracker.GetDrawnCount() > 0) {
        CFOWndDC dc(this, true);
        EraseTracking(&dc);
    }
    EndTracking();
    m_points.clear();
    m_eraserPressed = false;
    // A tool with a ready state stays armed with its cursor: open hand for pan, the stroke cursor
    // for pen or brush, the drawing cursor for the shape tools.
    if (next == FODragState::Select) {
        ResetTool();
    } else {
        m_dragState = next;
        const bool stroke = next == FOToolState::PenReady || next == FOToolState::BrushReady;
        SetCursorFromResource(next == FOToolState::PanReady ? FOCursorId::PanOpen
                              : stroke                      ? FOCursorId::Stroke
                                                            : m_drawingCursor);
        FinishLiveBand();
    }
    // Bands and outlines were drawn straight onto the window: the repaint takes them away.
    InvalidateAll(false, false);
}

// ---- Press ----

namespace {
// The tab-order click: the shape under the point takes the next number; empty canvas ends the mode.
void TabOrderStep(CFODrawView& view, CFODataModel* pModel, const Point& logical) {
    // Without a model the click does nothing.
    if (!pModel)
        return;
    CFODrawShape* shape = pModel->FindShapeAtTopLevel(logical.x, logical.y);
    if (!shape) {
        view.m_tabOrderCount = 0;
        view.m_tabOrderMode = false;
        view.InvalidateAll(false, false);
        return;
    }
    // The number is capped at the model's maximum. With a maximum of 5, a click when the count is
    // already 5 sets 5 again on the new shape. Any shape that SetTabOrder returns as displaced is
    // repainted as well.
    view.m_tabOrderCount = std::min(view.m_tabOrderCount + 1, pModel->GetMaxTabOrder());
    CFODrawShape* swapped = pModel->SetTabOrder(view.m_tabOrderCount, shape);
    view.RepaintShape(shape);
    if (swapped)
        view.RepaintShape(swapped);
}
} // namespace

void CFODrawView::OnLButtonDown(uint32_t nFlags, const Point& point) {
    // The left button becomes the gesture button that mouseMoveEvent checks for a lost release.
    m_gestureButton = Qt::LeftButton;
    // Each press starts with cleared press flags, the device point in m_pressPoint and the logical
    // one in m_pressLogical.
    m_pressTaken = false;
    m_pressedSelected = false;
    m_pressPoint = point;
    m_pressLogical = DeviceToLogical(point);
    // Tab-order mode takes every left press, whatever the tool state.
    if (m_tabOrderMode) {
        TabOrderStep(*this, m_currentModel, m_pressLogical);
        return;
    }
    const bool alt = IsAltKeyDown();
    switch (m_dragState) {
    case FODragState::Select:
        if (PressOnShapes(nFlags, point.x, point.y, 1))
            OnPointerHint(2);
        break;
    case FOToolState::EllipseReady:
    case FOToolState::RectReady:
    case FOToolState::LineReady:
        // A drawing tool first offers the press to the shapes. Alt skips that offer, so a shape
        // can be drawn starting over existing ones. Otherwise the +1 moves the tool to its Pressed
        // state.
        if (!alt && PressOnShapes(nFlags, point.x, point.y, 1)) {
            m_pressTaken = true;
            break;
        }
        m_dragState += 1;
        break;
    case FOToolState::PolylineReady:
        if (!alt && PressOnShapes(nFlags, point.x, point.y, 1)) {
            m_pressTaken = true;
            break;
        }
        // The first polyline vertex is stored in logical units, and the band starts at the press.
        m_points.clear();
        m_points.push_back(m_pressLogical);
        DrawPolylineBand(point);
        m_dragState = FOToolState::PolylineFirst;
        break;
    case FOToolState::PolylineAdding: {
        // The band is drawn again at its last point to take it away. The new vertex is appended
        // and the band is drawn to it.
        DrawPolylineBand(m_bandPoint);
        Point p = point;
        // Shift or a constrained tool snaps the new vertex to an axis through the previous vertex,
        // compared in device units.
        if ((nFlags & FOMouseFlag::Shift) || m_constrain)
            ConstrainToAxis(LogicalToDevice(m_points.back()), p);
        m_points.push_back(DeviceToLogical(p));
        DrawPolylineBand(p);
        break;
    }
    // A stroke captures the mouse and starts its point list and band rectangle at the press.
    case FOToolState::PenReady:
    case FOToolState::BrushReady:
        SetCursorFromResource(FOCursorId::Stroke);
        m_points.clear();
        m_points.push_back(m_pressLogical);
        CaptureMouse();
        m_lastStrokePoint = point;
        m_strokeBandRect = Rect(point, point);
        m_bandPoint = point;
        m_dragState = m_dragState == FOToolState::PenReady ? FOToolState::PenStroking : FOToolState::BrushStroking;
        break;
    case FOToolState::PanReady:
        SetCursorFromResource(FOCursorId::PanClosed);
        m_bandPoint = point;
        CaptureMouse();
        m_dragState = FOToolState::PanPressed;
        break;
    // The ink pen only shows its cursor on a press.
    case FOToolState::InkPen:
        SetCursorFromResource(FOCursorId::Stroke);
        break;
    // The flag alone marks the eraser as active. The moves erase through EraseStep and the release
    // ends it in EndErase.
    case FOToolState::Eraser:
        m_eraserPressed = true;
        break;
    default:
        break;
    }
}

// ---- Move ----

void CFODrawView::CheckAutoPan(const Point& point) {
    // Bounds and margin are compared in logical units. A point outside the visible area starts
    // nothing. One inside it but within the margin of any edge starts the repeating auto-pan
    // timer.
    const platform::Size client = GetClientSize();
    Rect visible = DeviceToLogicalRect(Rect(0, 0, client.cx, client.cy));
    visible.NormalizeRect();
    const Point p = DeviceToLogical(point);
    if (p.x < visible.left || p.x >= visible.right || p.y < visible.top || p.y >= visible.bottom)
        return;
    constexpr int kMargin = FOZoom::AutoPanMargin;
    if (p.x <= visible.left + kMargin || p.x >= visible.right - kMargin || p.y <= visible.top + kMargin ||
        p.y >= visible.bottom - kMargin)
        SetViewTimer(FOTimerId::AutoPan, FOTimerId::AutoPanPeriodMs);
}

// A move to the same device pixel as the last handled one is dropped entirely, including the timer
// stop below.
void CFODrawView::OnMouseMove(uint32_t nFlags, const Point& point) {
    if (point == m_lastMousePoint)
        return;
    m_lastMousePoint = point;
    const int state = m_dragState;
    // The drags that scroll along keep the auto-pan timer until the release (its handler scrolls only near an edge);
    // every other processed move stops it.
    const bool scrollsAlong = state == FOToolState::Resizing || state == FOToolState::Moving ||
                              state == FOToolState::PointPressed || state == FOToolState::PointDragging ||
                              IsAnchorPressed(state) || IsAnchorDragging(state);
    if (!scrollsAlong)
        KillViewTimer(FOTimerId::AutoPan);
    const bool shift = (nFlags & FOMouseFlag::Shift) != 0;

    // Anchor states come in pairs from AnchorPressed1, a pressed state followed by its dragging
    // state. AnchorPressed1 + 2 gives (2)/2 + 1 = 2, the second anchor, and state + 1 is its
    // dragging state.
    if (IsAnchorPressed(state)) {
        if (point == m_pressPoint || !m_hitShape)
            return;
        CaptureMouse();
        const int anchor = (state - FOToolState::AnchorPressed1) / 2 + 1;
        std::vector<Point> anchors;
        m_hitShape->GetSpecialPoints(anchors);
        CFOCompList one(10);
        one.AddTail(m_hitShape);
        BeginTracking(&one);
        m_trackOffset = Point(0, 0);
        // The reference point becomes the anchor's special point when the shape has that many
        // special points; otherwise the press point stays.
        if (anchor - 1 < static_cast<int>(anchors.size()))
            m_pressLogical = anchors[static_cast<size_t>(anchor - 1)];
        SetCursorFromResource(FOCursorId::Anchor);
        m_dragState = state + 1;
        TrackAnchorDrag(anchor, nFlags, point.x, point.y);
        // The tracked outline's logical bounds are kept as a device rectangle.
        m_bandRect = LogicalToDeviceRect(m_tracker.GetTrackingBounds());
        CheckAutoPan(point);
        return;
    }
    if (IsAnchorDragging(state)) {
        TrackAnchorDrag((state - FOToolState::AnchorPressed1) / 2 + 1, nFlags, point.x, point.y);
        CheckAutoPan(point);
        return;
    }

    switch (state) {
    case FODragState::Select: {
        const bool found = UpdateHoverCursor(nFlags, point);
        if (!found)
            SetSystemCursor(FOCursorId::Arrow);
        OnPointerHint(found ? 1 : 0);
        break;
    }
    // While ink stroking, no band is drawn. Otherwise the first move draws the band at the press
    // point and becomes Banding. The Banding step then draws it again at the last band point to
    // take it away and draws the new one.
    case FOToolState::BandPressed:
        if (m_inkStroking)
            break;
        CaptureMouse();
        DrawSelectBand(m_pressPoint);
        m_dragState = FOToolState::Banding;
        [[fallthrough]];
    case FOToolState::Banding: {
        if (m_inkStroking)
            break;
        DrawSelectBand(m_bandPoint);
        Point p = point;
        // Shift turns the band into a square along the diagonal.
        if (shift)
            ConstrainToDiagonal(p);
        DrawSelectBand(p);
        break;
    }
    case FOToolState::ResizePressed:
        if (point == m_pressPoint || !m_hitShape)
            break;
        {
            // The start of a resize: the reference point is the grabbed handle of the hit shape.
            CaptureMouse();
            // The resize reference point is the grabbed handle on the hit shape's normalized
            // bounds.
            Rect bounds = m_hitShape->GetBoundRect();
            bounds.NormalizeRect();
            m_pressLogical = CFOShapeActorManager::GetHandlePoint(bounds, m_hitHandle);
            m_trackList.RemoveAll();
            // Only selected shapes that are neither locked nor protected against resizing are
            // tracked.
            for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
                CFODrawShape* shape = m_selection.GetNext(pos);
                if (shape && !GetShapeStyle(shape, FOProp::Locked) && !GetShapeStyle(shape, FOProp::ProtectResize))
                    m_trackList.AddTail(shape);
            }
            // If none qualify, the state stays ResizePressed, so the release ends it as a press
            // without drag.
            if (m_trackList.IsEmpty()) {
                SetSystemCursor(FOCursorId::Arrow);
                break;
            }
            BeginTracking(&m_trackList);
            // The scales start at 1 and are taken from the hit shape's size as TrackResize runs.
            // The release passes them to ScaleExtend.
            m_resizeSize = platform::Size(bounds.Width(), bounds.Height());
            m_resizeScaleX = m_resizeScaleY = 1.0;
            m_resizeAnchor = 8;
            m_bandRect = LogicalToDeviceRect(m_tracker.GetTrackingBounds());
            SetCursorFromResource(FOCursorId::Drawing);
            m_dragState = FOToolState::Resizing;
            TrackResize(point, nFlags);
        }
        break;
    case FOToolState::Resizing:
        TrackResize(point, nFlags);
        CheckAutoPan(point);
        break;
    case FOToolState::EllipseReady:
    case FOToolState::RectReady:
    case FOToolState::LineReady:
    case FOToolState::PolylineReady:
        // Alt, or the pointer over no shape, shows the tool's drawing cursor. Otherwise the hover
        // cursor for the shape stays.
        if (IsAltKeyDown() || !UpdateHoverCursor(nFlags, point))
            SetCursorFromResource(m_drawingCursor);
        break;
    case FOToolState::EllipsePressed:
    case FOToolState::RectPressed:
        // The first move after the press becomes a drag: capture, band at the press point, then
        // state + 1.
        CaptureMouse();
        if (state == FOToolState::EllipsePressed)
            DrawEllipseBand(m_pressPoint);
        else
            DrawRectBand(m_pressPoint);
        m_dragState = state + 1;
        [[fallthrough]];
    case FOToolState::EllipseDragging:
    case FOToolState::RectDragging: {
        SetCursorFromResource(m_drawingCursor);
        const bool ellipse = m_dragState == FOToolState::EllipseDragging;
        ellipse ? DrawEllipseBand(m_bandPoint) : DrawRectBand(m_bandPoint);
        Point p = point;
        // Shift or a constrained tool forces the rectangle or ellipse band onto the diagonal.
        if (shift || m_constrain)
            ConstrainToDiagonal(p);
        ellipse ? DrawEllipseBand(p) : DrawRectBand(p);
        break;
    }
    case FOToolState::LinePressed:
        CaptureMouse();
        DrawArrowLineBand(m_pressPoint);
        m_dragState = FOToolState::LineDragging;
        [[fallthrough]];
    case FOToolState::LineDragging: {
        SetCursorFromResource(m_drawingCursor);
        DrawArrowLineBand(m_bandPoint);
        Point p = point;
        // A line snaps to an axis through its press point.
        if (shift || m_constrain)
            ConstrainToAxis(m_pressPoint, p);
        DrawArrowLineBand(p);
        break;
    }
    // The polyline's first move may come with the button up, since only clicks add its vertices.
    case FOToolState::PolylineFirst:
        CaptureMouse();
        DrawPolylineBand(m_pressPoint);
        m_dragState = FOToolState::PolylineAdding;
        [[fallthrough]];
    case FOToolState::PolylineAdding: {
        SetCursorFromResource(m_drawingCursor);
        DrawPolylineBand(m_bandPoint);
        Point p = point;
        if ((shift || m_constrain) && !m_points.empty())
            ConstrainToAxis(LogicalToDevice(m_points.back()), p);
        DrawPolylineBand(p);
        break;
    }
    case FOToolState::PenReady:
    case FOToolState::BrushReady:
    case FOToolState::InkPen:
        SetCursorFromResource(FOCursorId::Stroke);
        break;
    case FOToolState::PenStroking:
    case FOToolState::BrushStroking:
        // Stroke steps need the capture taken at the press, so stray moves are ignored.
        if (HasCapture())
            StrokeStep(nFlags, point);
        break;
    case FOToolState::Eraser:
        EraseStep(nFlags, point);
        break;
    case FOToolState::PanPressed:
    case FOToolState::Panning: {
        // The scroll moves by the logical distance the pointer went times the zoom, truncated
        // toward zero. With last.x 100, now.x 90 and scale 1.5, the scroll x grows by 15.
        // m_bandPoint then moves on, so each step scrolls only by its own distance.
        const Point last = DeviceToLogical(m_bandPoint);
        const Point now = DeviceToLogical(point);
        const double scale = GetZoomScale();
        Point next = GetScrollPosition();
        next.x += static_cast<int>(std::trunc((last.x - now.x) * scale));
        next.y += static_cast<int>(std::trunc((last.y - now.y) * scale));
        AdjustScrollPosition(next);
        ScrollToDevicePosition(next, false);
        m_bandPoint = point;
        m_dragState = FOToolState::Panning;
        break;
    }
    case FOToolState::MovePressed:
        if (point == m_pressPoint)
            break;
        // Only what GetMovableSelection returns is dragged. If that is nothing, the state stays
        // MovePressed until the release.
        m_trackList.RemoveAll();
        GetMovableSelection(m_trackList);
        if (m_trackList.IsEmpty())
            break;
        CaptureMouse();
        BeginTracking(&m_trackList);
        m_trackOffset = Point(0, 0);
        SetCursorFromResource(FOCursorId::MovingShapes);
        m_dragState = FOToolState::Moving;
        TrackMove(nFlags, point.x, point.y);
        break;
    case FOToolState::Moving:
        TrackMove(nFlags, point.x, point.y);
        CheckAutoPan(point);
        break;
    case FOToolState::PointPressed: {
        if (point == m_pressPoint || !m_hitShape)
            break;
        CaptureMouse();
        CFOCompList one(10);
        one.AddTail(m_hitShape);
        BeginTracking(&one);
        m_trackOffset = Point(0, 0);
        std::vector<Point> points;
        m_hitShape->GetTransformedPoints(points);
        // m_hitHandle selects the dragged point among the shape's transformed points. An index out
        // of range leaves the press point as the reference.
        if (m_hitHandle >= 0 && m_hitHandle < static_cast<int>(points.size()))
            m_pressLogical = points[static_cast<size_t>(m_hitHandle)];
        SetCursorFromResource(FOCursorId::Drawing);
        m_dragState = FOToolState::PointDragging;
        TrackPointDrag(nFlags, point.x, point.y);
        m_bandRect = LogicalToDeviceRect(m_tracker.GetTrackingBounds());
        CheckAutoPan(point);
        break;
    }
    case FOToolState::PointDragging:
        TrackPointDrag(nFlags, point.x, point.y);
        CheckAutoPan(point);
        break;
    default:
        break;
    }
}

// ---- Release ----

namespace {
// The edit drags end by erasing their outlines and dropping the tracking actors.
void EndTrackingDrag(CFODrawView& view) {
    // Capture is released first. The outlines are drawn again on the window to take them away, and
    // then tracking ends.
    view.ReleaseMouse();
    {
        CFOWndDC dc(&view, true);
        view.EraseTracking(&dc);
    }
    view.EndTracking();
}
} // namespace

void CFODrawView::OnLButtonUp(uint32_t nFlags, const Point& point) {
    // A running auto-pan timer means the drag may have scrolled through its handler, so the whole
    // view is redrawn.
    const bool wasPanning = IsViewTimerRunning(FOTimerId::AutoPan);
    KillViewTimer(FOTimerId::AutoPan);
    if (wasPanning)
        InvalidateAll(false, false);
    const bool shift = (nFlags & FOMouseFlag::Shift) != 0;
    const int state = m_dragState;

    if (IsAnchorPressed(state)) {
        // A press without a drag ends as a plain press unless ink stroking is on, which resets the
        // tool instead.
        m_inkStroking ? ResetTool() : EndPressWithoutDrag();
    } else if (IsAnchorDragging(state)) {
        EndTrackingDrag(*this);
        const int anchor = (state - FOToolState::AnchorPressed1) / 2 + 1;
        const int dx = m_trackOffset.x, dy = m_trackOffset.y;
        // Anchor number 5, and any larger number, goes to MoveFiveAnchor.
        switch (anchor) {
        case 1:
            MoveAnchor(dx, dy);
            break;
        case 2:
            MoveExtAnchor(dx, dy);
            break;
        case 3:
            MoveThirdAnchor(dx, dy);
            break;
        case 4:
            MoveFourAnchor(dx, dy);
            break;
        default:
            MoveFiveAnchor(dx, dy);
            break;
        }
        ResetTool();
        m_trackList.RemoveAll();
    } else {
        switch (state) {
        case FOToolState::BandPressed:
        case FOToolState::ResizePressed:
        case FOToolState::MovePressed:
        case FOToolState::PointPressed:
            ReleaseMouse();
            m_inkStroking ? ResetTool() : EndPressWithoutDrag();
            break;
        case FOToolState::Banding: {
            ReleaseMouse();
            Point p = point;
            if (shift)
                ConstrainToDiagonal(p);
            // The band rectangle runs from press to release, with the same diagonal constraint as
            // the moves, in normalized logical units.
            Rect r = DeviceToLogicalRect(Rect(m_pressPoint, p));
            r.NormalizeRect();
            DrawSelectBand(m_bandPoint);
            CFOCompList found(10);
            // Only when something is found is the selection replaced, by the found shapes that are
            // visible and accepted. Those shapes are repainted with their handles.
            if (CollectShapesInRect(&found, r, !(nFlags & FOMouseFlag::Control)) > 0) {
                ClearSelection();
                CFOCompList shown(10);
                for (CFOCompList::POSITION pos = found.GetHeadPosition(); pos;) {
                    auto* shape = static_cast<CFODrawShape*>(found.GetNext(pos));
                    if (GetShapeStyle(shape, FOProp::Visible, 1) && AddToSelection(shape))
                        shown.AddTail(shape);
                }
                RepaintShapes(&shown);
            }
            ResetPrimarySelection();
            ResetTool();
            break;
        }
        case FOToolState::Resizing: {
            EndTrackingDrag(*this);
            ScaleExtend(m_resizeScaleX, m_resizeScaleY, m_resizeAnchor);
            m_trackList.RemoveAll();
            ResetTool();
            break;
        }
        case FOToolState::EllipsePressed:
        case FOToolState::RectPressed: {
            ReleaseMouse();
            const Point p = DeviceToLogical(point);
            // A click without a drag still creates the shape, with an empty rectangle at the click
            // point.
            if (m_currentModel)
                m_currentModel->CreateShape(m_shapeType, Rect(p, p), QString());
            ResetTool();
            break;
        }
        case FOToolState::EllipseDragging:
        case FOToolState::RectDragging: {
            ReleaseMouse();
            state == FOToolState::EllipseDragging ? DrawEllipseBand(m_bandPoint) : DrawRectBand(m_bandPoint);
            Point p = point;
            if (shift || m_constrain)
                ConstrainToDiagonal(p);
            Rect r(m_pressLogical, DeviceToLogical(p));
            r.NormalizeRect();
            if (m_currentModel)
                m_currentModel->CreateShape(m_shapeType, r, QString());
            ResetTool();
            break;
        }
        case FOToolState::LinePressed:
            ReleaseMouse();
            // A line click without a drag creates nothing and leaves the line tool armed.
            m_dragState = FOToolState::LineReady;
            break;
        case FOToolState::LineDragging: {
            // The end point is taken to logical units and back, so it lies on a logical unit
            // before the constraint applies.
            Point p = LogicalToDevice(DeviceToLogical(point));
            ReleaseMouse();
            DrawArrowLineBand(m_bandPoint);
            if (shift || m_constrain)
                ConstrainToAxis(m_pressPoint, p);
            const Point ends[2] = {m_pressLogical, DeviceToLogical(p)};
            if (m_currentModel) {
                // An arrow line is created as a plain line with the last argument true.
                if (m_shapeType == FOShapeType::ArrowLine)
                    m_currentModel->CreateLine(FOShapeType::Line, ends, 2, true);
                else
                    m_currentModel->CreateLine(m_shapeType, ends, 2, false);
            }
            ResetTool();
            break;
        }
        case FOToolState::PenStroking:
        case FOToolState::BrushStroking:
            EndStroke(nFlags, point);
            break;
        case FOToolState::PanPressed:
        case FOToolState::Panning:
            ReleaseMouse();
            SetCursorFromResource(FOCursorId::PanOpen);
            // Pan stays armed after its release, with the open-hand cursor.
            m_dragState = FOToolState::PanReady;
            break;
        case FOToolState::Moving: {
            EndTrackingDrag(*this);
            // A move of at most 1 on both axes is dropped. An offset of (1, 1) moves nothing,
            // while (2, 0) moves the shapes.
            if (std::abs(m_trackOffset.x) > 1 || std::abs(m_trackOffset.y) > 1)
                MoveShapes(m_trackList, m_trackOffset.x, m_trackOffset.y);
            ResetTool();
            m_trackList.RemoveAll();
            break;
        }
        case FOToolState::PointDragging:
            EndTrackingDrag(*this);
            SizeSpot(m_hitHandle, m_trackOffset.x, m_trackOffset.y);
            ResetTool();
            m_trackList.RemoveAll();
            break;
        case FOToolState::Eraser:
            EndErase(point);
            break;
        default:
            break;
        }
    }
    // Whatever path left the view in the select state, the armed shape type and constraint are
    // cleared here too.
    if (m_dragState == FODragState::Select) {
        m_shapeType = 0;
        m_constrain = false;
    }
    // The live band is finished after every release.
    FinishLiveBand();
}
