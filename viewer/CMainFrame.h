// The viewer's main frame: a frameless tool window without a task-bar entry that covers the audience monitor and
// hosts the view. It is hidden until presenting starts, is shown without taking the focus (the presented window
// keeps it, or application mode would pause at once), and stays above the other windows.
//
// Closing by the window manager (Alt+F4, the close button of a task list) is ignored; only CloseForExit closes it.
// A display change (a screen added or removed, a geometry change) re-places the frame on the audience monitor and
// stops presenting, with the stopped event, when the monitors are no longer valid.
//
// The frame hosts the command bars (the "Font" bar shown while a text box is edited, the keyboard shortcuts) and the
// floating "Drawing Tools" pane that holds the drawing tool bar. The pane is closed at first, opened with
// annotation, and remembered (open, rolled up) across a hide and show of the frame; whenever it shows it is kept on
// the audience monitor. The frame has no status bar: the commands' status texts serve as tool tips.
//
// At construction the frame completes the capture target's monitors and area (InitDefaults), so that a Start that no
// SwitchtoMonitor preceded has both monitors, and makes the annotation's model manager with its first page (1000):
// the frame owns the manager, the view joins it. The manager goes first when the frame is destroyed.
//
// UI thread only.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class CCaptureTarget;
class CDlgDrawtoolsBar;
class CExtDataManager;
class CViewDrawToolsTarget;
class CDrawingPane;
class CTKFloatCommandBars;
class CZephraView;
class QScreen;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(CCaptureTarget& target, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The view becomes the central widget (owned by the frame from then on).
    void SetView(CZephraView* pView);
    CZephraView* GetView() const { return m_pView; }
    // The annotation's pages (never null while the frame lives).
    CExtDataManager* GetModelManager() const { return m_pModelManager.get(); }

    // Moves the frame over the audience monitor; hides it when that monitor is not live. False when hidden.
    bool PlaceOnViewerMonitor();
    // Shown over the audience monitor, on top, without activation.
    void ShowPresenting();
    // Asked first by ShowPresenting: true when the frame's window was unmapped behind the frame's back (it still
    // counts as shown then, and is mapped again).
    void SetBeforeShowHandler(std::function<bool()> handler) { m_onBeforeShow = std::move(handler); }
    // Told just before the frame hides its shown window itself.
    void SetBeforeHideHandler(std::function<void()> handler) { m_onBeforeHide = std::move(handler); }
    // Ends the frame's life: the close that is not ignored.
    void CloseForExit();

    // Called after every display change (after re-placing the frame).
    void SetDisplayChangedHandler(std::function<void()> handler) { m_onDisplayChanged = std::move(handler); }
    void OnDisplayChanged();

    // ---- Command bars ----
    CTKFloatCommandBars* GetCommandBars() const { return m_pCommandBars; }
    // Shows the Font bar above a text box whose top-left is at the screen point x, y (the bar's bottom 5 pixels
    // above it, counting at least 36 for the bar), or hides it.
    void ShowFontBar(int x, int y, bool bShow);
    void EnableShortcuts(bool bEnable);
    // The status text of a command: its string's first line.
    static QString GetMessageString(int nId);

    // ---- The drawing pane ----
    CDrawingPane* GetDrawingPane() const { return m_pPane; }
    // The drawing tool bar made for the view's options (null without a view or options); its bars are made the
    // first time the frame is placed on the audience monitor.
    CDlgDrawtoolsBar* GetDrawingToolBar() const { return m_pToolBar; }
    // The drawing tool bar goes into the pane (which owns it from then on).
    void SetDrawingToolBar(QWidget* pBar);
    // Before the frame hides (false): the pane's open and rolled-up states are remembered and the pane closed. When
    // the frame shows (true): the pane comes back as it was, on the audience monitor.
    void ShowHideDrawingPane(bool bShow);
    // Shows the pane on the audience monitor, above the frame.
    void OpenDrawingPane();
    void ToggleDrawingPane();
    bool IsDrawingPaneOpen() const;
    // A pane with a corner off the audience monitor goes back to its right edge minus its width minus 50, 50 below
    // its top.
    void KeepPaneOnMonitor();
    // The pane's frame takes the size the drawing tool bar asks for, without moving.
    void ResizeDrawingPane(int cx, int cy);
    bool WasPaneOpen() const { return m_bPaneWasOpen; }
    bool WasPaneRolledUp() const { return m_bPaneWasRolledUp; }

    // ---- Skin ----
    // Skin 1 to 4 gives the Font bar and the drawing pane the colours of the Blue, LightBlue, Aqua or Silver scheme
    // (the controller's); any other number the plain look. The number is remembered.
    void SetSkin(int nNumber);
    // The viewer's skin number of the skin command the options store (34204 to 34207 give 1 to 4, anything else 0).
    static int SkinNumberOf(int nStoredSkin);
    int GetSkin() const { return m_nSkin; }
    // The colour scheme file of a skin number; empty when the number has no skin.
    static QString SkinScheme(int nNumber);

    void setVisible(bool bVisible) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void WatchScreen(QScreen* pScreen);
    void MarkSkipTaskbar();
    void HideShown();

    CCaptureTarget& m_target;
    std::unique_ptr<CExtDataManager> m_pModelManager;
    CZephraView* m_pView = nullptr;
    CTKFloatCommandBars* m_pCommandBars = nullptr; // child of the frame
    CDrawingPane* m_pPane = nullptr;               // owned here (a top-level window)
    CDlgDrawtoolsBar* m_pToolBar = nullptr;        // owned by the pane
    std::unique_ptr<CViewDrawToolsTarget> m_pToolsTarget; // outlives the pane and its bar
    bool m_bPaneWasOpen = false;
    bool m_bPaneWasRolledUp = false;
    int m_nSkin = 0;
    bool m_bExit = false;
    std::function<void()> m_onDisplayChanged;
    std::function<bool()> m_onBeforeShow;
    std::function<void()> m_onBeforeHide;
};
