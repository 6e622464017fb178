// The viewer as a server of the session bus, in place of a local COM server: the class factory at the well-known
// object ViewerBus::ObjectPath (interface ViewerBus::FactoryInterfaceName), whose CreateInstance makes a new
// remote-control object (CORVVControl) per call, at "<ObjectPath>/<number>", and answers its path; and the bus name
// ViewerBus::ServiceName, which the viewer claims once it holds its single-instance lock.
//
// Lifetime of the objects, as COM references had it: an object lives while its creator is on the bus. The server
// watches each creator's unique name and releases the creator's objects when the name goes (the client ended,
// crashed or closed its connection). When the last object goes, LastObjectReleased is emitted; a viewer that the bus
// started (-Embedding) ends on it. At most MaxObjectsPerClient objects of one client (its unique bus name, one
// connection), MaxObjectsPerProcess objects of the clients of one process (as the bus tells the process of a
// connection) and MaxObjects objects in all live at once; a creation beyond any of them refuses with
// org.freedesktop.DBus.Error.LimitsExceeded, and a caller whose process the bus does not tell is refused with
// org.freedesktop.DBus.Error.AccessDenied. So a client that creates objects in a loop, over one connection or many,
// uses up its own process's share only, and the controller (one object) can still link its object.
//
// The Start in effect: the client whose object's Start the viewer took last is the presenter. When the presenter
// leaves the bus while other objects remain (with the last object LastObjectReleased tells it), PresenterLeft is
// emitted, so that the audience does not go on seeing the presenter's screen with nobody to stop it. ForgetPresenter
// ends that when a Start by another path is taken. PresenterTaken tells of every Start taken over the bus.
//
// The server works only on the session bus of the user (the bus admits only this user's processes), so a call that
// arrives is one of the user's own; the server itself adds no further check of the caller.
//
// The objects take their calls on the server's call thread (CORVVControl says how); their commands run on the thread
// of the server. The stop hooks (SetStopCallHooks) hear of every Stop call as it arrives.
//
// The handler given to SetObjectCreatedHandler gets every new object (the view links the newest to its events). The
// destructor gives up the name, unregisters and deletes every object and ends the call thread. UI thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QThread>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CORVVControl;
class CStopCallHooks;
class CViewerCommands;
class QDBusServiceWatcher;

class CRemoteControlServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ORVViewer.IClassFactory")

public:
    static constexpr int MaxObjects = 256;
    static constexpr int MaxObjectsPerClient = 16;
    // Two connections' full shares: a controller holds one object; eight processes are needed to take them all.
    static constexpr int MaxObjectsPerProcess = 32;

    CRemoteControlServer(CViewerCommands& commands, const QDBusConnection& connection, QObject* pParent = nullptr);
    ~CRemoteControlServer() override;

    // Registers the class factory's object and then claims the bus name. False when the connection is not there, the
    // object path is taken or another client owns the name (the viewer then serves no remote control).
    bool Register(const QString& strServiceName);
    bool IsRegistered() const { return !m_strServiceName.isEmpty(); }

    void SetObjectCreatedHandler(std::function<void(CORVVControl*)> handler) { m_onCreated = std::move(handler); }
    // asked is called on the call thread as a Stop call arrives, answered with its number on this thread once the
    // Stop has run.
    void SetStopCallHooks(std::function<std::uint64_t()> asked, std::function<void(std::uint64_t)> answered);
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    CORVVControl* FindObject(const QString& strPath) const;
    // The unique bus name of the client whose Start is in effect; empty when none is.
    const QString& GetPresenter() const { return m_strPresenter; }
    void ForgetPresenter() { m_strPresenter.clear(); }
    // The process of the client whose Start is in effect, as the bus told it; 0 when none is.
    uint GetPresenterProcess() const {
        const auto client = m_clients.find(m_strPresenter);
        return m_strPresenter.isEmpty() || client == m_clients.end() ? 0 : client->second.nProcess;
    }

    // The class factory's method: a new object for the calling client; its path.
public Q_SLOTS:
    QDBusObjectPath CreateInstance();

Q_SIGNALS:
    void LastObjectReleased();
    void PresenterLeft();
    // A client's Start was taken: it is the presenter now (GetPresenterProcess).
    void PresenterTaken();

private:
    struct Client {
        int nObjects = 0;
        uint nProcess = 0;
    };

    void ReleaseObjectsOf(const QString& strClient);
    // Unregisters the object and deletes it on its thread, waiting for that.
    void DeleteObject(CORVVControl* pObject);

    CViewerCommands& m_commands;
    QDBusConnection m_connection;
    QDBusServiceWatcher* m_pWatcher; // child
    QString m_strServiceName;        // empty until claimed
    bool m_bFactoryRegistered = false;
    std::map<QString, CORVVControl*> m_objects; // by path; children of this server
    std::map<QString, Client> m_clients;        // creators with live objects
    std::map<uint, int> m_processObjects;       // live objects per process of their creators
    QString m_strPresenter;
    quint64 m_nNextNumber = 1;
    std::function<void(CORVVControl*)> m_onCreated;
    std::shared_ptr<CStopCallHooks> m_pStopHooks;
    QThread m_callThread;
};
