/*
 * Builds and tears down the viewer's parts. InitInstance handles the registration switches, takes
 * the instance lock and starts the core and document; StartCommandPaths then makes the frame and
 * view, the command target, commands, channel, notifier, events and remote-control server, and
 * wires their handlers. StartAudienceGuard ties the guard to the frame's show and hide, the
 * top-level windows, the bus Stop calls and the presenter being watched. The handlers capture this
 * and reach members through pointers that StopCommandPaths resets in a fixed order, stopping
 * presenting and detaching the Stop hooks first.
 */
#include "viewer/CZephraApp.h"

#include "annotation/shapes/FOGlobalData.h"
#include "platform/AudienceGuard.h"
#include "platform/CursorSource.h"
#include "platform/Folders.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/CInstanceLock.h"
#include "shared/Language.h"
#include "viewer/CControllerNotifier.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "viewer/CNoViewCommandTarget.h"
#include "viewer/CRemoteControlServer.h"
#include "viewer/CServerRegistration.h"
#include "viewer/CViewerCommandChannel.h"
#include "viewer/CViewerCommands.h"
#include "viewer/CViewerEvents.h"
#include "viewer/CViewerViewTarget.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <functional>

namespace {

// Calls its function whenever a top-level widget of the program shows.
class TopLevelShowWatch : public QObject {
public:
    explicit TopLevelShowWatch(std::function<void()> onShow) : m_onShow(std::move(onShow)) {}

protected:
    // Returns false so the Show event still reaches its widget; only top-level windows are
    // reported.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show && pObject->isWidgetType() && static_cast<QWidget*>(pObject)->isWindow())
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

} // namespace

CZephraApp::CZephraApp() {
    RegisterViewerClasses();
}

// Reset on an empty unique_ptr does nothing, so this call after an earlier ExitInstance finds
// nothing left to undo.
CZephraApp::~CZephraApp() {
    ExitInstance();
}

std::mutex& CZephraApp::AppLock() {
    static std::mutex lock;
    return lock;
}

bool CZephraApp::InitInstance(const QStringList& arguments) {
    // Set first so that the failures below that set 1 stand out and every other early return ends
    // with 0.
    m_nExitCode = 0;
    m_commandLine = CViewerCommandLine::Parse(arguments);

    if (m_commandLine.bUnregister) {
        CServerRegistration::Unregister();
        return false;
    }
    // Registration is written again on every ordinary start, before the lock, so a second instance
    // writes it too.
    CServerRegistration::Register(QCoreApplication::applicationFilePath());
    if (m_commandLine.bRegister)
        return false;

    FOLoadGlobalResources();
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));

    m_pInstanceLock =
        std::make_unique<CInstanceLock>(CInstanceLock::ViewerLockName(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
    // Any result but Acquired drops the lock object and ends with exit code 0.
    if (m_pInstanceLock->TryAcquire() != CInstanceLock::Acquired) {
        m_pInstanceLock.reset();
        return false;
    }

    CCoreAssist& core = CCoreAssist::GetInstance();
    if (!core.bInitialize()) {
        m_nExitCode = 1;
        return false;
    }
    InitLanguage(0, 0, QStringLiteral("Language"), QString(), core.GetDataFolder(), true);

    m_pDocument = std::make_unique<CZephraDoc>();
    if (!m_pDocument->OnNewDocument()) {
        m_nExitCode = 1;
        return false;
    }
    StartCommandPaths();
    return true;
}

void CZephraApp::StartCommandPaths() {
    CCoreAssist& core = CCoreAssist::GetInstance();
    CreateFrameAndView();
    // The frame is null only without a widget application; the view is then null too and the
    // no-view target is used.
    if (m_pFrame)
        m_pCommandTarget = std::make_unique<CViewerViewTarget>(*m_pFrame, *m_pView);
    else
        m_pCommandTarget = std::make_unique<CNoViewCommandTarget>();
    // The commands hold references to the target and options; StopCommandPaths resets the commands
    // before the target.
    m_pCommands = std::make_unique<CViewerCommands>(*m_pCommandTarget, CCaptureTarget::Instance(), core.GetOptions(),
                                                    core.GetDataFolder());

    m_pChannel = std::make_unique<CViewerCommandChannel>(*m_pCommands);
    // A failed open is only logged: the channel object stays, the notifier is still built on its
    // endpoint, and StartAudienceGuard then makes no guard.
    if (!m_pChannel->Open())
        core.LogEvent(CFAppAssist::LogCallFail, QStringLiteral("no command channel"), QStringLiteral("CZephraApp"),
                      QStringLiteral("StartCommandPaths"));
    m_pChannel->SetControllerGoneHandler([this] { OnControllerGone(); });
    m_pNotifier = std::make_unique<CControllerNotifier>(m_pChannel->GetEndpoint());
    m_pEvents = std::make_unique<CViewerEvents>(m_pNotifier.get());

    m_pServer = std::make_unique<CRemoteControlServer>(*m_pCommands, QDBusConnection::sessionBus());
    // Each new object replaces the link, so the newest object gets the events.
    m_pServer->SetObjectCreatedHandler([this](CORVVControl* pObject) { m_pEvents->SetControlObject(pObject); });
    QObject::connect(m_pServer.get(), &CRemoteControlServer::LastObjectReleased, [this] { OnLastObjectReleased(); });
    QObject::connect(m_pServer.get(), &CRemoteControlServer::PresenterLeft, [this] { OnControllerGone(); });
    // One Start is in effect, whichever path took it last: the other path's sender no longer counts.
    m_pCommands->SetStartTakenHandler([this] {
        m_pChannel->ForgetController();
        m_pServer->ForgetPresenter();
    });
    // The bus name is registered after every handler is set; a failure is only logged and the
    // server object stays.
    if (!m_pServer->Register(QLatin1String(ViewerBus::ServiceName)))
        core.LogEvent(CFAppAssist::LogCallFail, QStringLiteral("no remote control on the session bus"),
                      QStringLiteral("CZephraApp"), QStringLiteral("StartCommandPaths"));
    StartAudienceGuard();
}

void CZephraApp::StartAudienceGuard() {
    // Without a frame there is nothing to unmap; without an open channel there is no endpoint
    // window to give the guard.
    if (!m_pFrame || !m_pChannel->IsOpen())
        return;
    m_pGuard = std::make_unique<platform::AudienceGuard>();
    // An invalid guard is dropped and logged, and none of the handlers below are set, so the
    // viewer runs without a guard.
    if (!m_pGuard->IsValid()) {
        m_pGuard.reset();
        CCoreAssist::GetInstance().LogEvent(CFAppAssist::LogCallFail, QStringLiteral("no audience guard"),
                                            QStringLiteral("CZephraApp"), QStringLiteral("StartAudienceGuard"));
        return;
    }
    m_pGuard->SetEndpointWindow(m_pChannel->GetEndpoint()->Window());
    // The frame's window is made when it is first shown (and published then).
    m_pGuard->SetAudienceWindow(uint32_t(m_pFrame->internalWinId()));
    m_pGuard->ForwardQuitSignals();
    // Returns whether the guard had unmapped the frame; winId, unlike internalWinId, creates the
    // native window, so the guard gets a real id before the frame shows.
    m_pFrame->SetBeforeShowHandler([this] {
        if (!m_pGuard)
            return false;
        m_pGuard->SetAudienceWindow(uint32_t(m_pFrame->winId()));
        std::vector<uint32_t> companions;
        const bool bUnmapped = m_pGuard->NoteShowing(&companions);
        MapAgain(companions);
        return bUnmapped;
    });
    // The frame's own hiding is no darkening from outside: the guard leaves the other windows to it.
    m_pFrame->SetBeforeHideHandler([this] {
        if (m_pGuard)
            m_pGuard->NoteHiding();
    });
    // The windows that exist now; the watch below sends the list again whenever a top-level widget
    // shows.
    TellGuardTheWindows();
    m_pWindowWatch = std::make_unique<TopLevelShowWatch>([this] { TellGuardTheWindows(); });
    qApp->installEventFilter(m_pWindowWatch.get());
    // A Stop of any bus client is told to the guard as it arrives, and answered when it has run.
    m_pServer->SetStopCallHooks([guard = m_pGuard.get()] { return guard->NoteStopAsked(); },
                                [guard = m_pGuard.get()](uint64_t stop) { guard->NoteStopAnswered(stop); });
    // The presenter is the sender of the Start in effect: its endpoint window by message, its process over the bus.
    m_pChannel->SetControllerWatchedHandler([this](platform::WindowId window) {
        if (m_pGuard)
            m_pGuard->WatchPresenterWindow(window);
    });
    // The process id is read from the server when PresenterTaken fires.
    QObject::connect(m_pServer.get(), &CRemoteControlServer::PresenterTaken, [this] {
        if (m_pGuard && m_pServer)
            m_pGuard->WatchPresenterProcess(int(m_pServer->GetPresenterProcess()));
    });
}

void CZephraApp::TellGuardTheWindows() {
    if (!m_pGuard || !m_pFrame)
        return;
    std::vector<uint32_t> windows;
    // Widgets without a native window (internalWinId 0) are left out; the guard gets the whole
    // list each time.
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget != m_pFrame.get() && pWidget->internalWinId())
            windows.push_back(uint32_t(pWidget->internalWinId()));
    }
    m_pGuard->SetCompanionWindows(std::move(windows));
}

void CZephraApp::MapAgain(const std::vector<uint32_t>& windows) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Needs the X11 native interface and its connection; with no windows to map it does nothing.
    if (windows.empty() || !x11 || !x11->connection())
        return;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        const uint32_t window = uint32_t(pWidget->internalWinId());
        // Only windows the guard listed that Qt still sees as visible are mapped; the frame is
        // left to its own show.
        if (pWidget != m_pFrame.get() && window && pWidget->isVisible() &&
            std::find(windows.begin(), windows.end(), window) != windows.end())
            xcb_map_window(x11->connection(), window);
    }
    // One flush after the loop sends the map requests to the X server before the frame shows.
    xcb_flush(x11->connection());
}

void CZephraApp::EndProgram() {
    // Without commands, before StartCommandPaths or after ExitInstance, only the event loop ends.
    if (m_pCommands)
        m_pCommands->CmdExit();
    else
        QCoreApplication::quit();
}

void CZephraApp::OnLastObjectReleased() {
    // A bus-started viewer has nobody left to command it and ends; a directly started one stops
    // with the stopped event (true).
    if (m_commandLine.bEmbedding) {
        EndProgram();
        return;
    }
    if (m_pCommandTarget && m_pCommandTarget->HasView())
        m_pCommandTarget->StopPresenting(true);
}

void CZephraApp::OnControllerGone() {
    // The sender of the Start in effect left while others remain: by message (no remote-control object of it whose
    // release would tell) or over the bus with another client still holding an object.
    if (m_pCommandTarget && m_pCommandTarget->HasView())
        m_pCommandTarget->StopPresenting(true);
}

void CZephraApp::CreateFrameAndView() {
    // A frame needs a widget application (tests of the start-up may run with a core application only).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CCoreAssist& core = CCoreAssist::GetInstance();
    m_pScreenCapture = platform::ScreenCapture::Create();
    m_pCursorSource = platform::CursorSource::Create();
    ZephraViewServices services;
    services.pCapture = m_pScreenCapture.get();
    services.pCursor = m_pCursorSource.get();
    services.pWindows = &platform::WindowTracker::Current();
    services.pTarget = &CCaptureTarget::Instance();
    services.pOptions = &core.GetOptions();
    services.strResourceFolder = platform::ResourceFolder();
    services.bTablet = core.IsTablet();
    // The events object is made after the view; it is looked up when an event is fired.
    services.onStopped = [this] {
        if (m_pEvents)
            m_pEvents->FireStopped();
    };
    services.onZoomChanged = [this](int32_t nState, int32_t nPercent) {
        if (m_pEvents)
            m_pEvents->FireZoomChanged(nState, nPercent);
    };
    services.onAnnotationCleared = [] { CCoreAssist::GetInstance().ResetMarkerCounters(); };
    services.onPresentingStopped = [this] {
        if (m_pGuard)
            m_pGuard->NoteStopped();
    };

    // The frame owns the view after SetView; m_pView is only cleared, never deleted, in
    // StopCommandPaths.
    m_pFrame = std::make_unique<CMainFrame>(CCaptureTarget::Instance());
    m_pView = new CZephraView(std::move(services));
    m_pFrame->SetView(m_pView);
    m_pFrame->SetSkin(CMainFrame::SkinNumberOf(core.GetOptions().m_nSkin));
    // The view joins the frame's pages (not the document's).
    m_pView->OnInitialUpdate();
    // The command target is made after this handler is set, hence the null check.
    m_pFrame->SetDisplayChangedHandler([this] {
        if (m_pCommandTarget)
            m_pCommandTarget->StopIfMonitorsInvalid();
    });
    // Over the audience monitor and hidden until a Start shows it.
    m_pFrame->PlaceOnViewerMonitor();
    m_pFrame->hide();
}

void CZephraApp::StopCommandPaths() {
    // Presenting stops without the stopped event before the parts it might reach are destroyed.
    if (m_pView)
        m_pView->StopPresenting(false);
    if (m_pServer)
        m_pServer->SetStopCallHooks({}, {});
    // The watch goes first so no Show calls TellGuardTheWindows while the guard is being reset.
    m_pWindowWatch.reset();
    m_pGuard.reset();
    m_pServer.reset();
    m_pEvents.reset();
    m_pNotifier.reset();
    m_pChannel.reset();
    m_pCommands.reset();
    m_pCommandTarget.reset();
    // The frame goes after the target and commands that refer to it; deleting it deletes the view,
    // so m_pView is cleared next.
    m_pFrame.reset();
    m_pView = nullptr;
    m_pCursorSource.reset();
    m_pScreenCapture.reset();
}

int CZephraApp::ExitInstance() {
    StopCommandPaths();
    // The document and the lock outlive the command paths; the lock is released last.
    m_pDocument.reset();
    m_pInstanceLock.reset();
    return m_nExitCode;
}
