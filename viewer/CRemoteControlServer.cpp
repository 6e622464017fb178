#include "viewer/CRemoteControlServer.h"

#include "viewer/CORVVControl.h"
#include "viewer/CServerRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusServiceWatcher>

CRemoteControlServer::CRemoteControlServer(CViewerCommands& commands, const QDBusConnection& connection,
                                           QObject* pParent)
    : QObject(pParent), m_commands(commands), m_connection(connection),
      m_pWatcher(new QDBusServiceWatcher(QString(), connection, QDBusServiceWatcher::WatchForUnregistration, this)) {
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &CRemoteControlServer::ReleaseObjectsOf);
}

CRemoteControlServer::~CRemoteControlServer() {
    if (!m_strServiceName.isEmpty())
        m_connection.unregisterService(m_strServiceName);
    while (!m_objects.empty()) {
        CORVVControl* pObject = m_objects.begin()->second;
        m_connection.unregisterObject(pObject->GetPath());
        m_objects.erase(m_objects.begin());
        delete pObject;
    }
    if (m_bFactoryRegistered)
        m_connection.unregisterObject(QLatin1String(ViewerBus::ObjectPath));
}

bool CRemoteControlServer::Register(const QString& strServiceName) {
    if (!m_connection.isConnected())
        return false;
    if (!m_bFactoryRegistered)
        m_bFactoryRegistered =
            m_connection.registerObject(QLatin1String(ViewerBus::ObjectPath), this, QDBusConnection::ExportAllSlots);
    if (!m_bFactoryRegistered || !m_connection.registerService(strServiceName))
        return false;
    m_strServiceName = strServiceName;
    return true;
}

CORVVControl* CRemoteControlServer::FindObject(const QString& strPath) const {
    const auto it = m_objects.find(strPath);
    return it == m_objects.end() ? nullptr : it->second;
}

QDBusObjectPath CRemoteControlServer::CreateInstance() {
    const QString strClient = calledFromDBus() ? message().service() : QString();
    if (strClient.isEmpty()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the caller has no bus name"));
        return {};
    }
    if (GetObjectCount() >= MaxObjects) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many remote-control objects"));
        return {};
    }
    const auto counted = m_clientObjects.find(strClient);
    if (counted != m_clientObjects.end() && counted->second >= MaxObjectsPerClient) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many remote-control objects of this client"));
        return {};
    }
    const QString strPath = QLatin1String(ViewerBus::ObjectPath) + QLatin1Char('/') + QString::number(m_nNextNumber++);
    auto* pObject = new CORVVControl(m_commands, strPath, strClient, this);
    if (!m_connection.registerObject(strPath, pObject,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        delete pObject;
        sendErrorReply(QDBusError::Failed, QStringLiteral("the object could not be registered"));
        return {};
    }
    m_objects[strPath] = pObject;
    ++m_clientObjects[strClient];
    m_pWatcher->addWatchedService(strClient);
    if (m_onCreated)
        m_onCreated(pObject);
    // A client that left before the watch began would never be seen leaving: ask once whether it is still there.
    // Its object is released after this call has answered.
    if (!m_connection.interface()->isServiceRegistered(strClient).value())
        QMetaObject::invokeMethod(
            this, [this, strClient] { ReleaseObjectsOf(strClient); }, Qt::QueuedConnection);
    return QDBusObjectPath(strPath);
}

void CRemoteControlServer::ReleaseObjectsOf(const QString& strClient) {
    m_pWatcher->removeWatchedService(strClient);
    m_clientObjects.erase(strClient);
    bool bReleased = false;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        CORVVControl* pObject = it->second;
        if (pObject->GetCreator() != strClient) {
            ++it;
            continue;
        }
        m_connection.unregisterObject(pObject->GetPath());
        it = m_objects.erase(it);
        // Never inside one of the object's own calls: this runs from the watcher or the event loop.
        delete pObject;
        bReleased = true;
    }
    if (bReleased && m_objects.empty())
        emit LastObjectReleased();
}
