// The message path of the viewer link: the command message to the viewer's window, found as the owner of the
// selection of its window class "Orvanta". Start, SwitchtoMonitor, AreaChange and SetPointer carry their arguments in
// a shared-memory block (shared/ViewerCommandBlocks.h) that lives until the send returned or timed out.
//
// Draw, ClearAnnotation and ZoomToBetterView are posted; the other commands are sent and wait for the viewer's
// acknowledgement, which carries the command's result. Every operation returns 0 when the command was posted or the
// viewer did it, and 1 when there is no viewer window, the block could not be had (nothing is sent then), the viewer
// refused the command or did not answer in time. Exit is sent when the window exists and gives 0 in every case.
//
// The viewer's window is kept and looked up again before every command when none is kept or the kept one is gone,
// so a viewer that ended and started again is found by the next command. UI thread only.
#pragma once

#include "platform/MessageChannel.h"
#include "shared/ViewerCommandBlocks.h"

#include <chrono>
#include <cstdint>

class CViewerChannel {
public:
    // The endpoint to send from (the controller's own); it outlives the channel.
    explicit CViewerChannel(platform::MessageEndpoint* pEndpoint);

    // The viewer's window, or 0 when there is none.
    platform::WindowId FindViewerWindow();

    int32_t Start(int16_t nKind, uint32_t window, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom);
    int32_t Stop();
    int32_t Pause();
    int32_t Draw(bool bEnable);
    int32_t Zoomin();
    int32_t Zoomout();
    int32_t SwitchtoMonitor(uint32_t source, uint32_t viewer);
    int32_t AreaChange(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom);
    int32_t Exit();
    int32_t SetPointer(const ViewerChannel::SetPointerParams& params);
    int32_t ReloadOptions();
    int32_t SetZoomFit(int32_t nFitType);
    int32_t ClearAnnotation();
    int32_t ZoomToBetterView(int32_t nZoomType);

    // How long a sent command waits for the viewer's acknowledgement.
    static constexpr std::chrono::milliseconds kSendTimeout{10000};

private:
    int32_t SendCommand(uint32_t nCode, uint32_t nParam = 0);
    int32_t PostCommand(uint32_t nCode, uint32_t nParam);

    platform::MessageEndpoint* m_pEndpoint;
    platform::MessageId m_commandMessage = 0;
    platform::WindowId m_viewerWindow = 0;
};
