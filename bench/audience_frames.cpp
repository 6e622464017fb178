// Counts the pictures a window shows: each burst of drawing into the window (X DAMAGE) is one frame, a burst being
// the damage that follows another by less than a few milliseconds (one paint may reach the window in several
// requests). Used by the presenter's-path benchmark on the viewer's window, from the outside, as a person watching
// the audience monitor would count changes.
//
// Prints "ready" once it watches, then, when it gets SIGTERM or its time is up, the number of frames.
//
//   audience_frames WINDOW_ID [--seconds S] [--gap MS]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID [--seconds S] [--gap MS]\n", argv[0]);
        return 2;
    }
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    int seconds = 0, gapMs = 5;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (a == "--gap")
            gapMs = std::atoi(argv[i + 1]);
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "audience_frames: no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 1000000);
    xcb_timestamp_t last = 0;
    long frames = 0;
    const int fd = xcb_get_file_descriptor(c);
    while (!g_stop && Clock::now() < end && !xcb_connection_has_error(c)) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
                // The server's time of the drawing: a late read of the events does not merge frames.
                const xcb_timestamp_t now = reinterpret_cast<xcb_damage_notify_event_t*>(e)->timestamp;
                if (frames == 0 || now - last > xcb_timestamp_t(gapMs))
                    ++frames;
                last = now;
                // Repaired at once: the next drawing reports again.
                xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
            }
            std::free(e);
        }
    }
    std::printf("%ld\n", frames);
    return 0;
}
