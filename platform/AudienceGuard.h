// Keeps the audience monitor from showing the presenter's screen when nobody can stop it any more, whatever the
// program's user-interface thread is doing (a redraw that takes many seconds, a queue of commands): a thread of its own
// with an xcb connection of its own, which unmaps the audience window (the viewer's frame) by itself when
// - the presenter ends: the process (a pidfd) or the X window (its endpoint, destroyed when its client ends) of the
//   program whose Start is in effect, even when it was killed;
// - a quit signal arrives (SIGTERM, SIGINT; ForwardQuitSignals), from then on for good;
// - a stop is asked for and the user-interface thread has not stopped within StopGrace: the controller raises the
//   counter StopProperty on the endpoint window before it sends Stop; the user-interface thread takes the counter as
//   answered when it stops (NoteStopped); or, for a Stop that reaches the program by another way (a call of another
//   session-bus client, seen off the user-interface thread: NoteStopAsked), the user-interface thread has not handled
//   it (NoteStopAnswered) or stopped within StopGrace. A controller that raised the counter and sends no Stop after
//   all withdraws it (WithdrawProperty, the counter's value it withdraws): a raised request always ends.
// With the audience window the guard unmaps the program's other windows that it is told of (SetCompanionWindows: the
// drawing pane, a bar or a dialog on the audience monitor), and keeps them unmapped as the audience window. It does so
// too, at once, when another client unmaps the audience window (a controller darkening the audience): every unmap of
// it that the user-interface thread has not announced (NoteHiding) takes the companions along.
//
// The guard publishes the audience window's id as WindowProperty (type WINDOW) on the endpoint window, so that a
// controller can unmap it through its own connection too.
//
// After such an unmap the guard keeps the window unmapped (it unmaps it again when it is mapped) until the
// user-interface thread has caught up: for a presenter that ended, until it shows or stops presenting again
// (NoteShowing, NoteStopped); for a stop asked for, until it has stopped after the counter was raised; after a quit
// signal, for good. The user-interface thread's own state (shown or hidden) is told apart from the window's: NoteShowing
// says whether the guard unmapped the window behind its back since the last time, so that a frame that still counts as
// shown is hidden and shown again.
//
// Every member is safe to call from any thread; the notes are meant for the user-interface thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudienceGuard {
public:
    // The class (WM_CLASS, instance and class) the audience frame carries.
    static constexpr const char AudienceFrameClass[] = "orvanta\0Orvanta";
    static constexpr const char* WindowProperty = "ORVANTA_AUDIENCE_WINDOW";
    static constexpr const char* StopProperty = "ORVANTA_AUDIENCE_STOP";
    static constexpr const char* WithdrawProperty = "ORVANTA_AUDIENCE_STOP_WITHDRAWN";
    // How long the user-interface thread has to stop after a stop was asked for, before the guard unmaps.
    static constexpr std::chrono::milliseconds StopGrace{300};

    // Connects to the display named (null: $DISPLAY) and starts the thread; IsValid() tells whether that worked.
    explicit AudienceGuard(const char* displayName = nullptr);
    // Ends the thread and closes the connection (the window stays as it is).
    ~AudienceGuard();
    AudienceGuard(const AudienceGuard&) = delete;
    AudienceGuard& operator=(const AudienceGuard&) = delete;

    bool IsValid() const;

    // The window the guard unmaps; 0 for none.
    void SetAudienceWindow(std::uint32_t window);
    // The program's other top-level windows, unmapped with the audience window (the list replaces the last one).
    void SetCompanionWindows(std::vector<std::uint32_t> windows);
    // The window on which the audience window is published and the stop counter is read; 0 for none.
    void SetEndpointWindow(std::uint32_t window);
    // The presenter whose end darkens the audience: a process, or an X window; 0 for none. Setting one clears the
    // other.
    void WatchPresenterProcess(int pid);
    void WatchPresenterWindow(std::uint32_t window);
    // From now on SIGINT and SIGTERM reach the guard too (QuitSignalWatcher's handler writes to the guard).
    void ForwardQuitSignals();

    // The user-interface thread is about to show the audience window for a Start it took. True when the guard unmapped
    // the window since the last note; the companions it unmapped meanwhile are added to *pCompanions.
    bool NoteShowing(std::vector<std::uint32_t>* pCompanions = nullptr);
    // The user-interface thread is about to hide the audience window itself: that unmap takes no companion along (the
    // thread hides what it means to).
    void NoteHiding();
    // A Stop reached the program by a way the user-interface thread has not handled yet (from any thread): unless the
    // user-interface thread answers it (NoteStopAnswered with the number given here) or stops within StopGrace, the
    // guard unmaps.
    std::uint64_t NoteStopAsked();
    // The user-interface thread has handled the Stop of that number (whatever it found: stopped already or not).
    void NoteStopAnswered(std::uint64_t stop);
    // The user-interface thread stopped presenting (the window is hidden): a stop asked for so far is answered.
    void NoteStopped();

    // How many times the guard has unmapped the window (for tests and logs).
    int UnmapCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The window published on the endpoint is unmapped only when it is the viewer's audience frame: a window made by the
// same process as the endpoint window (as the X server tells the clients' processes) that carries the frame's class
// (AudienceFrameClass). Any client can write the property: it never makes another window go.
//
// Unmaps the audience window published on the viewer's endpoint window now, through a connection of its own, without
// asking the viewer anything (for a controller that is ending). False when nothing was unmapped.
bool UnmapPublishedAudience(std::uint32_t endpoint, const char* displayName = nullptr);
// Withdraws the stop counter's value given (one a controller raised and sends no Stop for after all) on the viewer's
// endpoint window: the viewer's guard no longer waits for a Stop when no later request was raised.
void WithdrawAudienceStop(std::uint32_t endpoint, std::uint32_t counter, const char* displayName = nullptr);

// The controller's side of a stop: raises the stop counter on the viewer's endpoint window (the viewer's guard then
// expects its user-interface thread to stop within its grace) and, unless this object is destroyed first, unmaps the
// audience window published there once the grace has passed, from a thread and an X connection of its own: so the
// audience goes dark in time while the viewer is busy, whether the Stop goes over the bus or by message. A grace of 0
// unmaps at once. Nothing happens for endpoint 0 or without a display.
class AudienceStopRequest {
public:
    AudienceStopRequest(std::uint32_t endpoint, std::chrono::milliseconds grace, const char* displayName = nullptr);
    // Gives up an unmap that is not done yet.
    ~AudienceStopRequest();
    AudienceStopRequest(const AudienceStopRequest&) = delete;
    AudienceStopRequest& operator=(const AudienceStopRequest&) = delete;

    // Whether the published window was unmapped.
    bool Unmapped() const;
    // No Stop follows after all: the counter raised here is withdrawn (the viewer's guard no longer waits for it).
    void Withdraw();
    // The counter's value this request raised (0 when it raised none).
    std::uint32_t Counter() const;

private:
    void Cancel();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
