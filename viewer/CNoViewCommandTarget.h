// The command target of a viewer that has no view yet: it answers that there is no view, so the commands that need
// one do nothing (and Start reports failure); Exit ends the program; there is no frame to move.
#pragma once

#include "viewer/IViewerCommandTarget.h"

class CNoViewCommandTarget final : public IViewerCommandTarget {
public:
    bool HasView() const override { return false; }
    bool IsFrameVisible() const override { return false; }
    PresentingState GetPresentingState() const override { return Stopped; }
    void StartPresenting() override {}
    void StopPresenting(bool) override {}
    void PausePresenting() override {}
    void StopIfMonitorsInvalid() override {}
    void EnterDrawMode(const platform::Rect*) override {}
    void LeaveDrawMode() override {}
    void ClearAllAnnotation() override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void ZoomToActualSize() override {}
    void ZoomToFitPage() override {}
    void UpdateScrollSizes() override {}
    void ZoomToBetterView(int32_t) override {}
    void RebuildPicturePointer() override {}
    void ApplyReloadedOptions() override {}
    void PlaceFrameOnViewerMonitor() override {}
    // Ends the event loop, as closing the frame would.
    void CloseMainWindow() override;
};
