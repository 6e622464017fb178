#include "viewer/CZephraApp.h"

#include "annotation/shapes/FOGlobalData.h"
#include "shared/CCaptureTarget.h"
#include "shared/Language.h"
#include "viewer/CControllerNotifier.h"
#include "viewer/CCoreAssist.h"
#include "shared/CInstanceLock.h"
#include "viewer/CNoViewCommandTarget.h"
#include "viewer/CRemoteControlServer.h"
#include "viewer/CServerRegistration.h"
#include "viewer/CViewerCommandChannel.h"
#include "viewer/CViewerCommands.h"
#include "viewer/CViewerEvents.h"
#include "viewer/CZephraDoc.h"
#include "viewer/ViewerClasses.h"

#include <QCoreApplication>
#include <QDBusConnection>

CZephraApp::CZephraApp() {
    RegisterViewerClasses();
}

CZephraApp::~CZephraApp() {
    ExitInstance();
}

std::mutex& CZephraApp::AppLock() {
    static std::mutex lock;
    return lock;
}

bool CZephraApp::InitInstance(const QStringList& arguments) {
    m_nExitCode = 0;
    m_commandLine = CViewerCommandLine::Parse(arguments);

    if (m_commandLine.bUnregister) {
        CServerRegistration::Unregister();
        return false;
    }
    CServerRegistration::Register(QCoreApplication::applicationFilePath());
    if (m_commandLine.bRegister)
        return false;

    FOLoadGlobalResources();
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));

    m_pInstanceLock =
        std::make_unique<CInstanceLock>(CInstanceLock::ViewerLockName(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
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
    m_pCommandTarget = std::make_unique<CNoViewCommandTarget>();
    m_pCommands = std::make_unique<CViewerCommands>(*m_pCommandTarget, CCaptureTarget::Instance(), core.GetOptions(),
                                                    core.GetDataFolder());

    m_pChannel = std::make_unique<CViewerCommandChannel>(*m_pCommands);
    if (!m_pChannel->Open())
        core.LogEvent(CFAppAssist::LogCallFail, QStringLiteral("no command channel"), QStringLiteral("CZephraApp"),
                      QStringLiteral("StartCommandPaths"));
    m_pNotifier = std::make_unique<CControllerNotifier>(m_pChannel->GetEndpoint());
    m_pEvents = std::make_unique<CViewerEvents>(m_pNotifier.get());

    m_pServer = std::make_unique<CRemoteControlServer>(*m_pCommands, QDBusConnection::sessionBus());
    m_pServer->SetObjectCreatedHandler([this](CORVVControl* pObject) { m_pEvents->SetControlObject(pObject); });
    if (m_commandLine.bEmbedding)
        QObject::connect(m_pServer.get(), &CRemoteControlServer::LastObjectReleased, [] { QCoreApplication::quit(); });
    if (!m_pServer->Register(QLatin1String(ViewerBus::ServiceName)))
        core.LogEvent(CFAppAssist::LogCallFail, QStringLiteral("no remote control on the session bus"),
                      QStringLiteral("CZephraApp"), QStringLiteral("StartCommandPaths"));
}

void CZephraApp::StopCommandPaths() {
    m_pServer.reset();
    m_pEvents.reset();
    m_pNotifier.reset();
    m_pChannel.reset();
    m_pCommands.reset();
    m_pCommandTarget.reset();
}

int CZephraApp::ExitInstance() {
    StopCommandPaths();
    m_pDocument.reset();
    m_pInstanceLock.reset();
    return m_nExitCode;
}
