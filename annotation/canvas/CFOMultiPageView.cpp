/*
 * Keeps the drawing view on the current page of a page-model manager it observes but does not own.
 * Setting a manager shows its current page, and each update that carries that page switches to it.
 * The manager's going-away hint makes the view forget both model and manager. The two virtual
 * hooks are empty here and are called after a manager is set, after each update and after a change
 * of activation.
 */
#include "annotation/canvas/CFOMultiPageView.h"

#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"

CFOMultiPageView::CFOMultiPageView(QWidget* pParent) : CFODrawView(pParent) {}

CFOMultiPageView::~CFOMultiPageView() {
    if (m_manager)
        m_manager->RemoveObserver(this);
}

void CFOMultiPageView::SetModelManager(CFOMultiPageModelManager* pManager) {
    if (!pManager)
        return;
    // Only a different old manager is left; giving the same manager again goes straight on to
    // AddObserver.
    if (m_manager && m_manager != pManager)
        m_manager->RemoveObserver(this);
    m_manager = pManager;
    pManager->AddObserver(this);
    SetCurrentModel(pManager->GetCurrentModel());
    OnManagerChanged(pManager);
}

void CFOMultiPageView::OnUpdate(void* pSender, int nHint, void* pParam) {
    if (nHint == FOHint::ManagerGone) {
        DetachModel();
        // The manager is being destroyed: forget it too, or the destructor would use it after it is gone.
        m_manager = nullptr;
        OnPageChanged();
        return;
    }
    // The manager's page change carries the new current page.
    if (m_manager && pParam && pParam == m_manager->GetCurrentModel()) {
        SetCurrentModel(m_manager->GetCurrentModel());
        EndTextEdit(0, 0, 0);
        ClearSelection();
        InvalidateAll(false, false);
    }
    CFODrawView::OnUpdate(pSender, nHint, pParam);
    OnPageChanged();
}

void CFOMultiPageView::OnActivateView(bool bActivate) {
    // Compared before the base handler runs, so OnPageChanged fires only when the activation
    // really changes.
    const bool changed = bActivate != m_lastActive;
    CFODrawView::OnActivateView(bActivate);
    if (changed)
        OnPageChanged();
}

void CFOMultiPageView::OnManagerChanged(CFOMultiPageModelManager*) {}
void CFOMultiPageView::OnPageChanged() {}
