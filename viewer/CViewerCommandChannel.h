// The viewer's end of the command message: the viewer's message endpoint, findable by the controller as the owner of
// the selection of the window class "Orvanta", and its handler of the command message, which hands the code and the
// parameter to DispatchViewerCommand. A send is acknowledged with the command's result; a post is not.
//
// The endpoint is also where the viewer's event messages to the controller leave from (GetEndpoint).
//
// The window that sent the last Start that succeeded (the controller's endpoint) is watched: when it is destroyed, its
// program ended or was killed, the handler set with SetControllerGoneHandler is called once, so that nobody is left
// presenting to the audience. A later Start from another window moves the watch there; a Start taken by the other path
// (the session bus) ends it through ForgetController.
//
// The commands object outlives the channel. UI thread only.
#pragma once

#include "platform/MessageChannel.h"

#include <functional>
#include <memory>

class CViewerCommands;

class CViewerCommandChannel {
public:
    explicit CViewerCommandChannel(CViewerCommands& commands);
    ~CViewerCommandChannel();
    CViewerCommandChannel(const CViewerCommandChannel&) = delete;
    CViewerCommandChannel& operator=(const CViewerCommandChannel&) = delete;

    // Takes the window class's selection and starts handling the command message. False without a display or when
    // the class could not be taken (another viewer's window holds it).
    bool Open();
    bool IsOpen() const;

    platform::MessageEndpoint* GetEndpoint() const { return m_pEndpoint.get(); }

    void SetControllerGoneHandler(std::function<void()> handler) { m_onControllerGone = std::move(handler); }
    // Called with the watched window whenever it changes (0: none watched).
    void SetControllerWatchedHandler(std::function<void(platform::WindowId)> handler) {
        m_onControllerWatched = std::move(handler);
    }
    // The watched sender of the last Start; 0 when none is (or it is gone).
    platform::WindowId GetControllerWindow() const { return m_controller; }
    // Stops watching the sender of the last Start: its Start is no longer the one in effect.
    void ForgetController();

private:
    void WatchController(platform::WindowId window);

    CViewerCommands& m_commands;
    std::function<void()> m_onControllerGone;
    std::function<void(platform::WindowId)> m_onControllerWatched;
    platform::WindowId m_controller = 0;
    std::unique_ptr<platform::MessageEndpoint> m_pEndpoint;
};
