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
// Owned by the server (as a child); lives until its creator leaves the bus or the server ends. UI thread only.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

class CViewerCommands;

class CORVVControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ORVViewer.IORVVControl")

public:
    // strCreator: the unique bus name of the client that created the object.
    CORVVControl(CViewerCommands& commands, QString strPath, QString strCreator, QObject* pParent = nullptr);

    const QString& GetPath() const { return m_strPath; }
    const QString& GetCreator() const { return m_strCreator; }

    void FireStopped();
    void FireZoomChanged(int nState, int nPercent);

    // Called after a Start of this object that the viewer took (result 0), with the object.
    void SetStartTakenHandler(std::function<void(const CORVVControl&)> handler) { m_onStartTaken = std::move(handler); }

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

    CViewerCommands& m_commands;
    QString m_strPath;
    QString m_strCreator;
    std::function<void(const CORVVControl&)> m_onStartTaken;
};
