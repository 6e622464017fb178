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

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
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

} // namespace

struct AudienceGuard::Private {
    std::shared_ptr<XConnection> x;
    xcb_atom_t windowAtom = XCB_ATOM_NONE;
    xcb_atom_t stopAtom = XCB_ATOM_NONE;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool forwarding = false;
    std::thread thread;
    std::atomic<int> unmaps{0};

    // Shared with the notes, under the lock.
    std::mutex lock;
    xcb_window_t audience = 0;
    xcb_window_t endpoint = 0;
    int presenterPid = 0;
    xcb_window_t presenterWindow = 0;
    uint64_t presenterGeneration = 0; // counts changes of the presenter
    uint64_t showGeneration = 0;
    uint64_t stopGeneration = 0;
    uint32_t askedStop = 0;    // the stop counter as the guard read it last
    uint32_t answeredStop = 0; // the counter when the user-interface thread stopped last
    std::optional<Clock::time_point> stopDeadline;
    bool quit = false;
    bool presenterGone = false;
    uint64_t goneShowGeneration = 0;
    uint64_t goneStopGeneration = 0;
    bool unmappedBehind = false;

    // The thread's own.
    xcb_window_t selectedAudience = 0;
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

    // The stop counter on the endpoint window (0 when there is none).
    uint32_t ReadStopCounter(xcb_window_t window) {
        if (!window || stopAtom == XCB_ATOM_NONE)
            return 0;
        xcb_generic_error_t* error = nullptr;
        const XReply<xcb_get_property_reply_t> reply = TakeReply(
            xcb_get_property_reply(x->get(), xcb_get_property(x->get(), 0, window, stopAtom, XCB_ATOM_CARDINAL, 0, 1),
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
        unmappedBehind = true;
    }

    // Brings the selections, the published id and the presenter's watch in line with what was asked.
    void Apply() {
        xcb_window_t wantedAudience, wantedEndpoint, wantedWindow;
        int wantedPid;
        uint64_t presenter;
        {
            const std::lock_guard<std::mutex> guard(lock);
            wantedAudience = audience;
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
        if (askedStop == answeredStop)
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
            if (map->window == selectedAudience)
                Evaluate(true);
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
            if (property->window != selectedEndpoint || property->atom != stopAtom ||
                property->state != XCB_PROPERTY_NEW_VALUE)
                break;
            const uint32_t counter = ReadStopCounter(selectedEndpoint);
            const std::lock_guard<std::mutex> guard(lock);
            askedStop = counter;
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
    d->x->InternAtoms({WindowProperty, StopProperty});
    d->windowAtom = d->x->Atom(WindowProperty);
    d->stopAtom = d->x->Atom(StopProperty);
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

bool AudienceGuard::NoteShowing() {
    bool unmapped;
    {
        const std::lock_guard<std::mutex> guard(d->lock);
        ++d->showGeneration;
        unmapped = std::exchange(d->unmappedBehind, false);
    }
    d->Wake();
    return unmapped;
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
        d->unmappedBehind = false;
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
    const std::vector<uint32_t> published =
        x->GetProperty32(endpoint, x->Atom(AudienceGuard::WindowProperty), XCB_ATOM_WINDOW, 1);
    if (published.empty() || published[0] == 0)
        return false;
    UnmapAndWithdraw(*x, published[0]);
    return true;
}

struct AudienceStopRequest::Private {
    std::shared_ptr<XConnection> x;
    xcb_window_t endpoint = 0;
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool cancelled = false;
    std::atomic<bool> unmapped{false};

    void UnmapPublished() {
        const std::vector<uint32_t> published =
            x->GetProperty32(endpoint, x->Atom(AudienceGuard::WindowProperty), XCB_ATOM_WINDOW, 1);
        if (published.empty() || published[0] == 0)
            return;
        UnmapAndWithdraw(*x, published[0]);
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
    const xcb_atom_t stopAtom = d->x->Atom(AudienceGuard::StopProperty);
    if (stopAtom != XCB_ATOM_NONE) {
        const std::vector<uint32_t> now = d->x->GetProperty32(endpoint, stopAtom, XCB_ATOM_CARDINAL, 1);
        const uint32_t counter = (now.empty() ? 0 : now[0]) + 1;
        xcb_change_property(d->x->get(), XCB_PROP_MODE_REPLACE, endpoint, stopAtom, XCB_ATOM_CARDINAL, 32, 1,
                            &counter);
        // Done before the Stop goes out: the viewer that handles the Stop reads the raised counter.
        xcb_connection_t* c = d->x->get();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    if (grace.count() <= 0) {
        d->UnmapPublished();
        return;
    }
    d->thread = std::thread([p = d.get(), grace] {
        std::unique_lock<std::mutex> lock(p->lock);
        if (p->wake.wait_for(lock, grace, [p] { return p->cancelled; }))
            return;
        lock.unlock();
        p->UnmapPublished();
    });
}

AudienceStopRequest::~AudienceStopRequest() {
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

} // namespace platform
