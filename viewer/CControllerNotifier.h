// Events to the controller by message, for when no remote-control object is linked: the event message
// (shared/ViewerCommandBlocks.h) posted to the controller's window, which is found as the owner of the selection of
// its window class "OrvantaControl".
//
// The notifier posts from the endpoint it was given (the viewer's own, which outlives it). It keeps the controller's
// window it found last and looks it up again when none is kept or a post to the kept one fails (that window is
// gone). Nothing is posted when there is no controller window; every call returns 0. Posts do not wait.
//
// UI thread only (the endpoint's thread).
#pragma once

#include "platform/MessageChannel.h"

#include <cstdint>

class CControllerNotifier {
public:
    explicit CControllerNotifier(platform::MessageEndpoint* pEndpoint);

    // The controller's window, from the kept one or looked up again; 0 when there is none.
    platform::WindowId FindControllerWindow();
    // Event 14 with 0.
    int32_t PostStopped();
    // Event 15 with the state in the low and the percentage in the high 16 bits.
    int32_t PostZoomChanged(int32_t nState, int32_t nPercent);

private:
    void Post(uint32_t nEvent, uint32_t nParam);

    platform::MessageEndpoint* m_pEndpoint;
    platform::MessageId m_eventMessage = 0;
    platform::WindowId m_controllerWindow = 0;
};
