// The remote-control object: one per creation call of a session-bus client (CRemoteControlServer makes them), at an
// object path of its own, serving the interface ORVViewer.IORVVControl (resources/dbus). Each of the fourteen methods
// calls its command function (CViewerCommands) and returns the command's result: 0 (S_OK), or 1 (S_FALSE) for a
// refused Start or AreaChange and for a Start before the view exists.
//
// The arguments are outside input and are checked as the message channel checks its blocks (shared/
// ViewerCommandBlocks.h): an unknown capture kind, pointer type or highlight type, a rectangle beyond the screen
// coordinates (after normalising it) or a picture path longer than its block's field are refused with the error
// org.freedesktop.DBus.Error.InvalidArgs, and no command runs. Draw's flag is a D-Bus boolean.
//
// Events: the object sends the signals Stopped and ZoomChanged(state, percent) from its path when it is the one
// linked to the view (the most recently created, CViewerEvents).
//
// The calls are taken on a thread of their own (the server's call thread, where the object lives), so that a call is
// seen at once whatever the user-interface thread is doing: a Stop is told to the stop hooks there (the audience guard
// then darkens the audience if the user-interface thread does not handle it in time). Each command then runs on the
// user-interface thread, in the order the calls came, by an event to the command context (the server), and the reply
// (the command's result) is sent when it has run: a caller waits for its command as before. The checks of the
// arguments and their error replies are made on the call thread. A slot called directly, not over the bus, runs the
// command at once on the caller's thread.
//
// Owned by the server; lives until its creator leaves the bus or the server ends, and is deleted on its own thread
// while the user-interface thread waits. The signals may be fired from the user-interface thread: they go out from the
// object's own thread.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CViewerCommands;

// What a Stop call tells as soon as it arrives, from the thread that takes the calls: asked gives a number, and
// answered gets it once the user-interface thread has run that Stop. Either may be empty; set from any thread.
class CStopCallHooks {
public:
    void Set(std::function<std::uint64_t()> asked, std::function<void(std::uint64_t)> answered);
    std::uint64_t Asked();
    void Answered(std::uint64_t stop);

private:
    std::mutex m_lock;
    std::function<std::uint64_t()> m_asked;
    std::function<void(std::uint64_t)> m_answered;
};

class CORVVControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ORVViewer.IORVVControl")

public:
    // strCreator: the unique bus name of the client that created the object. pCommandContext: the object of the
    // user-interface thread on which the commands of bus calls run (none: they run on the thread that takes the call);
    // a command not run before it is destroyed is dropped with its reply.
    CORVVControl(CViewerCommands& commands, QString strPath, QString strCreator, QObject* pCommandContext = nullptr,
                 std::shared_ptr<CStopCallHooks> pStopHooks = nullptr);

    const QString& GetPath() const { return m_strPath; }
    const QString& GetCreator() const { return m_strCreator; }

    void FireStopped();
    void FireZoomChanged(int nState, int nPercent);

    // Called on the user-interface thread after a Start of this object that the viewer took (result 0), with the
    // object's creator. Set before the object is registered.
    void SetStartTakenHandler(std::function<void(const QString&)> handler) { m_onStartTaken = std::move(handler); }

    // The methods of the interface; a refused argument sends the error reply and returns 0 (not sent).
public Q_SLOTS:
    int Start(short sWhatCapture, int AppHwnd, int x, int y, int r, int b);
    int Stop();
    int Pause();
    int Draw(bool pbEnable);
    int Zoomin();
    int Zoomout();
    int SwitchtoMonitor(int lSrcMonitor, int lViewerMonitor);
    int AreaChange(int x, int y, int r, int b);
    int Exit();
    int SetPointer(short ePType, int iPointSize, int iPointerOpacity, const QString& strPointerFile,
                   short eHighlightType, int iHighlightSize, int iHighlightOpacity, int crHighlight);
    int ReloadOptions();
    int SetZoomFit(int lFittype);
    int ClearAnnotation();
    int ZoomToBetterView(int lZoomType);

Q_SIGNALS:
    void Stopped();
    void ZoomChanged(int state, int percent);

private:
    int Refuse(const char* pszWhat);
    // Runs the command, with what follows it (given its result), as the class comment says; the result of a direct
    // call, 0 for a bus call (replied to later).
    int Run(std::function<int(CViewerCommands&)> command, std::function<void(int)> then = {});

    CViewerCommands& m_commands;
    QString m_strPath;
    QString m_strCreator;
    QObject* m_pCommandContext;
    std::shared_ptr<CStopCallHooks> m_pStopHooks;
    std::function<void(const QString&)> m_onStartTaken;
};
