// The viewer as a server of the session bus, in place of a local COM server: the class factory at the well-known
// object ViewerBus::ObjectPath (interface ViewerBus::FactoryInterfaceName), whose CreateInstance makes a new
// remote-control object (CORVVControl) per call, at "<ObjectPath>/<number>", and answers its path; and the bus name
// ViewerBus::ServiceName, which the viewer claims once it holds its single-instance lock.
//
// Lifetime of the objects, as COM references had it: an object lives while its creator is on the bus. The server
// watches each creator's unique name and releases the creator's objects when the name goes (the client ended,
// crashed or closed its connection). When the last object goes, LastObjectReleased is emitted; a viewer that the bus
// started (-Embedding) ends on it. At most MaxObjectsPerClient objects of one client (its unique bus name) and
// MaxObjects objects in all live at once; a creation beyond either refuses with
// org.freedesktop.DBus.Error.LimitsExceeded. So a client that creates objects in a loop uses up its own share only,
// and the controller can still link its object.
//
// The server works only on the session bus of the user (the bus admits only this user's processes), so a call that
// arrives is one of the user's own; the server itself adds no further check of the caller.
//
// The handler given to SetObjectCreatedHandler gets every new object (the view links the newest to its events). The
// destructor gives up the name and unregisters every object. UI thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class CORVVControl;
class CViewerCommands;
class QDBusServiceWatcher;

class CRemoteControlServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ORVViewer.IClassFactory")

public:
    static constexpr int MaxObjects = 256;
    static constexpr int MaxObjectsPerClient = 16;

    CRemoteControlServer(CViewerCommands& commands, const QDBusConnection& connection, QObject* pParent = nullptr);
    ~CRemoteControlServer() override;

    // Registers the class factory's object and then claims the bus name. False when the connection is not there, the
    // object path is taken or another client owns the name (the viewer then serves no remote control).
    bool Register(const QString& strServiceName);
    bool IsRegistered() const { return !m_strServiceName.isEmpty(); }

    void SetObjectCreatedHandler(std::function<void(CORVVControl*)> handler) { m_onCreated = std::move(handler); }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    CORVVControl* FindObject(const QString& strPath) const;

    // The class factory's method: a new object for the calling client; its path.
public Q_SLOTS:
    QDBusObjectPath CreateInstance();

Q_SIGNALS:
    void LastObjectReleased();

private:
    void ReleaseObjectsOf(const QString& strClient);

    CViewerCommands& m_commands;
    QDBusConnection m_connection;
    QDBusServiceWatcher* m_pWatcher; // child
    QString m_strServiceName;        // empty until claimed
    bool m_bFactoryRegistered = false;
    std::map<QString, CORVVControl*> m_objects; // by path; children of this server
    std::map<QString, int> m_clientObjects;     // live objects per creator
    quint64 m_nNextNumber = 1;
    std::function<void(CORVVControl*)> m_onCreated;
};
