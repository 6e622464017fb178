// The controller's application: one controller per user and display, the core, the language, the endpoint by which
// the viewer and a second controller start find it, the viewer link and the main dialog, torn down in a fixed order.
//
// Single instance: the controller's lock file (CInstanceLock::ControllerLockName). A start that finds the lock held
// pings the running controller and ends: it sends the instance ping to the owner of the "OrvantaControl" selection
// (200 ms), and when the answer is the ping message's own id, posts the ping again with 26027 as its first
// parameter, which shows the running controller's main dialog. The ping handler answers its own id to a first
// parameter of 0; other values are ignored.
//
// UI thread only.
#pragma once

#include "platform/HotKeyRegistrar.h"
#include "platform/MessageChannel.h"

#include <chrono>
#include <memory>

class CInstanceLock;
class CORVControlDlg;
class CViewerLink;

class CORVControlApp {
public:
    CORVControlApp();
    ~CORVControlApp();
    CORVControlApp(const CORVControlApp&) = delete;
    CORVControlApp& operator=(const CORVControlApp&) = delete;

    enum class StartResult { Running, OtherInstance, Failed };
    // The start-up sequence. OtherInstance: another controller runs and was asked to show itself (or did not
    // answer); the program ends with 0. bConnectViewer: link the viewer, starting it when no viewer answers.
    StartResult InitInstance(bool bConnectViewer = true);
    // Stores whether the main dialog is visible and the viewer's zoom state, sends Exit to the viewer, saves the
    // options (once start-up completed). Safe to call twice.
    void ExitInstance();
    // The Exit command: releases the hot keys, shows the share prompt when it is due, ends the program.
    void OnAppExit();

    CORVControlDlg* MainDialog() const { return m_pDialog.get(); }
    CViewerLink* Link() const { return m_pLink.get(); }

    // The instance ping text and the command that shows the main dialog.
    static constexpr char PingMessage[] = "ORVANTA-3F098ACD-FD5A-43bc-BC6F-3166297881A3";
    static constexpr uint32_t ShowMainPaneCommand = 26027;
    // Pings the running controller and asks it to show its main dialog; false when none answered.
    static bool PingRunningInstance(std::chrono::milliseconds timeout = std::chrono::milliseconds(200));
    // The viewer program beside this one.
    static QString ViewerProgramPath();

private:
    void ShowSharePrompt();

    std::unique_ptr<CInstanceLock> m_pLock;
    std::unique_ptr<platform::HotKeyRegistrar> m_pHotKeys; // the one installed, when this application made it
    std::unique_ptr<platform::MessageEndpoint> m_pEndpoint;
    std::unique_ptr<CViewerLink> m_pLink;
    std::unique_ptr<CORVControlDlg> m_pDialog;
    bool m_bStarted = false;
    bool m_bEnded = false;
};
