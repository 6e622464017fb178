#include "viewer/CViewerCommandChannel.h"

#include "shared/ViewerCommandBlocks.h"
#include "viewer/CViewerCommands.h"

CViewerCommandChannel::CViewerCommandChannel(CViewerCommands& commands)
    : m_commands(commands), m_pEndpoint(std::make_unique<platform::MessageEndpoint>()) {}

CViewerCommandChannel::~CViewerCommandChannel() = default;

bool CViewerCommandChannel::Open() {
    const platform::MessageId command = platform::RegisterMessage(ViewerChannel::CommandMessage);
    if (!m_pEndpoint->IsValid() || !command)
        return false;
    m_pEndpoint->SetHandler(command, [this](const platform::Message& message) -> std::int64_t {
        return m_commands.DispatchViewerCommand(message.wparam, message.lparam);
    });
    return m_pEndpoint->OwnClass(ViewerChannel::ViewerWindowClass);
}

bool CViewerCommandChannel::IsOpen() const {
    return m_pEndpoint->IsValid() && m_pEndpoint->OwnsClass(ViewerChannel::ViewerWindowClass);
}
