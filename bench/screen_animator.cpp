// Screen animator for the presenting benchmarks: a borderless window over an area of the screen whose whole content
// changes every frame (a full-area fill in a colour of its own per frame, with a band of another colour that moves
// across it), so that a capture of the area has new pixels everywhere at every frame.
//
// It prints "ready" on its standard output once the window shows its first frame, then animates at the frame rate
// until it is terminated.
//
//   screen_animator --area WxH+X+Y [--fps F]
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

void AddNanoseconds(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
}

} // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0, x = 0, y = 0, fps = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--area" && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d+%d+%d", &width, &height, &x, &y) == 4)
            ++i;
        else if (a == "--fps" && i + 1 < argc)
            fps = std::clamp(std::atoi(argv[++i]), 1, 200);
        else {
            std::fprintf(stderr, "usage: %s --area WxH+X+Y [--fps F]\n", argv[0]);
            return 2;
        }
    }
    if (width <= 0 || height <= 0 || width > 0x7fff || height > 0x7fff) {
        std::fprintf(stderr, "screen_animator: an area is needed\n");
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "screen_animator: no display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t* screen = screens.data;

    // Override-redirect: the window manager neither frames nor moves it.
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(x), int16_t(y), uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    // Named, so that a frame counter can find it.
    const char name[] = "screen_animator";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);

    const int band = std::max(8, width / 16);
    auto draw = [&](unsigned frame) {
        const uint32_t colour = (frame * 0x2F1D0Bu + 0x203040u) & 0xFFFFFFu;
        const uint32_t bandColour = ~colour & 0xFFFFFFu;
        const xcb_rectangle_t all{0, 0, uint16_t(width), uint16_t(height)};
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
        xcb_poly_fill_rectangle(c, window, gc, 1, &all);
        const int left = int((frame * 13u) % unsigned(std::max(1, width - band)));
        const xcb_rectangle_t moving{int16_t(left), 0, uint16_t(band), uint16_t(height)};
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &bandColour);
        xcb_poly_fill_rectangle(c, window, gc, 1, &moving);
        // Waits until the server has drawn it: one frame never piles up behind another.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    };

    unsigned frame = 0;
    draw(frame++);
    std::printf("ready\n");
    std::fflush(stdout);

    const long period = 1000000000L / fps;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!g_stop && !xcb_connection_has_error(c)) {
        AddNanoseconds(next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // Events are not selected; anything that comes (errors) is dropped.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
        draw(frame++);
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}
