// The viewer's view: the drawing view over the document's page, with the presenting engine that shows the capture
// area live as the page background on the audience monitor.
//
// Presenting:
// - The state is 0 running, 1 paused (Pause command), 2 paused by itself (application mode), 3 stopped. Timer 99
//   runs only while the state is 0, with the period 1000 / frames per second (integer division, 4 to 50 fps).
// - Each tick brings the capture area up to date (CheckCaptureSize): when its size differs from the page's, the page
//   takes the area's size and the zoom is applied again. Then the view pans to the pointer and is repainted whole;
//   the copy from the screen happens in that paint (DrawCapturedBackground), once per paint and only while running.
// - The capture buffer is the frame the screen capture gives; the capture keeps its memory per size, and the view
//   keeps the last frame, so a paused view still paints the last frame and annotation is drawn over it. A frame is
//   only kept when it matches the area's size (a frame cut by the screen's edge is placed at its offset). The frame
//   goes into the page with one scaled block transfer; the pointer is drawn into the frame (the actual cursor, a
//   highlight combined with SRCAND, or a picture), from images made once per setting, never per frame.
// - In application mode the view follows the hook library's messages: another window activated while the presented
//   one is in front pauses (state 2), the presented one activated again resumes; the presented window gone stops
//   with the stopped event. Nothing is sent once stopped, so a late message never gives a second stopped event.
// - The services (screen capture, cursor, windows, capture target, options, events) are given by the owner; the
//   view reaches no process-wide instance of them.
//
// UI thread only.
#pragma once

#include "annotation/canvas/CFODrawView.h"
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "viewer/IViewerCommandTarget.h"

#include <QImage>

#include <functional>
#include <memory>

class CCaptureTarget;
class CInkOverlay;
class COptions;
class CZephraDoc;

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
    // The program's folder: the default pointer picture lies under it.
    QString strModuleFolder;
    // The stopped event and the zoom-changed event (state, percent); either may be empty.
    std::function<void()> onStopped;
    std::function<void(int32_t, int32_t)> onZoomChanged;
    // Clears the annotation's side state the view does not own (marker counters); may be empty.
    std::function<void()> onAnnotationCleared;
    // Whether this computer has a stylus (the core's tablet flag); ink needs it and the digital-ink option.
    bool bTablet = false;
};

class CZephraView : public CFODrawView {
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

    void StartPresenting();
    void PausePresenting();
    void StopPresenting(bool bNotify);
    void StopIfMonitorsInvalid();
    PresentingState GetPresentingState() const { return m_state; }
    bool IsLive() const { return m_bLive; }
    int GetCaptureTimerPeriod() const { return m_nTimerPeriod; }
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
    void RebuildPicturePointer();
    void ApplyReloadedOptions();

    // Every shape, the selection, the undo and redo rings; the marker counters through the services.
    void ClearAllAnnotation();

    void OnTimer(int nId) override;

    // Draws the highlight for the options into the image with its top-left corner at x, y (SRCAND).
    void DrawHighlightPointer(QImage& image, int x, int y);

    // The window the hook library posts to (0 when there is no display).
    platform::WindowId GetMessageWindow() const;

    // ---- Picture export (CZephraViewExport.cpp) ----
    static constexpr int ExportCommandId = 34032; // registered in the view's command router
    // Command 34032: asks for a file (confirming before an existing file is replaced), writes the page to it and
    // tells the presenter when the file could not be written.
    void OnExport();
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

protected:
    void DrawBackground(platform::DeviceContext* pDC, const platform::Rect& rect) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool CaptureFrame();
    void DrawPointer(QImage& image);
    void ApplyAreaSize();
    void AutoPanToCursor();
    bool IsInFront(platform::WindowId window);
    void InstallHook();
    const QImage& HighlightImage();
    const QImage& PictureImage();

    ZephraViewServices m_services;
    PresentingState m_state = IViewerCommandTarget::Stopped;
    bool m_bLive = false;
    int m_nTimerPeriod = 0;
    platform::ScreenCapture::Frame m_frame;
    platform::CursorSource::Cursor m_cursor;
    uint32_t m_nCursorHandle = 0;
    ZoomState m_zoomState = ZoomActual;
    double m_dRelativeZoom = 1.0;
    std::unique_ptr<platform::MessageEndpoint> m_pEndpoint;
    std::unique_ptr<CInkOverlay> m_pInk; // null without ink
    bool m_bHookInstalled = false;

    // Made once per setting, drawn into every frame.
    QImage m_highlight;
    int32_t m_highlightKey[4] = {-1, -1, -1, -1};
    QImage m_picture;
    int m_nPictureHotspot = 0;
    bool m_bPictureTried = false;
};
