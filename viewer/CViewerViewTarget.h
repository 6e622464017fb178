// The command target of a viewer that has its frame and view: the commands reach the view's presenting engine and
// the main frame through it. Start shows the frame over the audience monitor; Stop hides it.
#pragma once

#include "viewer/IViewerCommandTarget.h"

class CMainFrame;
class CZephraView;

class CViewerViewTarget final : public IViewerCommandTarget {
public:
    // Both outlive this object.
    CViewerViewTarget(CMainFrame& frame, CZephraView& view) : m_frame(frame), m_view(view) {}

    bool HasView() const override { return true; }
    bool IsFrameVisible() const override;
    PresentingState GetPresentingState() const override;
    void StartPresenting() override;
    void StopPresenting(bool bNotify) override;
    void PausePresenting() override;
    void StopIfMonitorsInvalid() override;
    void EnterDrawMode(const platform::Rect* pPanePlacement) override;
    void LeaveDrawMode() override;
    void ClearAllAnnotation() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomToActualSize() override;
    void ZoomToFitPage() override;
    void UpdateScrollSizes() override;
    void ZoomToBetterView(int32_t nZoomType) override;
    void RebuildPicturePointer() override;
    void ApplyReloadedOptions() override;
    void PlaceFrameOnViewerMonitor() override;
    void CloseMainWindow() override;

private:
    CMainFrame& m_frame;
    CZephraView& m_view;
};
