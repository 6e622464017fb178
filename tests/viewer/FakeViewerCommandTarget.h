// A command target that records the calls it gets, in order, as short texts ("StopPresenting(0)", "ZoomIn"), and
// answers the questions from its fields.
#pragma once

#include "viewer/IViewerCommandTarget.h"

#include <QString>
#include <QStringList>

namespace test {

// Stands in for the viewer's command target so that a test can check which commands the code under
// test issues and in what order. Each action method appends one text to calls, with its arguments
// formatted in, while the three query methods only return the public fields, which a test sets
// beforehand. Nothing here clears calls, so entries from earlier steps remain until the test
// empties the list.
class FakeViewerCommandTarget final : public IViewerCommandTarget {
public:
    // The defaults are a view that exists, a visible frame and a running presentation, so a test
    // changes only the state it probes.
    bool hasView = true;
    bool frameVisible = true;
    PresentingState state = Running;
    QStringList calls;

    bool HasView() const override { return hasView; }
    bool IsFrameVisible() const override { return frameVisible; }
    PresentingState GetPresentingState() const override { return state; }
    void StartPresenting() override { calls << "StartPresenting"; }
    // The flag is written as 0 or 1, so StopPresenting(false) records "StopPresenting(0)".
    void StopPresenting(bool bNotify) override { calls << QStringLiteral("StopPresenting(%1)").arg(int(bNotify)); }
    void PausePresenting() override { calls << "PausePresenting"; }
    void StopIfMonitorsInvalid() override { calls << "StopIfMonitorsInvalid"; }
    void EnterDrawMode(const platform::Rect* pPlacement) override {
        // A null placement records the bare name; otherwise the edges follow in left, top, right,
        // bottom order, so left 10, top 20, right 30, bottom 40 gives
        // "EnterDrawMode(10,20,30,40)".
        calls << (pPlacement ? QStringLiteral("EnterDrawMode(%1,%2,%3,%4)")
                                   .arg(pPlacement->left)
                                   .arg(pPlacement->top)
                                   .arg(pPlacement->right)
                                   .arg(pPlacement->bottom)
                             : QStringLiteral("EnterDrawMode"));
    }
    void LeaveDrawMode() override { calls << "LeaveDrawMode"; }
    void ClearAllAnnotation() override { calls << "ClearAllAnnotation"; }
    void ZoomIn() override { calls << "ZoomIn"; }
    void ZoomOut() override { calls << "ZoomOut"; }
    void ZoomToActualSize() override { calls << "ZoomToActualSize"; }
    void ZoomToFitPage() override { calls << "ZoomToFitPage"; }
    void UpdateScrollSizes() override { calls << "UpdateScrollSizes"; }
    void ZoomToBetterView(int32_t nZoomType) override {
        calls << QStringLiteral("ZoomToBetterView(%1)").arg(nZoomType);
    }
    void RebuildPicturePointer() override { calls << "RebuildPicturePointer"; }
    void ApplyReloadedOptions() override { calls << "ApplyReloadedOptions"; }
    void PlaceFrameOnViewerMonitor() override { calls << "PlaceFrameOnViewerMonitor"; }
    void CloseMainWindow() override { calls << "CloseMainWindow"; }
};

} // namespace test
