// Stroke comparison benchmark: the figures of the stroke fuzz target (tests/fuzz/StrokeCompare.h) drawn through the
// device context on their small devices, beside plain QPainter stroking each whole figure with the same pen onto the
// same device (what the context would cost were it to hand the painter the whole path). Rows:
//   - random figures: 3,000 inputs of a fixed sequence of random bytes that describe a case, grouped by pen (one
//     pixel, solid and dashed wider pens) and by how far the figures reach past the device (within it, up to a few
//     hundred pixels, further);
//   - each file of the folders given (by default the target's seed corpus and regression inputs), by its name.
// Each figure is the least time of the runs, summed over the group's inputs.
//
//   stroke_compare_bench [--runs N] [FOLDER...]
#include "BenchRows.h"
#include "BenchTiming.h"
#include "StrokeCompare.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

struct Times {
    double ours = 0, painter = 0;
    int inputs = 0;
};

// The least time of `runs` calls of f.
template <typename F> double Least(int runs, F f) {
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        const auto start = BenchClock::now();
        f();
        least = std::min(least, MillisecondsSince(start));
    }
    return least;
}

Times Time(const fuzz::stroke::Case& c, int runs) {
    Times t;
    t.ours = Least(runs, [&] { fuzz::stroke::DrawnByContext(c); });
    t.painter = Least(runs, [&] { fuzz::stroke::PaintedOnDevice(c); });
    t.inputs = 1;
    return t;
}

// The group of a random case: its pen, and how far its points reach past the device.
std::string Group(const fuzz::stroke::Case& c) {
    const int width = c.pen.IsExtended() || c.pen.Width() > 1 ? std::max(1, c.pen.Width()) : 1;
    const bool dashed = c.pen.Style() != platform::PS_SOLID && (c.pen.IsExtended() || width <= 1);
    std::string group = width <= 1 ? "one-pixel" : dashed ? "dashed wide" : "solid wide";
    int reach = 0;
    for (const fuzz::stroke::Figure& f : c.figures) {
        std::vector<platform::Point> points = f.points;
        if (points.empty())
            points = {platform::Point(f.box.left, f.box.top), platform::Point(f.box.right, f.box.bottom)};
        for (const platform::Point& p : points)
            reach = std::max({reach, -p.x, -p.y, p.x - c.deviceWidth, p.y - c.deviceHeight});
    }
    return group + (reach <= 0 ? ", within" : reach <= 400 ? ", up to 400 px past" : ", further past");
}

void Print(const std::string& row, const Times& t) {
    std::printf("  %-52s %5d %10.2f ms %10.2f ms %6.2f\n", row.c_str(), t.inputs, t.ours, t.painter,
                t.painter > 0 ? t.ours / t.painter : 0.0);
    BenchRow(row, t.ours, "ms", t.painter);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 3;
    QStringList folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            folders << QString::fromLocal8Bit(argv[i]);
    }
    if (folders.isEmpty())
        folders << ORV_SOURCE_DIR "/tests/fuzz/corpus/stroke" << ORV_SOURCE_DIR "/tests/fuzz/regressions/stroke";

    std::printf("%-54s %5s %13s %13s %6s\n", "strokes", "cases", "context", "painter", "ratio");
    std::map<std::string, Times> groups;
    uint32_t seed = 75;
    int made = 0;
    for (int i = 0; made < 3000 && i < 100000; ++i) {
        std::string bytes(size_t(64 + i % 700), '\0');
        for (char& b : bytes) {
            seed = seed * 1664525u + 1013904223u;
            b = char(seed >> 24);
        }
        fuzz::stroke::Case c;
        if (!fuzz::stroke::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &c))
            continue;
        ++made;
        const Times t = Time(c, runs);
        Times& g = groups[Group(c)];
        g.ours += t.ours;
        g.painter += t.painter;
        g.inputs += 1;
    }
    for (const auto& [name, t] : groups)
        Print("random figures, " + name, t);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            fuzz::stroke::Case c;
            if (fuzz::stroke::Decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &c))
                Print(name.toStdString(), Time(c, runs));
        }
    }
    return 0;
}
