// The view's keyboard, double-click, right-button and wheel input.
//
// Design notes:
// - One event filter on the view, on its window (the viewport) and on the in-place editor sees every key first
//   (PreTranslateMessage): the Ctrl+letter and Alt+Backspace shortcuts become posted commands, which pass their update
//   handlers like menu commands. The filter also takes the shortcut-override query for those keys, so that a frame's
//   action with the same shortcut does not fire as well. A shortcut whose command no router handles is left to the
//   control that has the focus (the editor keeps its own clipboard keys). In the editor Ctrl+Shift+Z is its own
//   redo of the typing, which Ctrl+Z (Undo) takes back.
// - Keys that reach the view are always taken: the view's window passes no key on to its parents. Keys the editor
//   leaves unhandled stop at the view too; the view's key handler never sees the editor's keys.
// - Auto-repeat sends a release before every repeated press; those releases are dropped.
// - Qt's double-click stands in for the second press, as the window system's does; it reaches OnLButtonDblClk only,
//   never the press handling.
// - The context menu opens on the right button's release. The window system's menu request that comes with the
//   press is swallowed; the view sends its own from OnRButtonUp.
// - Wheels that report small deltas (touchpads) are summed: the wheel handler sees whole steps of 120 only.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOScaleExtendAction.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOStaticShape.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr int kWheelStep = 120;

// The command a shortcut key posts; 0 for any other key.
int ShortcutCommand(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (e.key() == Qt::Key_Backspace && (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return (mods & Qt::ShiftModifier) ? FOCommand::EditRedo : FOCommand::EditUndo;
    if (!(mods & Qt::ControlModifier))
        return 0;
    switch (e.key()) {
    case Qt::Key_A:
        return FOCommand::EditSelectAll;
    case Qt::Key_C:
        return FOCommand::EditCopy;
    case Qt::Key_D:
        return FOCommand::TabOrder;
    case Qt::Key_V:
        return FOCommand::EditPaste;
    case Qt::Key_X:
        return FOCommand::EditCut;
    case Qt::Key_Y:
        return FOCommand::EditRedo;
    case Qt::Key_Z:
        return FOCommand::EditUndo;
    default:
        return 0;
    }
}

// A key pressed or released with Alt held (and not Ctrl) is the window system's, as for menus: it reaches neither the
// key handlers nor the shapes. So the release of Alt+Backspace, whose press posted Undo, is not a Backspace as well.
bool IsSystemKey(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
}

bool IsEditorRedoKey(const QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool IsKeyEvent(const QEvent* e) {
    return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride;
}

uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= FOMouseFlag::LButton;
    if (buttons & Qt::RightButton)
        flags |= FOMouseFlag::RButton;
    if (buttons & Qt::MiddleButton)
        flags |= FOMouseFlag::MButton;
    if (mods & Qt::ShiftModifier)
        flags |= FOMouseFlag::Shift;
    if (mods & Qt::ControlModifier)
        flags |= FOMouseFlag::Control;
    return flags;
}

Qt::KeyboardModifiers FlagModifiers(uint32_t nFlags) {
    Qt::KeyboardModifiers mods;
    if (nFlags & FOMouseFlag::Shift)
        mods |= Qt::ShiftModifier;
    if (nFlags & FOMouseFlag::Control)
        mods |= Qt::ControlModifier;
    return mods;
}

Point ClientPoint(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    return Point(p.x(), p.y());
}

} // namespace

void CFODrawView::InstallInputFilter(QObject* pTarget) {
    if (pTarget)
        pTarget->installEventFilter(this);
}

// ---- Pre-translation and Qt's events ----

bool CFODrawView::PreTranslateMessage(QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return false;
    const int id = ShortcutCommand(*static_cast<QKeyEvent*>(e));
    if (id == 0 || !m_router.Handles(id))
        return false;
    e->accept();
    if (e->type() == QEvent::KeyPress)
        PostCommand(id);
    return true;
}

bool CFODrawView::eventFilter(QObject* pWatched, QEvent* e) {
    QWidget* window = viewport();
    // The editor is told by its address alone: its events still come while it is being destroyed, when it is no
    // longer an editor to look into.
    const bool own =
        pWatched == this || pWatched == window || (m_editorFilterTarget && pWatched == m_editorFilterTarget);
    if (!own)
        return QAbstractScrollArea::eventFilter(pWatched, e);
    if (pWatched == m_editorFilterTarget && IsKeyEvent(e) && OnEditorKey(static_cast<QKeyEvent*>(e)))
        return true;
    // In the open text box Ctrl+Shift+Z is the box's own redo of its typing, not the view's Undo.
    if (pWatched == m_editorFilterTarget && IsEditorRedoKey(e))
        return QAbstractScrollArea::eventFilter(pWatched, e);
    if (PreTranslateMessage(e))
        return true;
    if (pWatched != window)
        return QAbstractScrollArea::eventFilter(pWatched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(e);
        const uint32_t flags = MouseFlags(m->buttons(), m->modifiers());
        const Point at = ClientPoint(*m);
        if (e->type() == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
            PassMouseToShape(FOShapeInput::LButtonDblClk, flags, at);
            OnLButtonDblClk(flags, at);
        } else if (m->button() != Qt::RightButton) {
            break;
        } else if (e->type() == QEvent::MouseButtonPress) {
            PassMouseToShape(FOShapeInput::RButtonDown, flags, at);
            OnRButtonDown(flags, at);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            PassMouseToShape(FOShapeInput::RButtonUp, flags, at);
            OnRButtonUp(flags, at);
        } else {
            PassMouseToShape(FOShapeInput::RButtonDblClk, flags, at);
            OnRButtonDblClk(flags, at);
        }
        m->accept();
        return true;
    }
    case QEvent::ContextMenu:
        // The press's menu request; the release opens the menu.
        if (static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse && !m_sendingContextMenu) {
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(pWatched, e);
}

bool CFODrawView::OnEditorKey(QKeyEvent*) {
    return false;
}

void CFODrawView::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if ((m_editor && m_editor->hasFocus()) || IsSystemKey(*e))
        return;
    OnKeyDown(e->key(), e->count(), e->modifiers());
    const uint32_t flags = MouseFlags(Qt::NoButton, e->modifiers());
    PassKeyToShape(FOShapeInput::KeyDown, uint32_t(e->key()), uint32_t(e->count()), flags);
    if (!e->text().isEmpty())
        PassKeyToShape(FOShapeInput::Char, e->text().at(0).unicode(), uint32_t(e->count()), flags);
}

void CFODrawView::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (e->isAutoRepeat() || (m_editor && m_editor->hasFocus()) || IsSystemKey(*e))
        return;
    OnKeyUp(e->key(), e->count(), e->modifiers());
    PassKeyToShape(FOShapeInput::KeyUp, uint32_t(e->key()), uint32_t(e->count()),
                   MouseFlags(Qt::NoButton, e->modifiers()));
}

void CFODrawView::wheelEvent(QWheelEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    const uint32_t flags = MouseFlags(e->buttons(), e->modifiers());
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        // A sideways wheel: the window's scrolling as it comes.
        QAbstractScrollArea::wheelEvent(e);
        if (m_editShape)
            EndTextEdit(0, 0, 0);
        ScrollToDevicePosition(GetBarPosition(), false);
        return;
    }
    if (m_wheelRest != 0 && (m_wheelRest > 0) != (delta > 0))
        m_wheelRest = 0; // turned back: what was left of the other direction is dropped
    m_wheelRest += delta;
    while (std::abs(m_wheelRest) >= kWheelStep) {
        const int step = m_wheelRest > 0 ? kWheelStep : -kWheelStep;
        m_wheelRest -= step;
        OnMouseWheel(flags, step, Point(p.x(), p.y()));
    }
}

// ---- Keys ----

void CFODrawView::OnKeyDown(int nKey, int, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (nKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selection.GetCount() == 1)
            RepaintShape(GetFirstSelectedShape());
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        EndGesture(); // its band or outlines are drawn where the page was
        const Size client = GetClientSize();
        Point position = GetScrollPosition();
        const int64_t extent = ctrl ? client.cx : client.cy;
        int64_t step = static_cast<int64_t>(static_cast<double>(extent) * GetZoomScale());
        if (nKey == Qt::Key_PageUp)
            step = -step;
        int& axis = ctrl ? position.x : position.y;
        axis = static_cast<int>(std::clamp<int64_t>(int64_t(axis) + step, INT32_MIN, INT32_MAX));
        AdjustScrollPosition(position);
        ScrollToDevicePosition(position, true);
        break;
    }
    case Qt::Key_Delete:
        OnEditDelete();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            switch (nKey) {
            case Qt::Key_Left:
                OnAlignLeft();
                break;
            case Qt::Key_Right:
                OnAlignRight();
                break;
            case Qt::Key_Up:
                OnAlignTop();
                break;
            default:
                OnAlignBottom();
                break;
            }
        } else if (shift) {
            ResizeByKey(nKey);
        } else {
            CFOCompList movable(10);
            GetMovableSelection(movable);
            if (!movable.IsEmpty()) {
                const int dx = nKey == Qt::Key_Left ? -1 : nKey == Qt::Key_Right ? 1 : 0;
                const int dy = nKey == Qt::Key_Up ? -1 : nKey == Qt::Key_Down ? 1 : 0;
                MoveShapes(movable, dx, dy);
            }
        }
        break;
    default:
        break;
    }
}

void CFODrawView::OnKeyUp(int, int, Qt::KeyboardModifiers) {}

void CFODrawView::ResizeByKey(int nKey) {
    // One shape that is not a link, and it comes first: a link follows its ports and is not resized by itself.
    if (!m_currentModel || GetSelectedNonLinkCount() != 1)
        return;
    CFODrawShape* shape = GetFirstSelectedShape();
    if (!shape || dynamic_cast<CFOLinkShape*>(shape))
        return;
    const Rect bounds = shape->GetBoundRect();
    const int64_t w = int64_t(bounds.right) - bounds.left;
    const int64_t h = int64_t(bounds.bottom) - bounds.top;
    double sx = 1.0;
    double sy = 1.0;
    switch (nKey) {
    case Qt::Key_Left:
        if (w < 2)
            return;
        sx = static_cast<double>(w - 1) / static_cast<double>(w);
        break;
    case Qt::Key_Right:
        if (w < 1)
            return;
        sx = static_cast<double>(w + 1) / static_cast<double>(w);
        break;
    case Qt::Key_Up:
        if (h < 2)
            return;
        sy = static_cast<double>(h - 1) / static_cast<double>(h);
        break;
    case Qt::Key_Down:
        if (h < 1)
            return;
        sy = static_cast<double>(h + 1) / static_cast<double>(h);
        break;
    default:
        return;
    }
    NormalizeScaleFactors(sx, sy);
    auto* action = new CFOScaleExtendAction(m_currentModel, shape, sx, sy, 0);
    if (!m_currentModel->Execute(action, true))
        delete action;
}

// ---- Double-click and right button ----

void CFODrawView::OnLButtonDblClk(uint32_t, const Point& point) {
    if (m_dragState == FOToolState::PolylineAdding) {
        // The double-click ends the polyline; its first press has already added the last point. With fewer than two
        // points nothing is made and the tool stays ready.
        ReleaseMouse();
        DrawPolylineBand(m_bandPoint);
        if (m_points.size() < 2) {
            m_points.clear();
            m_dragState = FOToolState::PolylineReady;
            FinishLiveBand();
        } else {
            if (m_currentModel)
                m_currentModel->CreateLineShape(m_shapeType, m_points, false);
            m_points.clear();
            ResetTool();
        }
    } else if (m_dragState == FODragState::Select && m_currentModel) {
        const Point logical = DeviceToLogical(point);
        CFODrawShape* shape = m_currentModel->FindShapeAt(logical.x, logical.y, 0);
        // A group the search answered for itself passes the double-click on to its member under the point.
        while (auto* group = dynamic_cast<CFOGroupShape*>(shape))
            shape = CFODataModel::FindGroupMemberAt(group, logical.x, logical.y);
        if (auto* text = dynamic_cast<CFOStaticShape*>(shape)) {
            if (shape != m_editShape)
                StartTextEdit(text, logical);
        } else if (dynamic_cast<CFOFreeLineShape*>(shape) || dynamic_cast<CFOPolygonShape*>(shape) ||
                   dynamic_cast<CFOCloseBezierShape*>(shape)) {
            // Pen and brush strokes, polygons and closed curves: point editing on or off; the selection shows or
            // hides its point handles.
            m_editPoints = !m_editPoints;
            CFOCompList selected(10);
            selected.AddTailList(m_selection);
            RepaintShapes(&selected);
        }
    }
    OnAfterInput();
}

void CFODrawView::OnRButtonDown(uint32_t nFlags, const Point& point) {
    // In select mode the right press selects like the left one, but arms no move, band or handle. Only a Ctrl press
    // on a segment of a selected line arms a drag: the inserted point follows the pointer while the right button is
    // held, and the right release drops it.
    if (m_dragState == FODragState::Select) {
        m_gestureButton = Qt::RightButton;
        m_pressTaken = false;
        m_pressedSelected = false;
        m_pressPoint = point; // the drag starts at the first move that leaves it
        m_pressLogical = DeviceToLogical(point);
        PressOnShapes(nFlags, point.x, point.y, 2);
    }
}

void CFODrawView::OnRButtonUp(uint32_t nFlags, const Point& point) {
    if (m_gestureButton == Qt::RightButton && IsButtonHeld()) {
        // The drag this button began ends here, as the left button's drags end at its release: the point is dropped
        // where the pointer is (or, before any move, the press ends without a drag). No menu opens over it.
        OnLButtonUp(nFlags, point);
    } else if (m_dragState == FODragState::Select) {
        QWidget* window = viewport();
        const QPoint client(point.x, point.y);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, client, window->mapToGlobal(client), FlagModifiers(nFlags));
        m_sendingContextMenu = true;
        QCoreApplication::sendEvent(window, &menu);
        m_sendingContextMenu = false;
    } else if (m_dragState == FOToolState::PolylineAdding) {
        // The polyline in progress is dropped; the tool stays ready for the next one.
        ReleaseMouse();
        DrawPolylineBand(m_bandPoint);
        m_points.clear();
        m_dragState = FOToolState::PolylineReady;
        FinishLiveBand();
    }
    OnAfterInput();
}

void CFODrawView::OnRButtonDblClk(uint32_t, const Point&) {
    OnAfterInput();
}

bool CFODrawView::OnMouseWheel(uint32_t nFlags, int nDelta, const Point& point) {
    // The window's scrolling of one step, then the view's repaint.
    const QPointF client(point.x, point.y);
    QWheelEvent step(client, viewport()->mapToGlobal(client), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                     FlagModifiers(nFlags), Qt::NoScrollPhase, false);
    const Point before = GetBarPosition();
    QAbstractScrollArea::wheelEvent(&step);
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    // A drag's band or outlines are drawn where the page was: a scroll ends the drag as a cancel does.
    if (!(GetBarPosition() == before))
        EndGesture();
    ScrollToDevicePosition(GetBarPosition(), false);
    return true;
}

void CFODrawView::OnAfterInput() {}

// ---- Shape input hooks ----

void CFODrawView::PassMouseToShape(FOShapeInput::Kind kind, uint32_t nFlags, const Point& point) {
    if (!m_currentModel || m_dragState != FODragState::Select || m_tabOrderMode)
        return;
    FOShapeInput input;
    input.kind = kind;
    input.nFlags = nFlags;
    input.point = DeviceToLogical(point);
    CFODrawShape* shape = m_currentModel->FindShapeAt(input.point.x, input.point.y, 0);
    if (!shape)
        return;
    shape->SetView(this);
    shape->OnShapeInput(input);
}

void CFODrawView::PassKeyToShape(FOShapeInput::Kind kind, uint32_t nChar, uint32_t nRepCnt, uint32_t nFlags) {
    if (!m_currentModel || m_dragState != FODragState::Select)
        return;
    CFODrawShape* shape = GetFirstSelectedShape();
    if (!shape)
        return;
    FOShapeInput input;
    input.kind = kind;
    input.nChar = nChar;
    input.nRepCnt = nRepCnt;
    input.nFlags = nFlags;
    shape->SetView(this);
    shape->OnShapeInput(input);
}
