// What the viewer's command functions (CViewerCommands) ask of the view, its presenting engine and the main frame.
// The viewer's view implements it; until the view exists, the application's stand-in (CNoViewCommandTarget) answers
// that there is no view.
//
// Every operation but HasView, PlaceFrameOnViewerMonitor and CloseMainWindow is called only while HasView() is true.
// UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>

class IViewerCommandTarget {
public:
    // The view's presenting state: 0 running, 1 paused, 2 paused by itself, 3 stopped.
    enum PresentingState : int32_t { Running = 0, Paused = 1, PausedByItself = 2, Stopped = 3 };

    virtual ~IViewerCommandTarget() = default;

    // Whether the view exists (the framework's active view).
    virtual bool HasView() const = 0;
    // Whether the main frame is shown.
    virtual bool IsFrameVisible() const = 0;
    virtual PresentingState GetPresentingState() const = 0;

    // Start or resume presenting the capture target (which the Start command has validated).
    virtual void StartPresenting() = 0;
    // Stop presenting; with bNotify the controller gets the stopped event.
    virtual void StopPresenting(bool bNotify) = 0;
    virtual void PausePresenting() = 0;
    // Presenting stops, with the stopped event, when the capture target's monitors are no longer valid.
    virtual void StopIfMonitorsInvalid() = 0;

    // Annotation mode: the current drawing tool becomes the pen when it is still none, and is selected. With a
    // placement (the first annotation) the drawing tool pane is floated there, when it exists, and shown.
    virtual void EnterDrawMode(const platform::Rect* pPanePlacement) = 0;
    // All annotation cleared (the undo and redo rings too), select mode, the drawing tool pane closed.
    virtual void LeaveDrawMode() = 0;
    virtual void ClearAllAnnotation() = 0;

    // Zoom by a step of 25 % either way.
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    // 100 %, keeping the scroll position.
    virtual void ZoomToActualSize() = 0;
    virtual void ZoomToFitPage() = 0;
    virtual void UpdateScrollSizes() = 0;
    // -1 the current zoom state, 0 100 %, 1 fitted, any other value a relative zoom (the view's rule).
    virtual void ZoomToBetterView(int32_t nZoomType) = 0;

    // Rebuild the picture pointer from the options' picture path.
    virtual void RebuildPicturePointer() = 0;
    // After the options file was read again: pointer and capture timer follow it.
    virtual void ApplyReloadedOptions() = 0;

    // The main frame is moved over the capture target's viewer monitor (nothing when there is no frame).
    virtual void PlaceFrameOnViewerMonitor() = 0;
    // Closes the main window, which ends the viewer.
    virtual void CloseMainWindow() = 0;
};
