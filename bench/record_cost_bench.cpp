// Record cost benchmark: shape records that show little and could cost much, each made with the project's own writer
// (the private shape record a paste reads) and taken through the steps of a paste in the viewer: the record read and
// its shape added to the page (placed, its hit area built), the first hit test on the page, and the page drawn into
// the device context on a 1920 x 1080 image, as the viewer paints it. Each step prints its time and the growth of the
// peak resident memory beside a peer measured in the same run: reading the same bytes with QDataStream, the distance
// from the probe to every segment of the same points in a plain loop, and plain QPainter drawing the same figure once
// with the same pen.
//
//   record_cost_bench [--only NAME] [--no-peer-draw]
//
// The records:
//   nested      a 20,000-point line inside 250 nested groups
//   far-pixel   a one-pixel line of 30,000 points whose segments cross far above the surface
//   dashed      a dashed polyline of 30,000 points inside the view
//   dashed-wide a dashed line 5 wide of 10,000 points across the screen
//   bezier      a dashed Bezier line of 10,000 cubics each looping from the view out to the coordinate bound
//   zigzag-3    a solid zigzag 3 wide of 3,000 points crossing the view
//   zigzag-1    the same 1 wide, 10,000 points
// Goal: every step well under a second and under 100 MB; the invisible records' steps in milliseconds.
#include "BenchRows.h"
#include "MemoryFigures.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <QApplication>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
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

struct Cost {
    double ms = 0;
    double peakMb = 0; // the peak resident memory's rise over the resident memory at the start
};

// Times the work and measures how far the peak resident memory rose above what was resident before it (the peak is
// reset first, where the kernel allows it).
Cost Measure(const std::function<void()>& work) {
    ResetPeak();
    const long before = StatusKb("VmRSS");
    const Clock::time_point start = Clock::now();
    work();
    Cost cost;
    cost.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    cost.peakMb = double(std::max(0L, StatusKb("VmHWM") - before)) / 1024.0;
    return cost;
}

struct RecordCase {
    const char* name;
    std::vector<Point> points; // the line's points (the Bezier's control points)
    bool bezier = false;
    int width = 1;
    int style = platform::PS_SOLID;
    int levels = 0; // groups around the line
    Point probe;    // where the hit test asks
};

CFODrawShape* MakeShape(const RecordCase& rc) {
    CFOLineShape* pLine = rc.bezier ? new CFOBezierLineShape : new CFOLineShape;
    pLine->SetPoints(rc.points.data(), int(rc.points.size()));
    pLine->SetPropValue(FOProp::LineWidth, FOIntValue(rc.width));
    pLine->SetPropValue(FOProp::LineStyle, FOIntValue(rc.style));
    pLine->SetPropValue(FOProp::LineColor, FOIntValue(int(platform::MakeRGB(200, 0, 0))));
    pLine->UpdateArea();
    CFODrawShape* pShape = pLine;
    for (int i = 0; i < rc.levels; ++i) {
        auto* pGroup = new CFOGroupShape;
        pGroup->AddMember(pShape);
        pShape = pGroup;
    }
    return pShape;
}

std::vector<RecordCase> Cases() {
    std::vector<RecordCase> cases;
    {
        RecordCase s{"nested", {}, false, 1, platform::PS_SOLID, 250, Point(10, 120)};
        for (int i = 0; i < 20000; ++i)
            s.points.emplace_back(10 + i % 1900, 100 + (i / 1900) * 80 + (i % 2) * 40);
        cases.push_back(s);
    }
    {
        RecordCase s{"far-pixel", {}, false, 1, platform::PS_SOLID, 0, Point(960, 540)};
        for (int i = 0; i < 30000; ++i)
            s.points.emplace_back(i % 2 ? -1000000 + i : 1000000 - i, -2000000 + (i % 1000));
        cases.push_back(s);
    }
    {
        RecordCase s{"dashed", {}, false, 1, platform::PS_DASH, 0, Point(23, 26)};
        for (int i = 0; i < 30000; ++i)
            s.points.emplace_back(20 + (i * 7) % 1880, 20 + (i * 13) % 1040);
        cases.push_back(s);
    }
    {
        RecordCase s{"dashed-wide", {}, false, 5, platform::PS_DASH, 0, Point(960, 0)};
        for (int i = 0; i < 10000; ++i)
            s.points.emplace_back(i % 2 ? kWidth : 0, (i * kHeight) / 10000);
        cases.push_back(s);
    }
    {
        RecordCase s{"bezier", {Point(100, 100)}, true, 1, platform::PS_DASH, 0, Point(100, 100)};
        const int reach = platform::MaxCoordinate - 1000;
        for (int i = 0; i < 10000; ++i) {
            const int x = 100 + i % 200;
            s.points.emplace_back(x + reach, 100 - reach);
            s.points.emplace_back(x - reach, 100 - reach);
            s.points.emplace_back(x + 1, 100);
        }
        cases.push_back(s);
    }
    {
        RecordCase s{"zigzag-3", {}, false, 3, platform::PS_SOLID, 0, Point(0, 500)};
        for (int i = 0; i < 3000; ++i)
            s.points.emplace_back(i * kWidth / 3000, i % 2 ? kHeight - 10 : 10);
        cases.push_back(s);
    }
    {
        RecordCase s{"zigzag-1", {}, false, 1, platform::PS_SOLID, 0, Point(0, 500)};
        for (int i = 0; i < 10000; ++i)
            s.points.emplace_back(i * kWidth / 10000, i % 2 ? kHeight - 10 : 10);
        cases.push_back(s);
    }
    return cases;
}

// The peer's hit test: whether any segment of the points passes within 8 units of the probe.
bool PeerHit(const std::vector<Point>& points, const Point& probe) {
    bool hit = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double ax = points[i].x, ay = points[i].y, bx = points[i + 1].x, by = points[i + 1].y;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((probe.x - ax) * dx + (probe.y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = ax + t * dx - probe.x, ey = ay + t * dy - probe.y;
        hit |= ex * ex + ey * ey <= 64.0;
    }
    return hit;
}

// The peer's drawing: the figure as one painter path, stroked once with the same width, dashes and colour.
void PeerDraw(QImage* image, const RecordCase& rc) {
    QPainter painter(image);
    QPen pen(QColor(200, 0, 0));
    pen.setWidth(rc.width == 1 ? 0 : rc.width);
    if (rc.style == platform::PS_DASH)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(rc.points[0].x, rc.points[0].y);
    if (rc.bezier) {
        for (size_t i = 1; i + 2 < rc.points.size(); i += 3)
            path.cubicTo(rc.points[i].x, rc.points[i].y, rc.points[i + 1].x, rc.points[i + 1].y, rc.points[i + 2].x,
                         rc.points[i + 2].y);
    } else {
        for (size_t i = 1; i < rc.points.size(); ++i)
            path.lineTo(rc.points[i].x, rc.points[i].y);
    }
    painter.drawPath(path);
}

void PrintRow(const char* name, const char* step, const Cost& ours, const Cost& peer, const char* peerName,
              bool bPeer = true) {
    std::printf("  %-8s %10.2f ms %8.1f MB   %-22s %10.2f ms %8.1f MB\n", step, ours.ms, ours.peakMb, peerName, peer.ms,
                peer.peakMb);
    const std::string row = std::string(name) + ": " + step;
    BenchRow(row, ours.ms, "ms", bPeer ? peer.ms : NAN);
    BenchRow(row + ", peak memory added", ours.peakMb, "MB", bPeer ? peer.peakMb : NAN);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* only = nullptr;
    bool bPeerDraw = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--no-peer-draw") == 0) {
            bPeerDraw = false;
        } else {
            std::fprintf(stderr, "usage: %s [--only NAME] [--no-peer-draw]\n", argv[0]);
            return 2;
        }
    }
    RegisterViewerClasses();

    std::printf("shape records through read, first hit test and draw on %dx%d; time and peak memory growth\n", kWidth,
                kHeight);
    std::printf("  %-8s %13s %11s   %-22s %13s %11s\n", "step", "ours", "", "peer", "", "");
    for (const RecordCase& rc : Cases()) {
        if (only && std::strcmp(only, rc.name) != 0)
            continue;
        QByteArray record;
        {
            CFOCompList list;
            list.AddTail(MakeShape(rc));
            record = FOWriteShapeRecord(list);
        }
        std::printf("%s: %zu points, %d groups around, %d wide%s, record %.0f KB\n", rc.name, rc.points.size(),
                    rc.levels, rc.width, rc.style == platform::PS_DASH ? " dashed" : "",
                    double(record.size()) / 1024.0);

        CExtDataManager manager;
        auto* pPage = static_cast<CExtDataModel*>(manager.AddFirstModel());
        pPage->SetFormRect(Rect(0, 0, kWidth, kHeight));

        // The record read and its shape added to the page (which places it and builds its hit area), as a paste does.
        CFOCompList read;
        bool bRead = false;
        const Cost readCost = Measure([&] {
            bRead = FOReadShapeRecord(record, read) && read.GetCount() == 1;
            if (bRead)
                pPage->AddShape(static_cast<CFODrawShape*>(read.GetHead()));
        });
        qint64 sum = 0;
        const Cost readPeer = Measure([&] {
            QDataStream in(record);
            qint32 v = 0;
            while (!in.atEnd()) {
                in >> v;
                sum += v;
            }
        });
        if (!bRead) {
            std::fprintf(stderr, "%s: the record was not read\n", rc.name);
            return 1;
        }
        PrintRow(rc.name, "read", readCost, readPeer, "QDataStream");
        read.RemoveAll();

        bool bHit = false;
        const Cost hitCost = Measure([&] { bHit = pPage->FindShapeAt(rc.probe.x, rc.probe.y, 0) != nullptr; });
        bool bPeerHit = false;
        const Cost hitPeer = Measure([&] { bPeerHit = PeerHit(rc.points, rc.probe); });
        PrintRow(rc.name, "hit", hitCost, hitPeer, "segment distances");
        if (bHit != bPeerHit)
            std::printf("  (hit: ours %d, peer %d)\n", int(bHit), int(bPeerHit));

        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        const Cost drawCost = Measure([&] {
            platform::DeviceContext dc(&image);
            pPage->Draw(&dc, Rect(0, 0, kWidth, kHeight));
        });
        Cost drawPeer;
        if (bPeerDraw)
            drawPeer = Measure([&] { PeerDraw(&image, rc); });
        PrintRow(rc.name, "draw", drawCost, drawPeer, bPeerDraw ? "QPainter, once" : "(not run)", bPeerDraw);
        std::fflush(stdout);
        (void)sum;
    }
    return 0;
}
