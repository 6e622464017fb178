#include "controller/CORVControlApp.h"

#include "controller/CAskShare.h"
#include "controller/CAutoUpdate.h"

#include "controller/CCoreAssist.h"
#include "controller/CORVControlDlg.h"
#include "controller/CViewerLink.h"
#include "controller/ControlDlgRules.h"
#include "platform/MessageChannel.h"
#include "platform/X11HotKeyRegistrar.h"
#include "shared/CInstanceLock.h"
#include "shared/Language.h"
#include "shared/ViewerCommandBlocks.h"
#include "widgets/WindowClass.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace {
// The language menu's first command.
constexpr unsigned kLanguageCommand = 50000;
} // namespace

CORVControlApp::CORVControlApp() = default;

CORVControlApp::~CORVControlApp() {
    ExitInstance();
}

QString CORVControlApp::ViewerProgramPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ORVViewer");
}

bool CORVControlApp::PingRunningInstance(std::chrono::milliseconds timeout) {
    const platform::WindowId window = platform::FindWindowByClass(ViewerChannel::ControllerWindowClass);
    const platform::MessageId ping = platform::RegisterMessage(PingMessage);
    if (!window || !ping)
        return false;
    platform::MessageEndpoint endpoint;
    const auto answer = endpoint.Send(window, ping, 0, 0, timeout);
    if (!answer || *answer != static_cast<int64_t>(ping))
        return false;
    return endpoint.Post(window, ping, ShowMainPaneCommand, 0);
}

CORVControlApp::StartResult CORVControlApp::InitInstance(bool bConnectViewer) {
    m_pLock = std::make_unique<CInstanceLock>(
        CInstanceLock::ControllerLockName(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
    switch (m_pLock->TryAcquire()) {
    case CInstanceLock::Acquired:
        break;
    case CInstanceLock::HeldElsewhere:
        PingRunningInstance();
        return StartResult::OtherInstance;
    case CInstanceLock::Failed:
        return StartResult::Failed;
    }

    CCoreAssist& core = CCoreAssist::GetInstance();
    if (!core.bInitialize())
        return StartResult::Failed;
    InitLanguage(kLanguageCommand, kLanguageCommand, QStringLiteral("Language"), QString(), core.GetDataFolder(),
                 true);

    // The endpoint the viewer posts its events to and a second start pings; without a display there is none, and
    // the controller runs on the bus alone.
    m_pEndpoint = std::make_unique<platform::MessageEndpoint>();
    if (m_pEndpoint->IsValid())
        m_pEndpoint->OwnClass(ViewerChannel::ControllerWindowClass);
    m_pLink = std::make_unique<CViewerLink>(m_pEndpoint.get(), QDBusConnection::sessionBus());
    m_pLink->SetZoomState(core.GetOptions().m_nZoomState);
    // The global hot keys on the display, for the whole run.
    if (m_pEndpoint->IsValid() && !platform::HotKeyRegistrar::Installed()) {
        m_pHotKeys = std::make_unique<platform::X11HotKeyRegistrar>();
        platform::HotKeyRegistrar::Install(m_pHotKeys.get());
    }
    m_pDialog = std::make_unique<CORVControlDlg>(*m_pLink, ViewerProgramPath());
    // The desktop's menu entry names this class (StartupWMClass), as the viewer finds the controller by it.
    widgets::KeepWindowClass(m_pDialog.get(), ViewerChannel::ControllerWindowClass);
    QObject::connect(m_pDialog.get(), &CORVControlDlg::ExitRequested, m_pDialog.get(), [this] { OnAppExit(); });

    const platform::MessageId ping = platform::RegisterMessage(PingMessage);
    m_pEndpoint->SetHandler(ping, [this, ping](const platform::Message& message) -> int64_t {
        if (message.wparam == 0)
            return ping;
        if (message.wparam == ShowMainPaneCommand && m_pDialog)
            m_pDialog->ShowMainPane();
        return 0;
    });

    // Without an X display the viewer has nothing to present on: it is neither linked nor started.
    m_pDialog->OnInitDialog(bConnectViewer && m_pEndpoint->IsValid());
    // The start-up has ended: the docked bar may slide away on its own from now on.
    m_pDialog->SetReHide(true);
    if (core.GetOptions().m_bShowMainWindow) {
        m_pDialog->show();
        // The active window: the first time the presenter leaves it, a bar docked in the last run slides away there.
        m_pDialog->activateWindow();
    }
    m_bStarted = true;
    return StartResult::Running;
}

void CORVControlApp::OnAppExit() {
    if (m_bEnded || !m_bStarted)
        return;
    // The audience goes dark now; the viewer is told to end on the way out (a prompt may come first).
    if (m_pDialog && m_pDialog->State() != CORVControlDlg::Stopped && m_pLink)
        m_pLink->DarkenAudience();
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    options.UnregisterHotKeys();
    if (ControlDlg::AdvanceSharePrompt(options))
        ShowSharePrompt();
    // The run ends; the start-up's caller tears down through ExitInstance. The loop ends without closing the
    // windows (quit would close the main dialog, whose close asks whether to exit or hide).
    QCoreApplication::exit(0);
}

void CORVControlApp::ShowSharePrompt() {
    // A network chosen there is shared, and the prompt is not due again.
    CAskShare dialog(
        [this](int nCommand) {
            if (m_pDialog)
                m_pDialog->OnShare(unsigned(nCommand));
        },
        m_pDialog.get());
    dialog.exec();
}

void CORVControlApp::ExitInstance() {
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (!m_bStarted)
        return;
    // A running update check is cancelled, not waited for: the program ends now whatever its server does.
    CAutoUpdate::GetInstance().Stop();
    CCoreAssist& core = CCoreAssist::GetInstance();
    core.GetOptions().m_bShowMainWindow = m_pDialog && m_pDialog->isVisible() ? 1 : 0;
    if (m_pDialog)
        m_pDialog->OnClose();
    if (m_pLink) {
        core.GetOptions().m_nZoomState = m_pLink->ZoomState();
        m_pLink->Exit();
    }
    core.GetOptions().UnregisterHotKeys();
    m_pDialog.reset();
    platform::HotKeyRegistrar::Install(nullptr);
    m_pHotKeys.reset();
    m_pLink.reset();
    m_pEndpoint.reset();
    core.SaveOptions(true);
}
