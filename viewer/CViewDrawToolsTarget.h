// The drawing tool bar's target that acts on one viewer view; the view may go away first (it is then ignored).
// UI thread only.
#pragma once

#include "viewer/IDrawToolsTarget.h"

#include <QPointer>

class CZephraView;

class CViewDrawToolsTarget : public IDrawToolsTarget {
public:
    explicit CViewDrawToolsTarget(CZephraView* pView = nullptr);
    void SetView(CZephraView* pView);

    // Dispatched through the view's command router (and the routers after it).
    void OnDrawToolsCommand(int nCommand) override;
    bool HasView() const override;
    void OnLineWidthPicked() override;
    void OnDashPicked() override;
    void OnArrowPicked() override;
    void OnColorPicked(platform::COLORREF cr) override;
    void ReturnKeyboard() override;
    // The view's update handler of the command; disabled without a view.
    void UpdateCommand(int nCommand, bool& bEnabled, bool& bChecked) const override;

private:
    QPointer<CZephraView> m_pView;
};
