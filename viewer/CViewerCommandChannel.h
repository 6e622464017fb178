// The viewer's end of the command message: the viewer's message endpoint, findable by the controller as the owner of
// the selection of the window class "Orvanta", and its handler of the command message, which hands the code and the
// parameter to DispatchViewerCommand. A send is acknowledged with the command's result; a post is not.
//
// The endpoint is also where the viewer's event messages to the controller leave from (GetEndpoint).
//
// The commands object outlives the channel. UI thread only.
#pragma once

#include "platform/MessageChannel.h"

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

private:
    CViewerCommands& m_commands;
    std::unique_ptr<platform::MessageEndpoint> m_pEndpoint;
};
