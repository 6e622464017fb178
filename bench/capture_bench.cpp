// Capture benchmark: copies a screen area at a fixed frame rate for a fixed number of frames and reports the CPU
// time per frame of this program and of the X server, next to ffmpeg's x11grab capturing the same area in the same
// run. It paces itself like the viewer's capture loop (one frame per tick, never queued), so the numbers are the
// cost of presenting, not of copying as fast as possible.
//
// Run it on the test display (see bench/README.md); the area must lie on the screen.
//
//   capture_bench [--frames N] [--fps F] [--area WxH+X+Y] [--ffmpeg PATH | --no-ffmpeg]
#include "BenchRows.h"
#include "platform/CursorSource.h"
#include "platform/X11ScreenCapture.h"

#include "X11BenchSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

using benchsupport::Cost;
using benchsupport::CpuSecondsOf;
using benchsupport::ServerPid;

struct Options {
    int frames = 500;
    int fps = 50;
    int x = 0, y = 0, width = 1920, height = 1080;
    std::string ffmpeg = "ffmpeg";
    bool withFfmpeg = true;
};

double Seconds(const timespec& t) {
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return Seconds(t);
}

void SleepUntil(const timespec& t) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

timespec AddNs(timespec t, int64_t ns) {
    t.tv_nsec += long(ns % 1000000000);
    t.tv_sec += time_t(ns / 1000000000);
    if (t.tv_nsec >= 1000000000) {
        t.tv_nsec -= 1000000000;
        ++t.tv_sec;
    }
    return t;
}

// Our capture loop: one copy per tick; with the cursor, its picture is asked for every tick as the viewer does.
Cost RunOurs(const Options& o, std::optional<pid_t> server, bool withCursor) {
    Cost cost;
    std::unique_ptr<platform::X11ScreenCapture> capture = platform::X11ScreenCapture::Open();
    std::unique_ptr<platform::CursorSource> cursor = withCursor ? platform::CursorSource::Create() : nullptr;
    if (!capture) {
        std::fprintf(stderr, "capture_bench: no display\n");
        return cost;
    }
    const platform::Rect area(o.x, o.y, o.x + o.width, o.y + o.height);
    // One frame before measuring: the segment is made once per area size, not per frame.
    if (capture->Capture(area).area != area) {
        std::fprintf(stderr, "capture_bench: the area %dx%d+%d+%d is not wholly on the screen\n", o.width, o.height,
                     o.x, o.y);
        return cost;
    }
    const int64_t periodNs = 1000000000LL / o.fps;
    const std::optional<double> server0 = server ? CpuSecondsOf(*server) : std::nullopt;
    const double cpu0 = ProcessCpuSeconds();
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    uint64_t checksum = 0;
    for (int i = 0; i < o.frames; ++i) {
        const platform::ScreenCapture::Frame frame = capture->Capture(area);
        if (frame.IsNull())
            return cost;
        checksum += frame.image.constScanLine(frame.image.height() / 2)[0];
        if (cursor)
            checksum += cursor->Current().handle + uint32_t(cursor->Position().value_or(platform::Point()).x);
        next = AddNs(next, periodNs);
        SleepUntil(next);
    }
    const double cpu1 = ProcessCpuSeconds();
    const std::optional<double> server1 = server ? CpuSecondsOf(*server) : std::nullopt;
    cost.frames = o.frames;
    cost.programMs = (cpu1 - cpu0) * 1000.0 / o.frames;
    cost.serverMs = server0 && server1 ? (*server1 - *server0) * 1000.0 / o.frames : -1;
    cost.ok = checksum != 1; // keeps the reads
    std::fprintf(stderr, "  (%s: %s)\n", withCursor ? "with cursor" : "capture only",
                 capture->UsesSharedMemory() ? "shared memory" : "GetImage");
    return cost;
}

Cost RunFfmpeg(const Options& o, std::optional<pid_t> server, bool drawMouse) {
    return benchsupport::RunFfmpeg(o.ffmpeg, o.x, o.y, o.width, o.height, o.fps, o.frames, server, drawMouse);
}

void Print(const char* name, const Cost& c) {
    benchsupport::PrintCost(name, c);
}

bool ParseArea(const char* text, Options& o) {
    return std::sscanf(text, "%dx%d+%d+%d", &o.width, &o.height, &o.x, &o.y) == 4 && o.width > 0 && o.height > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue)
            o.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fps" && hasValue)
            o.fps = std::clamp(std::atoi(argv[++i]), 1, 1000);
        else if (a == "--area" && hasValue && ParseArea(argv[i + 1], o))
            ++i;
        else if (a == "--ffmpeg" && hasValue)
            o.ffmpeg = argv[++i];
        else if (a == "--no-ffmpeg")
            o.withFfmpeg = false;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--fps F] [--area WxH+X+Y] [--ffmpeg PATH | --no-ffmpeg]\n",
                         argv[0]);
            return 2;
        }
    }
    const std::optional<pid_t> server = ServerPid();
    std::printf("capture of %dx%d+%d+%d, %d frames at %d fps; CPU milliseconds per frame\n", o.width, o.height, o.x,
                o.y, o.frames, o.fps);
    if (!server)
        std::printf("(the X server's process was not found: its CPU is not measured)\n");
    std::printf("%-34s %10s %12s %10s\n", "", "program", "X server", "total");

    const Cost ours = RunOurs(o, server, false);
    Print("orvanta capture", ours);
    Cost theirs;
    if (o.withFfmpeg) {
        theirs = RunFfmpeg(o, server, false);
        Print("ffmpeg x11grab -draw_mouse 0", theirs);
    }
    const Cost withCursor = RunOurs(o, server, true);
    Print("orvanta capture + cursor", withCursor);
    Cost theirsWithCursor;
    if (o.withFfmpeg) {
        theirsWithCursor = RunFfmpeg(o, server, true);
        Print("ffmpeg x11grab -draw_mouse 1", theirsWithCursor);
    }
    // The program's CPU per frame beside ffmpeg's (its X server column is about equal and not filed).
    if (ours.ok)
        BenchRow("capture: program CPU per frame", ours.programMs, "ms",
                 o.withFfmpeg && theirs.ok ? theirs.programMs : NAN);
    if (withCursor.ok)
        BenchRow("capture + cursor: program CPU per frame", withCursor.programMs, "ms",
                 o.withFfmpeg && theirsWithCursor.ok ? theirsWithCursor.programMs : NAN);

    if (!ours.ok)
        return 1;
    if (o.withFfmpeg && theirs.ok)
        std::printf("\ngoal (our capture's program CPU per frame <= ffmpeg's): %s\n",
                    ours.programMs <= theirs.programMs ? "met" : "NOT met");
    return 0;
}
