/*
 * Forwards the drawing tool bar's commands and picks to one view, held through a QPointer that
 * reads null once the view is deleted. Each method checks the pointer first, so a call after the
 * view is gone does nothing, or reports the command as disabled and unchecked. The pick handlers
 * reread the drawing style, apply it to the selection and give the keyboard back to the view.
 */
#include "viewer/CViewDrawToolsTarget.h"

#include "viewer/CZephraView.h"
#include "viewer/ViewerTools.h"

CViewDrawToolsTarget::CViewDrawToolsTarget(CZephraView* pView) : m_pView(pView) {}

void CViewDrawToolsTarget::SetView(CZephraView* pView) {
    m_pView = pView;
}

void CViewDrawToolsTarget::OnDrawToolsCommand(int nCommand) {
    if (m_pView)
        m_pView->GetCommandRouter().Dispatch(nCommand);
}

bool CViewDrawToolsTarget::HasView() const {
    return !m_pView.isNull();
}

void CViewDrawToolsTarget::OnLineWidthPicked() {
    if (!m_pView)
        return;
    m_pView->RefreshDrawStyle();
    m_pView->ApplyLineWidthToSelection();
    // Returns the keyboard to the view after the pick, so the next keys reach the drawing.
    m_pView->setFocus();
}

void CViewDrawToolsTarget::OnDashPicked() {
    if (!m_pView)
        return;
    m_pView->RefreshDrawStyle();
    m_pView->ApplyDashToSelection();
    m_pView->setFocus();
}

void CViewDrawToolsTarget::OnArrowPicked() {
    if (!m_pView)
        return;
    // The Line tool is chosen before the style is reread, so the style and the dash then apply to
    // that tool.
    m_pView->SelectDrawingTool(ViewerTool::Line);
    m_pView->RefreshDrawStyle();
    m_pView->ApplyDashToSelection();
    m_pView->setFocus();
}

void CViewDrawToolsTarget::OnColorPicked(platform::COLORREF cr) {
    if (m_pView)
        m_pView->OnColorSelected(cr);
}

void CViewDrawToolsTarget::ReturnKeyboard() {
    if (m_pView)
        m_pView->TakeKeyboard();
}

void CViewDrawToolsTarget::UpdateCommand(int nCommand, bool& bEnabled, bool& bChecked) const {
    // Without a view both outputs are set, so the caller never keeps stale values.
    if (!m_pView) {
        bEnabled = false;
        bChecked = false;
        return;
    }
    const CFOCmdUI ui = m_pView->GetCommandRouter().Query(nCommand);
    bEnabled = ui.enabled;
    bChecked = ui.checked;
}
