/*
 * Sends viewer events to the controller's window through the given endpoint. The window is looked
 * up lazily, kept, and looked up again after a failed post. No endpoint, an invalid endpoint or an
 * unregistered message sends nothing.
 */
#include "viewer/CControllerNotifier.h"

#include "shared/ViewerCommandBlocks.h"

CControllerNotifier::CControllerNotifier(platform::MessageEndpoint* pEndpoint)
    : m_pEndpoint(pEndpoint), m_eventMessage(platform::RegisterMessage(ViewerChannel::EventMessage)) {}

platform::WindowId CControllerNotifier::FindControllerWindow() {
    // Looked up only when none is kept.
    if (!m_controllerWindow)
        m_controllerWindow = platform::FindWindowByClass(ViewerChannel::ControllerWindowClass);
    return m_controllerWindow;
}

int32_t CControllerNotifier::PostStopped() {
    Post(ViewerChannel::EventStopped, 0);
    return 0;
}

int32_t CControllerNotifier::PostZoomChanged(int32_t nState, int32_t nPercent) {
    Post(ViewerChannel::EventZoomChanged, ViewerChannel::PackZoomChanged(nState, nPercent));
    return 0;
}

void CControllerNotifier::Post(uint32_t nEvent, uint32_t nParam) {
    if (!m_pEndpoint || !m_pEndpoint->IsValid() || !m_eventMessage)
        return;
    // Twice at most: a kept window that is gone is forgotten and the controller's window looked up once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const platform::WindowId window = FindControllerWindow();
        // Stops when no window is found or the post succeeds. A failed post falls through to
        // forget the window.
        if (!window || m_pEndpoint->Post(window, m_eventMessage, nEvent, nParam))
            return;
        m_controllerWindow = 0;
    }
}
