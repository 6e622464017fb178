// Annotation model benchmark: builds, draws, saves and loads a page of mixed shapes (rectangles, ellipses, lines with
// arrow ends, 200-point pen strokes, highlighter strokes and text shapes) through the model, and prints each figure
// beside its peer measured in the same run: plain QPainter calls drawing the same figures at the same line widths onto
// the same 1920x1080 image, and QDataStream writing and reading the same numbers. Saving and loading are measured in
// memory (the record bytes), so that the disk does not blur the figures.
//
//   model_bench [--shapes N[,N...]] [--draws K]
//   model_bench --draw-only N [--draws K]
//   model_bench --profile build|draw|draw-peer|draw-cached|save|load N [--record FILE]
//
// --draw-only builds the page, draws it once (fonts and caches warm up), then draws it K more times between two
// marker calls, close(-1001) and close(-1002), that a system-call trace shows: bench/run-model-bench.sh counts the
// system calls between them with strace.
//
// --profile makes what the work needs (the page built, drawn once, saved), then does the work once inside
// ProfiledWork, for an instruction count: valgrind --tool=callgrind --toggle-collect='*ProfiledWork*' model_bench ...
// draw-peer and draw-cached count the peer's draw and the peer's draw with its strokes' outlines made once.
// --record writes the saved record to a file, so that two builds can be compared byte for byte (port names come from
// the C library's generator, seeded with the time: compare records made within the same second or with a fixed clock).
#include "BenchRows.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include "AnnotationPage.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygon>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using platform::Point;
using platform::Rect;
using namespace benchpage;

void DrawModel(CFODataModel& model, QImage& image) {
    platform::DeviceContext dc(&image);
    model.Draw(&dc, Rect(0, 0, kWidth, kHeight));
}

// The same figures with plain QPainter calls: outlines at the same widths, filled with white; the arrow's line and a
// solid head; the pen stroke as one polyline; the highlighter as one semi-transparent quadrilateral per segment; the
// text in a frame.
void DrawPeer(const std::vector<Figure>& figures, QImage& image) {
    QPainter p(&image);
    const QPen outline(Qt::black, kOutlineWidth);
    const QPen pen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QBrush fill(Qt::white);
    const QColor highlight(255, 255, 0, CFOPaintLineShape::FillAlpha);
    const QFont font(QStringLiteral("Arial"), 10);
    p.setFont(font);
    for (const Figure& f : figures) {
        const QRect r(f.box.left, f.box.top, f.box.Width(), f.box.Height());
        switch (f.kind) {
        case Figure::Rectangle:
            p.setPen(outline);
            p.setBrush(fill);
            p.drawRect(r);
            break;
        case Figure::Ellipse:
            p.setPen(outline);
            p.setBrush(fill);
            p.drawEllipse(r);
            break;
        case Figure::Arrow: {
            const QPointF a(f.points[0].x, f.points[0].y), b(f.points[1].x, f.points[1].y);
            p.setPen(outline);
            p.drawLine(a, b);
            const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
            const double len = 4.0 * kOutlineWidth + 6, half = 2.0 * kOutlineWidth + 2;
            const QPointF back = b - QPointF(std::cos(angle), std::sin(angle)) * len;
            const QPointF side(-std::sin(angle) * half, std::cos(angle) * half);
            const QPointF head[3] = {b, back + side, back - side};
            p.setBrush(Qt::black);
            p.drawPolygon(head, 3);
            break;
        }
        case Figure::Pen: {
            QPolygon poly;
            for (const Point& pt : f.points)
                poly << QPoint(pt.x, pt.y);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(poly);
            break;
        }
        case Figure::Highlighter:
            p.setPen(Qt::NoPen);
            p.setBrush(highlight);
            for (size_t i = 1; i < f.points.size(); ++i) {
                const Point& a = f.points[i - 1];
                const Point& b = f.points[i];
                const QPoint quad[4] = {{a.x, a.y - kHighlightHalfWidth},
                                        {b.x, b.y - kHighlightHalfWidth},
                                        {b.x, b.y + kHighlightHalfWidth},
                                        {a.x, a.y + kHighlightHalfWidth}};
                p.drawPolygon(quad, 4);
            }
            break;
        case Figure::Text:
            p.setPen(outline);
            p.setBrush(fill);
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, f.text);
            break;
        default:
            break;
        }
    }
}

// What caching every stroke's geometry could give at best: the peer once more, with the pen strokes' outlines (as a
// stroker makes them) and the highlighter strokes' outlines (the union of their quadrilaterals) flattened into
// polygons once, so that a draw only fills them. Pixels are not compared: it bounds what per-shape geometry caches
// can save of a draw; what is left is the rasterising itself.
struct CachedOutlines {
    std::vector<std::vector<QPolygonF>> polygons; // per figure; empty for the figures drawn as in DrawPeer
};

CachedOutlines MakeOutlines(const std::vector<Figure>& figures) {
    CachedOutlines cached;
    QPainterPathStroker stroker;
    stroker.setWidth(kPenWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (const Figure& f : figures) {
        QPainterPath outline;
        if (f.kind == Figure::Pen) {
            QPainterPath line;
            line.moveTo(f.points[0].x, f.points[0].y);
            for (size_t i = 1; i < f.points.size(); ++i)
                line.lineTo(f.points[i].x, f.points[i].y);
            outline = stroker.createStroke(line).simplified();
        } else if (f.kind == Figure::Highlighter) {
            for (size_t i = 1; i < f.points.size(); ++i) {
                const Point& a = f.points[i - 1];
                const Point& b = f.points[i];
                outline.addPolygon(QPolygonF({QPointF(a.x, a.y - kHighlightHalfWidth),
                                              QPointF(b.x, b.y - kHighlightHalfWidth),
                                              QPointF(b.x, b.y + kHighlightHalfWidth),
                                              QPointF(a.x, a.y + kHighlightHalfWidth)}));
                outline.closeSubpath();
            }
            outline.setFillRule(Qt::WindingFill);
            outline = outline.simplified();
        }
        cached.polygons.push_back(outline.isEmpty() ? std::vector<QPolygonF>() : std::vector<QPolygonF>{
                                                                                     outline.toFillPolygon()});
    }
    return cached;
}

void DrawPeerCached(const std::vector<Figure>& figures, const CachedOutlines& cached, QImage& image) {
    QPainter p(&image);
    const QBrush ink(Qt::black);
    const QBrush highlight(QColor(255, 255, 0, CFOPaintLineShape::FillAlpha));
    std::vector<Figure> rest;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (cached.polygons[i].empty()) {
            rest.push_back(figures[i]);
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(figures[i].kind == Figure::Pen ? ink : highlight);
        for (const QPolygonF& polygon : cached.polygons[i])
            p.drawPolygon(polygon, Qt::OddEvenFill);
    }
    p.end();
    DrawPeer(rest, image); // the other figures as before (their order against the strokes does not change the cost)
}

QByteArray SavePeer(const std::vector<Figure>& figures) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(figures.size());
    for (const Figure& f : figures) {
        out << qint32(f.kind) << qint32(f.box.left) << qint32(f.box.top) << qint32(f.box.right) << qint32(f.box.bottom)
            << qint32(kOutlineWidth) << quint32(0) << quint32(0xFFFFFF) << f.text << qint32(f.points.size());
        for (const Point& pt : f.points)
            out << qint32(pt.x) << qint32(pt.y);
    }
    return bytes;
}

std::vector<Figure> LoadPeer(const QByteArray& bytes) {
    QDataStream in(bytes);
    qint32 n = 0;
    in >> n;
    std::vector<Figure> figures(size_t(std::max(n, 0)));
    for (Figure& f : figures) {
        qint32 kind = 0, l = 0, t = 0, r = 0, b = 0, width = 0, count = 0;
        quint32 line = 0, fillColour = 0;
        in >> kind >> l >> t >> r >> b >> width >> line >> fillColour >> f.text >> count;
        f.kind = Figure::Kind(kind);
        f.box = Rect(l, t, r, b);
        f.points.resize(size_t(std::max(count, 0)));
        for (Point& pt : f.points) {
            qint32 x = 0, y = 0;
            in >> x >> y;
            pt = Point(x, y);
        }
    }
    return figures;
}

QByteArray SaveModel(CFODataModel& model) {
    platform::Archive out;
    model.Serialize(out);
    return out.Bytes();
}

bool LoadModel(const QByteArray& bytes, CFODataModel& model) {
    try {
        platform::Archive in(bytes);
        model.Serialize(in);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

double Ms(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MedianMs(int times, const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i)
        ms.push_back(Ms(run));
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// A run's time with the page faults it took (the first touch of fresh memory).
struct Timed {
    double ms = 0;
    long faults = 0;
};

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

Timed TimedRun(const std::function<void()>& run) {
    const long before = PageFaults();
    const double ms = Ms(run);
    return Timed{ms, PageFaults() - before};
}

// The median time, with the median page faults.
Timed Median(std::vector<Timed> runs) {
    const size_t mid = runs.size() / 2;
    std::nth_element(runs.begin(), runs.begin() + mid, runs.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
    const double ms = runs[mid].ms;
    std::nth_element(runs.begin(), runs.begin() + mid, runs.end(),
                     [](const Timed& a, const Timed& b) { return a.faults < b.faults; });
    return Timed{ms, runs[mid].faults};
}

void Row(const char* work, int n, double model, double peer) {
    if (peer > 0)
        std::printf("  %-6s %5d shapes  %10.2f ms  %10.2f ms  %6.2fx\n", work, n, model, peer, model / peer);
    else
        std::printf("  %-6s %5d shapes  %10.2f ms  %10s     %6s\n", work, n, model, "-", "");
    BenchRow(std::string(work) + " " + std::to_string(n), model, "ms", peer > 0 ? peer : NAN);
}

int RunFigures(const std::vector<int>& counts, int draws) {
    std::printf("annotation model on a %dx%d page; medians; TZ %s\n", kWidth, kHeight,
                std::getenv("TZ") ? std::getenv("TZ") : "unset");
    std::printf("  %-6s %12s  %13s  %13s  %7s\n", "work", "", "model", "peer", "ratio");
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (const int n : counts) {
        const std::vector<Figure> figures = MakeFigures(n);
        std::unique_ptr<CFODataModel> model;
        const double build = MedianMs(3, [&] {
            model = std::make_unique<CFODataModel>();
            if (!Build(*model, figures))
                std::fprintf(stderr, "building failed\n");
        });
        Row("build", n, build, 0);

        DrawModel(*model, image); // warm-up: fonts and caches
        const double draw = MedianMs(draws, [&] {
            image.fill(Qt::white);
            DrawModel(*model, image);
        });
        DrawPeer(figures, image);
        const double drawPeer = MedianMs(draws, [&] {
            image.fill(Qt::white);
            DrawPeer(figures, image);
        });
        Row("draw", n, draw, drawPeer);
        const CachedOutlines outlines = MakeOutlines(figures);
        const double drawCached = MedianMs(draws, [&] {
            image.fill(Qt::white);
            DrawPeerCached(figures, outlines, image);
        });
        std::printf("  (the peer with its strokes' outlines made once: %.2f ms a draw)\n", drawCached);

        // A process's first large blocks are fresh mappings, and the first touch of each page faults; once the first
        // are freed, the allocator hands large blocks out of memory it keeps. The first save of each side is shown
        // apart (the peer's first, so that neither reuses memory the other freed); then both save a few times untimed
        // before they are timed in turns, so that neither is measured while the other has settled the allocator.
        QByteArray record, peerBytes;
        const Timed firstPeer = TimedRun([&] { peerBytes = SavePeer(figures); });
        const Timed first = TimedRun([&] { record = SaveModel(*model); });
        Row("save 1", n, first.ms, firstPeer.ms);
        for (int i = 0; i < 4; ++i) {
            record = SaveModel(*model);
            peerBytes = SavePeer(figures);
        }
        std::vector<Timed> saves, peerSaves;
        for (int i = 0; i < 7; ++i) {
            saves.push_back(TimedRun([&] { record = SaveModel(*model); }));
            peerSaves.push_back(TimedRun([&] { peerBytes = SavePeer(figures); }));
        }
        const Timed save = Median(saves), savePeer = Median(peerSaves);
        Row("save", n, save.ms, savePeer.ms);

        const double load = MedianMs(3, [&] {
            CFODataModel loaded;
            if (!LoadModel(record, loaded) || loaded.GetShapeCount() != n)
                std::fprintf(stderr, "loading failed\n");
        });
        const double loadPeer = MedianMs(5, [&] {
            if (LoadPeer(peerBytes).size() != size_t(n))
                std::fprintf(stderr, "peer loading failed\n");
        });
        Row("load", n, load, loadPeer);
        std::printf("  (record %lld bytes, peer %lld bytes; page faults of the first save %ld, peer %ld; of later "
                    "saves %ld, peer %ld)\n",
                    static_cast<long long>(record.size()), static_cast<long long>(peerBytes.size()), first.faults,
                    firstPeer.faults, save.faults, savePeer.faults);
    }
    return 0;
}

int RunDrawOnly(int n, int draws) {
    CFODataModel model;
    if (!Build(model, MakeFigures(n)))
        return 1;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawModel(model, image);
    close(-1001); // marker: the measured draws start
    for (int i = 0; i < draws; ++i)
        DrawModel(model, image);
    close(-1002); // marker: they end
    return 0;
}

// Kept out of line, so that a profiler can count this call alone.
[[gnu::noinline]] void ProfiledWork(const std::function<void()>& work) {
    work();
}

int RunProfile(const std::string& work, int n, const QString& recordPath) {
    const std::vector<Figure> figures = MakeFigures(n);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    CFODataModel model;
    if (work == "draw-peer") {
        DrawPeer(figures, image);
        ProfiledWork([&] { DrawPeer(figures, image); });
        return 0;
    }
    if (work == "draw-cached") {
        const CachedOutlines outlines = MakeOutlines(figures);
        DrawPeerCached(figures, outlines, image);
        ProfiledWork([&] { DrawPeerCached(figures, outlines, image); });
        return 0;
    }
    if (work == "build") {
        ProfiledWork([&] { Build(model, figures); });
        return model.GetShapeCount() == n ? 0 : 1;
    }
    if (!Build(model, figures))
        return 1;
    DrawModel(model, image);
    if (work == "draw") {
        ProfiledWork([&] { DrawModel(model, image); });
        return 0;
    }
    QByteArray record;
    if (work == "save") {
        ProfiledWork([&] { record = SaveModel(model); });
        if (!recordPath.isEmpty()) {
            QFile file(recordPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size())
                return 1;
        }
        return record.isEmpty() ? 1 : 0;
    }
    if (work == "load") {
        record = SaveModel(model);
        CFODataModel loaded;
        bool ok = false;
        ProfiledWork([&] { ok = LoadModel(record, loaded); });
        return ok && loaded.GetShapeCount() == n ? 0 : 1;
    }
    std::fprintf(stderr, "no such work: %s\n", work.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterModelClasses();

    std::vector<int> counts{200, 2000};
    int draws = 20;
    int drawOnly = 0;
    std::string profile;
    QString recordPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--shapes" && hasValue) {
            counts.clear();
            for (const QString& part : QString::fromLocal8Bit(argv[++i]).split(','))
                counts.push_back(std::max(1, part.toInt()));
        } else if (arg == "--draws" && hasValue) {
            draws = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--profile" && i + 2 < argc) {
            profile = argv[++i];
            counts = {std::max(1, std::atoi(argv[++i]))};
        } else if (arg == "--record" && hasValue) {
            recordPath = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--draw-only" && hasValue) {
            drawOnly = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--shapes N[,N...]] [--draws K] | --draw-only N [--draws K] | "
                                 "--profile build|draw|draw-peer|draw-cached|save|load N [--record FILE]\n", argv[0]);
            return 2;
        }
    }
    if (!profile.empty())
        return RunProfile(profile, counts.front(), recordPath);
    return drawOnly ? RunDrawOnly(drawOnly, draws) : RunFigures(counts, draws);
}
