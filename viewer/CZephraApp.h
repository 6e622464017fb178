// The viewer application: start-up and end of ORVViewer, in the order the program has always started.
//
// InitInstance:
// 1. the command line (CViewerCommandLine);
// 2. "Unregister": the server's files removed, end; otherwise they are written again for this program (errors
//    ignored), so that the session bus starts the program that ran last; "Register" ends here;
// 3. the drawing kit's resources, the organisation name "Orvanta";
// 4. the single-instance lock: when another viewer of this user and display holds it (or no lock can be had), end
//    silently;
// 5. the core (folders, tablet flag, options) and the language module ("Language" folder, the data folder's
//    Config.ini, English built in); a core that fails to start ends the program;
// 6. the one document, always new and empty (file names on the command line open nothing);
// 7. the commands (CViewerCommands) on their target, the command channel (the window class "Orvanta" and the command
//    message), the events (by message to the controller until a remote-control object is made), and the remote
//    control on the session bus: the class factory, then the bus name. Without a display or a session bus the
//    viewer runs without that path. When the last remote-control object is released (its client left the bus,
//    killed or not), a viewer the bus started (-Embedding) ends as on the Exit command; one started directly stops
//    presenting, with the stopped event, and keeps running: nobody is left to end the audience's picture. In the same
//    way, when the sender of the Start in effect goes, the viewer stops presenting, with the stopped event, and keeps
//    running: the window that sent it by message is destroyed, or the bus client whose object sent it leaves the bus
//    while another client still holds an object (its controller ended or was killed). The Start in effect is the
//    last one the viewer took, over either path.
//    Besides, an audience guard (platform::AudienceGuard) with a thread and an X connection of its own unmaps the
//    main frame at once, whatever the user-interface thread is doing (a long redraw, a queue of commands): when the
//    presenter ends (its process over the bus, its endpoint window by message), on SIGTERM and SIGINT, and when a
//    controller asked for a stop, or a bus client called Stop (seen on the remote control's call thread), and the
//    user-interface thread has not carried it out within a moment. The viewer's other top-level windows (the drawing
//    pane, the Font bar, its dialogs) go dark with the frame, and those it unmapped that still count as shown are
//    mapped again by the next Start. The frame's window id is published on the command channel's endpoint window, for
//    the controller to unmap it itself.
// With a widget application the main frame (hidden) and the view over the document's page are made before the
// commands, and the commands work on them; without one the command target is a stand-in that has no view (Start
// reports failure, Exit ends the program).
//
// ExitInstance undoes the start-up in reverse order: the remote control (name and objects), the events, the channel,
// the commands, the document, then the lock. The exit code is 0 for the normal end and the silent ends (a switch that
// ends, a second instance), 1 when the core or the document failed.
//
// One object per process, on the user-interface thread, constructed after the QApplication.
#pragma once

#include "viewer/CViewerCommandLine.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <vector>

#include <memory>
#include <mutex>

class CControllerNotifier;
class CMainFrame;
class CZephraView;
class CInstanceLock;
class CRemoteControlServer;
class CViewerCommandChannel;
class CViewerCommands;
class CViewerEvents;
class CZephraDoc;
class IViewerCommandTarget;

namespace platform {
class AudienceGuard;
class CursorSource;
class ScreenCapture;
} // namespace platform

class CZephraApp {
public:
    CZephraApp();
    ~CZephraApp();
    CZephraApp(const CZephraApp&) = delete;
    CZephraApp& operator=(const CZephraApp&) = delete;

    // The arguments after the program name. False: the program ends (ExitInstance gives the exit code).
    bool InitInstance(const QStringList& arguments);
    // Undoes what InitInstance did; the exit code.
    int ExitInstance();
    // Ends the program as the Exit command does: presenting stops, the main frame closes and the event loop ends. A
    // plain quit would be refused by the frame while it presents. For the quit signals.
    void EndProgram();

    const CViewerCommandLine& GetCommandLine() const { return m_commandLine; }
    CZephraDoc* GetDocument() const { return m_pDocument.get(); }
    // Null before step 7 and after ExitInstance; the channel and the server also when they could not start.
    CViewerCommands* GetCommands() const { return m_pCommands.get(); }
    CViewerEvents* GetEvents() const { return m_pEvents.get(); }
    CViewerCommandChannel* GetCommandChannel() const { return m_pChannel.get(); }
    CRemoteControlServer* GetRemoteControlServer() const { return m_pServer.get(); }
    // Null without a widget application.
    CMainFrame* GetMainFrame() const { return m_pFrame.get(); }
    CZephraView* GetView() const { return m_pView; }

    // Taken around the document's new-document step.
    static std::mutex& AppLock();

private:
    void StartCommandPaths();
    // The audience guard over the main frame (with a frame and an open command channel only).
    void StartAudienceGuard();
    // The guard's companions: every top-level window of the program but the frame that has a window of its own.
    void TellGuardTheWindows();
    // Maps again the windows the guard unmapped that still count as shown.
    void MapAgain(const std::vector<uint32_t>& windows);
    void StopCommandPaths();
    void CreateFrameAndView();
    void OnLastObjectReleased();
    void OnControllerGone();

    CViewerCommandLine m_commandLine;
    std::unique_ptr<CInstanceLock> m_pInstanceLock;
    std::unique_ptr<CZephraDoc> m_pDocument;
    std::unique_ptr<platform::ScreenCapture> m_pScreenCapture;
    std::unique_ptr<platform::CursorSource> m_pCursorSource;
    std::unique_ptr<CMainFrame> m_pFrame;
    CZephraView* m_pView = nullptr; // owned by the frame
    std::unique_ptr<IViewerCommandTarget> m_pCommandTarget;
    std::unique_ptr<CViewerCommands> m_pCommands;
    std::unique_ptr<CViewerCommandChannel> m_pChannel;
    std::unique_ptr<CControllerNotifier> m_pNotifier;
    std::unique_ptr<CViewerEvents> m_pEvents;
    std::unique_ptr<CRemoteControlServer> m_pServer;
    std::unique_ptr<platform::AudienceGuard> m_pGuard;
    std::unique_ptr<QObject> m_pWindowWatch; // tells the guard the top-level windows as they show
    int m_nExitCode = 0;
};
