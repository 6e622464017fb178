// The viewer's commands: one function per command the controller gives, reached by both paths, the remote-control
// object (CORVVControl) and the command message (DispatchViewerCommand, with the arguments of four commands in
// shared-memory blocks, see shared/ViewerCommandBlocks.h). Draw by message enables on the parameter 1 only; any other
// value clears the annotation.
//
// Each function first asks whether the view exists and, unless said otherwise, does nothing without one. Results are
// ResultOk (0) or ResultFalse (1), the remote-control interface's S_OK and S_FALSE. Where the commands differ from
// their oldest form:
// - Start without a view reports failure (1): nothing starts, and the controller must not believe that it did.
// - A Start of a kind other than 0 to 2 is taken as an area start and stored as one (the transports refuse such
//   kinds before they come here).
// - The first annotation's drawing tool pane is placed relative to the viewer monitor's top as well as its right
//   edge, so it lands on the audience monitor wherever that monitor sits.
// - A command whose block is missing, refused or damaged does nothing and returns 1.
//
// ReloadOptions reads the options file over what the preference sheet edits (frame rate, view background, drawing
// switches) and leaves what lives in the viewer's memory alone: the presenter's drawing settings (pen colour, width,
// line type and ends, brush and marker kinds, text face and size), which the viewer never writes, and the pointer
// settings of the last SetPointer (the file's until one came).
//
// The object holds no state but the first-annotation flag, whether a SetPointer came, and the handler of a taken
// Start; it uses the target, capture target and options it was given, which outlive it. UI thread only.
#pragma once

#include "platform/Geometry.h"
#include "shared/ViewerCommandBlocks.h"

#include <QString>

#include <cstdint>
#include <functional>

class CCaptureTarget;
class COptions;
class IViewerCommandTarget;

class CViewerCommands {
public:
    // strDataFolder: where ReloadOptions reads the options file.
    CViewerCommands(IViewerCommandTarget& target, CCaptureTarget& captureTarget, COptions& options,
                    QString strDataFolder);

    int32_t CmdStart(int16_t sKind, uint32_t appWindow, int32_t x, int32_t y, int32_t r, int32_t b);
    int32_t CmdStop();
    int32_t CmdPause();
    int32_t CmdDraw(bool bEnable);
    int32_t CmdZoomIn();
    int32_t CmdZoomOut();
    // Sets the monitors and moves the frame without a view; only the stop on invalid monitors needs it.
    int32_t CmdSwitchToMonitor(uint32_t sourceMonitor, uint32_t viewerMonitor);
    // Needs no view.
    int32_t CmdAreaChange(int32_t x, int32_t y, int32_t r, int32_t b);
    int32_t CmdExit();
    // Needs no view but for rebuilding the picture pointer. An empty path clears the picture path.
    int32_t CmdSetPointer(int16_t sPointerType, int32_t nPointerSize, int32_t nPointerOpacity, const QString& strPath,
                          int16_t sHighlightType, int32_t nHighlightSize, int32_t nHighlightOpacity,
                          uint32_t crHighlight);
    int32_t CmdReloadOptions();
    // 1: 100 %, 2: fitted, anything else: no zoom change; the scroll sizes are updated in every case.
    int32_t CmdSetZoomFit(int32_t nFitType);
    int32_t CmdClearAnnotation();
    int32_t CmdZoomToBetterView(int32_t nZoomType);

    // The command message: the command of the code with its block or the second parameter; 0 for codes above 13.
    int32_t DispatchViewerCommand(uint32_t nCode, uint32_t nParam);

    bool IsFirstAnnotation() const { return m_bFirstAnnotation; }

    // Called by every Start that the viewer takes, whichever path carried it, before that path learns the result.
    void SetStartTakenHandler(std::function<void()> handler) { m_onStartTaken = std::move(handler); }

    // Where the first annotation floats the drawing tool pane on the audience monitor of that rectangle.
    static platform::Rect FirstPanePlacement(const platform::Rect& viewerMonitor);

private:
    IViewerCommandTarget& m_target;
    CCaptureTarget& m_captureTarget;
    COptions& m_options;
    QString m_strDataFolder;
    bool m_bFirstAnnotation = true;
    bool m_bPointerSent = false;
    std::function<void()> m_onStartTaken;
};
