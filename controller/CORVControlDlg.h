// The controller's main dialog: the presenter's commands (menu bar, "Control Tools" tool bar, tray menus, the two
// global hot keys), the presenting state they keep, the status bar with the audience-monitor chooser, and the
// viewer's events (its stopped event resets the buttons; its zoom state is kept for the next start). The window
// class "OrvantaControl" is taken by the application's endpoint, which shows this dialog when a second controller
// start asks for it.
//
// Every command has a number (QAction::data()), and OnCommand runs it, whichever menu, bar or key it came from;
// the checked and enabled states of the commands follow the state after every change (UpdateCommandStates).
// Commands that open one of the program's secondary dialogs (preferences, monitors, about, help, update check,
// close question, share prompt) run through their own handler, which does what surrounds the dialog.
//
// Presenting state: 0 stopped, 1 presenting, 2 paused. Zoom state: 0 original size, 1 fitted, 2 other. UI thread
// only.
#pragma once

#include "controller/CDeskBarDlg.h"
#include "controller/CPresentingHost.h"
#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <initializer_list>

class CSelectforStart;
class CSharePopupBar;
class CViewerLink;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QVBoxLayout;

class CORVControlDlg : public CDeskBarDlg, public CPresentingHost {
    Q_OBJECT
public:
    // The link outlives the dialog. strViewerProgram: the viewer to start when no viewer answers.
    CORVControlDlg(CViewerLink& link, const QString& strViewerProgram, QWidget* parent = nullptr);
    ~CORVControlDlg() override;

    enum State { Stopped = 0, Presenting = 1, Paused = 2 };
    int State() const { return m_nState; }
    int32_t ZoomState() const;

    // The rest of the start-up once the dialog exists: placement, skin, hot keys, tray icon, timer 1, the monitors
    // sent to the viewer (bConnectViewer: the viewer is linked first, started when needed).
    void OnInitDialog(bool bConnectViewer);
    bool IsInitialized() const { return m_bInitialized; }

    // Runs a command by its number; false for a number the dialog does not know.
    bool OnCommand(unsigned nCommand);
    // The command's action in the menus and bars (the first one made); null when there is none.
    QAction* CommandAction(unsigned nCommand) const;

    // Command 26027: shows the dialog, restores it when minimised and brings it to the front.
    void ShowMainPane();

    // Tells the viewer the presenting and the audience monitors of the capture target (after linking the viewer and
    // on every display change, so that both programs agree), and fills the monitor chooser again.
    void SendMonitors();
    void OnDisplayChange() { SendMonitors(); }

    int GetPresentingState() const override { return m_nState; }
    QWidget* MainWindow() override { return this; }
    void OnStart() override;
    void OnPause() override;
    void OnStop() override;
    // Id 1 Start/Pause, id 2 Stop. A key read while a command waits for the viewer runs after it, in the order
    // pressed, on the state the command left; the Stop key darkens the audience at once.
    void OnHotKey(int nId);
    void SendPointerSettings();
    // The area selector's rectangle: fitted into the source monitor, taken when valid (and sent while presenting).
    void ApplyArea(const platform::Rect& area) override;
    // New presenting and audience monitors (the monitor chooser, the monitor dialog's result).
    void ApplyMonitors(platform::MonitorHandle source, platform::MonitorHandle viewer);
    void OnMonitorComboChange();
    void UpdateStatusText() override;
    void UpdateLayout();
    // The dialog's size for the panel, the bars shown now and the tool bar's preferred width.
    QSize ClientSizeForPanel() const;
    // Sizes the dialog for ClientSizeForPanel (kept at its edge when docked).
    void FitToPanel();
    void UpdateCommandStates();
    void ApplySkin(int32_t nSkinCommand);
    int32_t SkinCommand() const { return m_nSkinCommand; }
    // Registers the enabled hot keys of the options (id 1 Start/Pause, id 2 Stop).
    void RegisterHotKeys();

    // The window's close button: the options' close action (2 ask, 1 exit, 0 hide).
    void OnSysCommandClose();
    // The close question: -1 cancelled, 1 exit, 0 hide.
    int AskCloseAction();
    // The dialog's end at exit: stores zoom state, window rectangle, docking and skin into the options, removes the
    // tray icon, tells the viewer to exit.
    void OnClose();

    // The capture kind the panel has chosen (0 full screen, 1 area, 2 application) and, for 2, its window.
    int PanelCaptureKind() const;
    uint32_t PanelWindow() const;
    void SetPanelCaptureKind(int nKind) { m_nPanelKind = nKind; }
    void SetPanelWindow(uint32_t window) { m_panelWindow = window; }

    QSystemTrayIcon* TrayIcon() const { return m_pTray; }
    QMenu* TrayMenu(int nPosition) const;
    QMenu* LanguageMenu() const { return m_pLanguageMenu; }
    QStatusBar* StatusBar() const { return m_pStatusBar; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    CSharePopupBar* ShareBar() const { return m_pShareBar; }
    QComboBox* MonitorCombo() const { return m_pMonitorCombo; }
    // The capture-mode panel: full screen, area or application, and the Start, Pause and Stop buttons.
    CSelectforStart* Panel() const { return m_pPanel; }

    // The text shown when the viewer cannot be reached or refuses to start.
    static QString ViewerFailureText();

    // Secondary dialogs; each does what surrounds its dialog. The message boxes go through ShowMessage, which tests
    // replace. ShowPreferences: nPage is the page the sheet shows first (0 Presenting, 1 Drawing, 2 Cursor).
    void ShowPreferences(int nPage);
    void OnChangeMonitors() override;
    void OnAbout();
    void OnHelpContents();
    void StartUpdateCheck();
    void OnTipOfTheDay();
    void OnShare(unsigned nCommand);
    void OnHideOnEdge(int nEdge);
    void OnLanguage(unsigned nCommand);
    // The desk bar slid out of view the first time after docking, on the edge (0 left, 1 top, 2 right, 3 bottom):
    // the auto-hide notice points at the bar, once.
    void OnAutoHidden(int nEdge) override;
    // The bar back in view: the auto-hide notice has done its work and would lie over the bar's controls.
    void OnAutoShown() override;

signals:
    void StateChanged(int nState);
    // The Exit command (menus, close action "exit"); the application ends.
    void ExitRequested();
    // A message box the dialog shows: text id, text and icon (QMessageBox::Icon).
    void MessageShown(unsigned nTextId, const QString& strText, int nIcon);

protected:
    // The bar docks only at the outer edges of the screen (not at an edge between two monitors).
    void GetAllowedEdges(Edges& allowed) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void InitBars();
    void BuildMenuBar();
    void BuildTrayMenus();
    QAction* AddCommand(QMenu* menu, unsigned nCommand, const QString& strText);
    // A menu's items in order; command 0 is a separator.
    struct MenuItem {
        unsigned nCommand = 0;
        const char* szText = nullptr;
    };
    void AddCommands(QMenu* menu, std::initializer_list<MenuItem> items);
    // Links the viewer, starting it when needed; true when a command can reach it.
    bool EnsureViewer();
    bool LinkTest();
    // The presenting state (the desk bar's SetState sets its edge).
    void SetPresentingState(int nState);
    void ShowMessage(unsigned nTextId, int nIcon);
    void OnZoomCommand(unsigned nCommand);
    void OnPointerCommand(unsigned nCommand);
    void FillMonitorCombo();
    void PlaceAtStart();
    void OnTrayActivated(int nReason);
    void OnTimer1();
    // While presenting, the registered bar stays above the audience view when it lies on the view's monitor.
    void KeepAboveAudienceView();
    void OnUpdateTimer();

    CViewerLink& m_link;
    QString m_strViewerProgram;
    int m_nState = Stopped;
    int m_nPanelKind = 0;
    uint32_t m_panelWindow = 0;
    int32_t m_nSkinCommand = 34203;
    bool m_bInitialized = false;
    bool m_bManualUpdateCheck = false;
    bool m_bUpdateConnected = false;
    QString m_strProductPage;
    bool m_bInLayout = false;
    bool m_bPausing = false;
    bool m_bQuitDarkened = false; // a quit signal during a command's wait has darkened the audience

    QMenuBar* m_pMenuBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    CSharePopupBar* m_pShareBar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QLabel* m_pStatus = nullptr;
    QComboBox* m_pMonitorCombo = nullptr;
    QMenu* m_pLanguageMenu = nullptr;
    QMenu* m_pLanguagePopup = nullptr;
    QMenu* m_pTrayMenus = nullptr; // menu 379: its pop-ups by position
    QSystemTrayIcon* m_pTray = nullptr;
    QTimer* m_pTopTimer = nullptr;
    QTimer* m_pUpdateTimer = nullptr;
    CSelectforStart* m_pPanel = nullptr;
    QVBoxLayout* m_pPanelLayout = nullptr;
};
