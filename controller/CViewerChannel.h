// The message path of the viewer link: the command message to the viewer's window, found as the owner of the
// selection of its window class "Orvanta". Start, SwitchtoMonitor, AreaChange and SetPointer carry their arguments in
// a shared-memory block (shared/ViewerCommandBlocks.h) that lives until the send returned or timed out.
//
// Draw, ClearAnnotation and ZoomToBetterView are posted; the other commands are sent and wait for the viewer's
// acknowledgement, which carries the command's result. Every operation returns 0 when the command was posted or the
// viewer did it, and 1 when there is no viewer window, the block could not be had (nothing is sent then), the viewer
// refused the command or did not answer in time. Exit is sent when the window exists and gives 0 in every case.
//
// While a sent command waits, the event loop turns with CommandWaitEvents: the window keeps painting and answering
// the window manager; input, hot keys, timers and our endpoint's messages wait until the command has ended.
//
// A viewer window that does not answer a command in time counts as gone (no viewer window), so the commands after it
// do not wait for it again; it counts again once it answers late (its acknowledgement comes after all), and a window
// that is destroyed is forgotten. The owner marks a window gone too when it knows its viewer is ending. A Stop can
// still be posted to it behind the command it left unanswered (PostStopBehind).
//
// The viewer's window is looked up again before every command, so a viewer that ended and started again is found by
// the next command. UI thread only.
#pragma once

#include "platform/MessageChannel.h"
#include "shared/ViewerCommandBlocks.h"

#include <QEventLoop>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>

// What the event loop handles while a command to the viewer waits for its answer, over either path.
inline constexpr QEventLoop::ProcessEventsFlags CommandWaitEvents =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;

class CViewerChannel {
public:
    // The endpoint to send from (the controller's own); it outlives the channel.
    explicit CViewerChannel(platform::MessageEndpoint* pEndpoint);
    ~CViewerChannel();
    CViewerChannel(const CViewerChannel&) = delete;
    CViewerChannel& operator=(const CViewerChannel&) = delete;

    // The viewer's window, or 0 when there is none (or it counts as gone).
    platform::WindowId FindViewerWindow();
    // The window counts as gone from now on (see above); nothing for 0.
    void MarkGone(platform::WindowId window);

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

    // Whether the last sent command went to a window that did not answer it in time (it may still handle it).
    bool LastSendUnanswered() const { return m_unansweredWindow != 0; }
    // Posts Stop to the window that left the last sent command unanswered: it comes after that command. 0 when
    // posted, 1 when there is no such window (any more).
    int32_t PostStopBehind();
    // Posts Stop to the viewer's window when it counts as gone for a command it left unanswered and has not answered
    // since (not when its viewer is ending): it comes after what the window has not handled yet. 0 when posted, 1
    // when there is no such window.
    int32_t PostStopToGoneWindow();
    // Whether the window counts as gone for a command it left unanswered.
    bool IsBusyWindow(platform::WindowId window) const { return m_busyWindows.count(window) != 0; }

    // How long a sent command waits for the viewer's acknowledgement before the window counts as gone.
    static constexpr std::chrono::milliseconds kSendTimeout{5000};
    void SetSendTimeout(std::chrono::milliseconds timeout) { m_sendTimeout = timeout; }
    // Called about every 10 ms while a sent command waits, after the event loop's turn; may be empty.
    void SetWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }

private:
    // Every operation starts here: the viewer's window, and no unanswered command yet.
    platform::WindowId BeginCommand();
    int32_t SendCommand(uint32_t nCode, uint32_t nParam = 0);
    int32_t PostCommand(uint32_t nCode, uint32_t nParam);
    void Forget(platform::WindowId window);

    platform::MessageEndpoint* m_pEndpoint;
    platform::MessageId m_commandMessage = 0;
    platform::WindowId m_viewerWindow = 0;
    platform::WindowId m_unansweredWindow = 0;  // of the last sent command, when it was not answered in time
    std::set<platform::WindowId> m_goneWindows; // watched on the endpoint until they are destroyed
    std::set<platform::WindowId> m_busyWindows; // of them, those gone for a command they left unanswered
    std::chrono::milliseconds m_sendTimeout = kSendTimeout;
    std::function<void()> m_waitHook;
};
