/*
 * Exports a factory object on the bus whose CreateInstance gives each call a new CORVVControl,
 * moved to a dedicated call thread and registered there. It counts objects per client and per
 * process to cap them. A service watcher reports creators that leave the bus, and ReleaseObjectsOf
 * then deletes their objects and corrects the counts. The server also records which client last
 * had a Start taken, and signals when that presenter or the last object goes.
 */
#include "viewer/CRemoteControlServer.h"

#include "viewer/CORVVControl.h"
#include "viewer/CServerRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QDBusServiceWatcher>

CRemoteControlServer::CRemoteControlServer(CViewerCommands& commands, const QDBusConnection& connection,
                                           QObject* pParent)
    : QObject(pParent), m_commands(commands), m_connection(connection),
      m_pWatcher(new QDBusServiceWatcher(QString(), connection, QDBusServiceWatcher::WatchForUnregistration, this)),
      m_pStopHooks(std::make_shared<CStopCallHooks>()) {
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &CRemoteControlServer::ReleaseObjectsOf);
    m_callThread.setObjectName(QStringLiteral("remote-control calls"));
    // Started here because every object is moved to this thread and deleted on it.
    m_callThread.start();
}

CRemoteControlServer::~CRemoteControlServer() {
    if (!m_strServiceName.isEmpty())
        m_connection.unregisterService(m_strServiceName);
    // Each object leaves the map before it is deleted, so the map never holds a deleted pointer.
    while (!m_objects.empty()) {
        CORVVControl* pObject = m_objects.begin()->second;
        m_objects.erase(m_objects.begin());
        DeleteObject(pObject);
    }
    if (m_bFactoryRegistered)
        m_connection.unregisterObject(QLatin1String(ViewerBus::ObjectPath));
    // The thread stops only after the objects are gone, because DeleteObject blocks until this
    // thread has run the delete.
    m_callThread.quit();
    m_callThread.wait();
}

void CRemoteControlServer::SetStopCallHooks(std::function<std::uint64_t()> asked,
                                            std::function<void(std::uint64_t)> answered) {
    m_pStopHooks->Set(std::move(asked), std::move(answered));
}

void CRemoteControlServer::DeleteObject(CORVVControl* pObject) {
    // Unregistered first, so the bus dispatches no further calls to the object.
    m_connection.unregisterObject(pObject->GetPath());
    // On its own thread, between its calls; this thread waits, so nothing here uses the object meanwhile.
    QMetaObject::invokeMethod(pObject, [pObject] { delete pObject; }, Qt::BlockingQueuedConnection);
}

bool CRemoteControlServer::Register(const QString& strServiceName) {
    if (!m_connection.isConnected())
        return false;
    // The factory is registered once and remembered, so a retry after the name could not be taken
    // does not register it again.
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
    // The limits are checked in this order: all objects, objects of this client, then objects of
    // the client's process. Each refusal sends its own error.
    if (GetObjectCount() >= MaxObjects) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many remote-control objects"));
        return {};
    }
    const auto known = m_clients.find(strClient);
    if (known != m_clients.end() && known->second.nObjects >= MaxObjectsPerClient) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many remote-control objects of this client"));
        return {};
    }
    // The bus is asked for the process only for a new client; a known client reuses its recorded
    // process.
    uint nProcess = 0;
    if (known != m_clients.end()) {
        nProcess = known->second.nProcess;
    } else {
        // A process that opens many connections is one client of the share per process.
        const QDBusReply<uint> process = m_connection.interface()->servicePid(strClient);
        if (!process.isValid()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("the bus does not tell the caller's process"));
            return {};
        }
        nProcess = process.value();
    }
    const auto counted = m_processObjects.find(nProcess);
    if (counted != m_processObjects.end() && counted->second >= MaxObjectsPerProcess) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many remote-control objects of this process"));
        return {};
    }
    // The counter only grows, so paths are never reused: the first object is ObjectPath/0 and the
    // next ObjectPath/1.
    const QString strPath = QLatin1String(ViewerBus::ObjectPath) + QLatin1Char('/') + QString::number(m_nNextNumber++);
    auto* pObject = new CORVVControl(m_commands, strPath, strClient, this, m_pStopHooks);
    pObject->SetStartTakenHandler([this](const QString& strCreator) {
        // Runs on the user-interface thread after a taken Start; the creator becomes the
        // presenter.
        m_strPresenter = strCreator;
        emit PresenterTaken();
    });
    pObject->moveToThread(&m_callThread);
    // Registered on its own thread: the bus relays its signals from there.
    bool bRegistered = false;
    QMetaObject::invokeMethod(
        pObject,
        [&] {
            bRegistered = m_connection.registerObject(
                strPath, pObject, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
        },
        Qt::BlockingQueuedConnection);
    if (!bRegistered) {
        // Nothing has been counted or watched yet, so only the object itself is undone.
        DeleteObject(pObject);
        sendErrorReply(QDBusError::Failed, QStringLiteral("the object could not be registered"));
        return {};
    }
    // Counts and the watch change only after a successful registration.
    m_objects[strPath] = pObject;
    Client& client = m_clients[strClient];
    ++client.nObjects;
    client.nProcess = nProcess;
    ++m_processObjects[nProcess];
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
    // A later call for the same client finds no record and no objects, so it changes nothing.
    if (const auto client = m_clients.find(strClient); client != m_clients.end()) {
        const auto process = m_processObjects.find(client->second.nProcess);
        // The client's objects are subtracted from its process's count, and the entry goes when
        // none remain. For example, a process with 3 objects, 2 of them this client's, keeps 1.
        if (process != m_processObjects.end() && (process->second -= client->second.nObjects) <= 0)
            m_processObjects.erase(process);
        m_clients.erase(client);
    }
    const bool bPresenterLeft = !m_strPresenter.isEmpty() && strClient == m_strPresenter;
    if (bPresenterLeft)
        m_strPresenter.clear();
    bool bReleased = false;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        CORVVControl* pObject = it->second;
        if (pObject->GetCreator() != strClient) {
            ++it;
            continue;
        }
        it = m_objects.erase(it);
        DeleteObject(pObject);
        bReleased = true;
    }
    // When the last object goes, only LastObjectReleased is emitted, even if the presenter left
    // too.
    if (bReleased && m_objects.empty())
        emit LastObjectReleased();
    else if (bPresenterLeft)
        emit PresenterLeft();
}
