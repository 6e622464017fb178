#include "viewer/CZephraApp.h"

#include "annotation/shapes/FOGlobalData.h"
#include "shared/Language.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CInstanceLock.h"
#include "viewer/CServerRegistration.h"
#include "viewer/CZephraDoc.h"
#include "viewer/ViewerClasses.h"

#include <QCoreApplication>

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
    return true;
}

int CZephraApp::ExitInstance() {
    m_pDocument.reset();
    m_pInstanceLock.reset();
    return m_nExitCode;
}
