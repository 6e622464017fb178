// Presenting benchmark: the viewer's frame and view present a screen area on the other monitor at a frame rate for
// some seconds, at 100 % and scaled to fit, with the real capture, cursor and window services, as the program does.
// It reports the frames delivered (captures that reached the page) against the frames the rate asks for, the CPU
// per frame of this process (the viewer) and of the X server, next to ffmpeg's x11grab capturing the same area at the
// same rate in the same run, and the process's peak resident memory.
//
// Run it on the test display through bench/run-presenting-bench.sh.
//
//   presenting_bench [--seconds S] [--fps F] [--area WxH+X+Y] [--ffmpeg PATH | --no-ffmpeg]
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

#include "X11BenchSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using platform::Rect;

struct Options {
    int seconds = 10;
    int fps = 50;
    Rect area{1280, 0, 3200, 1080};
    std::string ffmpeg = "ffmpeg";
    bool withFfmpeg = true;
};

// The real capture, counting the frames it gave.
class CountingCapture final : public platform::ScreenCapture {
public:
    explicit CountingCapture(std::unique_ptr<platform::ScreenCapture> real) : m_real(std::move(real)) {}
    Frame Capture(const Rect& area) override {
        Frame frame = m_real->Capture(area);
        if (!frame.IsNull())
            ++frames;
        return frame;
    }
    Rect ScreenRect() override { return m_real->ScreenRect(); }
    int frames = 0;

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

struct Presented {
    benchsupport::Cost cost;
    int expected = 0;
};

Presented RunViewer(const Options& o, CZephraView::ZoomState zoom, std::optional<pid_t> server) {
    Presented result;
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

    const int frames0 = capture.frames;
    const std::optional<double> server0 = server ? benchsupport::CpuSecondsOf(*server) : std::nullopt;
    const double cpu0 = ProcessCpuSeconds();
    RunEventLoopFor(o.seconds * 1000);
    const double cpu1 = ProcessCpuSeconds();
    const std::optional<double> server1 = server ? benchsupport::CpuSecondsOf(*server) : std::nullopt;
    const int frames = capture.frames - frames0;
    view->StopPresenting(false);

    result.expected = o.seconds * o.fps;
    result.cost.frames = frames;
    if (frames > 0) {
        result.cost.programMs = (cpu1 - cpu0) * 1000.0 / frames;
        result.cost.serverMs = server0 && server1 ? (*server1 - *server0) * 1000.0 / frames : -1;
        result.cost.ok = true;
    }
    return result;
}

bool ParseArea(const char* text, Rect& area) {
    int w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(text, "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 || h <= 0)
        return false;
    area = Rect(x, y, x + w, y + h);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue)
            o.seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fps" && hasValue)
            o.fps = std::clamp(std::atoi(argv[++i]), 4, 50);
        else if (a == "--area" && hasValue && ParseArea(argv[i + 1], o.area))
            ++i;
        else if (a == "--ffmpeg" && hasValue)
            o.ffmpeg = argv[++i];
        else if (a == "--no-ffmpeg")
            o.withFfmpeg = false;
        else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--fps F] [--area WxH+X+Y] [--ffmpeg PATH | --no-ffmpeg]\n",
                         argv[0]);
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    RegisterViewerClasses();
    const std::optional<pid_t> server = benchsupport::ServerPid();
    std::printf("presenting %dx%d+%d+%d for %d s at %d fps; CPU milliseconds per frame delivered\n", o.area.Width(),
                o.area.Height(), o.area.left, o.area.top, o.seconds, o.fps);
    if (!server)
        std::printf("(the X server's process was not found: its CPU is not measured)\n");
    std::printf("%-34s %10s %12s %10s %8s\n", "", "program", "X server", "total", "frames");

    bool ok = true;
    struct Mode {
        const char* name;
        CZephraView::ZoomState zoom;
    };
    for (const Mode mode : {Mode{"orvanta viewer, 100 %", CZephraView::ZoomActual},
                            Mode{"orvanta viewer, scaled to fit", CZephraView::ZoomFitted}}) {
        const Presented p = RunViewer(o, mode.zoom, server);
        benchsupport::PrintCost(mode.name, p.cost);
        if (p.cost.ok)
            std::printf("%-34s %d of %d frames delivered (%.1f %%)\n", "", p.cost.frames, p.expected,
                        100.0 * p.cost.frames / std::max(1, p.expected));
        ok = ok && p.cost.ok;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("viewer peak resident memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    if (o.withFfmpeg)
        benchsupport::PrintCost("ffmpeg x11grab -draw_mouse 1",
                                benchsupport::RunFfmpeg(o.ffmpeg, o.area.left, o.area.top, o.area.Width(),
                                                        o.area.Height(), o.fps, o.seconds * o.fps, server, true));
    return ok ? 0 : 1;
}
