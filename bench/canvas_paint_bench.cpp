// Canvas repaint benchmark: the time the drawing view needs to repaint a 100 x 100 area of a page with 2,000 shapes
// and of an empty page (the peer: what the repaint costs when there is nothing to draw), and to repaint the whole
// view of both. A repaint is the whole path of a model change: the area is redrawn into the paint buffer (background,
// the shapes that meet it, the handles), then painted on the window from the buffer.
//
// Then the repaints of presenting, over a picture that the view blits as its background as the viewer does with a
// captured frame: a new picture under the 100 x 100 area and under the whole view (the shapes did not change), and
// one step of a pen stroke drawn over the live picture (its newest piece composed again and painted).
//
// It runs on Qt's offscreen platform (bench/run-canvas-paint-bench.sh sets it) and needs no display.
//
//   canvas_paint_bench [--shapes N] [--runs N] [--client WxH]
#include "BenchRows.h"
#include "annotation/canvas/CFODrawView.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using platform::Rect;

namespace {

struct Options {
    int shapes = 2000;
    int runs = 200;
    int width = 1200, height = 800;
};

// A page with the shapes spread over the visible part of the canvas: rectangles, ellipses and lines of 20 to 120
// units, placed by a fixed pseudo-random sequence so that every run draws the same page.
void FillPage(CFODataModel& model, int count, int width, int height) {
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < count; ++i) {
        const int w = 20 + next(100);
        const int h = 20 + next(100);
        const int x = next(std::max(1, width - w));
        const int y = next(std::max(1, height - h));
        CFODrawShape* shape = nullptr;
        switch (i % 3) {
        case 0:
            shape = new CFORectShape;
            break;
        case 1:
            shape = new CFOEllipseShape;
            break;
        default:
            shape = new CFOLineShape;
            break;
        }
        shape->Create(Rect(x, y, x + w, y + h), QString());
        model.AddShape(shape);
    }
}

// The view with a picture for background (when asked) and its stroke step within reach.
class BenchView : public CFODrawView {
public:
    using CFODrawView::StrokeStep;
    void DrawBackground(platform::DeviceContext* pDC, const Rect& rect) override {
        if (picture.isNull())
            return CFODrawView::DrawBackground(pDC, rect);
        pDC->StretchBlt(0, 0, picture.width(), picture.height(), picture, 0, 0, picture.width(), picture.height(),
                        platform::SRCCOPY);
    }
    QImage picture; // null: the page's own background
};

struct Page {
    std::unique_ptr<CFODataModel> model;
    std::unique_ptr<BenchView> view;
};

bool MakePage(Page& page, const Options& o, int shapes) {
    page.model = std::make_unique<CFODataModel>();
    page.model->SetFormRect(Rect(0, 0, 1600, 1200));
    page.model->SetDesignMode(true);
    FillPage(*page.model, shapes, o.width, o.height);
    page.view = std::make_unique<BenchView>();
    page.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.view->resize(o.width, o.height);
    page.view->show();
    QElapsedTimer wait;
    wait.start();
    while (!(page.view->windowHandle() && page.view->windowHandle()->isExposed()) && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    page.view->SetCurrentModel(page.model.get());
    page.view->OnInitialUpdate();
    page.view->ApplyScale();
    QCoreApplication::processEvents();
    return page.view->HasPaintBuffer();
}

// The median milliseconds of one repaint of the logical rectangle (null: the whole view), buffer and window.
double MedianMs(CFODrawView& view, const Rect* area, int runs) {
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (area) {
            view.RepaintRect(*area);
            view.viewport()->repaint(view.LogicalToDeviceRect(*area).ToQRect().adjusted(-3, -3, 3, 3));
        } else {
            view.InvalidateAll(false, false);
            view.viewport()->repaint();
        }
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median milliseconds of composing the device rectangle again over a new picture, buffer and window.
double MedianBackgroundMs(CFODrawView& view, const Rect& device, int runs) {
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        view.InvalidateBackgroundRect(device);
        view.viewport()->repaint(device.ToQRect());
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median milliseconds of one step of a pen stroke over a live picture: the pointer moves 6 pixels right and 4
// down (every step keeps a point), the stroke's newest piece is composed again and what waits is painted.
double MedianStrokeStepMs(BenchView& view, int runs, int width, int height) {
    view.m_liveBackground = true;
    view.m_dragState = FOToolState::PenStroking;
    platform::Point p(width / 4, height / 4);
    view.m_points = {view.DeviceToLogical(p)};
    view.m_lastStrokePoint = p;
    view.m_bandPoint = p;
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        p = platform::Point(width / 4 + (i * 6) % (width / 2), height / 4 + (i * 4) % (height / 2));
        QElapsedTimer t;
        t.start();
        view.StrokeStep(FOMouseFlag::LButton, p);
        view.viewport()->repaint(view.GetInvalidRegion());
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    view.m_points.clear();
    view.m_dragState = FODragState::Select;
    view.m_liveBackground = false;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A picture of the client's size with detail everywhere, as a captured screen has.
QImage MakePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 3) & 255, (y * 5) & 255, (x ^ y) & 255);
    }
    return picture;
}

bool ParseSize(const char* text, Options& o) {
    return std::sscanf(text, "%dx%d", &o.width, &o.height) == 2 && o.width >= 200 && o.height >= 200;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--shapes" && hasValue)
            o.shapes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && hasValue)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--client" && hasValue && ParseSize(argv[i + 1], o))
            ++i;
        else {
            std::fprintf(stderr, "usage: %s [--shapes N] [--runs N] [--client WxH]\n", argv[0]);
            return 2;
        }
    }
    RegisterModelClasses();
    Page full, empty;
    if (!MakePage(full, o, o.shapes) || !MakePage(empty, o, 0)) {
        std::fprintf(stderr, "canvas_paint_bench: the view made no paint buffer\n");
        return 1;
    }
    // A 100 x 100 area in the middle of the view, at zoom 1 (logical units are pixels).
    const Rect area(o.width / 2 - 50, o.height / 2 - 50, o.width / 2 + 50, o.height / 2 + 50);
    const int fullRuns = std::max(1, o.runs / 10);

    // Warm-up: fonts, pens and caches made on the first draw.
    MedianMs(*full.view, nullptr, 2);
    MedianMs(*empty.view, nullptr, 2);
    const double areaShapes = MedianMs(*full.view, &area, o.runs);
    const double areaEmpty = MedianMs(*empty.view, &area, o.runs);
    const double wholeShapes = MedianMs(*full.view, nullptr, fullRuns);
    const double wholeEmpty = MedianMs(*empty.view, nullptr, fullRuns);

    std::printf("repaint of the drawing view (%dx%d client, zoom 1), median milliseconds per repaint\n", o.width,
                o.height);
    std::printf("%-24s %14s %14s %10s\n", "", "2,000 shapes", "empty page", "ratio");
    if (o.shapes != 2000)
        std::printf("(%d shapes)\n", o.shapes);
    std::printf("%-24s %14.3f %14.3f %10.1f\n", "100x100 area", areaShapes, areaEmpty, areaShapes / areaEmpty);
    std::printf("%-24s %14.3f %14.3f %10.1f\n", "whole view", wholeShapes, wholeEmpty, wholeShapes / wholeEmpty);
    BenchRow("100x100 area", areaShapes, "ms", areaEmpty);
    BenchRow("whole view", wholeShapes, "ms", wholeEmpty);
    std::printf("\nthe 100x100 repaint of the full page costs %.1f%% of its whole-view repaint\n",
                100.0 * areaShapes / wholeShapes);

    // Presenting: the picture under the page changes, or a stroke is drawn over it.
    const QImage picture = MakePicture(o.width, o.height);
    full.view->picture = picture;
    empty.view->picture = picture;
    const Rect device = full.view->LogicalToDeviceRect(area);
    const Rect client(0, 0, o.width, o.height);
    const double bgAreaShapes = MedianBackgroundMs(*full.view, device, o.runs);
    const double bgAreaEmpty = MedianBackgroundMs(*empty.view, device, o.runs);
    const double bgWholeShapes = MedianBackgroundMs(*full.view, client, fullRuns);
    const double bgWholeEmpty = MedianBackgroundMs(*empty.view, client, fullRuns);
    const double strokeShapes = MedianStrokeStepMs(*full.view, o.runs, o.width, o.height);
    const double strokeEmpty = MedianStrokeStepMs(*empty.view, o.runs, o.width, o.height);
    std::printf("\nover a picture (the viewer's frame), median milliseconds per repaint\n");
    std::printf("%-36s %14s %14s %10s\n", "", "2,000 shapes", "empty page", "ratio");
    std::printf("%-36s %14.3f %14.3f %10.1f\n", "new picture under the 100x100 area", bgAreaShapes, bgAreaEmpty,
                bgAreaShapes / bgAreaEmpty);
    std::printf("%-36s %14.3f %14.3f %10.1f\n", "new picture under the whole view", bgWholeShapes, bgWholeEmpty,
                bgWholeShapes / bgWholeEmpty);
    std::printf("%-36s %14.3f %14.3f %10.1f\n", "pen stroke step over the picture", strokeShapes, strokeEmpty,
                strokeShapes / strokeEmpty);
    BenchRow("new picture under the 100x100 area", bgAreaShapes, "ms", bgAreaEmpty);
    BenchRow("new picture under the whole view", bgWholeShapes, "ms", bgWholeEmpty);
    BenchRow("pen stroke step over the picture", strokeShapes, "ms", strokeEmpty);
    return 0;
}
