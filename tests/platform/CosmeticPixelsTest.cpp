// One-pixel pens: the pixels and dashes of lines exactly those of a walk of every pixel, wherever the lines' ends lie;
// the work the painter is asked for in step with what shows, in bounded batches; raw device values at the ends of
// the int range (dashes, figure boxes) drawn as what they are.
#include "platform/CosmeticPixels.h"
#include "platform/DeviceContext.h"
#include "support/EngineSurface.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr COLORREF kInk = MakeRGB(20, 40, 200);
constexpr COLORREF kBack = MakeRGB(250, 200, 0);
constexpr COLORREF kPaper = MakeRGB(255, 255, 255);

// The reference: every step of every line walked and every pixel kept (those inside the bounds), the dash pattern
// looked up at each step, as the context drew before it cut lines.
struct Reference {
    Reference(std::vector<int64_t> pattern, QRect visible) : dashes(std::move(pattern)), bounds(visible) {}

    std::vector<int64_t> dashes;
    QRect bounds;
    int64_t step = 0;
    std::vector<QPoint> on, off;

    void Line(QPoint a, QPoint b) {
        const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
        const int64_t sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        const bool xMajor = dx >= dy;
        const int64_t count = xMajor ? dx : dy, dn = xMajor ? dy : dx;
        int64_t m = xMajor ? a.x() : a.y(), n = xMajor ? a.y() : a.x();
        const int64_t sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;
        int64_t e = count / 2;
        int64_t total = 0;
        for (int64_t d : dashes)
            total += d;
        for (int64_t i = 0; i < count; ++i, ++step) {
            const int64_t x = xMajor ? m : n, y = xMajor ? n : m;
            if (x >= bounds.left() && x <= bounds.right() && y >= bounds.top() && y <= bounds.bottom()) {
                bool inDash = true;
                if (total > 0) {
                    int64_t pos = step % total;
                    for (size_t j = 0; j < dashes.size(); ++j) {
                        if (pos < dashes[j]) {
                            inDash = j % 2 == 0;
                            break;
                        }
                        pos -= dashes[j];
                    }
                }
                (inDash ? on : off).push_back(QPoint(int(x), int(y)));
            }
            m += sm;
            e -= dn;
            if (e < 0) {
                n += sn;
                e += count;
            }
        }
    }

    void Figure(const std::vector<QPoint>& points, bool closed) {
        for (size_t i = 1; i < points.size(); ++i)
            if (points[i] != points[i - 1])
                Line(points[i - 1], points[i]);
        if (closed && points.back() != points.front())
            Line(points.back(), points.front());
    }
};

// The pens of the table: the pen and its pattern in pixels as the context lays it.
struct PenCase {
    const char* name;
    Pen pen;
    std::vector<int64_t> pixels;
};

std::vector<PenCase> Pens() {
    return {{"solid", Pen::Create(PS_SOLID, 1, kInk), {}},
            {"dash", Pen::Create(PS_DASH, 0, kInk), {18, 6}},
            {"dot", Pen::Create(PS_DOT, 1, kInk), {3, 3}},
            {"dash dot dot", Pen::Create(PS_DASHDOTDOT, 1, kInk), {9, 3, 3, 3, 3, 3}},
            {"user", Pen::CreateExt(PS_COSMETIC | PS_USERSTYLE, 1, kInk, {5, 2, 1}), {5, 2, 1, 5, 2, 1}}};
}

struct FigureCase {
    const char* name;
    std::vector<QPoint> points;
    bool closed;
};

constexpr int kW = 64, kH = 48;

std::vector<QPoint> Zigzag(int count, QPoint a, QPoint b, QPoint step) {
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back((i % 2 ? b : a) + step * i);
    return points;
}

std::vector<FigureCase> Figures() {
    return {
        {"inside", {{3, 4}, {60, 9}, {30, 44}, {31, 2}, {8, 40}, {8, 40}, {50, 41}}, false},
        {"crossing", {{-300, 20}, {400, 25}, {30, -500}, {35, 700}, {-90, -80}, {100, 100}}, false},
        {"closed crossing", {{-100, -40}, {200, 10}, {20, 300}}, true},
        {"far above", Zigzag(12, {-3000, -5000}, {3000, -4000}, {7, -3}), false},
        {"far below", Zigzag(12, {-3000, 5000}, {3000, 4100}, {-5, 11}), false},
        {"far left", Zigzag(12, {-5000, -3000}, {-4000, 3000}, {-3, 7}), false},
        {"far right", Zigzag(12, {5000, -3000}, {4100, 3000}, {11, -5}), false},
        // Shallow lines that come into view across the top or bottom edge, steep ones across the sides, and lines
        // that pass a corner by a pixel.
        {"entering across the minor axis",
         {{-6000, -90}, {6000, 70}, {-7001, 130}, {7003, -61}, {10, -7000}, {-20, 7000}, {90, -6999}, {-33, 6001}},
         false},
        {"passing the corners", {{-40, -1}, {0, -43}, {kW + 40, kH + 1}, {kW + 1, kH + 44}, {-37, kH + 2}}, true},
        {"long", {{-40000, -7001}, {40000, 7033}, {-2, 39000}, {61, -39001}}, false},
    };
}

// The pixel a point of a figure falls on: half a pixel rounds up, on both sides of zero.
QPoint Rounded(const QPointF& p) {
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

QImage Paper() {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(ToQColor(kPaper));
    return image;
}

// The figure drawn by the context, and by the reference's pixels with the painter's points as it drew them.
QImage Drawn(const FigureCase& f, const PenCase& p, int bkMode, int rop2, QImage image = Paper()) {
    DeviceContext dc(&image);
    dc.SelectPen(p.pen);
    dc.SelectBrush(Brush::Null());
    dc.SetBkMode(bkMode);
    dc.SetBkColor(kBack);
    dc.SetROP2(rop2);
    std::vector<Point> points;
    for (const QPoint& q : f.points)
        points.push_back(Point(q.x(), q.y()));
    if (f.closed)
        dc.Polygon(points.data(), int(points.size()));
    else
        dc.Polyline(points.data(), int(points.size()));
    return image;
}

// The reference's pixels as the context drew them: the gaps of an opaque background first, then the dashes, each as
// a point of a one-pixel pen.
void PaintWalk(QImage* image, const Reference& reference, int bkMode, int rop2 = R2_COPYPEN) {
    QPainter painter(image);
    painter.setCompositionMode(rop2 == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
    if (bkMode == OPAQUE && !reference.off.empty()) {
        painter.setPen(QPen(ToQColor(kBack), 0));
        painter.drawPoints(reference.off.data(), int(reference.off.size()));
    }
    painter.setPen(QPen(ToQColor(kInk), 0));
    painter.drawPoints(reference.on.data(), int(reference.on.size()));
}

QImage Expected(const FigureCase& f, const PenCase& p, int bkMode, int rop2, QImage image = Paper()) {
    Reference reference(p.pixels, QRect(-2, -2, kW + 4, kH + 4));
    reference.Figure(f.points, f.closed);
    PaintWalk(&image, reference, bkMode, rop2);
    return image;
}

// A paint device that draws nothing and counts what it is asked to draw: pixels (points, and the cells of integer
// rectangles), the calls, and the largest call.
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawRects(const QRect* rects, int count) override {
        Call(count);
        for (int i = 0; i < count; ++i)
            pixels += int64_t(rects[i].width()) * rects[i].height();
    }
    void drawRects(const QRectF* rects, int count) override {
        Call(count);
        for (int i = 0; i < count; ++i)
            pixels += int64_t(rects[i].width() * rects[i].height());
    }
    void drawPoints(const QPoint*, int count) override {
        Call(count);
        pixels += count;
    }
    void drawPoints(const QPointF*, int count) override {
        Call(count);
        pixels += count;
    }
    void drawPath(const QPainterPath&) override { Call(1); }
    void drawPolygon(const QPointF*, int count, PolygonDrawMode) override { Call(count); }
    void drawPolygon(const QPoint*, int count, PolygonDrawMode) override { Call(count); }

    int64_t pixels = 0, calls = 0, items = 0, largest = 0;

private:
    void Call(int count) {
        ++calls;
        items += count;
        largest = std::max<int64_t>(largest, count);
    }
};

using CountingDevice = test::EngineSurface<CountingEngine>;

} // namespace

TEST(CosmeticPixelsTest, TableOfFiguresDrawsExactlyThePixelsOfAWalkOfEveryPixel) {
    for (const FigureCase& f : Figures())
        for (const PenCase& p : Pens())
            for (int bkMode : {TRANSPARENT, OPAQUE})
                for (int rop2 : {R2_COPYPEN, R2_NOTXORPEN}) {
                    SCOPED_TRACE(std::string(f.name) + ", " + p.name + (bkMode == OPAQUE ? ", opaque" : "") +
                                 (rop2 == R2_NOTXORPEN ? ", not-xor" : ""));
                    const QImage drawn = Drawn(f, p, bkMode, rop2);
                    const QImage expected = Expected(f, p, bkMode, rop2);
                    ASSERT_EQ(drawn, expected);
                }
}

TEST(CosmeticPixelsTest, OpaqueGapsUnderCrossingDashesAndNotXorCrossingsMatchTheWalk) {
    // A figure that crosses itself many times, so that dashes lie on gaps and pixels are inverted twice.
    FigureCase star{"star", {}, true};
    for (int i = 0; i < 11; ++i)
        star.points.push_back(QPoint(32 + int(std::lround(30 * std::cos(i * 4 * M_PI / 11))),
                                     24 + int(std::lround(22 * std::sin(i * 4 * M_PI / 11)))));
    for (const PenCase& p : Pens()) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Drawn(star, p, OPAQUE, R2_COPYPEN), Expected(star, p, OPAQUE, R2_COPYPEN));
        EXPECT_EQ(Drawn(star, p, TRANSPARENT, R2_NOTXORPEN), Expected(star, p, TRANSPARENT, R2_NOTXORPEN));
    }
}

TEST(CosmeticPixelsTest, CurvesDrawThePixelsOfTheirFlattenedLines) {
    // Bezier figures, inside and crossing the surface, open and closed: the pixels of the walk along the painter's
    // flattening of the curve, rounded to pixels.
    const std::vector<std::vector<QPoint>> curves = {
        {{2, 40}, {10, -20}, {50, 70}, {60, 5}},
        {{-200, 30}, {30, -400}, {40, 500}, {300, 20}, {10, 10}, {-50, 90}, {-200, 30}}};
    for (const PenCase& p : Pens())
        for (size_t c = 0; c < curves.size(); ++c)
            for (bool closed : {false, true}) {
                SCOPED_TRACE(std::string(p.name) + ", curve " + std::to_string(c) + (closed ? ", closed" : ""));
                const std::vector<QPoint>& curve = curves[c];
                QImage drawn = Paper();
                {
                    DeviceContext dc(&drawn);
                    dc.SelectPen(p.pen);
                    dc.SetBkMode(OPAQUE);
                    dc.SetBkColor(kBack);
                    std::vector<Point> points;
                    for (const QPoint& q : curve)
                        points.push_back(Point(q.x(), q.y()));
                    dc.BeginPath();
                    dc.PolyBezier(points.data(), int(points.size()));
                    if (closed)
                        dc.CloseFigure();
                    dc.EndPath();
                    dc.StrokePath();
                }
                QPainterPath path(curve[0]);
                for (size_t i = 1; i + 2 < curve.size(); i += 3)
                    path.cubicTo(curve[i], curve[i + 1], curve[i + 2]);
                if (closed)
                    path.closeSubpath();
                const QList<QPolygonF> polygons = path.toSubpathPolygons();
                ASSERT_EQ(polygons.size(), 1);
                std::vector<QPoint> flat;
                for (const QPointF& f : polygons.first())
                    flat.push_back(Rounded(f));
                Reference reference(p.pixels, QRect(-2, -2, kW + 4, kH + 4));
                reference.Figure(flat, closed);
                QImage expected = Paper();
                PaintWalk(&expected, reference, OPAQUE);
                EXPECT_EQ(drawn, expected);
            }
}

TEST(CosmeticPixelsTest, ImageOfTwoPixelsAUnitDrawsEachPixelAsAPoint) {
    // On an image of two device pixels a unit, each pixel of the walk goes to the painter as a point of the pen, as
    // before, not as a rectangle it would scale.
    const FigureCase f{"crossing", {{-300, 20}, {400, 25}, {30, -500}, {35, 700}}, false};
    for (const PenCase& p : Pens()) {
        SCOPED_TRACE(p.name);
        QImage twice(2 * kW, 2 * kH, QImage::Format_RGB32);
        twice.fill(ToQColor(kPaper));
        twice.setDevicePixelRatio(2);
        EXPECT_EQ(Drawn(f, p, OPAQUE, R2_COPYPEN, twice), Expected(f, p, OPAQUE, R2_COPYPEN, twice));
    }
}

TEST(CosmeticPixelsTest, PainterIsAskedForTheVisiblePixelsOnlyInBoundedBatches) {
    // Each figure on a counting device: the pixels asked for are those the walk finds inside the surface (with its
    // margin of two), however many lie outside, and no call carries more than a batch.
    struct CostCase {
        const char* name;
        std::vector<QPoint> points;
    };
    const int w = 200, h = 100;
    const std::vector<CostCase> cases = {
        {"shallow, far above", Zigzag(40, {-1000, -5000}, {1200, -4000}, {0, -1})},
        {"shallow, far below", Zigzag(40, {-1000, 5000}, {1200, 4000}, {0, 1})},
        {"steep, far left", Zigzag(40, {-5000, -1000}, {-4000, 1100}, {-1, 0})},
        {"steep, far right", Zigzag(40, {5000, -1000}, {4000, 1100}, {1, 0})},
        {"steep, crossing", Zigzag(40, {-30, -900}, {30, 900}, {0, 1})},
        {"shallow, crossing", Zigzag(40, {-900, -30}, {900, 130}, {1, 0})},
        {"inside", Zigzag(40, {3, 2}, {190, 97}, {0, 0})},
    };
    for (const CostCase& c : cases)
        for (const PenCase& p : Pens())
            for (int bkMode : {TRANSPARENT, OPAQUE}) {
                SCOPED_TRACE(std::string(c.name) + ", " + p.name + (bkMode == OPAQUE ? ", opaque" : ""));
                CountingDevice device(w, h);
                {
                    DeviceContext dc(&device, DeviceContext::Technology::Display);
                    dc.SelectPen(p.pen);
                    dc.SetBkMode(bkMode);
                    std::vector<Point> points;
                    for (const QPoint& q : c.points)
                        points.push_back(Point(q.x(), q.y()));
                    dc.Polyline(points.data(), int(points.size()));
                }
                Reference reference{p.pixels, QRect(-2, -2, w + 4, h + 4)};
                reference.Figure(c.points, false);
                const int64_t shown = int64_t(reference.on.size()) + (bkMode == OPAQUE ? reference.off.size() : 0);
                const CountingEngine& counted = device.engine;
                EXPECT_EQ(counted.pixels, shown);
                EXPECT_LE(counted.items, shown);
                EXPECT_LE(counted.largest, CosmeticPixels::BatchSize);
            }
}

TEST(CosmeticPixelsTest, LinesOffTheSurfaceWalkNoPixelAndKeepTheDashPhase) {
    // 30,000 points far above, below and beside the surface, coordinates near the ends of the int range: nothing is
    // walked, and the pattern has advanced by every step of every line.
    const int far = INT_MAX - 10;
    const std::vector<std::vector<QPoint>> lines = {
        Zigzag(30000, {-far, -far}, {far, -far + 3000}, {0, 0}),
        Zigzag(30000, {-far, far}, {far, 100000}, {0, 0}),
        Zigzag(30000, {-far, -far}, {-100000, far}, {0, 0}),
        Zigzag(30000, {far, -far}, {100000, far}, {0, 0}),
    };
    for (const std::vector<QPoint>& line : lines) {
        int runs = 0;
        CosmeticPixels pixels(
            {18, 6}, QRect(-2, -2, 1924, 1084), [&](const QRect*, int n) { runs += n; },
            [&](const QRect*, int n) { runs += n; });
        int64_t steps = 0;
        for (size_t i = 1; i < line.size(); ++i) {
            pixels.Line(line[i - 1], line[i]);
            steps += std::max(std::abs(int64_t(line[i].x()) - line[i - 1].x()),
                              std::abs(int64_t(line[i].y()) - line[i - 1].y()));
        }
        pixels.Flush();
        EXPECT_EQ(pixels.Walked(), 0);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(pixels.Steps(), steps);
    }
    // A line across the surface from ends far beyond it on both axes walks the surface's stretch alone, and its
    // runs are its rows: one dash or gap each, at most the pixels walked.
    CosmeticPixels pixels(
        {18, 6}, QRect(0, 0, 1920, 1080), [](const QRect*, int) {}, [](const QRect*, int) {});
    pixels.Line(QPoint(-far, -far / 2), QPoint(far, far / 2));
    pixels.Flush();
    EXPECT_GT(pixels.Walked(), 1000);
    EXPECT_LE(pixels.Walked(), 1080 * 2 + 2);
    EXPECT_LE(pixels.Runs(), pixels.Walked());
}

TEST(CosmeticPixelsTest, RunsOfRandomLinesHoldTheWalksPixels) {
    // Lines with ends anywhere around a small window, walked by both: the runs, taken pixel by pixel, are the
    // reference's visible pixels of each kind, and the pattern's phase is the same after each line.
    uint32_t seed = 12345;
    size_t seen = 0;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(2 * range + 1)) - range;
    };
    for (int window = 0; window < 20; ++window) {
        const QRect bounds(next(50), next(50), 1 + (next(20) + 20), 1 + (next(15) + 15));
        Reference reference({5, 2, 1, 3}, bounds);
        std::vector<QPoint> on, off;
        const auto into = [](std::vector<QPoint>* out) {
            return [out](const QRect* runs, int count) {
                for (int i = 0; i < count; ++i) {
                    const QRect& r = runs[i];
                    ASSERT_TRUE(r.width() == 1 || r.height() == 1);
                    for (int k = 0; k < std::max(r.width(), r.height()); ++k)
                        out->push_back(r.width() == 1 ? QPoint(r.left(), r.top() + k) : QPoint(r.left() + k, r.top()));
                }
            };
        };
        CosmeticPixels pixels({5, 2, 1, 3}, bounds, into(&on), into(&off));
        for (int line = 0; line < 100; ++line) {
            const int range = line % 3 == 0 ? 3000 : 120;
            const QPoint a(next(range), next(range)), b(next(range), next(range));
            reference.Line(a, b);
            pixels.Line(a, b);
            ASSERT_EQ(pixels.Steps(), reference.step);
        }
        pixels.Flush();
        // Runs of a line going left or up list their pixels from the low end: compare as sets of equal counts.
        for (std::vector<QPoint>* list : {&on, &off, &reference.on, &reference.off})
            std::sort(list->begin(), list->end(),
                      [](QPoint p, QPoint q) { return std::make_pair(p.x(), p.y()) < std::make_pair(q.x(), q.y()); });
        EXPECT_EQ(on, reference.on) << window;
        EXPECT_EQ(off, reference.off) << window;
        EXPECT_EQ(pixels.Walked(), int64_t(reference.on.size() + reference.off.size()));
        seen += on.size() + off.size();
    }
    EXPECT_GT(seen, 1000u);
}

TEST(CosmeticPixelsTest, UserDashesBeyondTheIntRangeAreThatLong) {
    // A pattern entry past INT_MAX, and two whose sum is past it: the first dash covers the whole line; an entry of
    // one and a gap past INT_MAX leave one pixel and the rest gap.
    struct DashCase {
        std::vector<uint32_t> dashes;
        int inked; // pixels of the 40-pixel line in the pen's colour, from its start
    };
    const DashCase cases[] = {{{0xFFFFFFFFu, 1}, 40},
                              {{0x80000000u, 0x80000000u}, 40},
                              {{1, 0xFFFFFFFFu}, 1},
                              {{0x7FFFFFFFu, 0x7FFFFFFFu, 3}, 40}};
    for (const DashCase& c : cases) {
        QImage image = Paper();
        {
            DeviceContext dc(&image);
            dc.SelectPen(Pen::CreateExt(PS_COSMETIC | PS_USERSTYLE, 1, kInk, c.dashes));
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(kBack);
            dc.MoveTo(2, 5);
            dc.LineTo(42, 5);
        }
        for (int x = 2; x < 42; ++x)
            EXPECT_EQ(image.pixel(x, 5) & 0xFFFFFF, (ToQColor(x - 2 < c.inked ? kInk : kBack).rgb() & 0xFFFFFF))
                << c.dashes[0] << " at " << x;
    }
}

TEST(CosmeticPixelsTest, FigureBoxesWiderThanTheIntRangeDrawTheirEdges) {
    // Boxes 2^31 wide (and tall) about the image: the rounded rectangle's top and the top arc of the ellipse run
    // along row 10 across the image, the chord and the pie's radii along its middle row.
    const int half = 1 << 30;
    const auto row = [](const QImage& image, int y) {
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            inked += (image.pixel(x, y) & 0xFFFFFF) == (ToQColor(kInk).rgb() & 0xFFFFFF);
        return inked;
    };
    for (int figure = 0; figure < 4; ++figure) {
        SCOPED_TRACE(figure);
        QImage image = Paper();
        {
            DeviceContext dc(&image);
            dc.SelectPen(Pen::Create(PS_SOLID, 1, kInk));
            dc.SelectBrush(Brush::Null());
            switch (figure) {
            case 0:
                dc.RoundRect(-half, 10, half, 40, 16, 16);
                break;
            case 1:
                dc.Arc(-half, 10, half, 41, half, 25, -half, 25);
                break;
            case 2:
                dc.Pie(-half, 10, half, 41, half, 25, -half, 25);
                break;
            default:
                dc.Chord(-half, 10, half, 41, half, 25, -half, 25);
                break;
            }
        }
        EXPECT_EQ(row(image, 10), kW);
        if (figure >= 2) {
            EXPECT_EQ(row(image, 25), kW);
        }
    }
    // The same for a tall one.
    QImage image = Paper();
    {
        DeviceContext dc(&image);
        dc.SelectBrush(Brush::Null());
        dc.RoundRect(5, -half, 30, half, 6, 6);
    }
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(image.pixel(5, y) & 0xFFFFFF, 0u) << y;
}

namespace {

// A cubic's points as the painter flattens it, rounded to pixels.
std::vector<QPoint> FlattenedPixels(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3) {
    QPainterPath path(p0);
    path.cubicTo(c1, c2, p3);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    std::vector<QPoint> flat;
    for (const QPointF& f : polygons.first())
        flat.push_back(Rounded(f));
    return flat;
}

} // namespace

TEST(CosmeticPixelsTest, CurvesThatShowNothingAreNotFlattenedAndKeepTheirDashPhase) {
    // Forty cubics looping a million pixels out above the surface, then one across it: only the one across is
    // flattened, the pattern has advanced by the steps of the others' flattened lines, and from there the pixels are
    // those of a walk of its flattening.
    const QRect bounds(-2, -2, 204, 104);
    std::vector<std::array<QPointF, 4>> far;
    for (int i = 0; i < 40; ++i) {
        const QPointF a(-50000 + 2500 * i, -400000 - 300 * (i % 7)),
            b(-47500 + 2500 * i, -400000 - 300 * ((i + 1) % 7));
        const double d = i % 2 ? 1000000 : -1000000;
        far.push_back({a, a + QPointF(d, 300000), b + QPointF(-d, 390000), b});
    }
    const std::array<QPointF, 4> across = {QPointF(-300, 20), QPointF(30, -400), QPointF(170, 500), QPointF(500, 60)};
    for (const PenCase& p : Pens()) {
        SCOPED_TRACE(p.name);
        std::vector<QPoint> on, off;
        const auto into = [](std::vector<QPoint>* out) {
            return [out](const QRect* runs, int count) {
                for (int i = 0; i < count; ++i)
                    for (int k = 0; k < std::max(runs[i].width(), runs[i].height()); ++k)
                        out->push_back(runs[i].width() == 1 ? QPoint(runs[i].left(), runs[i].top() + k)
                                                            : QPoint(runs[i].left() + k, runs[i].top()));
            };
        };
        CosmeticPixels pixels(QList<qreal>(p.pixels.begin(), p.pixels.end()), bounds, into(&on), into(&off));
        // The steps of a walk of their flattened lines: each line's length along its major axis.
        int64_t steps = 0;
        for (const std::array<QPointF, 4>& c : far) {
            pixels.Curve(c[0], c[1], c[2], c[3]);
            const std::vector<QPoint> flat = FlattenedPixels(c[0], c[1], c[2], c[3]);
            for (size_t i = 1; i < flat.size(); ++i)
                steps += std::max(std::abs(flat[i].x() - flat[i - 1].x()), std::abs(flat[i].y() - flat[i - 1].y()));
        }
        EXPECT_TRUE(on.empty() && off.empty());
        EXPECT_EQ(pixels.Walked(), 0);
        EXPECT_EQ(pixels.Flattened(), 0);
        // The pattern moves as a walk of their flattening moves it; a solid pen, which has none, looks at each once.
        if (p.pixels.empty())
            EXPECT_EQ(pixels.Measured(), int64_t(far.size()));
        else
            EXPECT_EQ(pixels.Steps(), steps);
        // A few dozen pieces of each looked at, where its flattening takes 512.
        EXPECT_LT(pixels.Measured(), 40 * 100);

        const std::vector<QPoint> flat = FlattenedPixels(across[0], across[1], across[2], across[3]);
        Reference shown(p.pixels, bounds);
        shown.step = pixels.Steps();
        shown.Figure(flat, false);
        pixels.Curve(across[0], across[1], across[2], across[3]);
        pixels.Flush();
        EXPECT_EQ(pixels.Flattened(), int64_t(flat.size()) - 1);
        for (std::vector<QPoint>* list : {&on, &off, &shown.on, &shown.off})
            std::sort(list->begin(), list->end(),
                      [](QPoint a, QPoint b) { return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y()); });
        EXPECT_EQ(on, shown.on);
        EXPECT_EQ(off, shown.off);
        EXPECT_GT(on.size() + off.size(), 100u);
    }
}

TEST(CosmeticPixelsTest, ClippedLinesOnEveryImageFormatDrawThePixelsOfTheWalk) {
    // Copies of opaque colours go straight into the rows of an image; clipped to one rectangle, to two, or to
    // nothing, on the image formats of the view's buffer and its shape layer, the pixels are those the painter lays
    // for the walk under the same clip, with the copying mix modes and one that reads the destination.
    const FigureCase f = Figures()[1];
    const std::vector<QRegion> clips = {QRegion(), QRegion(5, 3, 40, 30),
                                        QRegion(5, 3, 20, 30) + QRegion(30, 10, 25, 30), QRegion(70, 3, 5, 5)};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (size_t c = 0; c < clips.size(); ++c)
            for (int rop2 : {R2_COPYPEN, R2_BLACK, R2_NOTXORPEN})
                for (const PenCase& p : Pens()) {
                    SCOPED_TRACE(std::string(p.name) + ", clip " + std::to_string(c) + ", format " +
                                 std::to_string(int(format)) + ", mix " + std::to_string(rop2));
                    QImage drawn(kW, kH, format);
                    drawn.fill(Qt::transparent);
                    QImage expected = drawn;
                    {
                        DeviceContext dc(&drawn);
                        if (c > 0) {
                            const Region clip(clips[c]);
                            dc.SelectClipRgn(&clip);
                        }
                        dc.SelectPen(p.pen);
                        dc.SetBkMode(OPAQUE);
                        dc.SetBkColor(kBack);
                        dc.SetROP2(rop2);
                        std::vector<Point> points;
                        for (const QPoint& q : f.points)
                            points.push_back(Point(q.x(), q.y()));
                        dc.Polyline(points.data(), int(points.size()));
                    }
                    Reference reference(p.pixels, QRect(-2, -2, kW + 4, kH + 4));
                    reference.Figure(f.points, false);
                    {
                        QPainter painter(&expected);
                        if (c > 0)
                            painter.setClipRegion(clips[c]);
                        painter.setCompositionMode(rop2 == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                                                        : QPainter::CompositionMode_SourceOver);
                        painter.setPen(QPen(ToQColor(kBack), 0));
                        painter.drawPoints(reference.off.data(), int(reference.off.size()));
                        painter.setPen(QPen(rop2 == R2_BLACK ? QColor(Qt::black) : ToQColor(kInk), 0));
                        painter.drawPoints(reference.on.data(), int(reference.on.size()));
                    }
                    ASSERT_EQ(drawn, expected);
                }
}

TEST(CosmeticPixelsTest, RandomCurvesNearTheSurfaceDrawThePixelsOfThePaintersFlattening) {
    // Cubics of every size up to a few hundred pixels about a small window, one after another: the pixels and the
    // pattern's phase are those of a walk of the painter's flattening of each, rounded to pixels.
    uint32_t seed = 4711;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(2 * range + 1)) - range;
    };
    const QRect bounds(-2, -2, 44, 34);
    Reference reference({5, 2, 1, 3}, bounds);
    std::vector<QPoint> on, off;
    const auto into = [](std::vector<QPoint>* out) {
        return [out](const QRect* runs, int count) {
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < std::max(runs[i].width(), runs[i].height()); ++k)
                    out->push_back(runs[i].width() == 1 ? QPoint(runs[i].left(), runs[i].top() + k)
                                                        : QPoint(runs[i].left() + k, runs[i].top()));
        };
    };
    CosmeticPixels pixels({5, 2, 1, 3}, bounds, into(&on), into(&off));
    int64_t flattened = 0;
    for (int i = 0; i < 500; ++i) {
        const int range = i % 4 == 0 ? 400 : 60;
        QPointF c[4];
        for (QPointF& p : c)
            p = QPointF(next(range) + (i % 3) * 0.25, next(range) - (i % 5) * 0.125);
        pixels.Curve(c[0], c[1], c[2], c[3]);
        const std::vector<QPoint> flat = FlattenedPixels(c[0], c[1], c[2], c[3]);
        reference.Figure(flat, false);
        flattened += int64_t(flat.size()) - 1;
        ASSERT_EQ(pixels.Steps(), reference.step) << i;
    }
    pixels.Flush();
    EXPECT_EQ(pixels.Flattened(), flattened);
    for (std::vector<QPoint>* list : {&on, &off, &reference.on, &reference.off})
        std::sort(list->begin(), list->end(),
                  [](QPoint a, QPoint b) { return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y()); });
    EXPECT_EQ(on, reference.on);
    EXPECT_EQ(off, reference.off);
    EXPECT_GT(on.size(), 1000u);
}

TEST(CosmeticPixelsTest, LongCurvesAwayFromTheSurfaceMoveThePatternAsAWalkOfTheirFlatteningDoes) {
    // Cubics of every kind reaching far from a small surface: loops, near-straight lines at every slope (along the
    // axes and the diagonals too), cusps, ends at the int range. After each the pattern stands where a walk of the
    // painter's flattening of all of them leaves it.
    uint32_t seed = 2024;
    const auto next = [&](double range) {
        seed = seed * 1103515245u + 12345u;
        return (double((seed >> 8) % 2000001u) / 1000000.0 - 1) * range;
    };
    const auto round = [](double v) { return double(std::llround(v)); };
    CosmeticPixels pixels({9, 3, 3, 3, 3, 3}, QRect(-2, -2, 44, 34), {}, {});
    int64_t steps = 0;
    for (int i = 0; i < 3000; ++i) {
        const double range = i % 5 == 0 ? 2e9 : i % 5 == 1 ? 3e4 : 1e6;
        QPointF c[4];
        switch (i % 4) {
        case 0: // anywhere
            for (QPointF& p : c)
                p = QPointF(round(next(range)), round(next(range)));
            break;
        case 1: { // nearly a line, at one of the slopes where the axis a walk steps along changes, or any
            const double angle = i % 3 == 0 ? next(M_PI) : M_PI / 4 * (i % 8) + next(1e-4);
            const QPointF a(round(next(range)), round(next(range)));
            const QPointF along(std::cos(angle) * range, std::sin(angle) * range);
            for (int k = 0; k < 4; ++k)
                c[k] = a + along * (k / 3.0) + QPointF(round(next(40)), round(next(40)));
            break;
        }
        case 2: // a cusp: both control points at one place
            c[0] = QPointF(round(next(range)), round(next(range)));
            c[1] = c[2] = QPointF(round(next(range)), round(next(range)));
            c[3] = QPointF(round(next(range)), round(next(range)));
            break;
        default: // a turn back on itself
            c[0] = QPointF(round(next(range)), round(next(range)));
            c[1] = c[0] + QPointF(round(next(range)), round(next(range)));
            c[2] = c[1];
            c[3] = c[0] + QPointF(round(next(30)), round(next(30)));
            break;
        }
        // Device points are ints.
        for (QPointF& p : c)
            p = QPointF(std::clamp(p.x(), -2147483600., 2147483600.), std::clamp(p.y(), -2147483600., 2147483600.));
        pixels.Curve(c[0], c[1], c[2], c[3]);
        const std::vector<QPoint> flat = FlattenedPixels(c[0], c[1], c[2], c[3]);
        for (size_t k = 1; k < flat.size(); ++k)
            steps += std::max(std::abs(int64_t(flat[k].x()) - flat[k - 1].x()),
                              std::abs(int64_t(flat[k].y()) - flat[k - 1].y()));
        ASSERT_EQ(pixels.Steps(), steps) << i;
    }
    EXPECT_GT(pixels.Measured(), 0);
}

TEST(CosmeticPixelsTest, DashedFiguresUnderAClipLayTheWholePaintsPixelsThere) {
    // A repaint of part of the surface lays there what the paint of all of it lays: pieces of the figures far from the
    // clip, or from the surface, keep the dashes after them where a walk of every piece puts them. The figures swing
    // tens of thousands of pixels out and back, and loop a million out; each is painted whole, then under each clip,
    // by the ways one-pixel pens reach the pixels: copied into the rows of an image of either 32-bit format, through
    // the painter (a mix that reads the destination, two clip rectangles, a 16-bit image), and scaled by the
    // context's mapping.
    struct Figure {
        const char* name;
        std::vector<Point> points;
        bool curves;
    };
    const std::vector<Figure> figures = {
        {"swing", {{10, 25}, {-22000, 20}, {22000, 30}, {50, 25}, {50, 35}, {55, 45}, {60, 60}}, true},
        {"loops",
         {{5, 5},
          {1000000, -700000},
          {-1000000, -900000},
          {30, 8},
          {-60000, 50000},
          {90000, 80000},
          {60, 30},
          {2, 2000000},
          {70, -3000000},
          {4, 60}},
         true},
        {"lines", {{10, 25}, {-22000, 20}, {22000, 30}, {50, 25}, {50, 35}, {55, 45}, {60, 60}}, false},
    };
    struct Route {
        const char* name;
        QImage::Format format;
        int rop2;
        bool twoRects;
        int scale; // logical units a device pixel
    };
    const Route routes[] = {{"rows", QImage::Format_RGB32, R2_COPYPEN, false, 1},
                            {"premultiplied rows", QImage::Format_ARGB32_Premultiplied, R2_COPYPEN, false, 1},
                            {"painter", QImage::Format_RGB32, R2_NOTXORPEN, false, 1},
                            {"two rectangles", QImage::Format_RGB32, R2_COPYPEN, true, 1},
                            {"16 bits", QImage::Format_RGB16, R2_COPYPEN, false, 1},
                            {"mapped", QImage::Format_RGB32, R2_COPYPEN, false, 2}};
    const QRect clips[] = {QRect(40, 40, 24, 24), QRect(0, 20, 30, 12), QRect(20, 0, 44, 30), QRect(0, 30, 64, 4),
                           QRect(58, 0, 6, 64)};
    const int styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    const auto paint = [](const Figure& f, const Route& r, int style, const QRect* clip) {
        QImage image(64, 64, r.format);
        image.fill(Qt::white);
        DeviceContext dc(&image);
        if (r.scale > 1) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(r.scale, r.scale);
            dc.SetViewportExt(1, 1);
        }
        if (clip) {
            QRegion region(*clip);
            if (r.twoRects)
                region -= QRegion(clip->left() + 1, clip->top() + 1, 1, 1);
            const Region device(region);
            dc.SelectClipRgn(&device);
        }
        dc.SelectPen(Pen::Create(style, 1, kInk));
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBack);
        dc.SetROP2(r.rop2);
        std::vector<Point> points = f.points;
        for (Point& p : points)
            p = Point(p.x * r.scale, p.y * r.scale);
        if (f.curves)
            dc.PolyBezier(points.data(), int(points.size()));
        else
            dc.Polyline(points.data(), int(points.size()));
        return image;
    };
    for (const Figure& f : figures)
        for (const Route& r : routes)
            for (int style : styles) {
                const QImage whole = paint(f, r, style, nullptr);
                for (const QRect& clip : clips) {
                    SCOPED_TRACE(std::string(f.name) + ", " + r.name + ", style " + std::to_string(style) + ", clip " +
                                 std::to_string(clip.x()) + "," + std::to_string(clip.y()));
                    const QImage part = paint(f, r, style, &clip);
                    int differ = 0, shown = 0;
                    for (int y = clip.top(); y <= clip.bottom(); ++y)
                        for (int x = clip.left(); x <= clip.right(); ++x) {
                            if (r.twoRects && x == clip.left() + 1 && y == clip.top() + 1)
                                continue;
                            differ += part.pixel(x, y) != whole.pixel(x, y);
                            shown += whole.pixel(x, y) != QColor(Qt::white).rgb();
                        }
                    EXPECT_EQ(differ, 0);
                    EXPECT_GT(shown, 0);
                }
            }
}

TEST(CosmeticPixelsTest, FiguresMovedByWholePixelsLayTheSamePixelsMoved) {
    // Figures that reach past the device's top or left: the device shows what the same figure, moved into a larger
    // surface, lays there. Their curves' flattened points fall on half pixels at negative coordinates (the curve along
    // the top row and the left column lost that row or column, the dashes after the part above the device moved a
    // pixel).
    struct Figure {
        const char* name;
        int style;
        bool ellipse; // the box of an Ellipse, else the points of a PolyBezier
        std::vector<Point> points;
        int width, height;
    };
    const Figure figures[] = {
        {"solid curve along the top row", PS_SOLID, false, {{2, -32}, {86, 0}, {0, 0}, {0, 0}}, 100, 32},
        {"dashed curve across the top", PS_DASH, false, {{50, -32}, {31, 0}, {0, 0}, {0, 0}}, 66, 15},
        {"dash-dot ellipse across the top", PS_DASHDOT, true, {{8, 30}, {4, -32}}, 40, 50},
        {"dash-dot-dot ellipse across the top", PS_DASHDOTDOT, true, {{9, 20}, {4, -32}}, 9, 8},
        {"dotted curve along the left column", PS_DOT, false, {{-32, 2}, {0, 86}, {0, 0}, {0, 0}}, 32, 100},
    };
    constexpr int kMargin = 64;
    const auto draw = [](const Figure& f, int width, int height, int shift) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(ToQColor(kPaper));
        DeviceContext dc(&image);
        dc.SelectPen(Pen::Create(f.style, 1, kInk));
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBack);
        std::vector<Point> points = f.points;
        for (Point& p : points)
            p = Point(p.x + shift, p.y + shift);
        if (f.ellipse) {
            dc.SelectBrush(Brush::Null());
            dc.Ellipse(points[0].x, points[0].y, points[1].x, points[1].y);
        } else {
            dc.PolyBezier(points.data(), int(points.size()));
        }
        return image;
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        const QImage onDevice = draw(f, f.width, f.height, 0);
        const QImage whole = draw(f, f.width + 2 * kMargin, f.height + 2 * kMargin, kMargin);
        EXPECT_EQ(onDevice, whole.copy(kMargin, kMargin, f.width, f.height));
        QImage paper(f.width, f.height, QImage::Format_RGB32);
        paper.fill(ToQColor(kPaper));
        EXPECT_NE(onDevice, paper);
    }
}
