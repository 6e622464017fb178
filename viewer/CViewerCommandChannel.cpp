/*
 * Hands the command message to the viewer's commands and keeps track of which controller window is
 * presenting. Open registers the message, installs the handler and then takes the window class. A
 * Start that was sent and answered with ResultOk makes its sender the watched controller, and any
 * earlier one is dropped first. The watched-window handler hears of every change, and the gone
 * handler hears when the window goes.
 */
#include "viewer/CViewerCommandChannel.h"

#include "shared/ViewerCommandBlocks.h"
#include "viewer/CViewerCommands.h"

CViewerCommandChannel::CViewerCommandChannel(CViewerCommands& commands)
    : m_commands(commands), m_pEndpoint(std::make_unique<platform::MessageEndpoint>()) {}

CViewerCommandChannel::~CViewerCommandChannel() = default;

bool CViewerCommandChannel::Open() {
    const platform::MessageId command = platform::RegisterMessage(ViewerChannel::CommandMessage);
    // Without a valid endpoint (no display) or a message id, Open fails before the class is taken.
    if (!m_pEndpoint->IsValid() || !command)
        return false;
    m_pEndpoint->SetHandler(command, [this](const platform::Message& message) -> std::int64_t {
        const int32_t result = m_commands.DispatchViewerCommand(message.wparam, message.lparam);
        // Only a sent message has a sender to watch, so a posted Start is not watched.
        if (message.wparam == ViewerChannel::CodeStart && result == ViewerChannel::ResultOk && message.sent)
            WatchController(message.sender);
        return result;
    });
    return m_pEndpoint->OwnClass(ViewerChannel::ViewerWindowClass);
}

bool CViewerCommandChannel::IsOpen() const {
    return m_pEndpoint->IsValid() && m_pEndpoint->OwnsClass(ViewerChannel::ViewerWindowClass);
}

void CViewerCommandChannel::ForgetController() {
    if (m_controller)
        m_pEndpoint->UnwatchWindow(m_controller);
    m_controller = 0;
    if (m_onControllerWatched)
        m_onControllerWatched(0);
}

void CViewerCommandChannel::WatchController(platform::WindowId window) {
    // A repeated Start from the watched window, or a message from the viewer's own endpoint,
    // changes nothing.
    if (window == m_controller || window == m_pEndpoint->Window())
        return;
    // The old window is unwatched and reported as 0 before the new one is watched.
    ForgetController();
    m_controller = window;
    const bool watched = m_pEndpoint->WatchWindow(window, [this] {
        // Cleared before the handler runs, so the handler reads no controller from
        // GetControllerWindow.
        m_controller = 0;
        if (m_onControllerGone)
            m_onControllerGone();
    });
    if (watched) {
        if (m_onControllerWatched)
            m_onControllerWatched(window);
        return;
    }
    // Gone before its Start was answered.
    m_controller = 0;
    if (m_onControllerGone)
        m_onControllerGone();
}
