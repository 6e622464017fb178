#include "controller/CORVControlDlg.h"

#include "controller/CAboutDialog.h"
#include "controller/CAutoUpdate.h"
#include "controller/CDlgCloseAsk.h"
#include "controller/CDlgSelMonitor.h"
#include "controller/CDlgUpgrade.h"
#include "controller/CPreferenceSheet.h"
#include "controller/CSelectforStart.h"
#include "controller/Help.h"
#include "controller/MessageBoxes.h"
#include "widgets/WebAddress.h"

#include "controller/CCoreAssist.h"
#include "widgets/CSkinDialog.h"
#include "controller/CTipOfTheDay.h"
#include "controller/CViewerLink.h"
#include "controller/ControlDlgRules.h"
#include "widgets/GlobalGdiData.h"
#include "platform/AudienceGuard.h"
#include "platform/Folders.h"
#include "platform/HotKeyRegistrar.h"
#include "platform/QuitSignals.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/CMonitors.h"
#include "shared/Language.h"
#include "widgets/ToolPictures.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

// The texts the dialog shows, by number (a language file may replace them).
void RegisterDialogTexts() {
    RegisterStringTable({
        {108, QStringLiteral("Did you know...")},
        {109, QStringLiteral("Program Preferences")},
        {110, QStringLiteral("Custom")},
        {912, QStringLiteral("Primary Monitor")},
        {919, QStringLiteral("External Monitor %d")},
        {1032, QStringLiteral("Restart the application for this change to take effect.")},
        {2000, QStringLiteral("Control Tools")},
        {2011, QStringLiteral("The presentation viewer program is not working correctly.")},
        {2012, QStringLiteral("Orvanta is for use with more than one monitor, but only one monitor was detected. "
                              "Please check your display settings.")},
        {2013, QStringLiteral("The area parameter is invalid, please select area to present again.")},
        {2014, QStringLiteral("Full Screen")},
        {2015, QStringLiteral("(%d, %d) - (%d, %d)")},
        {2016, QStringLiteral("%s")},
        {2017, QStringLiteral("Select Area:  ")},
        {2019, QStringLiteral("Now Presenting:  ")},
        {2020, QStringLiteral("No graphics file be found.")},
        {2021, QStringLiteral("Select which monitor the audience will view on.")},
        {2022, QStringLiteral("Select Window:  ")},
    });
}

// Runs the event loop (without user input) for the time: the dialog's hiding reaches the screen meanwhile.
void Pause(int nMilliseconds) {
    const QDeadlineTimer deadline(nMilliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, int(deadline.remainingTime()));
}

QString WindowTitle(uint32_t window) {
    if (!window)
        return QString();
    return platform::WindowTracker::Current().Title(window).left(ControlDlg::MaxTitleLength);
}

} // namespace

CORVControlDlg::CORVControlDlg(CViewerLink& link, const QString& strViewerProgram, QWidget* parent)
    : CDeskBarDlg(parent), m_link(link), m_strViewerProgram(strViewerProgram) {
    RegisterDialogTexts();
    setWindowTitle(QStringLiteral("Orvanta"));
    setObjectName(QStringLiteral("OrvantaControl"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowIcon(widgets::ProgramIcon());
    // Every dialog and message box of the program comes up above this window and off the docked bar.
    new ControllerBox::DialogKeeper(this);

    // The capture-mode panel, inside the dialog; it copies its capture kind and window into the capture target.
    m_pPanel = new CSelectforStart(this, this);
    m_pPanel->setWindowFlags(Qt::Widget);

    InitBars();
    // A long window title in the status text does not widen the dialog.
    m_pStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(m_pMenuBar);
    layout->addWidget(m_pToolBar);
    m_pPanelLayout = new QVBoxLayout;
    m_pPanelLayout->setContentsMargins(9, 9, 9, 9);
    m_pPanelLayout->addWidget(m_pPanel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(m_pPanelLayout);
    layout->addWidget(m_pStatusBar);

    // The viewer stopped on its own: Stop is sent as for the command, and the buttons return to the stopped state
    // whatever it answers, since the viewer presents no more.
    connect(&m_link, &CViewerLink::ViewerStopped, this, [this] {
        if (m_nState == Stopped)
            return;
        m_link.Stop();
        SetPresentingState(Stopped);
    });
    connect(&m_link, &CViewerLink::ZoomStateChanged, this, [this] { UpdateCommandStates(); });

    CCaptureTarget& target = CCaptureTarget::Instance();
    const COptions& options = CCoreAssist::GetInstance().GetOptions();
    if (options.m_rcCaptureArea.Width() > 0 && options.m_rcCaptureArea.Height() > 0)
        target.RestoreArea(options.m_rcCaptureArea);
    target.InitDefaults();
    SetPresentingState(Stopped);

    auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &CORVControlDlg::OnDisplayChange);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        OnDisplayChange();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &CORVControlDlg::OnDisplayChange);

    m_pTopTimer = new QTimer(this);
    m_pTopTimer->setInterval(5000);
    connect(m_pTopTimer, &QTimer::timeout, this, &CORVControlDlg::OnTimer1);
    m_pUpdateTimer = new QTimer(this);
    m_pUpdateTimer->setSingleShot(true);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CORVControlDlg::OnUpdateTimer);
}

CORVControlDlg::~CORVControlDlg() {
    if (m_pTray)
        m_pTray->hide();
}

void CORVControlDlg::OnInitDialog(bool bConnectViewer) {
    LocalizeDialog(this, 100u);
    CCoreAssist::MakeWindowLayered(this);
    if (m_pTray && QSystemTrayIcon::isSystemTrayAvailable())
        m_pTray->show();
    RegisterHotKeys();
    // A viewer that neither answers nor starts is reported now, before the presenter tries to present.
    if (bConnectViewer && !m_link.ConnectOrStartViewer(m_strViewerProgram))
        ShowMessage(2011, QMessageBox::Critical);
    PlaceAtStart();
    // The desk bar: docked on the remembered edge (with auto-hide as remembered) or floating; it does not slide
    // away on its own until the start-up has ended.
    const COptions& options = CCoreAssist::GetInstance().GetOptions();
    SetCallbackMessage(platform::RegisterMessage(QStringLiteral("OrvantaAppBarNotify")));
    SetFloatRect(options.m_rcMainWindow.Width() > 0 ? options.m_rcMainWindow
                                                    : platform::Rect::FromQRect(frameGeometry()));
    SetClickMode(!options.m_bBarHover);
    SetEdgeCursors(QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeHorCursor), QCursor(Qt::SizeVerCursor),
                   QCursor(Qt::SizeVerCursor));
    SetReHide(false);
    InitDocking(options.m_nBarEdge, options.m_bAutoHide != 0);
    m_bInitialized = true;
    SendMonitors();
    UpdateLayout();
    ApplySkin(CCoreAssist::GetInstance().GetOptions().m_nSkin);
    m_pTopTimer->start();
    // The one update check of the start-up.
    m_pUpdateTimer->start(10000);
}

int32_t CORVControlDlg::ZoomState() const {
    return m_link.ZoomState();
}

void CORVControlDlg::PlaceAtStart() {
    const COptions& options = CCoreAssist::GetInstance().GetOptions();
    adjustSize();
    const platform::Rect floating = options.m_rcMainWindow;
    const platform::Rect here = platform::Rect::FromQRect(frameGeometry());
    auto monitor = platform::ScreenSource::Current().NearestToRect(floating.Width() > 0 ? floating : here);
    if (!monitor)
        return;
    const platform::Point at =
        ControlDlg::PlaceDialog(floating, monitor->rect, platform::Size(width(), height()));
    move(at.x, at.y);
}

void CORVControlDlg::SendMonitors() {
    CCaptureTarget& target = CCaptureTarget::Instance();
    target.InitDefaults();
    if (m_link.HasLink())
        m_link.SwitchtoMonitor(target.GetSourceMonitor().GetHandle(), target.GetViewerMonitor().GetHandle());
    FillMonitorCombo();
    if (m_pPanel && m_bInitialized) {
        m_pPanel->OnMonitorsChanged();
        // The one-monitor warning and the Change Monitors button follow the monitors there are now.
        m_pPanel->Refresh();
    }
    UpdateStatusText();
}

QString CORVControlDlg::ViewerFailureText() {
    return GetString(2011);
}

void CORVControlDlg::ShowMainPane() {
    if (isMinimized())
        showNormal();
    else
        show();
    // A bar hidden at its edge slides into view and stays there: the window comes back where it was, and a dock
    // window is not always given the activation that would bring it in and keep it.
    KeepAboveAudienceView();
    BringIntoView();
    raise();
    activateWindow();
}

void CORVControlDlg::KeepAboveAudienceView() {
    platform::WindowId view = 0;
    if (m_nState != Stopped && IsRegistered() && isVisible()) {
        platform::WindowTracker& tracker = platform::WindowTracker::Current();
        const platform::Rect monitor = DockScreenRect();
        const QString viewer = QFileInfo(m_strViewerProgram).fileName();
        std::vector<ControlDlg::ListedWindow> windows;
        for (const platform::WindowId window : tracker.ClientWindows()) {
            if (window == platform::WindowId(winId()) || !tracker.IsVisible(window) || tracker.IsMinimized(window))
                continue;
            const std::optional<platform::Rect> rect = tracker.WindowRect(window);
            if (!rect)
                continue;
            const QString program =
                QFileInfo(platform::WindowTracker::ProcessImagePath(tracker.ProcessId(window))).fileName();
            windows.push_back({window, *rect, program});
        }
        view = ControlDlg::AudienceViewOver(windows, monitor, viewer);
    }
    StayAbove(view);
}

bool CORVControlDlg::EnsureViewer() {
    if (m_link.HasLink())
        return true;
    // A viewer started now (the one before ended) learns the monitors first.
    if (!m_link.ConnectOrStartViewer(m_strViewerProgram))
        return false;
    SendMonitors();
    return true;
}

bool CORVControlDlg::LinkTest() {
    return m_link.HasLink();
}

void CORVControlDlg::ShowMessage(unsigned nTextId, int nIcon) {
    const QString text = GetString(nTextId);
    emit MessageShown(nTextId, text, nIcon);
    QMessageBox* box = ControllerBox::Make(QMessageBox::Icon(nIcon), QStringLiteral("Orvanta"), text, this);
    box->setObjectName(QStringLiteral("message%1").arg(nTextId));
    box->open();
}

int CORVControlDlg::PanelCaptureKind() const {
    return m_pPanel ? m_pPanel->GetCaptureKind() : m_nPanelKind;
}

uint32_t CORVControlDlg::PanelWindow() const {
    return m_pPanel ? uint32_t(m_pPanel->GetChosenWindow()) : m_panelWindow;
}

void CORVControlDlg::OnStart() {
    // Reached from a queued call (a window picked) while a command waits: it starts once that one has ended.
    if (m_link.HoldDuringCommand(this, [this] { OnStart(); }))
        return;
    // Also while presenting the same target: the pointer settings, Start and the zoom go to the viewer again.
    const int nKind = PanelCaptureKind();
    const uint32_t window = PanelWindow();
    // A viewer that ended is started again here.
    if (!EnsureViewer()) {
        ShowMessage(2011, QMessageBox::Critical);
        return;
    }
    CCaptureTarget& target = CCaptureTarget::Instance();
    if (!target.AreMonitorsValid()) {
        ShowMessage(2012, QMessageBox::Critical);
        return;
    }
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    if (nKind == CCaptureTarget::CaptureArea) {
        options.m_rcCaptureArea = target.GetArea();
    } else if (nKind == CCaptureTarget::CaptureApplication) {
        if (!target.IsWindowCapturable(window)) {
            ShowMessage(2013, QMessageBox::Information);
            return;
        }
        target.SetApplicationWindow(window);
    }
    target.SetCaptureKind(CCaptureTarget::CaptureKind(nKind));
    SendPointerSettings();
    const platform::Rect& area = target.GetArea();
    if (m_link.Start(static_cast<int16_t>(target.GetCaptureKind()), target.GetApplicationWindow(), area.left,
                     area.top, area.right, area.bottom) != 0) {
        // A busy viewer runs the Start when it catches up: the audience would see the screen while the presenter is
        // told it does not. It stops again right after it, and a paused controller stops with it: the Start takes a
        // new picture, so the one held is gone, and pausing behind it would hold the screen as it is then, this
        // failure's message on it. While presenting, the Start leaves the audience as the controller says.
        if (m_nState != Presenting && m_link.LastCommandUnanswered()) {
            m_link.StopBehind();
            SetPresentingState(Stopped);
        }
        ShowMessage(2011, QMessageBox::Critical);
        return;
    }
    SetPresentingState(Presenting);
    // The presented application comes to the front: the viewer shows it while it is the active window.
    if (nKind == CCaptureTarget::CaptureApplication)
        platform::WindowTracker::Current().Activate(window);
    m_link.ZoomToBetterView(m_link.ZoomState());
}

void CORVControlDlg::OnPause() {
    if (m_link.HoldDuringCommand(this, [this] { OnPause(); }))
        return;
    // A hot key pressed again while the pause waits does not pause twice.
    if (m_nState != Presenting || m_bPausing || !LinkTest())
        return;
    m_bPausing = true;
    // The dialog is out of the way while the viewer keeps its last frame. Its own hiding is no leaving of the bar:
    // the docked bar does not slide away meanwhile, and is back where it was, under the presenter's pointer.
    const bool bReHide = CanReHide();
    SetReHide(false);
    hide();
    Pause(100);
    const int32_t result = m_link.Pause();
    // A busy viewer that has the Pause holds its picture when it catches up (a Pause is never refused): the
    // controller is paused as the audience will see it, and its next Start brings the screen back.
    const bool bLate = m_link.LastCommandUnanswered();
    Pause(100);
    show();
    SetReHide(bReHide);
    m_bPausing = false;
    // The waits run the event loop: a viewer that stopped meanwhile has stopped the controller too, and stays stopped.
    if ((result == 0 || bLate) && m_nState == Presenting)
        SetPresentingState(Paused);
}

void CORVControlDlg::OnStop() {
    if (m_link.HoldDuringCommand(this, [this] { OnStop(); })) {
        // Behind a command the viewer is busy with (a Stop key pressed meanwhile, a display change): the audience goes
        // dark now, the Stop follows when the command has ended.
        m_link.DarkenAudience();
        return;
    }
    if (m_nState == Stopped) {
        // Stopped meanwhile: no Stop follows a darkening asked for while a command waited.
        m_link.WithdrawDarkening();
        return;
    }
    // A viewer that is gone has stopped too, and a busy one that has the Stop stops when it catches up (a Stop is never
    // refused): the controller returns to the stopped state in each case.
    if (m_link.Stop() == 0 || m_link.LastCommandUnanswered() || !m_link.HasLink())
        SetPresentingState(Stopped);
}

void CORVControlDlg::OnHotKey(int nId) {
    // Read while a command waits for the viewer: carried out after it, in the order pressed, on the state the command
    // before it left; the Stop key darkens the audience now.
    if (m_link.HoldDuringCommand(this, [this, nId] { OnHotKey(nId); })) {
        if (nId == 2)
            m_link.DarkenAudience();
        return;
    }
    if (nId == 1) {
        if (m_nState == Presenting)
            OnPause();
        else
            OnStart();
    } else if (nId == 2) {
        OnStop();
    }
}

void CORVControlDlg::SendPointerSettings() {
    if (!LinkTest())
        return;
    const COptions& options = CCoreAssist::GetInstance().GetOptions();
    ViewerChannel::SetPointerParams params;
    params.pointerType = static_cast<int16_t>(CCaptureTarget::Instance().GetPointerType());
    params.pointerSize = options.m_nPointerSize;
    params.pointerOpacity = options.m_nPointerOpacity;
    params.path = options.m_strPointerFile;
    params.highlightType = static_cast<int16_t>(options.m_nHighlightType);
    params.highlightSize = options.m_nHighlightSize;
    params.highlightOpacity = options.m_nHighlightOpacity;
    params.highlightColour = options.m_crHighlight;
    m_link.SetPointer(params);
}

void CORVControlDlg::OnZoomCommand(unsigned nCommand) {
    if ((m_nState != Presenting && m_nState != Paused) || !LinkTest())
        return;
    switch (nCommand) {
    case 32020:
        m_link.SetZoomState(0);
        m_link.SetZoomFit(1);
        break;
    case 32018:
        m_link.SetZoomState(1);
        m_link.SetZoomFit(2);
        break;
    case 32010:
        m_link.SetZoomState(2);
        m_link.Zoomin();
        break;
    case 32011:
        m_link.SetZoomState(2);
        m_link.Zoomout();
        break;
    case 32009:
        m_link.Draw(true);
        break;
    case 32019:
        m_link.ClearAnnotation();
        break;
    }
    UpdateCommandStates();
}

void CORVControlDlg::OnPointerCommand(unsigned nCommand) {
    CCaptureTarget& target = CCaptureTarget::Instance();
    if (nCommand == 34099 && LinkTest()) {
        COptions& options = CCoreAssist::GetInstance().GetOptions();
        if (!QFileInfo(options.m_strPointerFile).isFile()) {
            options.m_strPointerFile = platform::DefaultPointerPicture();
            if (!QFileInfo(options.m_strPointerFile).isFile()) {
                ShowMessage(2020, QMessageBox::NoIcon);
                return;
            }
        }
    }
    const CCaptureTarget::PointerType type = nCommand == 32015   ? CCaptureTarget::PointerHidden
                                             : nCommand == 32016 ? CCaptureTarget::PointerCursor
                                             : nCommand == 34120 ? CCaptureTarget::PointerHighlight
                                                                 : CCaptureTarget::PointerPicture;
    target.SetPointerType(type);
    SendPointerSettings();
    UpdateCommandStates();
}

void CORVControlDlg::ApplyArea(const platform::Rect& area) {
    CCaptureTarget& target = CCaptureTarget::Instance();
    platform::Rect fitted = area;
    target.FitRectToSourceMonitor(fitted);
    if (target.SetArea(fitted.left, fitted.top, fitted.right, fitted.bottom)) {
        const platform::Rect& taken = target.GetArea();
        if (m_nState != Stopped && LinkTest())
            m_link.AreaChange(taken.left, taken.top, taken.right, taken.bottom);
        CCoreAssist::GetInstance().GetOptions().m_rcCaptureArea = taken;
    }
    UpdateStatusText();
}

void CORVControlDlg::ApplyMonitors(platform::MonitorHandle source, platform::MonitorHandle viewer) {
    if (!source || !viewer || source == viewer || !CMonitors::IsMonitor(source) || !CMonitors::IsMonitor(viewer))
        return;
    CCaptureTarget& target = CCaptureTarget::Instance();
    const platform::MonitorHandle oldSource = target.GetSourceMonitor().GetHandle();
    if (!target.SetMonitors(source, viewer))
        return;
    FillMonitorCombo();
    // The area moves with the presenting monitor only; a new audience monitor keeps it, so the viewer, which keeps
    // presenting, and the controller still agree on it.
    if (source != oldSource) {
        platform::Rect area = target.GetArea();
        target.GetSourceMonitor().CenterRectOnMonitor(area, false);
        target.GetSourceMonitor().ClipRectToMonitor(area, false);
        if (target.SetArea(area.left, area.top, area.right, area.bottom))
            CCoreAssist::GetInstance().GetOptions().m_rcCaptureArea = target.GetArea();
    }
    UpdateStatusText();
    if (source != oldSource) {
        if (m_nState != Stopped)
            OnStop();
        // The area selector and a chosen window belong to the presenting monitor.
        if (m_pPanel)
            m_pPanel->OnMonitorsChanged();
    }
    if (LinkTest())
        m_link.SwitchtoMonitor(source, viewer);
}

void CORVControlDlg::OnMonitorComboChange() {
    if (!m_pMonitorCombo || m_pMonitorCombo->currentIndex() < 0)
        return;
    const auto viewer = static_cast<platform::MonitorHandle>(m_pMonitorCombo->currentData().toUInt());
    if (!viewer || !CMonitors::IsMonitor(viewer))
        return;
    platform::MonitorHandle source = CCaptureTarget::Instance().GetSourceMonitor().GetHandle();
    if (viewer == source) {
        source = 0;
        const CMonitors monitors;
        for (int i = 0; i < monitors.GetCount(); ++i) {
            if (monitors.GetMonitor(i).GetHandle() != viewer) {
                source = monitors.GetMonitor(i).GetHandle();
                break;
            }
        }
    }
    ApplyMonitors(source, viewer);
}

void CORVControlDlg::FillMonitorCombo() {
    if (!m_pMonitorCombo)
        return;
    const CCaptureTarget& target = CCaptureTarget::Instance();
    const QSignalBlocker blocker(m_pMonitorCombo);
    m_pMonitorCombo->clear();
    for (const ControlDlg::MonitorEntry& entry : ControlDlg::AudienceMonitors(
             platform::ScreenSource::Current().Monitors(), target.GetSourceMonitor().GetHandle()))
        m_pMonitorCombo->addItem(entry.text, QVariant::fromValue(uint(entry.handle)));
    m_pMonitorCombo->setCurrentIndex(m_pMonitorCombo->findData(uint(target.GetViewerMonitor().GetHandle())));
}

void CORVControlDlg::UpdateStatusText() {
    if (!m_pStatus)
        return;
    const CCaptureTarget& target = CCaptureTarget::Instance();
    QString label;
    QString description;
    const int kind = m_nState == Stopped ? PanelCaptureKind() : target.GetCaptureKind();
    if (m_nState == Stopped)
        label = GetString(kind == CCaptureTarget::CaptureApplication ? 2022 : 2017);
    else
        label = GetString(2019);
    if (kind == CCaptureTarget::CaptureArea) {
        const platform::Rect& area = target.GetArea();
        description = FormatText(GetString(2015), {QString::number(area.left), QString::number(area.top),
                                                   QString::number(area.right), QString::number(area.bottom)});
    } else if (kind == CCaptureTarget::CaptureApplication) {
        const uint32_t window = m_nState == Stopped ? PanelWindow() : target.GetApplicationWindow();
        description = FormatText(GetString(2016), {WindowTitle(window)});
    } else {
        description = GetString(2014);
    }
    m_pStatus->setText(ControlDlg::StatusMarkup(label, description));
}

void CORVControlDlg::SetPresentingState(int nState) {
    m_nState = nState;
    UpdateLayout();
    KeepAboveAudienceView();
    // The window manager takes on the view's window a little after the viewer has shown it.
    if (nState != Stopped)
        for (const int ms : {300, 1000})
            QTimer::singleShot(ms, this, &CORVControlDlg::KeepAboveAudienceView);
    emit StateChanged(nState);
}

void CORVControlDlg::UpdateLayout() {
    if (m_bInLayout)
        return;
    m_bInLayout = true;
    const bool bToolBar = m_nState != Stopped;
    if (m_pToolBar)
        m_pToolBar->setVisible(bToolBar);
    if (m_pPanel) {
        m_pPanel->show();
        m_pPanel->Refresh();
    }
    UpdateCommandStates();
    FitToPanel();
    UpdateStatusText();
    m_bInLayout = false;
}

void CORVControlDlg::FitToPanel() {
    if (!m_bInitialized || !layout())
        return;
    const QSize client = ClientSizeForPanel();
    if (client == size() && minimumSize() == client && maximumSize() == client)
        return;
    setFixedSize(client);
    layout()->activate();
    // A docked bar stays on its edge with its new size; a hidden one keeps its strip on the screen.
    KeepDockedPlace();
}

QSize CORVControlDlg::ClientSizeForPanel() const {
    // The rest of the client area below the bars has the panel's size (with the margins around it), widened to the
    // tool bar's preferred width when the tool bar shows and is wider.
    const QMargins margins = m_pPanelLayout ? m_pPanelLayout->contentsMargins() : QMargins();
    const QSize panel = (m_pPanel ? m_pPanel->GetPanelSize() : QSize()).grownBy(margins);
    int width = panel.width();
    const bool bToolBar = m_pToolBar && m_nState != Stopped;
    if (bToolBar)
        width = std::max(width, m_pToolBar->sizeHint().width());
    int height = panel.height();
    if (m_pMenuBar) {
        const int menu = m_pMenuBar->heightForWidth(width);
        height += menu > 0 ? menu : m_pMenuBar->sizeHint().height();
    }
    if (bToolBar)
        height += m_pToolBar->sizeHint().height();
    if (m_pStatusBar)
        height += m_pStatusBar->sizeHint().height();
    return QSize(width, height);
}

void CORVControlDlg::ApplySkin(int32_t nSkinCommand) {
    setStyleSheet(CSkinDialog::SkinStyleSheet(nSkinCommand));
    m_nSkinCommand = nSkinCommand;
    if (m_bInitialized) {
        if (m_pPanel)
            m_pPanel->UpdatePanelSize();
        UpdateLayout();
    }
    UpdateCommandStates();
}

void CORVControlDlg::RegisterHotKeys() {
    if (platform::HotKeyRegistrar* registrar = platform::HotKeyRegistrar::Installed()) {
        connect(registrar, &platform::HotKeyRegistrar::activated, this, &CORVControlDlg::OnHotKey,
                Qt::UniqueConnection);
    }
    // While a command waits for a busy viewer: the hot keys are heard (what they start waits for the command; OnStop
    // darkens the audience at once), and a quit signal, whose handling waits for the command, darkens it too.
    m_link.SetWaitHook([this] {
        if (platform::HotKeyRegistrar* installed = platform::HotKeyRegistrar::Installed())
            installed->ReadPending();
        if (!m_bQuitDarkened && platform::QuitSignalArrived()) {
            m_bQuitDarkened = true;
            platform::UnmapPublishedAudience(platform::FindWindowByClass(ViewerChannel::ViewerWindowClass));
        }
    });
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    if (options.m_hkStartPause.m_bEnabled)
        options.m_hkStartPause.Register(COptions::HotKeyStartPause);
    if (options.m_hkStop.m_bEnabled)
        options.m_hkStop.Register(COptions::HotKeyStop);
}

void CORVControlDlg::OnTimer1() {
    if (!isVisible())
        return;
    KeepAboveAudienceView();
    raise();
    // Its own message boxes and dialogs stay above it.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible())
            child->raise();
    }
}

void CORVControlDlg::OnUpdateTimer() {
    if (CCoreAssist::GetInstance().GetOptions().m_bCheckNewVersion)
        StartUpdateCheck();
}

void CORVControlDlg::OnSysCommandClose() {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    if (options.m_nCloseAction == 2) {
        const int nChoice = AskCloseAction();
        if (nChoice < 0)
            return;
        options.m_nCloseAction = nChoice;
    }
    if (options.m_nCloseAction == 1)
        emit ExitRequested();
    else
        hide();
}

void CORVControlDlg::OnClose() {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    options.m_nZoomState = m_link.ZoomState();
    // The next start shows the dialog where it is now: a bar hidden at its edge where it slides into view there.
    platform::Rect rect = WindowRect();
    if (IsRegistered())
        AdjustLocationForAutohide(true, rect);
    options.m_rcMainWindow = rect;
    // A bar still floating where the start-up put it belongs to the edge it was docked at in the last run.
    if (!IsRestorePending() || GetEffectiveEdge() != EdgeFloat)
        options.m_nBarEdge = GetEffectiveEdge();
    options.m_bAutoHide = IsDockingEnabled() ? 1 : 0;
    options.m_nSkin = m_nSkinCommand;
    if (m_pPanel)
        m_pPanel->Uninitialize();
    if (m_pTray)
        m_pTray->hide();
    m_bInitialized = false;
    m_pTopTimer->stop();
    m_pUpdateTimer->stop();
}

void CORVControlDlg::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter would end a dialog; the main dialog stays.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_F1:
        ShowHelp(HelpContext, HelpContextMainWindow, this);
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CORVControlDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnSysCommandClose();
}

void CORVControlDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        if (GlobalGdiData* data = GlobalGdiData::GetInstance())
            data->UpdateSysColors();
    }
    CDeskBarDlg::changeEvent(event);
}

void CORVControlDlg::mousePressEvent(QMouseEvent* event) {
    // The dialog is dragged by its client area: the registered bar, floating or docked, by its own move loop, which
    // docks it at the edge it is dragged to; the window manager moves it only while docking is off.
    if (event->button() == Qt::LeftButton && windowHandle() && !IsRegistered()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    CDeskBarDlg::mousePressEvent(event);
}

bool CORVControlDlg::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        UpdateCommandStates();
    else if (event->type() == QEvent::Show)
        // The bars' sizes are final once they are polished for the screen.
        FitToPanel();
    return QDialog::event(event);
}

void CORVControlDlg::OnLanguage(unsigned nCommand) {
    SelectLanguage(m_pLanguageMenu, nCommand);
    UpdateLayout();
    QMessageBox* box = ControllerBox::Make(QMessageBox::NoIcon, QStringLiteral("Orvanta"), GetString(1032), this);
    emit MessageShown(1032, box->text(), QMessageBox::NoIcon);
    box->open();
}

void CORVControlDlg::OnShare(unsigned nCommand) {
    const QUrl link = ControlDlg::ShareLink(nCommand);
    if (link.isEmpty())
        return;
    // The prompts end only when the mail program or the browser came up.
    const bool opened = link.scheme() == QLatin1String("mailto")
                            ? OpenMailLink(link)
                            : OpenWebAddress(link.toString(QUrl::FullyEncoded));
    if (opened)
        CCoreAssist::GetInstance().GetOptions().m_bSharePromptDone = 1;
    else
        SayNotOpened(link.toString(QUrl::FullyEncoded), this);
}

void CORVControlDlg::OnHideOnEdge(int nEdge) {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    // The desk bar docks the dialog on the edge, auto-hidden (docking switched on first when it is off).
    options.m_bAutoHide = 1;
    options.SuppressNotice(0);
    SetAutoHide(true);
    SetReHide(false);
    SetDockingEnabled(true);
    AppBarDocking(true);
    SetReHide(true);
    if (GetEffectiveEdge() != nEdge) {
        SetProposedEdge(nEdge);
        // The bar's edge, not the presenting state: docking never changes what the audience sees.
        CDeskBarDlg::SetState(nEdge);
    }
    options.m_nBarEdge = nEdge;
}

void CORVControlDlg::ShowPreferences(int nPage) {
    // Whatever the sheet returns, it saves the options and the viewer reloads them.
    CCoreAssist& core = CCoreAssist::GetInstance();
    CPreferenceSheet::Run(core.GetOptions(), core.GetDataFolder(), LinkTest() ? &m_link : nullptr, this, nPage);
    SetClickMode(!core.GetOptions().m_bBarHover);
    // The viewer keeps the pointer settings last sent over a reload: what the Cursor page set reaches it this way.
    SendPointerSettings();
    RegisterHotKeys();
    UpdateCommandStates();
}

int CORVControlDlg::AskCloseAction() {
    // Cancel gives -1, Exit 1, Hide 0 (remembered by the caller).
    CDlgCloseAsk dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.GetExitChoice();
}

void CORVControlDlg::OnChangeMonitors() {
    CDlgSelMonitor dialog(CCaptureTarget::Instance(), this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyMonitors(dialog.GetSourceMonitor().GetHandle(), dialog.GetViewerMonitor().GetHandle());
}

void CORVControlDlg::OnAbout() {
    CAboutDialog dialog(this);
    dialog.exec();
}

void CORVControlDlg::OnHelpContents() {
    ShowHelp(HelpDisplayTopic, 0, this);
}

void CORVControlDlg::StartUpdateCheck() {
    QString address;
    CAutoUpdate::ReadSettings(address, m_strProductPage);
    if (address.isEmpty()) {
        // A check the presenter asked for says why nothing happens; the automatic one stays silent.
        if (m_bManualUpdateCheck) {
            QMessageBox* box = ControllerBox::Make(
                QMessageBox::Information, QStringLiteral("Orvanta"),
                QStringLiteral("No update address is set. The update check reads it from Address in the [Update] "
                               "section of %1.")
                    .arg(platform::DataFolder() + QStringLiteral("Config.ini")),
                this);
            box->setObjectName(QStringLiteral("noUpdateAddress"));
            box->open();
        }
        return;
    }
    CAutoUpdate& checker = CAutoUpdate::GetInstance();
    if (!m_bUpdateConnected) {
        m_bUpdateConnected = true;
        connect(&checker, &CAutoUpdate::UpdateRead, this, [this] {
            AnnounceUpdate(CAutoUpdate::GetInstance().GetInfo(), m_bManualUpdateCheck,
                           CCoreAssist::GetInstance().GetOptions(), m_strProductPage, this);
        });
    }
    checker.Run(true, QStringLiteral("Orvanta"), address, CAutoUpdate::CurrentVersionText());
}

void CORVControlDlg::OnTipOfTheDay() {
    const QString tips = platform::ResourceFolder() + QStringLiteral("tips.txt");
    const QStringList list = CTipOfTheDay::ReadTips(tips);
    if (list.isEmpty())
        return;
    auto* dialog = new CTipOfTheDay(list, this);
    dialog->setObjectName(QStringLiteral("tipOfTheDay"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void CORVControlDlg::GetAllowedEdges(Edges& allowed) {
    allowed = ControlDlg::AllowedEdges(platform::ScreenSource::Current().Monitors(), AllowedEdgesPlace());
}

void CORVControlDlg::OnAutoShown() {
    // The notice points at the strip of the hidden bar; the bar back in view lies under it, and a click on one of the
    // bar's controls there would only close the notice.
    CCoreAssist::GetInstance().CloseNotice();
}

void CORVControlDlg::OnAutoHidden(int nEdge) {
    // The anchor of the notice: the middle of the bar's side that faces the screen.
    const QRect bar = frameGeometry();
    const QPoint centre = bar.center();
    std::optional<QPoint> anchor;
    switch (nEdge) {
    case 1: anchor = QPoint(centre.x(), bar.y() + bar.height()); break;
    case 0: anchor = QPoint(bar.x() + bar.width(), centre.y()); break;
    case 2: anchor = QPoint(bar.x(), centre.y()); break;
    case 3: anchor = QPoint(centre.x(), bar.y()); break;
    default: break;
    }
    CCoreAssist& core = CCoreAssist::GetInstance();
    if (anchor)
        core.ShowNotice(0, anchor->x(), anchor->y(), false, nullptr, 15000); // a screen point: no parent
    core.GetOptions().SuppressNotice(0);
}
