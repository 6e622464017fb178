// The viewer's view: the drawing view over the document's page, with the presenting engine that shows the capture
// area live as the page background on the audience monitor.
//
// Presenting:
// - The state is 0 running, 1 paused (Pause command), 2 paused by itself (application mode), 3 stopped. Timer 99
//   runs only while the state is 0, with the period 1000 / frames per second (integer division, 4 to 50 fps).
// - Each tick brings the capture area up to date (CheckCaptureSize): when its size differs from the page's, the page
//   takes the area's size and the zoom is applied again. Then the view pans to the pointer and brings the kept frame
//   up to date from the screen: only on the tick, never in a paint (a paint, a pen stroke among them, blits the kept
//   frame for the rectangle asked).
// - What is copied: the capture tells what changed on the screen since the last tick (asked first on the tick; a
//   presented monitor's rectangle is asked again only then, or when another monitor becomes the source). Nothing
//   changed and the pointer still: nothing is copied and nothing repainted. Else only the changed rows are copied into
//   the kept frame and only their rectangles of the page are composed again (InvalidateBackgroundRect, mapped through
//   the zoom and the scroll). A whole frame is copied and the page repainted whole on start, when the area moves or
//   changes size, and whenever the capture cannot tell what changed; a zoom, a scroll, an auto-pan step and an options
//   reload repaint the page whole from the kept frame.
// - The capture buffer is the frame the screen capture gives; the capture keeps its memory per size, and the view
//   keeps the last frame, so a paused view still paints the last frame and annotation is drawn over it. A frame is
//   only kept when it matches the area's size (a frame cut by the screen's edge is placed at its offset). The frame
//   goes into the page with one scaled block transfer; the pointer is drawn into the frame (the actual cursor, a
//   highlight combined with SRCAND, or a picture), from images made once per setting, never per frame. The pixels
//   under the pointer are kept, so that when it moves or changes its old place gets the screen's pixels back and
//   both places are repainted: the audience sees what a whole copy with the pointer drawn would show.
// - In application mode the view follows the hook library's messages: another window activated while the presented
//   one is in front pauses (state 2), the presented one activated again resumes; the presented window gone stops
//   with the stopped event. Nothing is sent once stopped, so a late message never gives a second stopped event.
// - The services (screen capture, cursor, windows, capture target, options, events) are given by the owner; the
//   view reaches no process-wide instance of them.
//
// UI thread only.
#pragma once

#include "annotation/canvas/CFOMultiPageView.h"
#include "annotation/shapes/FODrawStyle.h"
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "viewer/IViewerCommandTarget.h"

#include <QDateTime>
#include <QImage>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCaptureTarget;
class CFOBaseEndObject;
class CFOCompProperties;
class CMainFrame;
class CInkOverlay;
class COptions;
class CZephraDoc;
class QMenu;

namespace platform {
class MessageEndpoint;
class WindowTracker;
} // namespace platform

// What the view's presenting engine uses; the owner keeps every service alive longer than the view.
struct ZephraViewServices {
    platform::ScreenCapture* pCapture = nullptr;
    platform::CursorSource* pCursor = nullptr;
    platform::WindowTracker* pWindows = nullptr;
    CCaptureTarget* pTarget = nullptr;
    COptions* pOptions = nullptr;
    // The resource folder: the default pointer picture lies in its pointer folder.
    QString strResourceFolder;
    // The stopped event and the zoom-changed event (state, percent); either may be empty.
    std::function<void()> onStopped;
    std::function<void(int32_t, int32_t)> onZoomChanged;
    // Called after every stop of presenting (the frame is hidden then), with or without the event; may be empty.
    std::function<void()> onPresentingStopped;
    // Clears the annotation's side state the view does not own (marker counters); may be empty.
    std::function<void()> onAnnotationCleared;
    // Whether this computer has a stylus (the core's tablet flag); ink needs it and the digital-ink option.
    bool bTablet = false;
};

class CZephraView : public CFOMultiPageView {
    Q_OBJECT

public:
    using PresentingState = IViewerCommandTarget::PresentingState;
    enum ZoomState : int32_t { ZoomActual = 0, ZoomFitted = 1, ZoomOther = 2 };
    static constexpr int CaptureTimerId = 99;
    static constexpr int HighlightBox = 128;

    explicit CZephraView(ZephraViewServices services, QWidget* pParent = nullptr);
    ~CZephraView() override;

    // The capture timer's period for a frame rate (clamped to 4..50 fps).
    static int TimerPeriodForFps(int32_t nFps);
    // The highlight size clamped to 20..128.
    static int ClampHighlightSize(int32_t nSize);
    // The picture pointer's hot spot for a file and a pointer size: the number after the file name's last hyphen
    // (not its first character), at most n; else n / 2.
    static int PictureHotspot(const QString& strPath, int n);

    // The zoom state from the options, double buffering, design mode, no scroll bars or border; a pointer picture
    // path that names no readable file becomes the default picture (in memory only: the viewer writes no options).
    void OnInitialUpdate() override;
    // The options record the view draws with (null when the owner gave none).
    COptions* GetOptions() const { return m_services.pOptions; }

    void StartPresenting();
    void PausePresenting();
    void StopPresenting(bool bNotify);
    void StopIfMonitorsInvalid();
    PresentingState GetPresentingState() const { return m_state; }
    bool IsLive() const { return m_bLive; }
    int GetCaptureTimerPeriod() const { return m_nTimerPeriod; }
    // While the screen and the pointer stay still the ticks slow down to IdleTickPeriod, and what the capture and the
    // cursor source say changed wakes the view at once.
    static constexpr int StillTicksBeforeIdle = 5;
    static constexpr int IdleTickPeriod = 100;
    bool IsIdle() const { return m_bIdle; }
    // The frame last captured (null when none).
    const QImage& GetCaptureBuffer() const { return m_frame.image; }

    // The hook library's messages.
    void OnSaveCursor(uint32_t nHandle);
    void OnWindowActivated(platform::WindowId activated);

    // Nothing is captured (false) when the area has no width or height or, in application mode, when the window is
    // not presentable now; bChanged when the area's size differs from the page's.
    bool CheckCaptureSize(bool& bChanged, bool bStartCheck = false);
    void ZoomToBetterView(int32_t nZoomType);
    void UpdateScrollSizes();
    void OnZoomChanged(int nKind) override;
    ZoomState GetZoomState() const { return m_zoomState; }
    double GetRelativeZoom() const { return m_dRelativeZoom; }
    // Loads the pointer picture of the options at the pointer size; none when it cannot be loaded.
    void RebuildPicturePointer();
    void ApplyReloadedOptions();

    // Every shape, the selection, the undo and redo rings; the marker counters through the services.
    void ClearAllAnnotation();

    void OnTimer(int nId) override;

    // Draws the highlight for the options into the image with its top-left corner at x, y (SRCAND).
    void DrawHighlightPointer(QImage& image, int x, int y);

    // The window the hook library posts to (0 when there is no display).
    platform::WindowId GetMessageWindow() const;

    // ---- Drawing tools (CZephraViewTools.cpp) ----
    // Tool numbers and commands: viewer/ViewerTools.h. The draw style comes from the options (colour, width 1..30,
    // dash 0..5, arrow kind, brush kind, marker style, font); the canvas's default draw style takes it.
    // The tool a gesture re-arms when it ends: shape type (0: none, select mode after the gesture), drag state,
    // constraint and cursor resource.
    struct SavedToolState {
        int shapeType = 0;
        int dragState = 0;
        bool constrain = false;
        int cursor = FOCursorId::Arrow;
    };
    // Arms the canvas with the tool (shape type, drag state, cursor, draw style); false for tools that arm nothing
    // (4, 9, 11 and numbers outside 0..12), which still become the current tool.
    bool SelectDrawingTool(int nTool);
    // The armed tool's draw style, tracking pen, line-end previews and cursor again from the options; nothing while
    // no shape type is armed.
    void RefreshDrawStyle();
    void BuildToolCursor(int nTool, const FODrawStyle& style);
    void SetToolArrowObjects(int nTool, const FODrawStyle& style);
    static int CycleTool(int nTool, bool bForward);
    // Direct, not undoable, restyles of the selected shapes from the options.
    void ApplyColorToSelection();
    void ApplyLineWidthToSelection();
    void ApplyDashToSelection();
    // The tool cursor stands in for the tools' cursor resources and, while in use, for the system arrow; the eraser
    // shows its own picture.
    void SetCursorFromResource(int nId) override;
    void SetSystemCursor(int nId) override;
    bool OnSetCursor() override;
    void OnSelectMode();
    void OnEraser();
    void OnAutoPan();
    void OnUpdateAutoPan(CFOCmdUI& ui) const;
    void OnPenColor();
    void OnColorSelected(platform::COLORREF cr);
    void OnMoreColors();
    void OnBrushKind(int nCommand);
    void OnNumberStyle(int nCommand);
    void OnNumbersTool();
    void OnDrawTool(int nCommand);
    void OnResetNumbers();
    // Both marker counters back to 0 (the owner's reset when it gave one).
    void ResetMarkerCounters();
    // The tool commands above join the view's command router.
    void RegisterToolCommands();
    // The tool keys, on release after the canvas's own key-up handling (virtual-key code, Ctrl held): Esc, F3,
    // Backspace, Up/Down (width), Left/Right and 1..8 (colour), Space (next tool), Tab (arrow, brush or marker kind),
    // Ctrl with R, O, W, G, N, B, P, L (colour) and with plus or minus (zoom 25 %).
    void OnToolKeyUp(uint32_t nChar, bool bCtrl);
    // One wheel step (delta of 120 a step, summed by the caller): Ctrl zooms, never below 100 %; without Ctrl, at
    // 100 % or with Shift, the colour moves. True when the wheel was used up (no scrolling follows).
    bool OnToolMouseWheel(bool bCtrl, bool bShift, int nDelta);
    int GetCurrentTool() const { return m_nCurrentTool; }
    const SavedToolState& GetSavedToolState() const { return m_savedTool; }
    SavedToolState m_savedTool;
    bool IsToolCursorInUse() const { return m_bToolCursorInUse; }
    const QImage& GetToolCursorImage() const { return m_toolCursorImage; }
    // What the pointer tools take from the armed tool: the brush kind and half width, the tracking pen and the two
    // line-end previews (null when the kind has no end; owned by the view).
    int GetBrushStyle() const { return m_nBrushStyle; }
    int GetBrushHalfWidth() const { return m_nBrushHalfWidth; }
    const platform::Pen& GetToolTrackPen() const { return m_toolTrackPen; }
    CFOBaseEndObject* GetStartArrowPreview() const { return m_pStartPreview; }
    CFOBaseEndObject* GetEndArrowPreview() const { return m_pEndPreview; }

    // ---- Frame, commands and pointer rules (CZephraViewCommands.cpp) ----
    // The frame that hosts the view (not owned; set by the frame).
    void SetMainFrame(CMainFrame* pFrame) { m_pMainFrame = pFrame; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

    void OnClearAll() { ClearAllAnnotation(); }
    void OnZoomToFit();
    void OnZoomIn25();
    void OnZoomOut25();
    void OnDrawingToolbar();
    void OnUpdateDrawingToolbar(CFOCmdUI& ui) const;
    void OnShortcutKeys();

    // Text format of the selected shapes (the Font bar): one undoable step each, nothing without a selection.
    void OnTextFormat(int nCommand);
    void OnUpdateTextFormat(CFOCmdUI& ui) const;
    // The font name box: the font option, and the face of the selected shapes while the frame is visible.
    void OnFontNameChanged(const QString& strFace);
    // The font size box (height in twips): ignored at 0 or below and while the frame is hidden.
    void OnFontSizeChanged(int nHeightTwips);
    // The first selected shape's face and height (twips); false with nothing selected.
    bool GetSelectionCharFormat(QString& strFace, int& nHeightTwips) const;
    // Every selected text shape is sized to its text again.
    void RefreshSelectedTextShapes();

    // Code 99 is the canvas's own end; any other stores a changed text as one step and re-arms the saved tool.
    void EndTextEdit(int nCode, int nArg2, int nArg3) override;
    using CFODrawView::EndTextEdit;

    // The view's rules after the canvas's own handling of the same press; nDrag and nType are the drag state and
    // shape type from before the canvas's handling.
    void AfterLButtonUp(uint32_t nFlags, const platform::Point& point, int nDrag, int nType);
    void AfterLButtonDblClk(uint32_t nFlags, const platform::Point& point, int nDrag);
    void AfterRButtonUp(uint32_t nFlags, const platform::Point& point);
    void OnLButtonDblClk(uint32_t nFlags, const platform::Point& point) override;
    void OnRButtonUp(uint32_t nFlags, const platform::Point& point) override;

    // The context menu (menu 378) with its commands bound to the view's router; the caller owns it.
    QMenu* CreateContextMenu();
    // Whether the drag state is one that re-arms the saved tool on release.
    static bool IsDrawnState(int nDrag);
    // ---- Picture export (CZephraViewExport.cpp) ----
    static constexpr int ExportCommandId = 34032; // registered in the view's command router
    // Command 34032: asks for a file (confirming before an existing file is replaced), writes the page to it and
    // tells the presenter when the file could not be written.
    void OnExport();
    // Export is enabled only while the main frame shows.
    void OnUpdateExport(CFOCmdUI& ui) const;
    // The file the presenter chose for the export; empty when the dialog was cancelled.
    virtual QString ChooseExportPath();
    // The page at its own size: the captured picture, every shape, the ink; null when no picture of that size can
    // be made.
    QImage RenderPageForExport();
    // Writes the page to the path (".png" appended when the file name has no extension); false, after telling the
    // presenter, when nothing could be written.
    bool ExportToFile(QString strPath);

    // ---- Tablet ink (CZephraViewInk.cpp) ----
    // Makes the ink overlay when the computer has a stylus and the digital-ink option is on, else drops it.
    void InitInk();
    CInkOverlay* GetInkOverlay() const { return m_pInk.get(); }
    // The pen tool writes ink (true when the overlay now inks); the select paths select ink; other tools disable it.
    bool EnableInkPen();
    void EnableInkSelect();
    void DisableInk();
    // The drawing colour and line width of the options become the ink's drawing attributes.
    void RefreshInkAttributes();
    // The eraser's hook: ink within the eraser's radius of the client point goes.
    void EraseInkAt(int x, int y);
    // Delete and Select All act on the page's ink as well.
    void DeleteSelectedInk();
    void SelectAllInk();
    void ClearInk();

    // ---- The canvas's hooks (CZephraViewCanvasHooks.cpp) ----
    // The tool keys and the tool wheel after the canvas's own key and before its scrolling; the eraser also erases
    // ink; Delete and Select All also act on ink; the bands draw with the armed tool's tracking pen.
    void OnKeyUp(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers) override;
    // In the open text box the zoom chords (Ctrl with the keypad's plus and minus, Ctrl with the main keyboard's
    // plus, = and minus) zoom as outside it, at the same moment (the keypad's at the press, the main keyboard's at the
    // release); the zoom ends the edit first, its text kept. The box types nothing for them.
    bool OnEditorKey(QKeyEvent* e) override;
    bool OnMouseWheel(uint32_t nFlags, int nDelta, const platform::Point& point) override;
    void OnEraseAt(const platform::Point& point) override;
    // The pointer hints steer the ink: 0 (nothing under the pointer in the select state) selects ink, 1 (a shape or
    // handle under it) disables the overlay so the shapes take the pointer, 2 (a press used by the shapes) empties
    // the ink's selection.
    void OnPointerHint(int nCode) override;
    // The "draw over the shape" option of the preferences, read at each press: on, a drawing tool's press on a shape
    // starts the tool's shape there; off, it selects and drags the shape (Alt draws over it then).
    bool DrawsOverShapes() const override;
    // While the overlay is enabled and no ink selection is busy, it shows the tool cursor as its pointer; otherwise
    // its default pointer.
    void OnCursorShown() override;
    void OnEditDelete() override;
    void OnEditSelectAll() override;
    // The canvas's cancel; an edit that a shape took from an armed tool gives the tool back, as its release would.
    void CancelGesture() override;
    int BeginBandDraw(platform::DeviceContext* pDC, bool bInvert) override;
    // The armed tool's brush kind and half width and its line-end previews go to the canvas's pointer tools; the pen
    // writes ink when the overlay exists, every other tool leaves ink alone.
    void PassToolToCanvas();

    // Painting, the composition of the paint buffer and the copy to the window, runs under the catch convention: a
    // shape that fails to draw is logged and the view goes on working.
    void UpdateBackBuffer() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void DrawBackground(platform::DeviceContext* pDC, const platform::Rect& rect) override;
    platform::Rect OpaqueBackgroundRect() const override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    // The pointer as drawn into the kept frame: the picture's rectangle in frame pixels, its kind and picture.
    struct PointerMark {
        platform::Rect rect;
        int type = -1;
        qint64 key = 0;
        bool operator==(const PointerMark&) const = default;
    };
    // Brings the kept frame up to date; true when a whole frame was copied (or none could be), else the page
    // rectangles whose background changed.
    bool CaptureChanges(platform::ScreenCapture::Changes changes, const std::optional<platform::Point>& position,
                        std::vector<platform::Rect>& changed);
    void CaptureWholeFrame(const platform::Rect& area, const std::optional<platform::Point>& position);
    PointerMark PointerMarkFor(const std::optional<platform::Point>& position);
    void DrawPointer(const PointerMark& mark);
    void RestoreUnderPointer();
    // After a tick: a still one counts towards the idle ticks, any other one ends them.
    void NoteTick(bool bStill);
    void EnterIdle();
    void LeaveIdle();
    void ResetIdle();
    void InvalidateChangedBackground(const std::vector<platform::Rect>& changed);
    void ApplyAreaSize();
    void AutoPanToCursor(const std::optional<platform::Point>& position);
    bool IsInFront(platform::WindowId window);
    void InstallHook();
    const QImage& HighlightImage();
    const QImage& PictureImage();
    void RegisterViewCommands();
    void ReArmSavedTool(bool bClearSelection);
    void EnterSelectMode();
    // No tool armed, none saved, the tool cursor out of use, the system arrow; the drag state as given. A gesture in
    // progress is cancelled first.
    void DisarmTool(int nDragState);
    // Restyles each selected shape that has a style record, and every shape a selected group holds at any depth; then
    // repaints what they covered before and cover after, once.
    void RestyleSelection(const std::function<void(CFODrawShape&, CFOCompProperties&)>& restyle);
    void ChangeSelectedShapes(int nPropId, int32_t nValue, bool bBool);
    int32_t FirstSelectedInt(int nPropId, int32_t nDefault) const;

    CMainFrame* m_pMainFrame = nullptr;
    int m_nPressDrag = 0;
    int m_nPressType = 0;

    ZephraViewServices m_services;
    PresentingState m_state = IViewerCommandTarget::Stopped;
    bool m_bLive = false;
    int m_nTimerPeriod = 0;
    platform::ScreenCapture::Frame m_frame;
    platform::Rect m_frameArea; // the area the kept frame was copied for
    bool m_bWholeFrameNext = true;
    // Something on the screen changed this tick (or it is unknown); the source monitor as last asked.
    bool m_bScreenMayHaveChanged = true;
    platform::MonitorHandle m_sourceMonitorHandle = 0;
    platform::Rect m_sourceMonitorRect;
    PointerMark m_pointerMark; // drawn into the kept frame
    QImage m_underPointer;     // the frame's pixels under it (m_pointerMark.rect clipped to the frame)
    platform::Rect m_underRect;
    platform::CursorSource::Cursor m_cursor;
    uint32_t m_nCursorHandle = 0;
    ZoomState m_zoomState = ZoomActual;
    double m_dRelativeZoom = 1.0;
    std::unique_ptr<platform::MessageEndpoint> m_pEndpoint;
    std::unique_ptr<CInkOverlay> m_pInk; // null without ink
    bool m_bHookInstalled = false;
    int m_nStillTicks = 0;
    bool m_bIdle = false;
    // Watch the capture's and the cursor source's descriptors while idle.
    std::unique_ptr<QSocketNotifier> m_pScreenNotifier;
    std::unique_ptr<QSocketNotifier> m_pPointerNotifier;

    // Made once per setting, drawn into every frame.
    QImage m_highlight;
    int32_t m_highlightKey[4] = {-1, -1, -1, -1};
    QImage m_picture;
    int m_nPictureHotspot = 0;
    // The picture file as it was at a try that failed (its path, its size or -1 when there was none, its time).
    struct PictureFileStamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const PictureFileStamp&) const = default;
    };
    static PictureFileStamp StampOf(const QString& path);
    std::optional<PictureFileStamp> m_failedPicture;

    // Drawing tools (CZephraViewTools.cpp).
    FODrawStyle BuildToolStyle();
    void ApplyTrackPen(int nTool, FODrawStyle& style);
    bool IsFrameVisible() const;
    void DropToolArrowObjects();
    int m_nCurrentTool = 13;
    QImage m_toolCursorImage;
    QCursor m_toolCursor;
    bool m_bToolCursorInUse = false;
    bool m_bShowingToolCursor = false;  // the tool cursor is the view's cursor now
    std::optional<QCursor> m_ownCursor; // a picture of the viewer's own cursor ids
    int m_nBrushStyle = 1;
    int m_nBrushHalfWidth = 11;
    platform::Pen m_toolTrackPen;
    CFOBaseEndObject* m_pStartPreview = nullptr; // one reference each
    CFOBaseEndObject* m_pEndPreview = nullptr;
};
