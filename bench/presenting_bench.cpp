// Presenting benchmark: the viewer's frame and view present a screen area on the other monitor, in the bench's own
// process with the real capture, cursor and window services, as the program builds them. The measured area is either
// fully changing (bench/screen_animator repaints all of it every frame) or static (nothing on it moves). Each figure
// is printed beside its reference measured in the same run.
//
//   --mode screen (default): a 1920x1080 area at 50 fps, changing and static, at 100 % and scaled to fit: the CPU
//     per second of the viewer and of the X server, the frames delivered, and the static/changing ratio; ffmpeg's
//     x11grab over the changing area beside it.
//   --mode 4k: a 3840x2160 area at 30 fps, changing, scaled to fit: the frames delivered and the viewer's peak
//     resident memory (this mode alone in its process); ffmpeg beside it.
//   --mode annotation: a pen stroke drawn on the view (XTest pointer events, one move per frame) over a page of
//     2,000 mixed shapes and over an empty page while the area is presented: viewer plus X server CPU per frame and
//     the ratio; --screen changing|static picks the area's content (static by default).
//
// The X server's CPU on a changing area is given net of what the animator's own drawing costs it (measured alone,
// with no viewer, in the same run, and printed).
//
// Run it on the test display through bench/run-presenting-perf.sh.
//
//   presenting_bench [--mode screen|4k|annotation] [--seconds S] [--fps F] [--area WxH+X+Y]
//                    [--screen changing|static] [--shapes N] [--ffmpeg PATH | --no-ffmpeg]
#include "BenchRows.h"
#include "annotation/model/CFODataModel.h"
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"
#include "viewer/ViewerTools.h"

#include "AnnotationPage.h"
#include "X11BenchSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using platform::Rect;

enum class Mode { Screen, FourK, Annotation };

struct Options {
    Mode mode = Mode::Screen;
    int seconds = 10;
    int fps = 0; // 0: the mode's own
    Rect area;   // empty: the mode's own
    bool changingForAnnotation = false;
    int shapes = 2000;
    std::string ffmpeg = "ffmpeg";
    bool withFfmpeg = true;
    std::string animator; // the screen_animator program, next to this one
};

// The real capture, noting when it gave a frame.
class CountingCapture final : public platform::ScreenCapture {
public:
    explicit CountingCapture(std::unique_ptr<platform::ScreenCapture> real) : m_real(std::move(real)) {}
    Frame Capture(const Rect& area) override {
        Frame frame = m_real->Capture(area);
        if (!frame.IsNull())
            times.push_back(std::chrono::steady_clock::now());
        return frame;
    }
    // Asked once at every tick (a whole copy asks again in the same tick, which counts once).
    Changes TakeChanges() override {
        const auto now = std::chrono::steady_clock::now();
        if (ticks.empty() || now - ticks.back() > std::chrono::milliseconds(2))
            ticks.push_back(now);
        return m_real->TakeChanges();
    }
    // A frame brought up to date in parts counts as a frame too: it is what the audience sees next.
    Frame CaptureParts(const Rect& area, const std::vector<Rect>& rects, std::vector<Rect>& copied) override {
        Frame frame = m_real->CaptureParts(area, rects, copied);
        if (!frame.IsNull())
            times.push_back(std::chrono::steady_clock::now());
        return frame;
    }
    Rect ScreenRect() override { return m_real->ScreenRect(); }
    int ChangeNotifierHandle() override { return m_real->ChangeNotifierHandle(); }

    // The frames delivered from the start: the copies made in the run's time (the tick copies, a paint only shows the
    // kept frame, so each copy is one new frame on the page), at most as many as the rate asks for. Counting the
    // frame periods that got a copy instead would take a tick a little late, next to one a little early, for a lost
    // frame when the timer's period and the frame period differ by a fraction of a millisecond.
    int PeriodsWithFrames(std::chrono::steady_clock::time_point start, int fps, int periods) const {
        const auto end = start + std::chrono::microseconds(int64_t(periods) * 1000000 / std::max(1, fps));
        const auto n = std::count_if(times.begin(), times.end(), [&](auto t) { return t >= start && t < end; });
        return int(std::min<std::ptrdiff_t>(n, periods));
    }
    // The ticks that brought the page up to date in the run's time (with a copy, or finding nothing new), at most as
    // many as the rate asks for: a source that paints at the same nominal rate, unsynchronised, now and then paints
    // twice between two ticks or not at all, so copies fall a little short of ticks on a screen that changes at
    // the frame rate; ffmpeg's count likewise is its output frames, repeated ones included.
    int TicksIn(std::chrono::steady_clock::time_point start, int fps, int periods) const {
        const auto end = start + std::chrono::microseconds(int64_t(periods) * 1000000 / std::max(1, fps));
        const auto n = std::count_if(ticks.begin(), ticks.end(), [&](auto t) { return t >= start && t < end; });
        return int(std::min<std::ptrdiff_t>(n, periods));
    }
    std::vector<std::chrono::steady_clock::time_point> times;
    std::vector<std::chrono::steady_clock::time_point> ticks;

private:
    std::unique_ptr<platform::ScreenCapture> m_real;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string AreaText(const Rect& r) {
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + "+" + std::to_string(r.left) + "+" +
           std::to_string(r.top);
}

// The animator over the area, as a process of its own, running from its "ready" until the object goes.
class Animator {
public:
    bool Start(const std::string& program, const Rect& area, int fps) {
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string areaText = AreaText(area), rate = std::to_string(fps);
        const char* argv[] = {program.c_str(), "--area", areaText.c_str(), "--fps", rate.c_str(), nullptr};
        const int spawned =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            m_pid = 0;
            std::fprintf(stderr, "presenting_bench: cannot start %s\n", program.c_str());
            return false;
        }
        char line[16] = {};
        FILE* in = fdopen(out[0], "r");
        const bool ready = in && std::fgets(line, sizeof line, in) && std::string(line) == "ready\n";
        if (in)
            std::fclose(in);
        if (!ready)
            std::fprintf(stderr, "presenting_bench: the animator did not start\n");
        return ready;
    }
    ~Animator() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = 0;
};

// The X server's CPU seconds per second over a while, with nothing of ours running.
double ServerCpuPerSecondAlone(std::optional<pid_t> server, int seconds) {
    if (!server)
        return 0;
    RunEventLoopFor(500);
    const std::optional<double> s0 = benchsupport::CpuSecondsOf(*server);
    RunEventLoopFor(seconds * 1000);
    const std::optional<double> s1 = benchsupport::CpuSecondsOf(*server);
    return s0 && s1 ? (*s1 - *s0) / seconds : 0;
}

// Pointer events made with XTest on a connection of their own, as a hand on a mouse would make them.
class FakePointer {
public:
    FakePointer() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_ok = true;
    }
    ~FakePointer() { xcb_disconnect(m_connection); }
    bool IsValid() const { return m_ok; }
    void Move(int x, int y) { Fake(XCB_MOTION_NOTIFY, 0, x, y); }
    void Press() { Fake(XCB_BUTTON_PRESS, 1, 0, 0); }
    void Release() { Fake(XCB_BUTTON_RELEASE, 1, 0, 0); }

private:
    void Fake(uint8_t type, uint8_t detail, int x, int y) {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    bool m_ok = false;
};

struct Measured {
    double viewerCpu = 0; // seconds
    double serverCpu = -1;
    int frames = 0;
    int ticks = 0;
    int expected = 0;
    int seconds = 0;
    bool ok = false;
    bool strokeMade = false;
};

// What a run does beside presenting: before the measurement (the view ready), during it (a timer at the frame
// rate) and after it.
struct RunHooks {
    std::function<bool(CZephraView&)> before;
    std::function<void(CZephraView&, int tick)> tick;
    std::function<void(CZephraView&, Measured&)> after;
};

Measured Present(const Options& o, CZephraView::ZoomState zoom, std::optional<pid_t> server, const RunHooks& hooks) {
    Measured result;
    const auto monitors = platform::ScreenSource::Current().Monitors();
    const platform::MonitorInfo* source = nullptr;
    const platform::MonitorInfo* audience = nullptr;
    for (const platform::MonitorInfo& m : monitors) {
        if (!source && m.rect.PtInRect(o.area.TopLeft()))
            source = &m;
    }
    for (const platform::MonitorInfo& m : monitors) {
        if (&m != source && !audience)
            audience = &m;
    }
    if (!source || !audience) {
        std::fprintf(stderr, "presenting_bench: the area must lie on one monitor and a second monitor must exist\n");
        return result;
    }
    CCaptureTarget target;
    if (!target.SetMonitors(source->handle, audience->handle) ||
        !target.SetArea(o.area.left, o.area.top, o.area.right, o.area.bottom)) {
        std::fprintf(stderr, "presenting_bench: the area does not lie on its monitor\n");
        return result;
    }
    target.SetCaptureKind(CCaptureTarget::CaptureArea);
    target.SetPointerType(CCaptureTarget::PointerCursor);
    COptions options;
    options.m_nFramesPerSecond = o.fps;
    options.m_nZoomState = zoom;
    CountingCapture capture(platform::ScreenCapture::Create());
    std::unique_ptr<platform::CursorSource> cursor = platform::CursorSource::Create();
    CZephraDoc doc;
    if (!doc.OnNewDocument())
        return result;
    ZephraViewServices services;
    services.pCapture = &capture;
    services.pCursor = cursor.get();
    services.pWindows = &platform::WindowTracker::Current();
    services.pTarget = &target;
    services.pOptions = &options;
    CMainFrame frame(target);
    auto* view = new CZephraView(std::move(services));
    frame.SetView(view);
    view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
    view->OnInitialUpdate();
    frame.ShowPresenting();
    view->StartPresenting();
    // Settle: the frame mapped, the capture segment made for the area's size.
    RunEventLoopFor(1000);
    if (hooks.before) {
        if (!hooks.before(*view))
            return result;
        RunEventLoopFor(1000);
    }

    QTimer ticker;
    int tick = 0;
    if (hooks.tick) {
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] { hooks.tick(*view, tick++); });
        ticker.start(1000 / o.fps);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::optional<double> server0 = server ? benchsupport::CpuSecondsOf(*server) : std::nullopt;
    const double cpu0 = ProcessCpuSeconds();
    RunEventLoopFor(o.seconds * 1000);
    const double cpu1 = ProcessCpuSeconds();
    const std::optional<double> server1 = server ? benchsupport::CpuSecondsOf(*server) : std::nullopt;
    ticker.stop();
    result.expected = o.seconds * o.fps;
    result.frames = capture.PeriodsWithFrames(start, o.fps, result.expected);
    result.ticks = capture.TicksIn(start, o.fps, result.expected);
    result.seconds = o.seconds;
    result.viewerCpu = cpu1 - cpu0;
    result.serverCpu = server0 && server1 ? *server1 - *server0 : -1;
    result.ok = true;
    if (hooks.after)
        hooks.after(*view, result);
    view->StopPresenting(false);
    return result;
}

// A row's machine-readable name: ffmpeg's rows are the peer's.
std::string RowName(const char* name) {
    return std::strncmp(name, "ffmpeg", 6) == 0 ? std::string("peer: ") + name : std::string(name);
}

// One row: CPU milliseconds per second of the viewer and of the X server (less what the animator costs it alone).
void PrintPerSecond(const char* name, const Measured& m, double serverAlonePerSecond) {
    if (!m.ok) {
        std::printf("%-40s %10s\n", name, "failed");
        return;
    }
    const double viewer = m.viewerCpu * 1000.0 / m.seconds;
    if (m.serverCpu < 0) {
        std::printf("%-40s %10.1f %10s %10s %6d/%d\n", name, viewer, "n/a", "n/a", m.frames, m.expected);
        BenchRow(RowName(name) + ": viewer CPU", viewer, "ms/s");
        return;
    }
    const double server = m.serverCpu * 1000.0 / m.seconds - serverAlonePerSecond * 1000.0;
    std::printf("%-40s %10.1f %10.1f %10.1f %6d/%d\n", name, viewer, server, viewer + server, m.frames, m.expected);
    BenchRow(RowName(name) + ": viewer CPU", viewer, "ms/s");
    BenchRow(RowName(name) + ": viewer + X server CPU", viewer + server, "ms/s");
}

double TotalPerSecond(const Measured& m, double serverAlonePerSecond) {
    return (m.viewerCpu + std::max(0.0, m.serverCpu)) / m.seconds - (m.serverCpu < 0 ? 0 : serverAlonePerSecond);
}

void PrintFfmpegPerSecond(const Options& o, std::optional<pid_t> server, double serverAlonePerSecond) {
    if (!o.withFfmpeg)
        return;
    const int frames = o.seconds * o.fps;
    const benchsupport::Cost c = benchsupport::RunFfmpeg(o.ffmpeg, o.area.left, o.area.top, o.area.Width(),
                                                         o.area.Height(), o.fps, frames, server, true);
    Measured m;
    m.ok = c.ok;
    m.seconds = o.seconds;
    m.viewerCpu = c.programMs * frames / 1000.0;
    m.serverCpu = c.serverMs < 0 ? -1 : c.serverMs * frames / 1000.0;
    m.frames = frames;
    m.expected = frames;
    PrintPerSecond("ffmpeg x11grab -draw_mouse 1, changing", m, serverAlonePerSecond);
}

void PrintHeader(const Options& o, const char* unit) {
    std::printf("presenting %s at %d fps, %d s per row; %s\n", AreaText(o.area).c_str(), o.fps, o.seconds, unit);
    std::printf("%-40s %10s %10s %10s %8s\n", "", "viewer", "X server", "total", "frames");
}

void PrintPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("viewer peak resident memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
}

int RunScreen(const Options& o, std::optional<pid_t> server) {
    PrintHeader(o, "CPU milliseconds per second (X server: less the animator's own drawing)");
    Measured changing[2], still[2];
    const CZephraView::ZoomState zooms[2] = {CZephraView::ZoomActual, CZephraView::ZoomFitted};
    double alone = 0;
    {
        Animator animator;
        if (!animator.Start(o.animator, o.area, o.fps))
            return 1;
        alone = ServerCpuPerSecondAlone(server, o.seconds);
        std::printf("%-40s %10s %10.1f\n", "animator alone", "", alone * 1000.0);
        for (int z = 0; z < 2; ++z) {
            changing[z] = Present(o, zooms[z], server, {});
            PrintPerSecond(z == 0 ? "viewer 100 %, changing screen" : "viewer scaled to fit, changing screen",
                           changing[z], alone);
        }
        PrintFfmpegPerSecond(o, server, alone);
    }
    for (int z = 0; z < 2; ++z) {
        still[z] = Present(o, zooms[z], server, {});
        PrintPerSecond(z == 0 ? "viewer 100 %, static screen" : "viewer scaled to fit, static screen", still[z], 0);
    }
    bool ok = true;
    for (int z = 0; z < 2; ++z) {
        ok = ok && changing[z].ok && still[z].ok;
        if (!changing[z].ok || !still[z].ok)
            continue;
        const double ratio = TotalPerSecond(still[z], 0) / std::max(1e-9, TotalPerSecond(changing[z], alone));
        std::printf("static / changing screen, viewer + X server, %-14s %6.1f %%   (goal <= 5 %%: %s)\n",
                    z == 0 ? "100 %:" : "scaled to fit:", 100.0 * ratio, ratio <= 0.05 ? "met" : "not met");
    }
    PrintPeakMemory();
    return ok ? 0 : 1;
}

int RunFourK(const Options& o, std::optional<pid_t> server) {
    PrintHeader(o, "CPU milliseconds per second (X server: less the animator's own drawing)");
    Animator animator;
    if (!animator.Start(o.animator, o.area, o.fps))
        return 1;
    const double alone = ServerCpuPerSecondAlone(server, o.seconds);
    std::printf("%-40s %10s %10.1f\n", "animator alone", "", alone * 1000.0);
    const Measured m = Present(o, CZephraView::ZoomFitted, server, {});
    PrintPerSecond("viewer scaled to fit, changing screen", m, alone);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double rss = double(usage.ru_maxrss) / 1024.0;
    PrintFfmpegPerSecond(o, server, alone);
    if (!m.ok)
        return 1;
    const double delivered = 100.0 * m.ticks / std::max(1, m.expected);
    std::printf("frames delivered (ticks that brought the page up to date): %d of %d (%.1f %%)   (goal >= 98 %%: %s)\n",
                m.ticks, m.expected, delivered, delivered >= 98.0 ? "met" : "not met");
    std::printf("new pictures copied: %d of %d (%.1f %%; the animator paints at the same rate, unsynchronised)\n",
                m.frames, m.expected, 100.0 * m.frames / std::max(1, m.expected));
    std::printf("viewer peak resident memory: %.1f MiB   (goal <= 150 MB: %s)\n", rss,
                rss * 1024.0 * 1024.0 <= 150e6 ? "met" : "not met");
    return 0;
}

int RunAnnotation(const Options& o, std::optional<pid_t> server) {
    const int frames = o.seconds * o.fps;
    std::printf("a pen stroke drawn on the view (one pointer move per frame), %s screen\n",
                o.changingForAnnotation ? "changing" : "static");
    PrintHeader(o, "CPU milliseconds per frame (X server: less the animator's own drawing; last column: viewer + X "
                   "server per frame delivered)");
    std::unique_ptr<Animator> animator;
    double alone = 0;
    if (o.changingForAnnotation) {
        animator = std::make_unique<Animator>();
        if (!animator->Start(o.animator, o.area, o.fps))
            return 1;
        alone = ServerCpuPerSecondAlone(server, o.seconds);
        std::printf("%-40s %10s %10.3f\n", "animator alone", "", alone * 1000.0 / o.fps);
    }
    FakePointer pointer;
    if (!pointer.IsValid())
        return 1;
    Rect audience;
    for (const platform::MonitorInfo& m : platform::ScreenSource::Current().Monitors())
        if (!m.rect.PtInRect(o.area.TopLeft()) && audience.IsRectEmpty())
            audience = m.rect;
    // The stroke: back and forth over the middle of the audience monitor, a wave up and down.
    auto strokePoint = [&](int tick) {
        const int span = audience.Width() * 3 / 4;
        const int along = (tick * 7) % (2 * span);
        const int x = audience.left + audience.Width() / 8 + (along < span ? along : 2 * span - along);
        const int y = audience.top + audience.Height() / 2 + int(audience.Height() / 6 * std::sin(tick * 0.05));
        return platform::Point(x, y);
    };
    double perFrame[2] = {0, 0}, perDelivered[2] = {0, 0};
    bool ok = true, saturated = false;
    for (int page = 0; page < 2; ++page) {
        const int shapes = page == 0 ? 0 : o.shapes;
        int shapesBefore = 0;
        RunHooks hooks;
        hooks.before = [&](CZephraView& view) {
            CFODataModel* model = view.GetCurrentModel();
            if (shapes && !benchpage::AddFigures(*model, benchpage::MakeFigures(shapes))) {
                std::fprintf(stderr, "presenting_bench: the page could not be made\n");
                return false;
            }
            shapesBefore = model->GetShapes().GetCount();
            if (!view.SelectDrawingTool(ViewerTool::Pen)) {
                std::fprintf(stderr, "presenting_bench: the pen could not be armed\n");
                return false;
            }
            const platform::Point start = strokePoint(0);
            pointer.Move(start.x, start.y);
            pointer.Press();
            return true;
        };
        hooks.tick = [&](CZephraView&, int tick) {
            const platform::Point p = strokePoint(tick + 1);
            pointer.Move(p.x, p.y);
        };
        hooks.after = [&](CZephraView& view, Measured& m) {
            pointer.Release();
            CFODataModel* model = view.GetCurrentModel();
            for (int i = 0; i < 100 && model->GetShapes().GetCount() == shapesBefore; ++i)
                RunEventLoopFor(50);
            m.strokeMade = model->GetShapes().GetCount() == shapesBefore + 1;
        };
        const Measured m = Present(o, CZephraView::ZoomFitted, server, hooks);
        const std::string name = page == 0 ? std::string("empty page") : std::to_string(shapes) + " shapes";
        if (!m.ok || !m.strokeMade) {
            std::printf("%-40s %10s\n", name.c_str(), m.ok ? "no stroke" : "failed");
            ok = false;
            continue;
        }
        const double viewer = m.viewerCpu * 1000.0 / frames;
        const double serverMs = m.serverCpu < 0 ? 0 : m.serverCpu * 1000.0 / frames - alone * 1000.0 / o.fps;
        perFrame[page] = viewer + serverMs;
        perDelivered[page] = m.frames ? perFrame[page] * frames / m.frames : 0;
        std::printf("%-40s %10.3f %10.3f %10.3f %6d/%d", name.c_str(), viewer, serverMs, perFrame[page], m.frames,
                    m.expected);
        BenchRow(name + ": viewer CPU per frame", viewer, "ms");
        BenchRow(name + ": viewer + X server CPU per frame", perFrame[page], "ms");
        if (m.frames)
            std::printf(" %10.3f\n", perDelivered[page]);
        else
            std::printf(" %10s\n", "n/a");
        saturated = saturated || viewer > 0.8 * 1000.0 / o.fps;
    }
    if (ok) {
        std::printf("%d shapes / empty page, viewer + X server per frame: %.2fx   (goal <= 3x: %s)\n", o.shapes,
                    perFrame[1] / std::max(1e-9, perFrame[0]),
                    perFrame[1] <= 3 * perFrame[0] && !saturated ? "met" : "not met");
        // A viewer that cannot keep up spends at most the whole period on each frame: the ratio per frame it did
        // deliver shows what a frame costs then.
        if (perDelivered[0] > 0 && perDelivered[1] > 0)
            std::printf("%d shapes / empty page, per frame delivered: %.2fx\n", o.shapes,
                        perDelivered[1] / perDelivered[0]);
        if (saturated)
            std::printf("(the viewer used over 80 %% of the frame period: it could not keep up, and the ratio per "
                        "frame is a floor)\n");
    }
    PrintPeakMemory();
    return ok ? 0 : 1;
}

bool ParseArea(const char* text, Rect& area) {
    int w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(text, "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 || h <= 0)
        return false;
    area = Rect(x, y, x + w, y + h);
    return true;
}

bool ParseMode(const std::string& text, Mode& mode) {
    if (text == "screen")
        mode = Mode::Screen;
    else if (text == "4k")
        mode = Mode::FourK;
    else if (text == "annotation")
        mode = Mode::Annotation;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--mode" && hasValue && ParseMode(argv[i + 1], o.mode))
            ++i;
        else if (a == "--seconds" && hasValue)
            o.seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fps" && hasValue)
            o.fps = std::clamp(std::atoi(argv[++i]), 4, 50);
        else if (a == "--area" && hasValue && ParseArea(argv[i + 1], o.area))
            ++i;
        else if (a == "--screen" && hasValue && (std::string(argv[i + 1]) == "changing" ||
                                                  std::string(argv[i + 1]) == "static"))
            o.changingForAnnotation = std::string(argv[++i]) == "changing";
        else if (a == "--shapes" && hasValue)
            o.shapes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--ffmpeg" && hasValue)
            o.ffmpeg = argv[++i];
        else if (a == "--no-ffmpeg")
            o.withFfmpeg = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--mode screen|4k|annotation] [--seconds S] [--fps F] [--area WxH+X+Y]\n"
                         "          [--screen changing|static] [--shapes N] [--ffmpeg PATH | --no-ffmpeg]\n",
                         argv[0]);
            return 2;
        }
    }
    const bool fourK = o.mode == Mode::FourK;
    if (!o.fps)
        o.fps = fourK ? 30 : 50;
    if (o.area.IsRectEmpty())
        o.area = fourK ? Rect(1280, 0, 1280 + 3840, 2160) : Rect(1280, 0, 1280 + 1920, 1080);
    const std::string self = argv[0];
    const size_t slash = self.rfind('/');
    o.animator = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/screen_animator";

    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    RegisterViewerClasses();
    const std::optional<pid_t> server = benchsupport::ServerPid();
    if (!server)
        std::printf("(the X server's process was not found: its CPU is not measured)\n");
    BenchRowsProgram(o.mode == Mode::Screen   ? "presenting_bench screen"
                     : o.mode == Mode::FourK  ? "presenting_bench 4k"
                     : o.changingForAnnotation ? "presenting_bench pen, changing"
                                               : "presenting_bench pen, static");
    switch (o.mode) {
    case Mode::Screen:
        return RunScreen(o, server);
    case Mode::FourK:
        return RunFourK(o, server);
    case Mode::Annotation:
        return RunAnnotation(o, server);
    }
    return 2;
}
