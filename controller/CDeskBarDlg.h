// The desk bar: the base of the controller's main dialog. The presenter drags the dialog to an edge of the monitor it
// is on, where it docks as a dock window; by default it then auto-hides, leaving a strip of its frame on the screen,
// slides into view when the mouse comes over that strip (or the window is activated, or something is dragged onto
// it) and slides away again when the mouse leaves. Away from the edges it floats like an ordinary window.
//
// Edges: 0 left, 1 top, 2 right, 3 bottom; -2 floating (registered, no reserved space); -1 not registered.
//
// There is no shell that negotiates desk-bar places on X11: the bar works out its docked place itself from the work
// area of its monitor (platform::DeskBarShell does the window work). While registered (floating or docked) the bar is
// a dock window without a frame: above the other windows and out of the task bar. Geometry is per monitor, in virtual-desktop
// coordinates that need not start at 0,0. A bar docked without auto-hide reserves its strip with a strut, which is
// only possible at an outer edge of the whole screen: at an edge between two monitors it docks without one. Only one
// auto-hide bar per edge of a monitor is allowed, among the bars of this process (no other program can tell).
//
// The dialog can be dragged by its background (the docked bar has no title bar): the drag follows the move loop
// (OnEnterSizeMove, OnMoving on every step, OnExitSizeMove at the release). UI thread only.
#pragma once

#include "platform/DeskBarShell.h"
#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

#include <QCursor>
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

class CDeskBarDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { EdgeNone = -1, EdgeFloat = -2, EdgeLeft = 0, EdgeTop = 1, EdgeRight = 2, EdgeBottom = 3 };
    // Allowed-change flags.
    enum : unsigned { AllowSides = 1, AllowTopBottom = 2, AllowFloat = 4, FollowAutoHide = 0x10, FollowOnTop = 0x20 };
    // Shell state bits.
    enum : unsigned { StateAutoHide = 1, StateAlwaysOnTop = 2 };
    // The edges of its monitor at which the bar may dock (the owner's GetAllowedEdges).
    struct Edges {
        bool left = true;
        bool top = true;
        bool right = true;
        bool bottom = true;
        // False for -1 and -2 too: only the four edges are judged.
        bool Allows(int nEdge) const;
    };
    static constexpr int kHideTimerId = 100;
    static constexpr int kHideTimerMs = 500;

    // The state record (kept as the shell's 48-byte record is laid out).
    struct AppBarState {
        int32_t cbSize = 48;
        int32_t nEdge = EdgeNone;
        int32_t bAutohide = 1;
        int32_t bAlwaysOnTop = 1;
        std::array<int32_t, 4> nDockedSize{};
        platform::Rect rcFloat;
    };

    // shell: the desktop's services; null takes DeskBarShell::Create().
    explicit CDeskBarDlg(QWidget* parent = nullptr, std::unique_ptr<platform::DeskBarShell> shell = nullptr);
    ~CDeskBarDlg() override;

    void InitDocking(int nEdge, bool bDocking);
    // The bar takes part in docking (the owner's docking flag); AppBarDocking registers it only while this is on.
    void SetDockingEnabled(bool bDocking) { m_bDocking = bDocking; }
    void AppBarDocking(bool bDock);
    void SetState(int nEdge);
    // The edge for the point, or -2, judged on the monitor nearest to AllowedEdgesPlace(): the one whose edges
    // GetAllowedEdges allows, wherever the point lies.
    int GetEdgeFromPoint(unsigned flags, int x, int y);
    // Proposes the docked rectangle of the edge (nothing for -2 and -1); false when nothing was proposed.
    bool GetRect(int nEdge, platform::Rect& rect);
    bool AdjustLocationForAutohide(bool bShow, platform::Rect& rect);
    void SlideWindow(const platform::Rect& target);
    void ShowHidden(bool bShow, bool bAnimate);
    void ShowInTaskBar(bool bShow);
    void ShowForDrag();
    // Slides the bar hidden at its edge into view on the presenter's request (not the pointer's): it stays in view,
    // whether or not the window manager gives the dock window the activation, until the presenter works in another
    // window or the pointer has been on it and left.
    void BringIntoView();
    // The bar brought into view stays there until the presenter works elsewhere or the pointer has been on it.
    bool IsHeldInView() const { return m_bHeld; }
    // After the owner changed the window's size: a docked bar goes back to its edge, shown or hidden as it was (a
    // hidden bar keeps its strip on the screen, where the pointer brings it back); a floating one keeps its place
    // with the new size.
    void KeepDockedPlace();
    // Keeps the bar above the window: a full-screen window over the bar's place, which the window manager stacks
    // above every window raised beside it (the bar is then the window's own for the window manager, and stays
    // above it, slid into view or hidden with its strip). 0 lets the bar go back to the windows it belongs to.
    void StayAbove(platform::WindowId window);
    platform::WindowId StaysAbove() const { return m_stayAbove; }
    unsigned MimicState(unsigned changed, unsigned state);
    // 0-3 for the edge on which this bar is the auto-hide bar, else -1.
    int FindAutoHideEdge() const;

    // The move loop (also driven by the background drag).
    void OnEnterSizeMove();
    void OnMoving(platform::Rect& rect);
    void OnExitSizeMove();
    // The desktop's notifications: the work area changed (ABN_POSCHANGED), the state changed (ABN_STATECHANGE).
    enum : int { NotifyStateChange = 0, NotifyPosChanged = 1, NotifyFullScreenApp = 2, NotifyWindowArrange = 3 };
    void OnAppBarCallbackMsg(int notification, intptr_t lParam);

    // The window's rectangle on the screen with its frame.
    platform::Rect WindowRect() const;
    // The rectangle of the monitor the bar docks on, and the part of it not taken by others' struts.
    platform::Rect DockScreenRect() const;
    platform::Rect DockWorkArea() const;

    int GetEdge() const { return m_state.nEdge; }
    // The proposed edge while there is one, else the current edge.
    int GetEffectiveEdge() const { return m_nProposedEdge != EdgeNone ? m_nProposedEdge : m_state.nEdge; }
    int GetProposedEdge() const { return m_nProposedEdge; }
    void SetProposedEdge(int nEdge) { m_nProposedEdge = nEdge; }
    bool IsRegistered() const { return m_bRegistered; }
    bool IsDockingEnabled() const { return m_bDocking; }
    bool IsBarShown() const { return m_bShown; }
    bool IsInTaskBar() const { return m_bInTaskBar; }
    bool IsRestorePending() const { return m_bRestorePending; }
    int GetLastDockedEdge() const { return m_nLastDockedEdge; }
    const AppBarState& GetAppBarState() const { return m_state; }
    bool IsAutoHide() const { return m_state.bAutohide != 0; }
    void SetAutoHide(bool bAutoHide) { m_state.bAutohide = bAutoHide ? 1 : 0; }
    void SetFloatRect(const platform::Rect& rect) { m_state.rcFloat = rect; }
    void SetClickMode(bool bClickMode) { m_bClickMode = bClickMode; }
    bool IsClickMode() const { return m_bClickMode; }
    void SetReHide(bool bReHide) { m_bReHide = bReHide; }
    bool CanReHide() const { return m_bReHide; }
    // The owner's cursors for the left, right, top and bottom edge (click mode, hidden bar).
    void SetEdgeCursors(const QCursor& left, const QCursor& right, const QCursor& top, const QCursor& bottom);
    void SetFrameSize(int cx, int cy) { m_cxFrame = cx; m_cyFrame = cy; }
    // The callback message the owner registered (kept for the owner; the notifications arrive as calls here).
    void SetCallbackMessage(unsigned message) { m_nCallbackMessage = message; }
    unsigned GetCallbackMessage() const { return m_nCallbackMessage; }
    platform::DeskBarShell& Shell() { return *m_shell; }

    // Process-wide: the bar slid away for the first time since docking was switched on.
    static bool IsNoticeShown();

    // The rules of the bar on a given screen rectangle, apart from the window (tables in the tests).
    static int EdgeFromPoint(const platform::Rect& screen, unsigned flags, const platform::Point& point,
                             const Edges& allowed, int cxScroll, int cyScroll);
    // The docked rectangle at the edge of the area for a window of size w x h, the other coordinates kept but held
    // inside the area where they fit.
    static platform::Rect DockedRect(int nEdge, const platform::Rect& proposed, const platform::Rect& area);
    // Moves the rectangle to the shown or hidden place at the edge of the screen; true when it moved.
    static bool AutoHidePosition(int nEdge, bool bShow, platform::Rect& rect, const platform::Rect& screen,
                                 int cxFrame, int cyFrame);
    struct SlidePlan {
        int steps = 0;
        double step = 0;     // pixels a step, toward the target
        bool horizontal = true;
        int travel = 0;      // signed
    };
    static SlidePlan PlanSlide(const platform::Rect& from, const platform::Rect& to, bool firstSlide);
    // Index of the nearest monitor lying beyond the edge of the monitor rectangle (beside it for the left and right
    // edges, overlapping it vertically; above or below it for the top and bottom, overlapping it horizontally), or -1
    // when that edge is an outer edge of the screen.
    static int NeighbourIndex(const std::vector<platform::MonitorInfo>& monitors, const platform::Rect& monitor,
                              int nEdge);

protected:
    // Hooks, in the order of the bar's virtual operations.
    virtual void OnStateChanging(int /*nEdge*/) {}
    virtual void OnAutoHideRefused();
    virtual void OnFullScreenApp(bool /*bOpen*/) {}
    virtual void OnAppBarPosChanged();
    virtual void OnAppBarStateChange(unsigned changed, unsigned state);
    virtual void OnWindowArrange(bool /*bBegin*/) {}
    // The height of the bar's screen (its monitor).
    virtual int GetScreenHeight();
    virtual void OnAutoHidden(int /*nEdge*/) {}
    // The bar hidden at its edge has come back into view.
    virtual void OnAutoShown() {}
    // The edges at which the bar may dock, for the monitor nearest to AllowedEdgesPlace(); all four here.
    virtual void GetAllowedEdges(Edges& allowed);
    virtual void OnBarDestroy();
    // The place whose monitor GetAllowedEdges judges: the dragged rectangle while a move is being judged, the monitor
    // a dock is being decided on, else the window's rectangle.
    platform::Rect AllowedEdgesPlace() const { return m_allowedEdgesPlace ? *m_allowedEdgesPlace : WindowRect(); }

    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The background drag's moves and release (seen by the window before its children); true when taken.
    bool OnDragEvent(QEvent* event);
    // The pointer lies within twice the double-click distance of the bar.
    bool IsPointerNear() const;
    void OnHideTimer();
    void OnActivate(bool bActive);
    void UpdateEdgeCursor();
    // Places the window's frame at the rectangle.
    void PlaceWindow(const platform::Rect& rect);
    // Once the window manager has shown the dock window: the place Qt holds for it is made the one it has on the
    // screen (the window manager may not report where it put a frameless dock window, and Qt would go on taking
    // it for lying at 0,0: menus and the edge rules would then work from the wrong place).
    void KeepPlaceOfShownWindow();
    // The dock window type on or off; the window is taken off the screen for the change while it is shown.
    void SetDockType(bool bDock);
    // Writes the window the bar stays above as the one it belongs to (the toolkit writes its own each time it shows
    // the window), or the toolkit's back once it stays above none.
    void ApplyStayAbove();
    void ReserveStrip(int nEdge, const platform::Rect& rect);
    void ReleaseStrip();
    std::optional<platform::MonitorInfo> DockMonitor() const;
    // The monitor on which the bar docks at the edge, from the one it is on: an edge the owner does not allow there
    // (one between two monitors) is taken at the screen's outer edge in that direction.
    platform::MonitorHandle MonitorForEdge(platform::MonitorHandle from, int nEdge);
    // The floating bar about to hide toward the edge remembered from the last run: when that edge of its monitor lies
    // between two monitors, the bar moves to the monitor whose edge it is outward (MonitorForEdge), at the same place
    // on it as far as it fits.
    void MoveToMonitorForEdge(int nEdge);
    bool ClaimAutoHide(int nEdge);
    void ReleaseAutoHide();
    platform::WindowId Id();

    std::unique_ptr<platform::DeskBarShell> m_shell;
    unsigned m_nCallbackMessage = 0;
    bool m_bDocking = true;
    bool m_bReHide = true;
    int m_cxFrame = 3;
    int m_cyFrame = 3;
    bool m_bClickMode = false;
    std::array<QCursor, 4> m_edgeCursors; // left, right, top, bottom
    bool m_bHaveEdgeCursors = false;
    bool m_bFirstSlide = true;
    int m_nLastDockedEdge = 0;
    bool m_bInTaskBar = true;
    bool m_bRegistered = false;
    bool m_bRestorePending = false;
    unsigned m_nLastShellState = 0;
    AppBarState m_state;
    unsigned m_nAllowed = AllowSides | AllowTopBottom | AllowFloat;
    int m_nProposedEdge = EdgeNone;
    bool m_bShown = false;
    // Brought into view on request: the hide timer leaves it until the pointer has been on it or another window
    // than the one active then (m_heldActive) has become the active window.
    bool m_bHeld = false;
    platform::WindowId m_heldActive = 0;

    platform::WindowId m_stayAbove = 0;
    // The window the toolkit made the bar belong to, put back when it stays above none; set while replaced.
    std::optional<platform::WindowId> m_toolkitOwner;

    int m_nHideTimer = 0;
    bool m_bDockType = false;
    bool m_bSliding = false;
    // The monitor of the docked bar (the hidden bar lies mostly off it).
    platform::MonitorHandle m_dockMonitor = 0;
    std::optional<platform::Rect> m_allowedEdgesPlace;
    // The native window whose showing is watched (a new one is made when the window type changes).
    QPointer<QWindow> m_watchedWindow;
    // The strip this bar reserves, if any, so that its own strut does not push it inward.
    std::optional<platform::Strut> m_reserved;
    platform::Rect m_reservedRect;
    // The background drag.
    bool m_bPressed = false;
    bool m_bDragging = false;
    QPoint m_dragStart;
    platform::Rect m_dragStartRect;
};
