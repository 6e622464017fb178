// The viewer view's answers to the canvas's hooks: the tool keys and wheel, ink for the eraser, Delete and Select All,
// the armed tool's pieces (brush, line ends, tracking pen) for the canvas's pointer tools, and whether its drawing
// tools draw over shapes.
#include "viewer/CZephraView.h"

#include "annotation/canvas/FOToolStates.h"
#include "annotation/shapes/CFOViewServices.h"
#include "platform/VirtualKeys.h"
#include "shared/COptions.h"

using platform::Point;

void CZephraView::OnKeyUp(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers) {
    CFODrawView::OnKeyUp(nKey, nRepeat, modifiers);
    const int nChar = platform::VirtualKeyFromQtKey(nKey, modifiers).code;
    if (nChar != 0)
        OnToolKeyUp(uint32_t(nChar), modifiers & Qt::ControlModifier);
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
