/*
 * Carries out each controller command against the command target and the shared capture target.
 * Each Cmd function checks for a view through the target, updates the capture target or options,
 * then asks the target to act, and returns ResultOk or ResultFalse. DispatchViewerCommand reads a
 * code's block through the Read functions and forwards its fields to the matching Cmd function, so
 * both transports end in the same code. CmdSetPointer and CmdReloadOptions share the options
 * object: once a SetPointer came, later reloads keep its pointer values.
 */
#include "viewer/CViewerCommands.h"

#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "viewer/IViewerCommandTarget.h"

#include <utility>

using namespace ViewerChannel;

namespace {

// The presenter's drawing settings, which the viewer changes in memory only.
void KeepDrawingSettings(const COptions& kept, COptions& options) {
    // Runs after Load, so each field here replaces the file's value with the one held before the
    // reload; every other field keeps what the file gave.
    options.m_crDrawing = kept.m_crDrawing;
    options.m_nLineWidth = kept.m_nLineWidth;
    options.m_nDashStyle = kept.m_nDashStyle;
    options.m_nArrowType = kept.m_nArrowType;
    options.m_nBrushKind = kept.m_nBrushKind;
    options.m_nMarkerStyle = kept.m_nMarkerStyle;
    options.m_nTextSize = kept.m_nTextSize;
    options.m_strFontName = kept.m_strFontName;
}

// The settings a SetPointer brings.
void KeepPointerSettings(const COptions& kept, COptions& options) {
    // Runs only once a SetPointer has arrived, so until then a reload gives the file's pointer
    // values.
    options.m_nPointerSize = kept.m_nPointerSize;
    options.m_nPointerOpacity = kept.m_nPointerOpacity;
    options.m_strPointerFile = kept.m_strPointerFile;
    options.m_nHighlightType = kept.m_nHighlightType;
    options.m_nHighlightSize = kept.m_nHighlightSize;
    options.m_nHighlightHeight = kept.m_nHighlightHeight;
    options.m_nHighlightOpacity = kept.m_nHighlightOpacity;
    options.m_crHighlight = kept.m_crHighlight;
}

} // namespace

// Keeps references only; the data folder is moved into the object and read on every ReloadOptions.
CViewerCommands::CViewerCommands(IViewerCommandTarget& target, CCaptureTarget& captureTarget, COptions& options,
                                 QString strDataFolder)
    : m_target(target), m_captureTarget(captureTarget), m_options(options), m_strDataFolder(std::move(strDataFolder)) {}

// A 200 by 100 pane, 50 pixels in from the monitor's right edge and 50 down from its top; a
// monitor with right 3840 and top 0 gives left 3590, top 50, right 3790, bottom 150.
platform::Rect CViewerCommands::FirstPanePlacement(const platform::Rect& viewerMonitor) {
    return platform::Rect(viewerMonitor.right - 250, viewerMonitor.top + 50, viewerMonitor.right - 50,
                          viewerMonitor.top + 150);
}

int32_t CViewerCommands::CmdStart(int16_t sKind, uint32_t appWindow, int32_t x, int32_t y, int32_t r, int32_t b) {
    if (!m_target.HasView())
        return ResultFalse;
    // Invalid monitors also stop any presenting already running, so no earlier Start stays in
    // effect.
    if (!m_captureTarget.AreMonitorsValid()) {
        CmdStop();
        return ResultFalse;
    }
    bool bAccepted = false;
    // An application start is judged on the window alone and leaves the area as it was; full
    // screen takes the whole source monitor as the area; every other kind uses the given
    // rectangle.
    if (sKind == CCaptureTarget::CaptureApplication) {
        bAccepted = m_captureTarget.IsWindowCapturable(appWindow);
    } else if (sKind == CCaptureTarget::CaptureFullScreen) {
        platform::Rect monitor;
        m_captureTarget.GetSourceMonitorRect(monitor);
        bAccepted = m_captureTarget.SetArea(monitor.left, monitor.top, monitor.right, monitor.bottom);
    } else {
        bAccepted = m_captureTarget.SetArea(x, y, r, b);
    }
    // A refused window or area stops what was presenting as well as refusing this Start.
    if (!bAccepted) {
        CmdStop();
        return ResultFalse;
    }
    // The window is stored for every kind, not only for application starts.
    m_captureTarget.SetApplicationWindow(appWindow);
    // A kind outside the known ones was handled as an area start above, and it is stored as
    // CaptureArea to match.
    m_captureTarget.SetCaptureKind(IsKnownCaptureKind(sKind) ? CCaptureTarget::CaptureKind(sKind)
                                                             : CCaptureTarget::CaptureArea);
    m_target.StartPresenting();
    // The handler is optional; without one the Start still succeeds.
    if (m_onStartTaken)
        m_onStartTaken();
    return ResultOk;
}

// Returns ResultOk even without a view; false means no stopped event, since the controller itself
// asked for the stop.
int32_t CViewerCommands::CmdStop() {
    if (m_target.HasView())
        m_target.StopPresenting(false);
    return ResultOk;
}

int32_t CViewerCommands::CmdPause() {
    if (m_target.HasView())
        m_target.PausePresenting();
    return ResultOk;
}

// Enabling enters draw mode only while the frame is shown; an enable on a hidden frame falls to
// the else branch and leaves draw mode, clearing the annotation.
int32_t CViewerCommands::CmdDraw(bool bEnable) {
    if (!m_target.HasView())
        return ResultOk;
    if (bEnable && m_target.IsFrameVisible()) {
        // The flag clears only when a pane is actually placed, so enables on a hidden frame do not
        // use up the first placement.
        if (m_bFirstAnnotation) {
            platform::Rect monitor;
            m_captureTarget.GetViewerMonitorRect(monitor);
            const platform::Rect placement = FirstPanePlacement(monitor);
            m_target.EnterDrawMode(&placement);
            m_bFirstAnnotation = false;
        } else {
            m_target.EnterDrawMode(nullptr);
        }
    } else {
        m_target.LeaveDrawMode();
    }
    return ResultOk;
}

int32_t CViewerCommands::CmdZoomIn() {
    // Zoom needs a shown frame and any state but Stopped, so a paused presentation still zooms.
    if (m_target.HasView() && m_target.IsFrameVisible() &&
        m_target.GetPresentingState() != IViewerCommandTarget::Stopped)
        m_target.ZoomIn();
    return ResultOk;
}

int32_t CViewerCommands::CmdZoomOut() {
    if (m_target.HasView() && m_target.IsFrameVisible() &&
        m_target.GetPresentingState() != IViewerCommandTarget::Stopped)
        m_target.ZoomOut();
    return ResultOk;
}

// The frame moves only when the capture target accepts the monitors, but the stop check runs
// either way; the result is ResultOk in every case.
int32_t CViewerCommands::CmdSwitchToMonitor(uint32_t sourceMonitor, uint32_t viewerMonitor) {
    if (m_captureTarget.SetMonitors(sourceMonitor, viewerMonitor))
        m_target.PlaceFrameOnViewerMonitor();
    if (m_target.HasView())
        m_target.StopIfMonitorsInvalid();
    return ResultOk;
}

int32_t CViewerCommands::CmdAreaChange(int32_t x, int32_t y, int32_t r, int32_t b) {
    if (m_captureTarget.SetArea(x, y, r, b))
        return ResultOk;
    CmdStop();
    return ResultFalse;
}

// Stop comes first so presenting has ended before the main window closes.
int32_t CViewerCommands::CmdExit() {
    CmdStop();
    m_target.CloseMainWindow();
    return ResultOk;
}

int32_t CViewerCommands::CmdSetPointer(int16_t sPointerType, int32_t nPointerSize, int32_t nPointerOpacity,
                                       const QString& strPath, int16_t sHighlightType, int32_t nHighlightSize,
                                       int32_t nHighlightOpacity, uint32_t crHighlight) {
    // Values are stored without range checks; the command carries no highlight height, so the
    // height takes the size.
    m_options.m_nPointerSize = nPointerSize;
    m_options.m_nPointerOpacity = nPointerOpacity;
    m_options.m_strPointerFile = strPath;
    m_options.m_nHighlightType = sHighlightType;
    m_options.m_nHighlightSize = nHighlightSize;
    m_options.m_nHighlightHeight = nHighlightSize;
    m_options.m_nHighlightOpacity = nHighlightOpacity;
    m_options.m_crHighlight = crHighlight;
    // From here on, CmdReloadOptions keeps these pointer values instead of the file's.
    m_bPointerSent = true;
    // The type is cast without a range check; only the picture type rebuilds the pointer, and only
    // with a view.
    m_captureTarget.SetPointerType(CCaptureTarget::PointerType(sPointerType));
    if (sPointerType == CCaptureTarget::PointerPicture && m_target.HasView())
        m_target.RebuildPicturePointer();
    return ResultOk;
}

int32_t CViewerCommands::CmdReloadOptions() {
    // The copy must be taken before Load overwrites the options; a pen width of 5 set in the
    // viewer and 2 in the file is 5 again after the reload.
    COptions kept;
    kept = m_options;
    m_options.Load(m_strDataFolder);
    KeepDrawingSettings(kept, m_options);
    if (m_bPointerSent)
        KeepPointerSettings(kept, m_options);
    if (m_target.HasView())
        m_target.ApplyReloadedOptions();
    return ResultOk;
}

int32_t CViewerCommands::CmdSetZoomFit(int32_t nFitType) {
    if (!m_target.HasView())
        return ResultOk;
    if (nFitType == 1)
        m_target.ZoomToActualSize();
    else if (nFitType == 2)
        m_target.ZoomToFitPage();
    m_target.UpdateScrollSizes();
    return ResultOk;
}

int32_t CViewerCommands::CmdClearAnnotation() {
    if (m_target.HasView())
        m_target.ClearAllAnnotation();
    return ResultOk;
}

int32_t CViewerCommands::CmdZoomToBetterView(int32_t nZoomType) {
    if (m_target.HasView())
        m_target.ZoomToBetterView(nZoomType);
    return ResultOk;
}

// Codes with blocks return ResultFalse when their block cannot be read; the rest use nParam
// directly, and unknown codes are ignored.
int32_t CViewerCommands::DispatchViewerCommand(uint32_t nCode, uint32_t nParam) {
    switch (nCode) {
    case CodeStart: {
        const auto params = ReadStartBlock();
        if (!params)
            return ResultFalse;
        return CmdStart(params->kind, params->window, params->left, params->top, params->right, params->bottom);
    }
    case CodeStop:
        return CmdStop();
    case CodePause:
        return CmdPause();
    case CodeDraw:
        // Only 1 enables: any other flag, 2 as well, clears the annotation.
        return CmdDraw(nParam == 1);
    case CodeZoomIn:
        return CmdZoomIn();
    case CodeZoomOut:
        return CmdZoomOut();
    case CodeSwitchToMonitor: {
        const auto params = ReadSwitchtoMonitorBlock();
        return params ? CmdSwitchToMonitor(params->source, params->viewer) : ResultFalse;
    }
    case CodeAreaChange: {
        const auto params = ReadAreaChangeBlock();
        return params ? CmdAreaChange(params->left, params->top, params->right, params->bottom) : ResultFalse;
    }
    case CodeExit:
        return CmdExit();
    case CodeSetPointer: {
        const auto params = ReadSetPointerBlock();
        if (!params)
            return ResultFalse;
        return CmdSetPointer(params->pointerType, params->pointerSize, params->pointerOpacity, params->path,
                             params->highlightType, params->highlightSize, params->highlightOpacity,
                             params->highlightColour);
    }
    case CodeReloadOptions:
        return CmdReloadOptions();
    case CodeSetZoomFit:
        // nParam is taken as signed; the values 1 and 2 pass through unchanged.
        return CmdSetZoomFit(static_cast<int32_t>(nParam));
    case CodeClearAnnotation:
        return CmdClearAnnotation();
    case CodeZoomToBetterView:
        return CmdZoomToBetterView(static_cast<int32_t>(nParam));
    default:
        return ResultOk;
    }
}
