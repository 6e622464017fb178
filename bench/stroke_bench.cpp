// Stroke benchmark: wide pens drawn through the device context on a screen-sized 1920x1080 image, each figure beside
// its peer measured in the same run, plain QPainter stroking the same path with the same pen on the same image (what
// the context did before it cut strokes to the surface). The strokes:
//   - on the screen: a dashed zigzag that lies wholly on the image, where both should cost the same;
//   - one long line: a dashed line 312,000 pixels long crossing the image;
//   - closed, far: a dashed triangle from a corner on the image out 312,000 pixels and back (the peer closes its path
//     by a line back to the corner);
//   - long segments: one dashed polyline of 3,000 segments, each thousands of pixels long, crossing the image;
//   - a grid record: the grid shape of a user-style dashed pen 3 wide, 4,096 rows and columns, its dividers about
//     312,000 pixels long from a corner far from the origin (the peer strokes the same dividers with QPainter).
// Our figure should follow what shows: a few milliseconds for every row, whatever the peer costs.
//
// Then one-pixel pens, beside plain QPainter drawing the same polyline with a cosmetic pen of the same dashes:
//   - far above: a line of 30,000 points whose segments cross the image's width far above it (nothing shows);
//   - zigzag: a solid line of 10,000 points, each segment crossing the image from above to below;
//   - dashed shape: a line shape of 30,000 points inside the image, dashed, 1 wide;
//   - dashed, zoom out: a line shape of 100,000 points, dashed, 2 wide, drawn at half size (one pixel on the image).
//
// Then one-pixel records (see OnePixelRecordRows): shape records made with the project's writer, read back onto the
// viewer's page and drawn as the viewer paints them at each zoom step from 100 % down, beside plain QPainter laying the
// same segments one by one on the same image with a cosmetic pen of the same dashes; time and peak memory growth.
// Then wide line shapes as the canvas draws them at each zoom step a presenter walks from 100 % (a step of 1.25, down
// to 33 %), the page 1920x1080 mapped onto the image, beside plain QPainter laying the same segments one by one in
// device pixels with the pen the shape's style gives at that width (square caps, miter joins, the shape's dashes), with
// the peak memory our drawing added:
//   - dashed zigzags 300 wide of 2,000 and 17,448 points, each segment 20 pixels high;
//   - a dashed freehand line 1000 wide of 58,000 points, two pixels apart;
//   - dash-dot-dot zigzags 30 wide of 3,000 points, each segment crossing most of the page: one, and ten of them;
//   - all of these in one record;
//   - ten dash-dot-dot tall zigzags 30 wide of 3,000 points (see below) in one record;
//   - solid and dashed zigzags 3 wide of 30,000 and 100,000 points crossing the page;
//   - solid and dash-dot-dot tall zigzags 3 wide of 30,000 and 100,000 points: every segment from the top of the
//     page to the bottom, x stepping 7 to and fro across 1,200 columns (each column crossed hundreds of times);
//   - ellipse shapes of 3,000 and 10,000 cubics as a record may store them (spread over the page; 3,000 also as arcs
//     of one turn and as the ellipse's four wound round again and again), dashed 300 wide, dash-dot and dash-dot-dot
//     100 wide, beside the painter laying each cubic as a path; 10,000 spread dash-dot-dot 100 wide also zoomed in
//     from 125 % to 381 % (from 244 % its pattern comes to more than 10,000 periods and is drawn solid), and 3,000
//     spread solid 17 wide;
//   - ellipse shapes of 3,000 and 10,000 narrow U-turns side by side (each cubic from the top of the page to its
//     bottom and back up 7 across), solid 3 and 30 wide, and 3,000 solid 3 wide zoomed in.
// Last, 20,000 rounded rectangles (see RoundRectRows), stacked and spread, at the same zoom steps beside the painter
// laying the same outline points with the same pen, and with its default caps and joins.
//
// Then dashed curves that reach off the view (see OffViewCurveRows): curves of a few thousand to 16,384 pixels across
// through the view, a far ellipse of 10,000 cubics wholly off it, tight dashed curves on an opaque background, and
// thirty dash-dot-dot lines 30 wide; and, with --records, the records of a directory: the dashed grid record
// (grid-dashed-dividers.shape, one archived shape object drawn whole) and every clipboard record (*.clip) at each zoom
// step from 33 % to 305 %, beside the painter laying their segments one by one and their cubics each as a path
// (bench/records holds the records earlier work named).
//
//   stroke_bench [--runs N] [--only TEXT] [--records DIR [--record-zooms P,P...]]
// --only: the rows whose name contains TEXT; --record-zooms: the records' zoom steps in percent (33,41,51,64,80,100,
// 125,156,195,244,305; all by default).
#include "BenchArguments.h"
#include "BenchRows.h"
#include "MemoryFigures.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Region.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using benchmemory::ResetPeak;
using benchmemory::StatusKb;

using platform::Point;
using platform::Rect;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPenWidth = 3;
// The pen a shape of line style 4 (dash, dot, dot) and width 3 draws with.
const std::vector<uint32_t> kDashes = {6, 9, 1, 9, 1, 9};

// Only the rows whose name contains this (--only).
const char* g_only = "";
// The zoom steps of the records of a directory, in percent as the rows name them (--record-zooms); empty: all.
std::vector<int> g_recordZooms;

bool Skipped(const char* name) {
    return std::strstr(name, g_only) == nullptr;
}

// A zoom step as the rows name it ("51 %").
std::string ZoomText(double zoom) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", zoom * 100);
    return text;
}

double MedianMilliseconds(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

platform::Pen DashedPen() {
    return platform::Pen::CreateExt(platform::PS_GEOMETRIC | platform::PS_USERSTYLE | platform::PS_ENDCAP_SQUARE |
                                        platform::PS_JOIN_MITER,
                                    kPenWidth, platform::MakeRGB(200, 0, 0), kDashes);
}

// The peer's pen: the same width, colour, caps and dashes (in widths, as the painter takes them).
QPen PeerPen() {
    QPen pen(QColor(200, 0, 0));
    pen.setWidth(kPenWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QList<qreal> pattern;
    for (uint32_t d : kDashes)
        pattern << qreal(d) / kPenWidth;
    pen.setDashPattern(pattern);
    return pen;
}

// Polylines: ours through DeviceContext::Polyline (or the given drawing), the peer's as one painter path each.
void Row(const char* name, const std::vector<std::vector<Point>>& lines, QImage* image, int runs,
         const std::function<void(platform::DeviceContext&)>& draw = {}) {
    if (Skipped(name))
        return;
    const double ours = MedianMilliseconds(runs, [&] {
        platform::DeviceContext dc(image);
        if (draw) {
            draw(dc);
            return;
        }
        dc.SelectPen(DashedPen());
        for (const std::vector<Point>& line : lines)
            dc.Polyline(line.data(), int(line.size()));
    });
    const double peer = MedianMilliseconds(runs, [&] {
        QPainter painter(image);
        painter.setPen(PeerPen());
        for (const std::vector<Point>& line : lines) {
            QPainterPath path;
            path.moveTo(line[0].x + 0.5, line[0].y + 0.5);
            for (size_t i = 1; i < line.size(); ++i)
                path.lineTo(line[i].x + 0.5, line[i].y + 0.5);
            painter.drawPath(path);
        }
    });
    std::printf("  %-16s %12.2f ms %12.2f ms %9.1fx\n", name, ours, peer, peer / ours);
    BenchRow(std::string("dashed 3: ") + name, ours, "ms", peer);
}

// A one-pixel row: ours drawn by `draw`, the peer plain QPainter drawing the polyline (its points divided by `scale`)
// with a cosmetic pen of the given dashes (in pixels; empty: solid).
void OnePixelRow(const char* name, const std::vector<Point>& line, const QList<qreal>& dashes, int scale, QImage* image,
                 int runs, const std::function<void(platform::DeviceContext&)>& draw) {
    if (Skipped(name))
        return;
    const double ours = MedianMilliseconds(runs, [&] {
        platform::DeviceContext dc(image);
        draw(dc);
    });
    std::vector<QPoint> points;
    for (const Point& p : line)
        points.push_back(QPoint(p.x / scale, p.y / scale));
    const double peer = MedianMilliseconds(runs, [&] {
        QPainter painter(image);
        QPen pen(QColor(200, 0, 0), 0);
        pen.setCosmetic(true);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), int(points.size()));
    });
    std::printf("  %-22s %12.2f ms %12.2f ms %9.1fx\n", name, ours, peer, peer / ours);
    BenchRow(std::string("one-pixel: ") + name, ours, "ms", peer);
}

// A line shape through the points, of the given line style and width.
std::unique_ptr<CFOLineShape> LineShape(const std::vector<Point>& points, int style, int width) {
    auto shape = std::make_unique<CFOLineShape>();
    shape->Create(Rect(0, 0, 10, 10), QString());
    shape->SetPoints(points.data(), int(points.size()));
    shape->SetPropValue(FOProp::LineWidth, FOIntValue(width));
    shape->SetPropValue(FOProp::LineStyle, FOIntValue(style));
    shape->SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
    shape->UpdateArea();
    return shape;
}

// The same shape made and drawn.
void DrawLineShape(platform::DeviceContext& dc, const std::vector<Point>& points, int style, int width) {
    LineShape(points, style, width)->OnDraw(&dc);
}

// Points spread over w x h, the same each run.
std::vector<Point> Scattered(int count, int w, int h) {
    std::vector<Point> points;
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % uint32_t(w));
        seed = seed * 1103515245u + 12345u;
        points.push_back(Point(x, int((seed >> 8) % uint32_t(h))));
    }
    return points;
}

// One figure drawn with the pen through DeviceContext::Polyline (PolyBezier when bezier), beside the peer: QPainter
// stroking the same device path with the pen the context would have set up (width, caps, joins, dashes in widths).
void PenRow(const char* name, const std::vector<Point>& points, bool bezier, const platform::Pen& pen, QImage* image,
            int runs) {
    if (Skipped(name))
        return;
    const double ours = MedianMilliseconds(runs, [&] {
        platform::DeviceContext dc(image);
        dc.SelectPen(pen);
        if (bezier)
            dc.PolyBezier(points.data(), int(points.size()));
        else
            dc.Polyline(points.data(), int(points.size()));
    });
    QPen qpen(QColor(200, 0, 0));
    qpen.setWidth(pen.Width());
    qpen.setCapStyle(pen.EndCap() == platform::Pen::Cap::Round    ? Qt::RoundCap
                     : pen.EndCap() == platform::Pen::Cap::Square ? Qt::SquareCap
                                                                  : Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    if (!pen.UserDashes().empty()) {
        QList<qreal> pattern;
        for (uint32_t d : pen.UserDashes())
            pattern << std::max(qreal(d) / pen.Width(), qreal(0.001));
        qpen.setDashPattern(pattern);
    }
    const double offset = pen.Width() % 2 ? 0.5 : 0.0;
    QPainterPath path;
    path.moveTo(points[0].x + offset, points[0].y + offset);
    for (size_t i = 1; i < points.size(); i += bezier ? 3 : 1) {
        if (bezier)
            path.cubicTo(points[i].x + offset, points[i].y + offset, points[i + 1].x + offset, points[i + 1].y + offset,
                         points[i + 2].x + offset, points[i + 2].y + offset);
        else
            path.lineTo(points[i].x + offset, points[i].y + offset);
    }
    const double peer = MedianMilliseconds(runs, [&] {
        QPainter painter(image);
        painter.setPen(qpen);
        painter.drawPath(path);
    });
    std::printf("  %-24s %12.2f ms %12.2f ms %9.1fx\n", name, ours, peer, peer / ours);
    BenchRow(std::string("long: ") + name, ours, "ms", peer);
}

// ---- one-pixel records at the zoom steps ---------------------------------------------------------------------------

// The median time of the runs, and how far the peak resident memory rose above what was resident before the first
// (the peak reset first, where the kernel allows it).
struct Cost {
    double ms = 0;
    double peakMb = 0;
};
Cost Measure(int runs, const std::function<void()>& work) {
    ResetPeak();
    const long before = StatusKb("VmRSS");
    Cost cost;
    cost.ms = MedianMilliseconds(runs, work);
    cost.peakMb = double(std::max(0L, StatusKb("VmHWM") - before)) / 1024.0;
    return cost;
}

// 30,000 points, each segment across the screen from one side to the other at another height.
std::vector<Point> AcrossPoints() {
    std::vector<Point> points;
    uint32_t seed = 99;
    for (int i = 0; i < 30000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        points.push_back(Point(i % 2 ? kWidth - 1 : 0, int((seed >> 8) % uint32_t(kHeight))));
    }
    return points;
}

// An ellipse shape of 10,000 cubics (30,001 points, as a record may bring them) around the view, millions of units
// out, each cubic looping a million units farther out and back: the page draws it, and nothing of it shows.
std::vector<Point> FarEllipsePoints() {
    std::vector<Point> points;
    const double cx = 960, cy = 540, r = 4000000;
    const auto on = [&](int i) {
        const double a = 2 * M_PI * i / 10000;
        return QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    };
    const auto point = [](const QPointF& p) { return Point(int(std::lround(p.x())), int(std::lround(p.y()))); };
    points.push_back(point(on(0)));
    for (int i = 0; i < 10000; ++i) {
        const QPointF a = on(i), b = on(i + 1), out = (a - QPointF(cx, cy)) / 4, along = (b - a) * 500;
        points.push_back(point(a + out + along));
        points.push_back(point(b + out - along));
        points.push_back(i + 1 == 10000 ? points.front() : point(b));
    }
    return points;
}

// An ellipse shape of 10,000 cubics from points along the view's top edge, each looping a million units above it.
std::vector<Point> LoopsAbovePoints() {
    std::vector<Point> points{Point(100, 20)};
    for (int i = 0; i < 10000; ++i) {
        const int x = 100 + (i * 7) % 1700;
        points.push_back(Point(x + 1000000, 20 - 1000000));
        points.push_back(Point(x - 1000000, 20 - 1000000));
        points.push_back(i + 1 == 10000 ? points.front() : Point(100 + ((i + 1) * 7) % 1700, 20));
    }
    return points;
}

CFODrawShape* LineRecordShape(const std::vector<Point>& points, int style) {
    auto* pLine = new CFOLineShape;
    pLine->SetPoints(points.data(), int(points.size()));
    pLine->SetPropValue(FOProp::LineWidth, FOIntValue(1));
    pLine->SetPropValue(FOProp::LineStyle, FOIntValue(style));
    pLine->SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
    pLine->UpdateArea();
    return pLine;
}

// Maps the context as the viewer's view does at the scale on a 1920 x 1080 client: the page's extent onto the
// scaled extent, centred when it is smaller than the client, the client's rectangle as the clip.
void PrepareAsTheView(platform::DeviceContext& dc, double scale) {
    const int w = int(kWidth * scale), h = int(kHeight * scale);
    dc.SetMapMode(platform::MM_ANISOTROPIC);
    dc.SetViewportOrg((kWidth - w) / 2, (kHeight - h) / 2);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(kWidth, kHeight);
    dc.SetViewportExt(w, h);
    const platform::Region clip = platform::Region::FromRect(Rect(0, 0, kWidth, kHeight));
    dc.SelectClipRgn(&clip);
}

// Records of one-pixel pens drawn on the viewer's page at the zoom steps a presenter walks (Zoom -25 % from 100 %, as
// far as a third), beside plain QPainter laying the same segments one by one (lines with drawLine, cubics each as a
// path of its own) with a cosmetic pen of the same dashes, clipped to the same rectangle.
void OnePixelRecordRows(int runs) {
    struct Record {
        const char* name;
        std::vector<Point> points;
        bool curves;
        int style;
        QList<qreal> dashes;
    };
    const std::vector<Record> records = {
        {"lines across", AcrossPoints(), false, platform::PS_SOLID, {}},
        {"dashed lines across", AcrossPoints(), false, platform::PS_DASH, {18, 6}},
        {"far ellipse", FarEllipsePoints(), true, platform::PS_SOLID, {}},
        {"dashed far ellipse", FarEllipsePoints(), true, platform::PS_DASH, {18, 6}},
        {"dashed loops above", LoopsAbovePoints(), true, platform::PS_DASH, {18, 6}},
    };
    bool any = false;
    for (const Record& r : records)
        any |= !Skipped(r.name);
    if (!any)
        return;
    RegisterViewerClasses();
    std::printf("\none-pixel records on the viewer's page at its zoom steps, medians of %d runs; peak memory growth\n",
                runs);
    std::printf("  %-22s %6s %12s %9s %12s %9s %10s\n", "record", "zoom", "ours", "", "QPainter", "", "ours/peer");
    for (const Record& r : records) {
        if (Skipped(r.name))
            continue;
        QByteArray bytes;
        {
            CFOCompList list;
            if (r.curves) {
                auto* pEllipse = new CFOEllipseShape;
                pEllipse->Create(Rect(0, 0, 100, 100), QString());
                pEllipse->SetPointsPtr(r.points.data(), int(r.points.size()));
                pEllipse->SetPropValue(FOProp::LineWidth, FOIntValue(1));
                pEllipse->SetPropValue(FOProp::LineStyle, FOIntValue(r.style));
                pEllipse->SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
                pEllipse->UpdateArea();
                list.AddTail(pEllipse);
            } else {
                list.AddTail(LineRecordShape(r.points, r.style));
            }
            bytes = FOWriteShapeRecord(list);
        }
        CExtDataManager manager;
        auto* pPage = static_cast<CExtDataModel*>(manager.AddFirstModel());
        pPage->SetFormRect(Rect(0, 0, kWidth, kHeight));
        CFOCompList read;
        if (!FOReadShapeRecord(bytes, read) || read.GetCount() != 1) {
            std::printf("  %s: the record was not read\n", r.name);
            continue;
        }
        pPage->AddShape(static_cast<CFODrawShape*>(read.GetHead()));
        read.RemoveAll();
        std::printf("  %s: %zu points, record %.0f KB\n", r.name, r.points.size(), double(bytes.size()) / 1024.0);

        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        double scale = 1.0;
        for (int step = 0; step < 6; ++step, scale /= 1.25) {
            const Cost ours = Measure(runs, [&] {
                platform::DeviceContext dc(&image);
                PrepareAsTheView(dc, scale);
                Rect all(0, 0, kWidth, kHeight);
                dc.DPtoLP(&all);
                pPage->Draw(&dc, all);
            });
            // The same segments in device pixels, mapped by the same context.
            std::vector<QPointF> device;
            {
                platform::DeviceContext dc(&image);
                PrepareAsTheView(dc, scale);
                std::vector<Point> mapped = r.points;
                dc.LPtoDP(mapped.data(), int(mapped.size()));
                for (const Point& p : mapped)
                    device.push_back(QPointF(p.x, p.y));
            }
            const Cost peer = Measure(runs, [&] {
                QPainter painter(&image);
                painter.setClipRect(QRect(0, 0, kWidth, kHeight));
                QPen pen(QColor(200, 0, 0), 0);
                pen.setCosmetic(true);
                if (!r.dashes.isEmpty())
                    pen.setDashPattern(r.dashes);
                painter.setPen(pen);
                if (!r.curves) {
                    for (size_t i = 1; i < device.size(); ++i)
                        painter.drawLine(device[i - 1], device[i]);
                    return;
                }
                for (size_t i = 0; i + 3 < device.size(); i += 3) {
                    QPainterPath path(device[i]);
                    path.cubicTo(device[i + 1], device[i + 2], device[i + 3]);
                    painter.drawPath(path);
                }
            });
            std::printf("  %-22s %5.1f%% %9.2f ms %6.1f MB %9.2f ms %6.1f MB %9.2fx\n", "", 100 * scale, ours.ms,
                        ours.peakMb, peer.ms, peer.peakMb, ours.ms / peer.ms);
            BenchRow(std::string("one-pixel record: ") + r.name + " " + ZoomText(scale), ours.ms, "ms", peer.ms);
            std::fflush(stdout);
        }
    }
}

// ---- Wide records at the zoom steps ----

// A line shape of a record: its points, line style and width.
struct RecordLine {
    std::vector<Point> points;
    int style;
    int width;
};

// The zoom steps a presenter walks from 100 % down: a step of 1.25 each.
constexpr double kZoomSteps[] = {1.0, 0.8, 0.64, 0.512, 0.4096, 0.32768};
// And up from 100 %.
constexpr double kZoomInSteps[] = {1.25, 1.5625, 1.953125, 2.44140625, 3.0517578125, 3.814697265625};

// The pen the painter is given for a shape's line style and width at the zoom: square caps, miter joins, the shape's
// dashes in widths (a cosmetic pen where the width comes to a pixel or less).
QPen PeerPenAt(int style, int width, double zoom) {
    const int w = std::max(1, int(std::lround(width * zoom)));
    QPen pen(QColor(200, 0, 0));
    if (w <= 1) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidth(w);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    if (style != platform::PS_SOLID) {
        const double u = w <= 1 ? 1.0 : double(width) / w;
        QList<qreal> pattern;
        switch (style) {
        case platform::PS_DASH:
            pattern = {2 * u, 4 * u};
            break;
        case platform::PS_DASHDOT:
            pattern = {2 * u, 4 * u, 1.0 / w, 4 * u};
            break;
        default:
            pattern = {2 * u, 3 * u, 1.0 / w, 3 * u, 1.0 / w, 3 * u};
            break;
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Ours drawn as the canvas draws at each zoom step (its mapping of the 1920x1080 page), beside the peer at the same
// zoom. Prints both times and the peak memory our drawing added.
void ZoomRows(const char* name, QImage* image, int runs, const std::function<void(platform::DeviceContext&)>& ours,
              const std::function<void(QPainter&, double zoom)>& peer, std::span<const double> zooms = kZoomSteps) {
    if (Skipped(name))
        return;
    for (const double zoom : zooms) {
        const int vx = int(std::lround(kWidth * zoom)), vy = int(std::lround(kHeight * zoom));
        malloc_trim(0); // what earlier rows freed goes back, so that this row's allocations show
        ResetPeak();
        const long before = StatusKb("VmRSS");
        const double oursMs = MedianMilliseconds(runs, [&] {
            platform::DeviceContext dc(image);
            dc.SetMapMode(platform::MM_ANISOTROPIC);
            dc.SetWindowExt(kWidth, kHeight);
            dc.SetViewportExt(vx, vy);
            ours(dc);
        });
        const long added = std::max(0L, StatusKb("VmHWM") - before);
        const double peerMs = MedianMilliseconds(runs, [&] {
            QPainter painter(image);
            peer(painter, zoom);
        });
        std::printf("  %-30s %4.0f %% %10.1f ms %10.1f ms %7.2fx %8.1f MB\n", name, zoom * 100, oursMs, peerMs,
                    oursMs / peerMs, added / 1024.0);
        BenchRow(std::string(name) + " " + ZoomText(zoom), oursMs, "ms", peerMs);
        std::fflush(stdout);
    }
}

// A record's lines drawn as the canvas draws them at each zoom step, beside plain QPainter laying the same segments
// one by one in device pixels with the pen the shape's style gives at that width.
void RecordRow(const char* name, const std::vector<RecordLine>& lines, QImage* image, int runs) {
    if (Skipped(name))
        return;
    // The record's shapes are made once, as a page holds them: a zoom step draws them. (None of the rows is a solid
    // line short enough to keep its outline between draws, so every run strokes it afresh as a step would.)
    std::vector<std::unique_ptr<CFOLineShape>> shapes;
    for (const RecordLine& line : lines)
        shapes.push_back(LineShape(line.points, line.style, line.width));
    ZoomRows(
        name, image, runs,
        [&](platform::DeviceContext& dc) {
            for (const std::unique_ptr<CFOLineShape>& shape : shapes)
                shape->OnDraw(&dc);
        },
        [&](QPainter& painter, double zoom) {
            for (const RecordLine& line : lines) {
                const QPen pen = PeerPenAt(line.style, line.width, zoom);
                painter.setPen(pen);
                const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
                for (size_t i = 1; i < line.points.size(); ++i)
                    painter.drawLine(
                        QPointF(line.points[i - 1].x * zoom + offset, line.points[i - 1].y * zoom + offset),
                        QPointF(line.points[i].x * zoom + offset, line.points[i].y * zoom + offset));
            }
        });
}

// A tall zigzag of `count` points: each segment runs from the top of the page to the bottom (or back), x stepping
// `step` from `left` and turning at the ends of `columns` columns, so every column is crossed again and again.
std::vector<Point> TallZigzag(int count, int left, int columns, int step) {
    std::vector<Point> points;
    int x = 0, direction = 1;
    for (int i = 0; i < count; ++i) {
        points.push_back(Point(left + x, i % 2 ? kHeight - 1 : 0));
        if (x + direction * step < 0 || x + direction * step > columns)
            direction = -direction;
        x += direction * step;
    }
    return points;
}

// The stored points of an ellipse shape, as a record may bring any number of them: `cubics` arcs of one turn round an
// ellipse 1,520 x 800 about the page's middle; or quarter turns, the ellipse's four cubics wound round again and
// again; or cubics from point to point spread over the page, their control points too (a figure crossing itself
// everywhere).
enum class EllipseKind { OneTurn, Wound, Scattered, UTurns };
std::vector<Point> EllipsePoints(int cubics, EllipseKind kind) {
    if (kind == EllipseKind::Scattered)
        return Scattered(3 * cubics + 1, kWidth - 200, kHeight - 200);
    if (kind == EllipseKind::UTurns) {
        // Narrow U-turns side by side: each cubic from the page's top down to its bottom and back up 7 across, x
        // stepping to and fro across 1,200 columns as the tall zigzags do.
        const std::vector<Point> tops = TallZigzag(cubics + 1, 360, 1200, 7);
        const int down = (kHeight - 1) * 4 / 3;
        std::vector<Point> points{Point(tops[0].x, 0)};
        for (size_t i = 1; i < tops.size(); ++i)
            points.insert(points.end(), {Point(tops[i - 1].x, down), Point(tops[i].x, down), Point(tops[i].x, 0)});
        return points;
    }
    const double cx = 960, cy = 540, rx = 760, ry = 400;
    const double sweep = kind == EllipseKind::Wound ? M_PI / 2 : 2 * M_PI / cubics;
    const double k = 4.0 / 3.0 * std::tan(sweep / 4);
    const auto at = [&](double a, double along) {
        return Point(int(std::lround(cx + rx * (std::cos(a) - along * std::sin(a)))),
                     int(std::lround(cy - ry * (std::sin(a) + along * std::cos(a)))));
    };
    std::vector<Point> points{at(0, 0)};
    for (int i = 0; i < cubics; ++i) {
        const double a0 = i * sweep, a1 = (i + 1) * sweep;
        points.insert(points.end(), {at(a0, k), at(a1, -k), at(a1, 0)});
    }
    return points;
}

// An ellipse shape through the points drawn as the canvas draws it, beside plain QPainter laying its cubics one by one
// in device pixels, each as a path of its own, with the pen the shape's style gives at that width.
void EllipseRecordRow(const char* name, const std::vector<Point>& points, int style, int width, QImage* image, int runs,
                      std::span<const double> zooms = kZoomSteps) {
    CFOEllipseShape shape;
    shape.Create(Rect(0, 0, 100, 100), QString());
    shape.SetPointsPtr(points.data(), int(points.size()));
    shape.SetPropValue(FOProp::LineWidth, FOIntValue(width));
    shape.SetPropValue(FOProp::LineStyle, FOIntValue(style));
    shape.SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
    shape.SetPropValue(FOProp::FillType, FOIntValue(0));
    shape.UpdateArea();
    ZoomRows(
        name, image, runs, [&](platform::DeviceContext& dc) { shape.OnDraw(&dc); },
        [&](QPainter& painter, double zoom) {
            const QPen pen = PeerPenAt(style, width, zoom);
            painter.setPen(pen);
            const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
            const auto at = [&](size_t i) { return QPointF(points[i].x * zoom + offset, points[i].y * zoom + offset); };
            for (size_t i = 0; i + 3 < points.size(); i += 3) {
                QPainterPath path(at(i));
                path.cubicTo(at(i + 1), at(i + 2), at(i + 3));
                painter.drawPath(path);
            }
        },
        zooms);
}

// A zigzag of `count` points along the page, its segments `rise` high, `step` apart across.
std::vector<Point> Zigzag(int count, int left, int top, int right, int rise) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back(Point(left + int(int64_t(i) * (right - left) / count), i % 2 ? top + rise : top));
    return points;
}

// A freehand line: `count` points wandering over the page by short steps.
std::vector<Point> Freehand(int count, int step) {
    std::vector<Point> points{Point(kWidth / 2, kHeight / 2)};
    uint32_t seed = 99;
    double angle = 0;
    double x = kWidth / 2.0, y = kHeight / 2.0;
    for (int i = 1; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        angle += (double((seed >> 8) % 1000) / 1000.0 - 0.5) * 0.6;
        x += step * std::cos(angle);
        y += step * std::sin(angle);
        if (x < 100 || x > kWidth - 100)
            angle = M_PI - angle, x = std::clamp(x, 100.0, kWidth - 100.0);
        if (y < 100 || y > kHeight - 100)
            angle = -angle, y = std::clamp(y, 100.0, kHeight - 100.0);
        points.push_back(Point(int(std::lround(x)), int(std::lround(y))));
    }
    return points;
}

void WideRecordRows(QImage* image, int runs) {
    std::printf("\nwide records at the zoom steps, beside QPainter laying the same segments one by one\n");
    std::printf("  %-30s %6s %13s %13s %8s %11s\n", "record", "zoom", "ours", "QPainter", "ours/peer", "peak added");
    const RecordLine zigzag{Zigzag(17448, 100, 500, 1820, 20), platform::PS_DASH, 300};
    const RecordLine zigzag2000{Zigzag(2000, 100, 500, 1820, 20), platform::PS_DASH, 300};
    const RecordLine pen1000{Freehand(58000, 2), platform::PS_DASH, 1000};
    std::vector<RecordLine> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(
            RecordLine{Zigzag(3000, 40 + 7 * i, 60 + 90 * i, 1880, 900 - 90 * i), platform::PS_DASHDOTDOT, 30});
    RecordRow("dashed zigzag 300, 2,000", {zigzag2000}, image, runs);
    RecordRow("dashed zigzag 300, 17,448", {zigzag}, image, runs);
    RecordRow("dashed pen 1000 line", {pen1000}, image, runs);
    RecordRow("dash-dot-dot 30, one line", {ten[0]}, image, runs);
    RecordRow("dash-dot-dot 30, ten lines", ten, image, runs);
    std::vector<RecordLine> tenTall;
    for (int i = 0; i < 10; ++i)
        tenTall.push_back(RecordLine{TallZigzag(3000, 300 + 30 * i, 1200, 7), platform::PS_DASHDOTDOT, 30});
    RecordRow("dash-dot-dot 30, ten tall", tenTall, image, runs);
    std::vector<RecordLine> all = ten;
    all.push_back(zigzag);
    all.push_back(pen1000);
    RecordRow("all in one record", all, image, runs);
    struct Ellipse {
        const char* name;
        int cubics;
        EllipseKind kind;
    };
    for (const Ellipse& e :
         {Ellipse{"3,000 spread", 3000, EllipseKind::Scattered},
          Ellipse{"10,000 spread", 10000, EllipseKind::Scattered},
          Ellipse{"3,000 one turn", 3000, EllipseKind::OneTurn}, Ellipse{"3,000 wound", 3000, EllipseKind::Wound}}) {
        const std::vector<Point> ellipse = EllipsePoints(e.cubics, e.kind);
        const std::string n = e.name;
        EllipseRecordRow(("dashed 300 ellipse, " + n).c_str(), ellipse, platform::PS_DASH, 300, image, runs);
        EllipseRecordRow(("dash-dot 100 ellipse, " + n).c_str(), ellipse, platform::PS_DASHDOT, 100, image, runs);
        EllipseRecordRow(("dash-dot-dot 100 ellipse, " + n).c_str(), ellipse, platform::PS_DASHDOTDOT, 100, image,
                         runs);
    }
    // Zoomed in, the spread cubics' dash-dot-dot pattern comes to more than 10,000 periods and is drawn solid; a
    // solid 17-wide pen bends tighter than half its width on them everywhere, reaching off the view.
    EllipseRecordRow("dash-dot-dot 100 ellipse, 10,000 spread, in", EllipsePoints(10000, EllipseKind::Scattered),
                     platform::PS_DASHDOTDOT, 100, image, runs, kZoomInSteps);
    EllipseRecordRow("solid 17 ellipse, 3,000 spread, in", EllipsePoints(3000, EllipseKind::Scattered),
                     platform::PS_SOLID, 17, image, runs, kZoomInSteps);
    EllipseRecordRow("solid 3 ellipse, 3,000 U-turns, in", EllipsePoints(3000, EllipseKind::UTurns), platform::PS_SOLID,
                     3, image, runs, kZoomInSteps);
    for (const int cubics : {3000, 10000}) {
        const std::vector<Point> turns = EllipsePoints(cubics, EllipseKind::UTurns);
        const std::string n = cubics == 3000 ? "3,000" : "10,000";
        for (const int width : {3, 30})
            EllipseRecordRow(("solid " + std::to_string(width) + " ellipse, " + n + " U-turns").c_str(), turns,
                             platform::PS_SOLID, width, image, runs);
    }
    for (const int count : {30000, 100000}) {
        const std::vector<Point> across = Zigzag(count, 0, 60, kWidth, kHeight - 120);
        const std::string solid = "solid 3 zigzag, " + std::to_string(count);
        const std::string dashed = "dashed 3 zigzag, " + std::to_string(count);
        RecordRow(solid.c_str(), {RecordLine{across, platform::PS_SOLID, 3}}, image, runs);
        RecordRow(dashed.c_str(), {RecordLine{across, platform::PS_DASH, 3}}, image, runs);
    }
    for (const int count : {30000, 100000}) {
        const std::vector<Point> tall = TallZigzag(count, 360, 1200, 7);
        const std::string solid = "solid 3 tall zigzag, " + std::to_string(count);
        const std::string dashed = "dash-dot-dot 3 tall, " + std::to_string(count);
        RecordRow(solid.c_str(), {RecordLine{tall, platform::PS_SOLID, 3}}, image, runs);
        RecordRow(dashed.c_str(), {RecordLine{tall, platform::PS_DASHDOTDOT, 3}}, image, runs);
    }
}

// ---- Rounded rectangles ----

// 20,000 rounded rectangles of the default style (solid, 3 wide, hollow) drawn as the canvas draws them at each zoom
// step, beside plain QPainter laying the same outline points (each shape's points mapped to the device as the context
// maps them) as one polygon a shape: with the pen the context sets up at that zoom (round caps and joins, as a plain
// pen wider than a pixel draws), and, for reference, with the painter's default caps and joins (square, bevel), which
// spare the painter the arcs of the round joins. Two layouts: stacked on one spot a few units apart, 200 x 150 each,
// as a paste repeated over and over leaves them (the selection sweep's stack); and spread over the page, 40 x 30 each.
void RoundRectRows(QImage* image, int runs) {
    std::printf("\nrounded rectangles at the zoom steps, beside QPainter laying the same outline points\n");
    std::printf("  %-24s %6s %11s %11s %8s %13s %8s\n", "shapes", "zoom", "ours", "QPainter", "ours/peer",
                "bevel joins", "ours/it");
    struct Layout {
        const char* name;
        std::function<Rect(int)> box;
    };
    const Layout layouts[] = {
        {"20,000 rounded, stacked",
         [](int i) {
             const int d = i % 8;
             return Rect(300 + d, 200 + d, 500 + d, 350 + d);
         }},
        {"20,000 rounded, spread",
         [](int i) {
             const int x = (i * 37) % 1800, y = (i * 53) % 1000;
             return Rect(x, y, x + 40, y + 30);
         }},
    };
    for (const Layout& layout : layouts) {
        if (Skipped(layout.name))
            continue;
        std::vector<std::unique_ptr<CFORoundRectShape>> shapes;
        for (int i = 0; i < 20000; ++i) {
            shapes.push_back(std::make_unique<CFORoundRectShape>());
            shapes.back()->Create(layout.box(i), QString());
        }
        for (const double zoom : kZoomSteps) {
            const int vx = int(std::lround(kWidth * zoom)), vy = int(std::lround(kHeight * zoom));
            const auto map = [](int v, int to, int from) { return double(std::llround(double(v) * to / from)); };
            const int w = std::max(1, int(std::lround(3 * zoom)));
            QPen pen(QColor(0, 0, 0));
            pen.setWidth(w <= 1 ? 0 : w);
            pen.setCosmetic(w <= 1);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            QPen bevel = pen;
            bevel.setCapStyle(Qt::SquareCap);
            bevel.setJoinStyle(Qt::BevelJoin);
            const double offset = w > 1 && w % 2 ? 0.5 : 0.0;
            std::vector<QPolygonF> outlines;
            for (const std::unique_ptr<CFORoundRectShape>& shape : shapes) {
                QPolygonF outline;
                const Point* points = shape->GetPoints();
                for (int i = 0; i < shape->GetPointCount(); ++i)
                    outline << QPointF(map(points[i].x, vx, kWidth) + offset, map(points[i].y, vy, kHeight) + offset);
                outlines.push_back(outline);
            }
            const double oursMs = MedianMilliseconds(runs, [&] {
                platform::DeviceContext dc(image);
                dc.SetMapMode(platform::MM_ANISOTROPIC);
                dc.SetWindowExt(kWidth, kHeight);
                dc.SetViewportExt(vx, vy);
                for (const std::unique_ptr<CFORoundRectShape>& shape : shapes)
                    shape->OnDraw(&dc);
            });
            const auto peer = [&](const QPen& with) {
                return MedianMilliseconds(runs, [&] {
                    QPainter painter(image);
                    painter.setPen(with);
                    painter.setBrush(Qt::NoBrush);
                    for (const QPolygonF& outline : outlines)
                        painter.drawPolygon(outline);
                });
            };
            const double peerMs = peer(pen);
            const double bevelMs = peer(bevel);
            std::printf("  %-24s %4.0f %% %8.1f ms %8.1f ms %7.2fx %10.1f ms %7.2fx\n", layout.name, zoom * 100, oursMs,
                        peerMs, oursMs / peerMs, bevelMs, oursMs / bevelMs);
            BenchRow(std::string(layout.name) + " " + ZoomText(zoom), oursMs, "ms", peerMs);
            std::fflush(stdout);
        }
    }
}

// ---- Dashed curves off the view, opaque backgrounds, thirty wide lines, records from files ----

// An ellipse shape's points of `count` cubics, each from a point in the view to the next, its control points `span`
// pixels apart across and half as far above, so that each cubic spans `span` pixels and most of it lies off the view.
std::vector<Point> ReachingCubics(int count, int span) {
    std::vector<Point> points{Point(200, 900)};
    for (int i = 0; i < count; ++i) {
        const int x = 200 + (i * 37) % 1500, next = 200 + ((i + 1) * 37) % 1500;
        points.insert(points.end(), {Point(x + span / 2, 900 - span / 2), Point(x - span / 2, 900 - span / 2),
                                     Point(next, 900 - (i % 7) * 10)});
    }
    return points;
}

// A chain of `count` short cubics around the page's edges: each from a point 20 pixels inside an edge, its control
// points 80 pixels past the edge, to a point 20 pixels inside it 90 pixels on.
std::vector<Point> EdgeCurvePoints(int count) {
    const int perimeter = 2 * (kWidth + kHeight);
    const auto along = [&](int d, int inward) {
        d %= perimeter;
        if (d < kWidth)
            return Point(d, inward);
        if ((d -= kWidth) < kHeight)
            return Point(kWidth - inward, d);
        if ((d -= kHeight) < kWidth)
            return Point(kWidth - d, kHeight - inward);
        return Point(inward, kHeight - (d - kWidth));
    };
    std::vector<Point> points{along(0, 20)};
    for (int i = 0; i < count; ++i)
        points.insert(points.end(), {along(90 * i + 30, -80), along(90 * i + 60, -80), along(90 * i + 90, 20)});
    return points;
}

// Dashed curves that lie mostly off the view: their cost should follow what shows, beside the painter laying each
// cubic as a path of its own (its dasher passes over what lies off its device).
void OffViewCurveRows(QImage* image, int runs) {
    std::printf(
        "\ndashed curves off the view and other wide rows, beside QPainter laying the same cubics or segments\n");
    std::printf("  %-30s %6s %13s %13s %8s %11s\n", "record", "zoom", "ours", "QPainter", "ours/peer", "peak added");
    for (const int span : {2048, 4096, 16384}) {
        const std::string name = "dash-dot-dot 3 curves across " + std::to_string(span);
        EllipseRecordRow(name.c_str(), ReachingCubics(200, span), platform::PS_DASHDOTDOT, 3, image, runs);
    }
    EllipseRecordRow("dashed 3 far ellipse, 10,000", FarEllipsePoints(), platform::PS_DASH, 3, image, runs);

    // Tight dashed curves on an opaque background: the gaps in the background colour, then the dashes over them.
    for (const int width : {3, 30}) {
        const std::string opaque = "opaque dashed " + std::to_string(width) + " U-turns, 3,000";
        if (Skipped(opaque.c_str()))
            continue;
        const std::vector<Point> turns = EllipsePoints(3000, EllipseKind::UTurns);
        ZoomRows(
            opaque.c_str(), image, runs,
            [&](platform::DeviceContext& dc) {
                dc.SelectPen(platform::Pen::Create(platform::PS_DASH, width, platform::MakeRGB(200, 0, 0)));
                dc.SetBkMode(platform::OPAQUE);
                dc.SetBkColor(platform::MakeRGB(0, 0, 200));
                dc.PolyBezier(turns.data(), int(turns.size()));
            },
            [&](QPainter& painter, double zoom) {
                const QPen pen = PeerPenAt(platform::PS_DASH, width, zoom);
                painter.setPen(pen);
                painter.setBackgroundMode(Qt::OpaqueMode);
                painter.setBackground(QColor(0, 0, 200));
                const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
                const auto at = [&](size_t i) {
                    return QPointF(turns[i].x * zoom + offset, turns[i].y * zoom + offset);
                };
                for (size_t i = 0; i + 3 < turns.size(); i += 3) {
                    QPainterPath path(at(i));
                    path.cubicTo(at(i + 1), at(i + 2), at(i + 3));
                    painter.drawPath(path);
                }
            });
    }

    // Short dashed curves crossing the view's edge: 3,000 cubics in a chain around the page, each from a point just
    // inside its edge out 80 pixels past it and back in 90 pixels on.
    for (const int width : {3, 30}) {
        const std::string name = "dashed " + std::to_string(width) + " short curves over the edge";
        EllipseRecordRow(name.c_str(), EdgeCurvePoints(3000), platform::PS_DASH, width, image, runs);
    }

    // A star of 500 lines through the view, each 400,000 pixels long (a dashed pen along them comes to more than
    // 10,000 periods and is drawn solid), beside the painter stroking the same polyline with the same dashes.
    const char* star = "dashed 3 star of long lines";
    if (!Skipped(star)) {
        std::vector<Point> points;
        for (int i = 0; i < 500; ++i) {
            const double a = M_PI * i / 500, r = 200000;
            const int dx = int(std::lround(r * std::cos(a))), dy = int(std::lround(r * std::sin(a)));
            points.insert(points.end(), {Point(960 + dx, 540 + dy), Point(960 - dx, 540 - dy)});
        }
        ZoomRows(
            star, image, runs,
            [&](platform::DeviceContext& dc) {
                dc.SelectPen(platform::Pen::Create(platform::PS_DASH, 3, platform::MakeRGB(200, 0, 0)));
                dc.Polyline(points.data(), int(points.size()));
            },
            [&](QPainter& painter, double zoom) {
                QPen pen = PeerPenAt(platform::PS_DASH, 3, zoom);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
                QPolygonF line;
                for (const Point& p : points)
                    line << QPointF(p.x * zoom + offset, p.y * zoom + offset);
                painter.drawPolyline(line);
            });
    }

    std::vector<RecordLine> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(
            RecordLine{Zigzag(3000, 40 + 7 * i, 60 + 30 * i, 1880, 900 - 30 * i), platform::PS_DASHDOTDOT, 30});
    RecordRow("dash-dot-dot 30, thirty lines", thirty, image, runs);
}

// The shapes' lines and curves laid one by one by the painter, each with its shape's pen at the zoom: a line's segments
// each by itself, an ellipse's or a Bezier line's stored cubics each as a path of its own, a group's members so.
void PeerLines(QPainter& painter, const std::vector<CFODrawShape*>& shapes, double zoom) {
    for (CFODrawShape* pShape : shapes) {
        if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pShape)) {
            std::vector<CFODrawShape*> members;
            for (auto pos = pGroup->GetMembers().GetHeadPosition(); pos;)
                members.push_back(pGroup->GetMembers().GetNext(pos));
            PeerLines(painter, members, zoom);
            continue;
        }
        FO_VALUE width, style;
        pShape->GetPropValue(width, FOProp::LineWidth);
        pShape->GetPropValue(style, FOProp::LineStyle);
        const QPen pen = PeerPenAt(style.m_nValue, width.m_nValue, zoom);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
        const Point* p = pShape->GetPoints();
        const auto at = [&](int i) { return QPointF(p[i].x * zoom + offset, p[i].y * zoom + offset); };
        if (dynamic_cast<CFOEllipseShape*>(pShape) || dynamic_cast<CFOBezierLineShape*>(pShape)) {
            for (int i = 0; i + 3 < pShape->GetPointCount(); i += 3) {
                QPainterPath path(at(i));
                path.cubicTo(at(i + 1), at(i + 2), at(i + 3));
                painter.drawPath(path);
            }
            continue;
        }
        for (int i = 1; i < pShape->GetPointCount(); ++i)
            painter.drawLine(at(i - 1), at(i));
    }
}

// Records of a directory (--records): the dashed grid record, one archived shape object drawn whole on the image,
// beside the painter laying its outline and dividers; the dashed zigzag clipboard records at the zoom steps, beside
// the painter laying their segments one by one.
void RecordFileRows(const char* dir, QImage* image, int runs) {
    RegisterViewerClasses();
    std::printf("\nrecords of %s, beside QPainter laying the same lines\n", dir);
    std::printf("  %-30s %6s %13s %13s %8s %11s\n", "record", "zoom", "ours", "QPainter", "ours/peer", "peak added");
    const auto bytesOf = [&](const char* name) {
        QFile file(QString::fromUtf8(dir) + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const char* gridName = "grid-dashed-dividers.shape";
    if (const QByteArray bytes = bytesOf(gridName); !Skipped(gridName) && !bytes.isEmpty()) {
        platform::Archive in(bytes);
        std::unique_ptr<CFOGridShape> grid;
        try {
            grid.reset(dynamic_cast<CFOGridShape*>(in.ReadObjectAs<CFODrawShape>()));
        } catch (const platform::ArchiveException&) {
        }
        if (grid && grid->GetPointCount() == 4) {
            FO_VALUE width, style;
            grid->GetPropValue(width, FOProp::LineWidth);
            grid->GetPropValue(style, FOProp::LineStyle);
            const Point* p = grid->GetPoints();
            const auto between = [](const Point& a, const Point& b, double t) {
                return QPointF(std::lround(a.x + (double(b.x) - a.x) * t), std::lround(a.y + (double(b.y) - a.y) * t));
            };
            ZoomRows(
                gridName, image, runs, [&](platform::DeviceContext& dc) { grid->OnDraw(&dc); },
                [&](QPainter& painter, double) {
                    const QPen pen = PeerPenAt(style.m_nValue, width.m_nValue, 1.0);
                    painter.setPen(pen);
                    const QPointF d(0.5, 0.5);
                    QPainterPath outline(QPointF(p[0].x, p[0].y) + d);
                    for (int i = 1; i < 4; ++i)
                        outline.lineTo(QPointF(p[i].x, p[i].y) + d);
                    outline.closeSubpath();
                    painter.drawPath(outline);
                    const auto dividers = [&](int n, const Point& a0, const Point& a1, const Point& b0,
                                              const Point& b1) {
                        const int parts = std::min(n, CFOGridShape::MaxDividers + 1);
                        for (int i = 1; i < parts; ++i) {
                            QPainterPath line(between(a0, a1, double(i) / parts) + d);
                            line.lineTo(between(b0, b1, double(i) / parts) + d);
                            painter.drawPath(line);
                        }
                    };
                    dividers(grid->GetRows(), p[0], p[3], p[1], p[2]);
                    dividers(grid->GetColumns(), p[0], p[1], p[3], p[2]);
                },
                std::span<const double>(kZoomSteps, 1));
        } else {
            std::printf("  %s: not read as a grid\n", gridName);
        }
    }
    // Every clipboard record of the directory, at each zoom step from 33 % to 305 % (those of --record-zooms).
    std::vector<double> zooms;
    for (const double zoom : kZoomSteps)
        zooms.push_back(zoom);
    for (size_t i = 0; i + 1 < std::size(kZoomInSteps); ++i)
        zooms.push_back(kZoomInSteps[i]);
    std::sort(zooms.begin(), zooms.end());
    if (!g_recordZooms.empty())
        std::erase_if(zooms, [](double zoom) {
            return std::find(g_recordZooms.begin(), g_recordZooms.end(), int(std::lround(zoom * 100))) ==
                   g_recordZooms.end();
        });
    QStringList names = QDir(QString::fromUtf8(dir)).entryList({QStringLiteral("*.clip")}, QDir::Files, QDir::Name);
    for (const QString& fileName : names) {
        const std::string name = fileName.toStdString();
        if (Skipped(name.c_str()))
            continue;
        const QByteArray bytes = bytesOf(name.c_str());
        CFOCompList list;
        if (bytes.isEmpty() || !FOReadShapeRecord(bytes, list)) {
            std::printf("  %s: not read\n", name.c_str());
            continue;
        }
        std::vector<CFODrawShape*> shapes;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
            shapes.push_back(static_cast<CFODrawShape*>(list.GetNext(pos)));
        ZoomRows(
            name.c_str(), image, runs,
            [&](platform::DeviceContext& dc) {
                for (CFODrawShape* pShape : shapes)
                    pShape->OnDraw(&dc);
            },
            [&](QPainter& painter, double zoom) { PeerLines(painter, shapes, zoom); }, zooms);
        list.RemoveAll(); // the list holds the shapes: its release frees them
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    const char* records = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            g_only = argv[++i];
        } else if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
            records = argv[++i];
        } else if (std::strcmp(argv[i], "--record-zooms") == 0 && i + 1 < argc) {
            g_recordZooms = ParseIntList(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--only TEXT] [--records DIR [--record-zooms P,P...]]\n",
                         argv[0]);
            return 2;
        }
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::printf("dashed strokes %d pixels wide on a %dx%d image; medians of %d runs\n", kPenWidth, kWidth, kHeight,
                runs);
    std::printf("  %-16s %15s %15s %10s\n", "stroke", "ours (cut)", "QPainter", "peer/ours");

    std::vector<Point> zigzag;
    for (int x = 0; x <= kWidth; x += 40)
        zigzag.push_back(Point(x, (x / 40) % 2 ? 100 : kHeight - 100));
    Row("on the screen", {zigzag}, &image, runs);

    Row("one long line", {{Point(-156000, 200), Point(156000, 900)}}, &image, runs);

    // A closed triangle from a corner on the screen out 312,000 pixels and back.
    Row("closed, far", {{Point(100, 100), Point(312000, 100), Point(100, 312000), Point(100, 100)}}, &image, runs,
        [&](platform::DeviceContext& dc) {
            const Point corners[] = {Point(100, 100), Point(312000, 100), Point(100, 312000)};
            dc.SelectPen(DashedPen());
            dc.SelectBrush(platform::Brush::Null());
            dc.Polygon(corners, 3);
        });

    std::vector<Point> segments;
    for (int i = 0; i < 3000; ++i)
        segments.push_back(i % 2 ? Point(-4000 + i, 100 + i % 900) : Point(kWidth + 4000 - i, 900 - i % 700));
    Row("long segments", {segments}, &image, runs);

    // The grid: its rectangle's corner far up and left, its far corner past the image, so that every divider crosses
    // about 312,000 pixels and a few of them the image.
    CFOGridShape grid;
    grid.Create(Rect(-310000, -310000, 2000, 2000), CFOGridShape::MaxDividers, CFOGridShape::MaxDividers, QString());
    grid.SetPropValue(FOProp::LineWidth, FOIntValue(kPenWidth));
    grid.SetPropValue(FOProp::LineStyle, FOIntValue(platform::PS_DASHDOTDOT));
    grid.SetPropValue(FOProp::FillType, FOIntValue(0));
    grid.SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
    grid.UpdateArea();
    std::vector<std::vector<Point>> dividers;
    for (int i = 1; i < CFOGridShape::MaxDividers; ++i) {
        const int at = -310000 + int(std::lround(312000.0 * i / CFOGridShape::MaxDividers));
        dividers.push_back({Point(at, -310000), Point(at, 2000)});
        dividers.push_back({Point(-310000, at), Point(2000, at)});
    }
    Row("grid record", dividers, &image, runs, [&](platform::DeviceContext& dc) { grid.OnDraw(&dc); });

    std::printf("\none-pixel pens on the same image; medians of %d runs\n", runs);
    std::printf("  %-22s %15s %15s %10s\n", "line", "ours", "QPainter", "peer/ours");
    std::vector<Point> above;
    for (int i = 0; i < 30000; ++i)
        above.push_back(i % 2 ? Point(kWidth + 5000, -1000000 - i) : Point(-5000, -1000000 - i));
    OnePixelRow("far above", above, {}, 1, &image, runs, [&](platform::DeviceContext& dc) {
        dc.SelectPen(platform::Pen::Create(platform::PS_SOLID, 1, platform::MakeRGB(200, 0, 0)));
        dc.Polyline(above.data(), int(above.size()));
    });
    std::vector<Point> zigzag1;
    for (int i = 0; i < 10000; ++i)
        zigzag1.push_back(Point(i * kWidth / 10000, i % 2 ? kHeight + 1000 : -1000));
    OnePixelRow("zigzag", zigzag1, {}, 1, &image, runs, [&](platform::DeviceContext& dc) {
        dc.SelectPen(platform::Pen::Create(platform::PS_SOLID, 1, platform::MakeRGB(200, 0, 0)));
        dc.Polyline(zigzag1.data(), int(zigzag1.size()));
    });
    const std::vector<Point> inside = Scattered(30000, kWidth, kHeight);
    OnePixelRow("dashed shape", inside, {18, 6}, 1, &image, runs,
                [&](platform::DeviceContext& dc) { DrawLineShape(dc, inside, platform::PS_DASH, 1); });
    const std::vector<Point> wide = Scattered(100000, 2 * kWidth, 2 * kHeight);
    OnePixelRow("dashed, zoom out", wide, {4, 8}, 2, &image, runs, [&](platform::DeviceContext& dc) {
        dc.SetMapMode(platform::MM_ANISOTROPIC);
        dc.SetWindowExt(2, 2);
        dc.SetViewportExt(1, 1);
        DrawLineShape(dc, wide, platform::PS_DASH, 2);
    });

    // Records whose strokes lie on the screen but cost far more than they show.
    std::printf("\nlong strokes on the screen, beside QPainter stroking the same path with the same pen\n");
    std::printf("  %-24s %15s %15s %10s\n", "stroke", "ours", "QPainter", "peer/ours");
    // 30,000 points spread over the screen: each segment crosses a good part of it.
    std::vector<Point> scattered;
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < 30000; ++i)
        scattered.push_back(Point(next(kWidth), next(kHeight)));
    PenRow("dashed, 30,000 points", scattered, false, DashedPen(), &image, runs);
    std::vector<Point> across;
    for (int i = 0; i < 10000; ++i)
        across.push_back(Point(i % 2 ? kWidth - 10 : 10, 10 + i * (kHeight - 20) / 10000));
    PenRow("dashed 5, 10,000 points", across, false,
           platform::Pen::CreateExt(platform::PS_GEOMETRIC | platform::PS_USERSTYLE | platform::PS_ENDCAP_SQUARE |
                                        platform::PS_JOIN_MITER,
                                    5, platform::MakeRGB(200, 0, 0), {10, 20}),
           &image, runs);
    PenRow("dash of 0, 10,000 points", across, false,
           platform::Pen::CreateExt(platform::PS_GEOMETRIC | platform::PS_USERSTYLE | platform::PS_ENDCAP_SQUARE |
                                        platform::PS_JOIN_MITER,
                                    3, platform::MakeRGB(200, 0, 0), {0, 0}),
           &image, runs);
    // 10,000 cubics, each a loop from a point on the screen out a million pixels and back.
    std::vector<Point> loops{Point(960, 540)};
    for (int i = 0; i < 10000; ++i) {
        const int dx = i % 2 ? 1000000 : -1000000, dy = (i / 2) % 2 ? 1000000 : -1000000;
        loops.push_back(Point(960 + dx, 540 - dy));
        loops.push_back(Point(960 + dx, 540 + dy));
        loops.push_back(Point(100 + next(kWidth - 200), 100 + next(kHeight - 200)));
    }
    PenRow("dashed Bezier loops", loops, true, DashedPen(), &image, runs);
    std::vector<Point> zigzag3000;
    for (int i = 0; i < 3000; ++i)
        zigzag3000.push_back(Point(i * kWidth / 3000, i % 2 ? -50 : kHeight + 50));
    PenRow("solid 3, zigzag of 3,000", zigzag3000, false,
           platform::Pen::Create(platform::PS_SOLID, 3, platform::MakeRGB(200, 0, 0)), &image, runs);

    OnePixelRecordRows(runs);
    WideRecordRows(&image, runs);
    RoundRectRows(&image, runs);
    OffViewCurveRows(&image, runs);
    if (records)
        RecordFileRows(records, &image, runs);
    return 0;
}
