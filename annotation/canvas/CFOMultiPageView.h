// The drawing view attached to a page-model manager: it shows the manager's current page and follows page changes.
//
// The manager is not owned. It tells the view when it goes away (hint 3084): the view then forgets both the manager
// and the model, so that nothing is used after the frame deleted the manager before the view.
#pragma once

#include "annotation/canvas/CFODrawView.h"

class CFOMultiPageModelManager;

class CFOMultiPageView : public CFODrawView {
    Q_OBJECT

public:
    explicit CFOMultiPageView(QWidget* pParent = nullptr);
    // Leaves the manager's observers when it still has a manager.
    ~CFOMultiPageView() override;

    CFOMultiPageModelManager* GetModelManager() const { return m_manager; }
    // Null changes nothing. Otherwise leaves the old manager, observes the new one, shows its current page and calls
    // OnManagerChanged.
    virtual void SetModelManager(CFOMultiPageModelManager* pManager);

    void OnUpdate(void* pSender, int nHint, void* pParam) override;
    void OnActivateView(bool bActivate) override;

    // Hooks (empty).
    virtual void OnManagerChanged(CFOMultiPageModelManager* pManager);
    virtual void OnPageChanged();

private:
    CFOMultiPageModelManager* m_manager = nullptr; // not owned
};
