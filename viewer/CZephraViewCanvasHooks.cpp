// The viewer view's answers to the canvas's hooks: the tool keys and wheel, ink for the eraser, Delete and Select All,
// the armed tool's pieces (brush, line ends, tracking pen) for the canvas's pointer tools, and whether its drawing
// tools draw over shapes.
#include "viewer/CZephraView.h"

#include "annotation/canvas/FOToolStates.h"
#include "annotation/shapes/CFOViewServices.h"
#include "platform/VirtualKeys.h"
#include "shared/COptions.h"
#include "viewer/ViewerCommandIds.h"

#include <QKeyEvent>

using platform::Point;

void CZephraView::OnKeyUp(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers) {
    CFODrawView::OnKeyUp(nKey, nRepeat, modifiers);
    const int nChar = platform::VirtualKeyFromQtKey(nKey, modifiers).code;
    if (nChar != 0)
        OnToolKeyUp(uint32_t(nChar), modifiers & Qt::ControlModifier);
}

bool CZephraView::OnEditorKey(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier))
        return false;
    if (mods & Qt::KeypadModifier) {
        // The frame's keypad accelerators, which are off while the box is edited: the same chords, the same commands.
        for (const ViewerAccelerator& accelerator : ViewerAccelerators()) {
            if (accelerator.key != e->keyCombination() ||
                (accelerator.command != ViewerCmd::ZoomIn25 && accelerator.command != ViewerCmd::ZoomOut25))
                continue;
            // A command its update handler drops is dropped here too: the edit then goes on, the keys stay the box's.
            if (e->type() == QEvent::KeyPress && GetCommandRouter().Dispatch(accelerator.command) && !GetEditShape())
                setFocus(); // the box is closed: the keys that follow are the view's
            e->accept();
            return true;
        }
        return false;
    }
    const int nChar = platform::VirtualKeyFromQtKey(e->key(), mods).code;
    if (nChar != platform::vk::OemPlus && nChar != platform::vk::OemMinus)
        return false;
    if (e->type() == QEvent::KeyRelease && !e->isAutoRepeat())
        OnToolKeyUp(uint32_t(nChar), true);
    e->accept();
    return true;
}

bool CZephraView::OnMouseWheel(uint32_t nFlags, int nDelta, const Point& point) {
    // Ctrl zooms instead of scrolling; the colour steps and the window scrolls as well.
    if (OnToolMouseWheel(nFlags & FOMouseFlag::Control, nFlags & FOMouseFlag::Shift, nDelta))
        return true;
    return CFODrawView::OnMouseWheel(nFlags, nDelta, point);
}

void CZephraView::OnEraseAt(const Point& point) {
    EraseInkAt(point.x, point.y);
}

bool CZephraView::DrawsOverShapes() const {
    // The options as read at start and again at each ReloadOptions; without a record, the option's default (on).
    return !m_services.pOptions || m_services.pOptions->m_bDrawOverShapes != 0;
}

void CZephraView::OnEditDelete() {
    const bool bEditing = GetEditShape() != nullptr;
    CFODrawView::OnEditDelete();
    if (!bEditing)
        DeleteSelectedInk();
}

void CZephraView::OnEditSelectAll() {
    CFODrawView::OnEditSelectAll();
    SelectAllInk();
}

void CZephraView::CancelGesture() {
    const bool bTaken = IsGestureInProgress() && m_pressTaken;
    CFOMultiPageView::CancelGesture();
    if (bTaken && m_dragState == FODragState::Select && m_savedTool.shapeType != 0)
        ReArmSavedTool(false);
}

int CZephraView::BeginBandDraw(platform::DeviceContext* pDC, bool bInvert) {
    const int saved = CFODrawView::BeginBandDraw(pDC, bInvert);
    // The select band keeps the canvas's dashed pen.
    if (m_shapeType != 0 && m_dragState != FOToolState::BandPressed && m_dragState != FOToolState::Banding)
        pDC->SelectPen(m_toolTrackPen);
    return saved;
}

void CZephraView::PassToolToCanvas() {
    m_brushStyle = m_nBrushStyle;
    m_brushHalfWidth = m_nBrushHalfWidth;
    SetLineEndPreviews(m_pStartPreview, m_pEndPreview);
}
