// Tablet ink of the viewer's view: the overlay exists only on a computer with a stylus and with the digital-ink
// option on; every operation here does nothing without it.
#include "viewer/CZephraView.h"

#include "annotation/canvas/FOCanvasIds.h"
#include "shared/COptions.h"
#include "viewer/CExtDataModel.h"
#include "viewer/CInkOverlay.h"
#include "viewer/CInkStrokes.h"

namespace {
// EnableInkPen sets this as the drag state while the overlay writes ink.
constexpr int InkPenDragState = 79; // the pen tool while it writes ink
}

void CZephraView::InitInk() {
    // Ink needs both a tablet and the digital-ink option; when either is missing, an overlay made
    // by an earlier call is dropped, so calling this again after the options change turns ink off.
    const bool bInk = m_services.bTablet && m_services.pOptions && m_services.pOptions->m_bDigitalInk != 0;
    if (!bInk) {
        m_pInk.reset();
        return;
    }
    // A repeated call with ink still on keeps the existing overlay and its current mode.
    if (m_pInk)
        return;
    // The model is looked up at each call, so the strokes follow whichever page is current; a
    // model that is not a CExtDataModel gives null.
    m_pInk = std::make_unique<CInkOverlay>(this, [this]() -> CInkStrokes* {
        auto* pPage = dynamic_cast<CExtDataModel*>(GetCurrentModel());
        return pPage ? &pPage->GetInk() : nullptr;
    });
    // The overlay starts off; EnableInkPen or EnableInkSelect switch it on later.
    m_pInk->SetMode(CInkOverlay::Disabled);
    RefreshInkAttributes();
}

bool CZephraView::EnableInkPen() {
    // Returns false when there is no overlay; otherwise the colour and width are refreshed before
    // inking starts.
    if (!m_pInk)
        return false;
    RefreshInkAttributes();
    m_pInk->SetMode(CInkOverlay::Inking);
    m_dragState = InkPenDragState;
    return true;
}

void CZephraView::EnableInkSelect() {
    if (m_pInk)
        m_pInk->SetMode(CInkOverlay::Selecting);
}

void CZephraView::DisableInk() {
    if (m_pInk)
        m_pInk->SetMode(CInkOverlay::Disabled);
}

void CZephraView::RefreshInkAttributes() {
    if (!m_pInk || !m_services.pOptions)
        return;
    // A line width of zero or below from the options becomes 1.
    m_pInk->SetDrawingAttributes(m_services.pOptions->m_crDrawing,
                                 float(std::max(1, m_services.pOptions->m_nLineWidth)));
}

void CZephraView::EraseInkAt(int x, int y) {
    if (m_pInk)
        m_pInk->EraseInkAt(x, y);
}

void CZephraView::DeleteSelectedInk() {
    if (m_pInk)
        m_pInk->DeleteSelection();
}

void CZephraView::SelectAllInk() {
    if (m_pInk)
        m_pInk->SelectAll();
}

void CZephraView::ClearInk() {
    if (auto* pPage = dynamic_cast<CExtDataModel*>(GetCurrentModel()))
        pPage->GetInk().DeleteAll();
}

void CZephraView::OnPointerHint(int nCode) {
    if (!m_pInk)
        return;
    // Code 0 turns selecting back on only in select mode, 1 turns the overlay off, 2 drops its
    // selection; any other code does nothing.
    switch (nCode) {
    case 0:
        if (m_dragState == FODragState::Select)
            EnableInkSelect();
        break;
    case 1:
        DisableInk();
        break;
    case 2:
        m_pInk->ClearSelection();
        break;
    default:
        break;
    }
}

void CZephraView::OnCursorShown() {
    // While the overlay's selection is busy, its pointer is left as it is.
    if (!m_pInk || m_pInk->IsSelectionBusy())
        return;
    // The tool's cursor is handed to the overlay only when a tool cursor is in use and the overlay
    // is enabled.
    if (m_bToolCursorInUse && m_pInk->IsEnabled()) {
        m_pInk->SetMouseIcon(m_toolCursor);
        m_pInk->SetMousePointer(CInkOverlay::CustomPointer);
    } else {
        m_pInk->SetMousePointer(CInkOverlay::DefaultPointer);
    }
}
