#include "platform/AudienceGuard.h"

#include "platform/QuitSignals.h"
#include "platform/XConnection.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

int OpenPidFd(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

namespace {

// Unmaps the window and tells a window manager that it withdrew, as a client hiding its own window does; then waits
// until the server has done it.
void UnmapAndWithdraw(XConnection& x, xcb_window_t window) {
    xcb_connection_t* c = x.get();
    xcb_unmap_window(c, window);
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = x.Root();
    event.window = window;
    xcb_send_event(c, 0, x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

xcb_extension_t resourceExtension = {"X-Resource", 0};

// The process of the X client that made the window, as the server knows it (X-Resource's QueryClientIds, whose
// answer no client can forge); 0 when the server does not tell.
uint32_t ClientProcessOf(XConnection& x, xcb_window_t window) {
    xcb_connection_t* c = x.get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &resourceExtension);
    if (!extension || !extension->present)
        return 0;
    constexpr uint8_t QueryClientIds = 4;
    constexpr uint32_t LocalClientPidMask = 2;
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t specs, client, mask;
    } request{0, 0, 0, 1, window, LocalClientPidMask};
    iovec parts[4] = {{}, {}, {&request, sizeof request}, {nullptr, 0}};
    const xcb_protocol_request_t protocol{2, &resourceExtension, QueryClientIds, 0};
    const unsigned sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &protocol);
    xcb_generic_error_t* error = nullptr;
    const XReply<uint8_t> reply(static_cast<uint8_t*>(xcb_wait_for_reply(c, sequence, &error)));
    std::free(error);
    if (!reply)
        return 0;
    // The reply: 32 bytes with the count at 8, then per id its client and mask, the value's length and the value.
    uint32_t count = 0, length = 0;
    std::memcpy(&length, reply.get() + 4, 4);
    std::memcpy(&count, reply.get() + 8, 4);
    const size_t size = 32 + size_t(length) * 4;
    for (size_t at = 32; count > 0 && at + 12 <= size; --count) {
        uint32_t mask = 0, bytes = 0, value = 0;
        std::memcpy(&mask, reply.get() + at + 4, 4);
        std::memcpy(&bytes, reply.get() + at + 8, 4);
        if ((mask & LocalClientPidMask) && bytes == 4 && at + 16 <= size) {
            std::memcpy(&value, reply.get() + at + 12, 4);
            return value;
        }
        at += 12 + (size_t(bytes) + 3) / 4 * 4;
    }
    return 0;
}

// Whether the window is the viewer's audience frame, the viewer being the process that made the endpoint window: its
// process, as the server tells it, and its class. Without the server's word on processes, the class alone.
bool IsAudienceFrameOf(XConnection& x, xcb_window_t endpoint, xcb_window_t window) {
    if (!window || window == endpoint || window == x.Root())
        return false;
    const std::optional<XConnection::Property> wmClass =
        x.GetProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, 64);
    const QByteArray frameClass(AudienceGuard::AudienceFrameClass, sizeof AudienceGuard::AudienceFrameClass);
    if (!wmClass || !wmClass->bytes.startsWith(frameClass.left(frameClass.size() - 1)))
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x.get(), &resourceExtension);
    if (!extension || !extension->present)
        return true;
    const uint32_t viewer = ClientProcessOf(x, endpoint);
    return viewer != 0 && ClientProcessOf(x, window) == viewer;
}

// The audience window published on the endpoint, when it is the viewer's frame; 0 otherwise.
xcb_window_t PublishedAudienceOf(XConnection& x, xcb_window_t endpoint) {
    const std::vector<uint32_t> published =
        x.GetProperty32(endpoint, x.Atom(AudienceGuard::WindowProperty), XCB_ATOM_WINDOW, 1);
    if (published.empty() || !IsAudienceFrameOf(x, endpoint, published[0]))
        return 0;
    return published[0];
}

void WriteWithdrawn(XConnection& x, xcb_window_t endpoint, uint32_t counter) {
    const xcb_atom_t withdrawAtom = x.Atom(AudienceGuard::WithdrawProperty);
    if (withdrawAtom == XCB_ATOM_NONE)
        return;
    xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, endpoint, withdrawAtom, XCB_ATOM_CARDINAL, 32, 1, &counter);
    std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
}

} // namespace

struct AudienceGuard::Private {
    std::shared_ptr<XConnection> x;
    xcb_atom_t windowAtom = XCB_ATOM_NONE;
    xcb_atom_t stopAtom = XCB_ATOM_NONE;
    xcb_atom_t withdrawAtom = XCB_ATOM_NONE;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool forwarding = false;
    std::thread thread;
    std::atomic<int> unmaps{0};

    // Shared with the notes, under the lock.
    std::mutex lock;
    xcb_window_t audience = 0;
    std::vector<xcb_window_t> companions;
    std::vector<xcb_window_t> companionsUnmapped; // since the last show note
    xcb_window_t endpoint = 0;
    int presenterPid = 0;
    xcb_window_t presenterWindow = 0;
    uint64_t presenterGeneration = 0; // counts changes of the presenter
    uint64_t showGeneration = 0;
    uint64_t stopGeneration = 0;
    uint32_t askedStop = 0;    // the stop counter as the guard read it last
    uint32_t answeredStop = 0; // the counter when the user-interface thread stopped last
    uint64_t otherStopsAsked = 0;    // Stops that came by another way (NoteStopAsked)
    uint64_t otherStopsAnswered = 0; // of these, the last one the user-interface thread has handled
    std::optional<Clock::time_point> stopDeadline;
    bool quit = false;
    bool presenterGone = false;
    uint64_t goneShowGeneration = 0;
    uint64_t goneStopGeneration = 0;
    bool unmappedBehind = false;
    int hidesNoted = 0; // unmaps of the audience window the user-interface thread announced and the guard not seen

    // The thread's own.
    xcb_window_t selectedAudience = 0;
    std::vector<xcb_window_t> selectedCompanions;
    xcb_window_t selectedEndpoint = 0;
    xcb_window_t publishedOn = 0;
    xcb_window_t publishedWindow = 0;
    xcb_window_t watchedWindow = 0;
    int pidFd = -1;
    uint64_t appliedPresenter = ~uint64_t(0);
    bool enforcing = false;

    void Wake(char what = 'w') const {
        if (wakeWrite >= 0) {
            [[maybe_unused]] ssize_t ignored = ::write(wakeWrite, &what, 1);
        }
    }

    void SelectEvents(xcb_window_t window, uint32_t mask) {
        if (window)
            xcb_change_window_attributes(x->get(), window, XCB_CW_EVENT_MASK, &mask);
    }

    // The stop counter (or another counter) on the endpoint window (0 when there is none).
    uint32_t ReadStopCounter(xcb_window_t window) { return ReadCounter(window, stopAtom); }
    uint32_t ReadCounter(xcb_window_t window, xcb_atom_t atom) {
        if (!window || atom == XCB_ATOM_NONE)
            return 0;
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_get_property_reply_t> reply = TakeReply(
            xcb_get_property_reply(x->get(), xcb_get_property(x->get(), 0, window, atom, XCB_ATOM_CARDINAL, 0, 1),
                                   &error),
            error);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return 0;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(reply.get()), 4);
        return value;
    }

    // With the lock held, so that a note taken meanwhile waits until the server has unmapped the window: a map the
    // user-interface thread sends after its note is never undone by a decision taken before it.
    void UnmapLocked(xcb_window_t window) {
        if (!window)
            return;
        UnmapAndWithdraw(*x, window);
        ++unmaps;
        UnmapCompanionsLocked();
    }
    // The audience window is unmapped behind the user-interface thread's back: the companions go with it.
    void UnmapCompanionsLocked() {
        unmappedBehind = true;
        for (const xcb_window_t companion : companions)
            UnmapCompanionLocked(companion);
    }
    // A companion that shows; the show note tells it.
    void UnmapCompanionLocked(xcb_window_t companion) {
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_get_window_attributes_reply_t> attributes = TakeReply(
            xcb_get_window_attributes_reply(x->get(), xcb_get_window_attributes(x->get(), companion), &error), error);
        if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED)
            return;
        UnmapAndWithdraw(*x, companion);
        if (std::find(companionsUnmapped.begin(), companionsUnmapped.end(), companion) == companionsUnmapped.end())
            companionsUnmapped.push_back(companion);
    }

    // Brings the selections, the published id and the presenter's watch in line with what was asked.
    void Apply() {
        xcb_window_t wantedAudience, wantedEndpoint, wantedWindow;
        std::vector<xcb_window_t> wantedCompanions;
        int wantedPid;
        uint64_t presenter;
        {
            const std::lock_guard<std::mutex> guard(lock);
            wantedAudience = audience;
            wantedCompanions = companions;
            wantedEndpoint = endpoint;
            wantedWindow = presenterWindow;
            wantedPid = presenterPid;
            presenter = presenterGeneration;
        }
        if (wantedAudience != selectedAudience) {
            SelectEvents(selectedAudience, XCB_EVENT_MASK_NO_EVENT);
            SelectEvents(wantedAudience, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            selectedAudience = wantedAudience;
        }
        if (wantedCompanions != selectedCompanions) {
            for (const xcb_window_t companion : selectedCompanions)
                SelectEvents(companion, XCB_EVENT_MASK_NO_EVENT);
            for (const xcb_window_t companion : wantedCompanions)
                SelectEvents(companion, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            selectedCompanions = wantedCompanions;
        }
        if (wantedEndpoint != selectedEndpoint) {
            SelectEvents(selectedEndpoint, XCB_EVENT_MASK_NO_EVENT);
            SelectEvents(wantedEndpoint, XCB_EVENT_MASK_PROPERTY_CHANGE);
            selectedEndpoint = wantedEndpoint;
            // A counter raised before the selection counts as answered: nobody waits for it.
            const uint32_t now = ReadStopCounter(wantedEndpoint);
            const std::lock_guard<std::mutex> guard(lock);
            askedStop = answeredStop = now;
            stopDeadline.reset();
        }
        if (wantedEndpoint && windowAtom != XCB_ATOM_NONE &&
            (wantedEndpoint != publishedOn || wantedAudience != publishedWindow)) {
            if (wantedAudience)
                xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, wantedEndpoint, windowAtom, XCB_ATOM_WINDOW, 32,
                                    1, &wantedAudience);
            else
                xcb_delete_property(x->get(), wantedEndpoint, windowAtom);
            publishedOn = wantedEndpoint;
            publishedWindow = wantedAudience;
        }
        if (presenter != appliedPresenter) {
            appliedPresenter = presenter;
            if (pidFd >= 0)
                ::close(pidFd);
            pidFd = -1;
            if (watchedWindow)
                SelectEvents(watchedWindow, XCB_EVENT_MASK_NO_EVENT);
            watchedWindow = 0;
            bool goneAlready = false;
            if (wantedPid > 0) {
                pidFd = OpenPidFd(wantedPid);
                goneAlready = pidFd < 0 && errno == ESRCH;
            } else if (wantedWindow) {
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                goneAlready =
                    !x->Check(xcb_change_window_attributes_checked(x->get(), wantedWindow, XCB_CW_EVENT_MASK, &mask));
                if (!goneAlready)
                    watchedWindow = wantedWindow;
            }
            if (goneAlready)
                PresenterGone(presenter);
        }
        xcb_flush(x->get());
    }

    void PresenterGone(uint64_t presenter) {
        const std::lock_guard<std::mutex> guard(lock);
        if (presenter != presenterGeneration)
            return; // another presenter took over meanwhile
        presenterGone = true;
        goneShowGeneration = showGeneration;
        goneStopGeneration = stopGeneration;
    }

    // Whether the window is to be kept unmapped now; unmaps it when that begins.
    // mapped: the audience window was just mapped (unmapped again while the watch lasts).
    void Evaluate(bool mapped = false) {
        const std::lock_guard<std::mutex> guard(lock);
        if (presenterGone && (showGeneration != goneShowGeneration || stopGeneration != goneStopGeneration))
            presenterGone = false;
        if (askedStop == answeredStop && otherStopsAnswered >= otherStopsAsked)
            stopDeadline.reset();
        const bool stopOverdue = stopDeadline && Clock::now() >= *stopDeadline;
        const bool enforce = quit || presenterGone || stopOverdue;
        if (enforce && (!enforcing || mapped))
            UnmapLocked(audience);
        enforcing = enforce;
    }

    void HandleEvent(xcb_generic_event_t* event) {
        switch (event->response_type & 0x7F) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // A show noted since the last look may have ended the watch.
            if (map->window == selectedAudience) {
                Evaluate(true);
            } else if (std::find(selectedCompanions.begin(), selectedCompanions.end(), map->window) !=
                       selectedCompanions.end()) {
                const std::lock_guard<std::mutex> guard(lock);
                if (enforcing)
                    UnmapCompanionLocked(map->window);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (unmap->window != selectedAudience || unmap->event != selectedAudience)
                break;
            // Not the user-interface thread's own hiding (a controller darkened the audience, or the guard did): the
            // companions do not wait for the stop's grace.
            const std::lock_guard<std::mutex> guard(lock);
            if (hidesNoted > 0)
                --hidesNoted;
            else
                UnmapCompanionsLocked();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (destroyed->window == watchedWindow && watchedWindow) {
                watchedWindow = 0;
                PresenterGone(appliedPresenter);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->window != selectedEndpoint || property->state != XCB_PROPERTY_NEW_VALUE ||
                (property->atom != stopAtom && property->atom != withdrawAtom))
                break;
            const uint32_t counter = ReadStopCounter(selectedEndpoint);
            const uint32_t withdrawn = ReadCounter(selectedEndpoint, withdrawAtom);
            const std::lock_guard<std::mutex> guard(lock);
            askedStop = counter;
            // Withdrawn while no later request was raised: nothing is asked of the user-interface thread any more.
            if (property->atom == withdrawAtom && withdrawn == askedStop)
                answeredStop = askedStop;
            if (askedStop != answeredStop && !stopDeadline)
                stopDeadline = Clock::now() + StopGrace;
            break;
        }
        default:
            break;
        }
    }

    void Run() {
        for (;;) {
            Apply();
            while (xcb_generic_event_t* event = xcb_poll_for_event(x->get())) {
                HandleEvent(event);
                std::free(event);
            }
            // After the events: a presenter's window destroyed, a stop asked for.
            Evaluate();
            if (xcb_connection_has_error(x->get()))
                return;
            int timeoutMs = -1;
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (stopDeadline && !enforcing) {
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*stopDeadline - Clock::now());
                    timeoutMs = static_cast<int>(std::max<int64_t>(0, left.count()));
                }
            }
            pollfd fds[3] = {{wakeRead, POLLIN, 0}, {xcb_get_file_descriptor(x->get()), POLLIN, 0}, {pidFd, POLLIN, 0}};
            const int count = pidFd >= 0 ? 3 : 2;
            if (::poll(fds, count, timeoutMs) < 0 && errno != EINTR)
                return;
            if (fds[0].revents & POLLIN) {
                char bytes[64];
                ssize_t n;
                while ((n = ::read(wakeRead, bytes, sizeof bytes)) > 0) {
                    for (ssize_t i = 0; i < n; ++i) {
                        if (bytes[i] == 'x')
                            return;
                        if (bytes[i] == 'q') {
                            const std::lock_guard<std::mutex> guard(lock);
                            quit = true;
                        }
                    }
                }
            }
            if (count == 3 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
                ::close(pidFd);
                pidFd = -1;
                PresenterGone(appliedPresenter);
            }
        }
    }
};

AudienceGuard::AudienceGuard(const char* displayName) : d(std::make_unique<Private>()) {
    d->x = XConnection::Open(displayName);
    if (!d->x)
        return;
    d->x->InternAtoms({WindowProperty, StopProperty, WithdrawProperty});
    d->windowAtom = d->x->Atom(WindowProperty);
    d->stopAtom = d->x->Atom(StopProperty);
    d->withdrawAtom = d->x->Atom(WithdrawProperty);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        d->x.reset();
        return;
    }
    d->wakeRead = fds[0];
    d->wakeWrite = fds[1];
    d->thread = std::thread([p = d.get()] { p->Run(); });
}

AudienceGuard::~AudienceGuard() {
    if (d->forwarding)
        platform::ForwardQuitSignals(-1);
    if (d->thread.joinable()) {
        d->Wake('x');
        d->thread.join();
    }
    if (d->pidFd >= 0)
        ::close(d->pidFd);
    if (d->wakeRead >= 0)
        ::close(d->wakeRead);
    if (d->wakeWrite >= 0)
        ::close(d->wakeWrite);
}

bool AudienceGuard::IsValid() const {
    return d->x && d->thread.joinable();
}

void AudienceGuard::SetAudienceWindow(std::uint32_t window) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        d->audience = window;
    }
    d->Wake();
}

void AudienceGuard::SetCompanionWindows(std::vector<std::uint32_t> windows) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        if (d->companions == windows)
            return;
        d->companions = std::move(windows);
    }
    d->Wake();
}

void AudienceGuard::SetEndpointWindow(std::uint32_t window) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        d->endpoint = window;
    }
    d->Wake();
}

void AudienceGuard::WatchPresenterProcess(int pid) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        if (d->presenterPid == pid && !d->presenterWindow)
            return;
        d->presenterPid = pid;
        d->presenterWindow = 0;
        ++d->presenterGeneration;
        d->presenterGone = false;
    }
    d->Wake();
}

void AudienceGuard::WatchPresenterWindow(std::uint32_t window) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        if (d->presenterWindow == window && !d->presenterPid)
            return;
        d->presenterWindow = window;
        d->presenterPid = 0;
        ++d->presenterGeneration;
        d->presenterGone = false;
    }
    d->Wake();
}

void AudienceGuard::ForwardQuitSignals() {
    if (!IsValid())
        return;
    d->forwarding = true;
    platform::ForwardQuitSignals(d->wakeWrite);
}

bool AudienceGuard::NoteShowing(std::vector<std::uint32_t>* pCompanions) {
    bool unmapped;
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        ++d->showGeneration;
        unmapped = std::exchange(d->unmappedBehind, false);
        if (pCompanions)
            pCompanions->insert(pCompanions->end(), d->companionsUnmapped.begin(), d->companionsUnmapped.end());
        d->companionsUnmapped.clear();
    }
    d->Wake();
    return unmapped;
}

void AudienceGuard::NoteHiding() {
    if (!IsValid())
        return;
    xcb_window_t audience;
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        audience = d->audience;
    }
    // Only a mapped window's unmap is seen: a window unmapped behind the thread's back leaves no note waiting.
    xcb_connection_t* c = d->x->get();
    xcb_generic_error_t* error = nullptr;
    const XReply<xcb_get_window_attributes_reply_t> attributes =
        TakeReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, audience), &error), error);
    if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED)
        return;
    const std::lock_guard<std::mutex> guard(d->lock);
    ++d->hidesNoted;
}

std::uint64_t AudienceGuard::NoteStopAsked() {
    uint64_t stop;
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        stop = ++d->otherStopsAsked;
        if (!d->stopDeadline)
            d->stopDeadline = Clock::now() + StopGrace;
    }
    d->Wake();
    return stop;
}

void AudienceGuard::NoteStopAnswered(std::uint64_t stop) {
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        d->otherStopsAnswered = std::max(d->otherStopsAnswered, stop);
    }
    d->Wake();
}

void AudienceGuard::NoteStopped() {
    if (!IsValid())
        return;
    xcb_window_t endpoint;
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        endpoint = d->endpoint;
    }
    // What the counter says now: a controller raises it before it sends Stop, so the stop being handled has raised it
    // already.
    const uint32_t counter = d->ReadStopCounter(endpoint);
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        ++d->stopGeneration;
        d->answeredStop = counter;
        d->otherStopsAnswered = d->otherStopsAsked;
        d->unmappedBehind = false;
        d->companionsUnmapped.clear();
    }
    d->Wake();
}

int AudienceGuard::UnmapCount() const {
    return d->unmaps.load();
}


bool UnmapPublishedAudience(std::uint32_t endpoint, const char* displayName) {
    if (!endpoint)
        return false;
    const std::shared_ptr<XConnection> x = XConnection::Open(displayName);
    if (!x)
        return false;
    const xcb_window_t audience = PublishedAudienceOf(*x, endpoint);
    if (!audience)
        return false;
    UnmapAndWithdraw(*x, audience);
    return true;
}

void WithdrawAudienceStop(std::uint32_t endpoint, std::uint32_t counter, const char* displayName) {
    if (!endpoint || !counter)
        return;
    if (const std::shared_ptr<XConnection> x = XConnection::Open(displayName))
        WriteWithdrawn(*x, endpoint, counter);
}

struct AudienceStopRequest::Private {
    std::shared_ptr<XConnection> x;
    xcb_window_t endpoint = 0;
    uint32_t counter = 0;
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool cancelled = false;
    std::atomic<bool> unmapped{false};

    void UnmapPublished() {
        const xcb_window_t audience = PublishedAudienceOf(*x, endpoint);
        if (!audience)
            return;
        UnmapAndWithdraw(*x, audience);
        unmapped = true;
    }
};

AudienceStopRequest::AudienceStopRequest(std::uint32_t endpoint, std::chrono::milliseconds grace,
                                         const char* displayName)
    : d(std::make_unique<Private>()) {
    if (!endpoint)
        return;
    d->x = XConnection::Open(displayName);
    if (!d->x)
        return;
    d->endpoint = endpoint;
    d->x->InternAtoms({AudienceGuard::WindowProperty, AudienceGuard::StopProperty});
    // A darkening without grace unmaps before anything else: the viewer's guard takes its other windows along as it
    // sees the frame go.
    const bool bNow = grace.count() <= 0;
    if (bNow)
        d->UnmapPublished();
    const xcb_atom_t stopAtom = d->x->Atom(AudienceGuard::StopProperty);
    if (stopAtom != XCB_ATOM_NONE) {
        const std::vector<uint32_t> now = d->x->GetProperty32(endpoint, stopAtom, XCB_ATOM_CARDINAL, 1);
        // Never 0, which stands for no request.
        uint32_t counter = (now.empty() ? 0 : now[0]) + 1;
        if (counter == 0)
            counter = 1;
        d->counter = counter;
        xcb_change_property(d->x->get(), XCB_PROP_MODE_REPLACE, endpoint, stopAtom, XCB_ATOM_CARDINAL, 32, 1,
                            &counter);
        // Done before the Stop goes out: the viewer that handles the Stop reads the raised counter.
        xcb_connection_t* c = d->x->get();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    if (bNow)
        return;
    d->thread = std::thread([p = d.get(), grace] {
        std::unique_lock<std::mutex> lock(p->lock);
        if (p->wake.wait_for(lock, grace, [p] { return p->cancelled; }))
            return;
        lock.unlock();
        p->UnmapPublished();
    });
}

AudienceStopRequest::~AudienceStopRequest() {
    Cancel();
}

void AudienceStopRequest::Cancel() {
    if (d->thread.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(d->lock);
            d->cancelled = true;
        }
        d->wake.notify_all();
        d->thread.join();
    }
}

bool AudienceStopRequest::Unmapped() const {
    return d->unmapped.load();
}

void AudienceStopRequest::Withdraw() {
    Cancel();
    if (d->x && d->counter)
        WriteWithdrawn(*d->x, d->endpoint, d->counter);
}

std::uint32_t AudienceStopRequest::Counter() const {
    return d->counter;
}

} // namespace platform
