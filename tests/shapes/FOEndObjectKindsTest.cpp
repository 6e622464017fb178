// The 39 line-end kinds: creation by kind number, the outlines at the worked examples, and every kind drawn at several
// angles on a small image, checked against the figure's properties (point count, extent along and across the line,
// tip at the end point, symmetry about the line, filled or not) rather than stored pixels; records of every kind.
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct EndDeleter {
    void operator()(CFOBaseEndObject* p) const { delete p; }
};
using EndPtr = std::unique_ptr<CFOBaseEndObject, EndDeleter>;

enum class Circle { None, Small, Big };
enum class Fill { Open, Outlined, Filled };

// What each kind must show. front and rear: the largest and smallest distance of the outline points along the line
// from the end point, in parts of L (negative is behind the end point). circleAt: index of the circle's centre.
struct KindFacts {
    int kind;
    const char* className;
    int points;
    double front;
    double rear;
    Circle circle;
    int circleAt;
    Fill fill; // what lies half an L behind the end point on the line
};

// clang-format off
const KindFacts kKinds[] = {
    {1, "CFONormalArrowObject", 3, 0, -1, Circle::None, -1, Fill::Open},
    {2, "CFOEmptyArrowObject", 4, 0, -2, Circle::None, -1, Fill::Outlined},
    {3, "CFOSolidArrowObject", 4, 0, -2, Circle::None, -1, Fill::Filled},
    {4, "CFOEmptyTriArrowObject", 3, 0, -1, Circle::None, -1, Fill::Outlined},
    {5, "CFOSolidTriArrowObject", 3, 0, -1, Circle::None, -1, Fill::Filled},
    {6, "CFOEmptyRTriArrowObject", 3, 0, -1, Circle::None, -1, Fill::Outlined},
    {7, "CFOSolidRTriArrowObject", 3, 0, -1, Circle::None, -1, Fill::Filled},
    {8, "CFOEmptyRectArrowObject", 4, 0, -1, Circle::None, -1, Fill::Outlined},
    {9, "CFOSolidRectArrowObject", 4, 0, -1, Circle::None, -1, Fill::Filled},
    {10, "CFOEmptyRoundArrowObject", 1, 0, 0, Circle::Small, 0, Fill::Open},
    {11, "CFOSolidRoundArrowObject", 1, 0, 0, Circle::Small, 0, Fill::Open},
    {12, "CFOEmptyFlagArrowObject", 4, 0, -1, Circle::None, -1, Fill::Outlined},
    {13, "CFOSolidFlagArrowObject", 4, 0, -1, Circle::None, -1, Fill::Filled},
    {14, "CFOCrossArrowObject", 2, -1, -1, Circle::None, -1, Fill::Open},
    {15, "CFOXArrowObject", 2, -1, -1, Circle::None, -1, Fill::Open},
    {16, "CFOBiCrossArrowObject", 4, -0.5, -1, Circle::None, -1, Fill::Open},
    {17, "CFOTriCrossArrowObject", 6, -1.0 / 3, -1, Circle::None, -1, Fill::Open},
    {18, "CFOAntennaArrowObject", 3, 0, -1, Circle::None, -1, Fill::Open},
    {19, "CFOXAntennaArrowObject", 5, 0, -1, Circle::None, -1, Fill::Open},
    {20, "CFOAntennaRoundArrowObject", 4, 0, -1.5, Circle::Big, 3, Fill::Open},
    {21, "CFOTRoundArrowObject", 3, -0.75, -1.5, Circle::Big, 2, Fill::Open},
    {22, "CFORoundCrossArrowObject", 3, 0, -1, Circle::Big, 0, Fill::Open},
    {23, "CFORoundBiCrossArrowObject", 5, 0, -1, Circle::Big, 0, Fill::Open},
    {24, "CFORounTriCrossArrowObject", 7, 0, -1, Circle::Big, 0, Fill::Open},
    {25, "CFORoundFlagArrowObject", 5, 0, -1.5, Circle::Big, 0, Fill::Open},
    {26, "CFOSRoundCrossObject", 3, 0, -1, Circle::Big, 0, Fill::Open},
    {27, "CFOSRoundBiCrossArrowObject", 5, 0, -1, Circle::Small, 0, Fill::Open},
    {28, "CFOSRoundTriCrossObject", 7, 0, -1, Circle::Small, 0, Fill::Open},
    {29, "CFOSRoundFlagArrowObject", 5, 0, -1.5, Circle::Small, 0, Fill::Open},
    {30, "CFOBiTriArrowObject", 6, 0, -1, Circle::None, -1, Fill::Open},
    {31, "CFOSBiTriArrowObject", 6, 0, -1, Circle::None, -1, Fill::Open},
    {32, "CFONormalCrossArrowObject", 5, 0, -1.2, Circle::None, -1, Fill::Open},
    {33, "CFOBiNormalCrossArrowObject", 8, 0, -1.75, Circle::None, -1, Fill::Open},
    {34, "CFORounTriArrowObject", 4, 0, -1, Circle::Small, 0, Fill::Open},
    {35, "CFOSRoundTriArrowObject", 4, 0, -1, Circle::Small, 0, Fill::Open},
    {36, "CFORoundRTriArrowObject", 4, 0, -1, Circle::Big, 0, Fill::Open},
    {37, "CFOSRoundRTriArrowObject", 4, 0, -1, Circle::Small, 0, Fill::Open},
    {38, "CFOEArrowObject", 4, 0, -1, Circle::None, -1, Fill::Open},
    {39, "CFOTArrowObject", 2, 0, 0, Circle::None, -1, Fill::Open},
};
// clang-format on

constexpr int kSize = 128;
constexpr int kL = 24;
constexpr int kW = 12;
const Point kEnd(64, 64);

// A figure drawn on a white image: the outline, the painted pixels and the frame of the line (E, d, n).
struct Drawn {
    std::vector<Point> outline;
    QImage image;
    double c = 1, s = 0;

    bool Painted(int x, int y) const {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != qRgb(255, 255, 255);
    }
    // Painted within r pixels of (x, y), any direction.
    bool PaintedNear(double x, double y, int r = 1) const {
        const int cx = int(std::lround(x)), cy = int(std::lround(y));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (Painted(cx + dx, cy + dy))
                    return true;
        return false;
    }
    // Along and across the line from the end point.
    double Along(double x, double y) const { return (x - kEnd.x) * c + (y - kEnd.y) * s; }
    double Across(double x, double y) const { return -(x - kEnd.x) * s + (y - kEnd.y) * c; }
    QPointF FromFrame(double u, double v) const { return QPointF(kEnd.x + u * c - v * s, kEnd.y + u * s + v * c); }
};

Drawn DrawKind(int kind, int angleDegrees) {
    Drawn d;
    const double a = angleDegrees * M_PI / 180.0;
    // The previous point 100 units back along the angle; the frame is that of the integer difference.
    const Point prev(kEnd.x - int(std::lround(100 * std::cos(a))), kEnd.y - int(std::lround(100 * std::sin(a))));
    const double theta = std::atan2(double(kEnd.y - prev.y), double(kEnd.x - prev.x));
    d.c = std::cos(theta);
    d.s = std::sin(theta);

    EndPtr end(FOCreateEndObject(kind));
    end->SetLength(kL);
    end->SetWidth(kW);
    end->SetLineColor(0x0000FF);
    end->SetEndPoints(kEnd, prev);
    end->GetPointsArray(d.outline);

    d.image = QImage(kSize, kSize, QImage::Format_RGB32);
    d.image.fill(Qt::white);
    DeviceContext dc(&d.image);
    end->Draw(&dc);
    return d;
}

int RadiusOf(Circle circle) {
    return circle == Circle::Small ? kW : circle == Circle::Big ? kL / 2 : 0;
}

class FOEndObjectKindsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

struct KindAtAngle {
    KindFacts facts;
    int angle;
};

class FOEndObjectKindDrawingTest : public ::testing::TestWithParam<KindAtAngle> {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

std::vector<KindAtAngle> AllKindsAtAngles() {
    std::vector<KindAtAngle> cases;
    for (int angle : {0, 90, 30, 225})
        for (const KindFacts& k : kKinds)
            cases.push_back({k, angle});
    return cases;
}

} // namespace

TEST_F(FOEndObjectKindsTest, EveryKindNumberMakesItsClassAndNothingElseMakesOne) {
    for (const KindFacts& k : kKinds) {
        EndPtr end(FOCreateEndObject(k.kind));
        ASSERT_NE(nullptr, end) << k.kind;
        EXPECT_STREQ(k.className, end->GetRuntimeClass()->className);
        EXPECT_TRUE(end->IsKindOf(&CFOBaseEndObject::classInfo));
        EXPECT_EQ(k.kind, FOGetEndObjectKind(end->GetRuntimeClass()));
        EXPECT_EQ(8, end->GetLength());
        EXPECT_EQ(4, end->GetWidth());
        EXPECT_EQ(0, end->GetRefCount());
        end->SetEndPoints(Point(5, 5), Point(0, 0));
        EXPECT_EQ(k.points, end->GetPointCount()) << k.className;
    }
    for (int kind : {0, 40, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(nullptr, FOCreateEndObject(kind)) << kind;
    EXPECT_EQ(0, FOGetEndObjectKind(&CFOBaseEndObject::classInfo));
}

TEST_F(FOEndObjectKindsTest, WorkedExamplesTruncateOffsetsAndRoundTheNotch) {
    auto outline = [](int kind, Point e, Point p) {
        EndPtr end(FOCreateEndObject(kind));
        end->SetEndPoints(e, p);
        std::vector<Point> v;
        end->GetPointsArray(v);
        return v;
    };
    using V = std::vector<Point>;
    EXPECT_EQ((V{{100, 100}, {92, 104}, {92, 96}}), outline(1, {100, 100}, {0, 100}));
    EXPECT_EQ((V{{100, 104}, {100, 96}}), outline(39, {100, 100}, {0, 100}));
    EXPECT_EQ((V{{100, 100}, {84, 104}, {92, 100}, {84, 96}}), outline(2, {100, 100}, {0, 100}));
    // 45 degrees: offsets -8.49 and -2.83 become -8 and -2.
    EXPECT_EQ((V{{10, 10}, {2, 8}, {8, 2}}), outline(1, {10, 10}, {0, 0}));
    // Coinciding points: the figure points along +x.
    EXPECT_EQ((V{{7, 7}, {-1, 11}, {-1, 3}}), outline(1, {7, 7}, {7, 7}));
    // The reduced width (W + W) / 3 = 2.67 across, 1.2 L = 9.6 back, both truncated.
    EXPECT_EQ((V{{100, 100}, {92, 104}, {92, 96}, {91, 102}, {91, 98}}), outline(32, {100, 100}, {0, 100}));
    // Thirds at 0 degrees: 8 / 3 = 2.67 and 16 / 3 = 5.33 back.
    EXPECT_EQ((V{{98, 104}, {98, 96}, {95, 104}, {95, 96}, {92, 104}, {92, 96}}), outline(17, {100, 100}, {0, 100}));
    // The notch at 45 degrees is rounded (5.66 -> 6 back), the barbs truncated from it.
    EXPECT_EQ((V{{10, 10}, {-4, 2}, {4, 4}, {2, -4}}), outline(2, {10, 10}, {0, 0}));
}

TEST_F(FOEndObjectKindsTest, TwinKindsDrawTheSameFigure) {
    for (auto [a, b] : {std::pair{14, 15}, {22, 26}, {30, 31}, {34, 35}, {10, 11}})
        for (int angle : {0, 30})
            EXPECT_EQ(DrawKind(a, angle).image, DrawKind(b, angle).image) << a << " and " << b;
}

TEST_P(FOEndObjectKindDrawingTest, OutlineAndDrawingStayInsideTheFigureAndAreSymmetric) {
    const KindFacts& k = GetParam().facts;
    const Drawn d = DrawKind(k.kind, GetParam().angle);
    SCOPED_TRACE(std::string(k.className) + " at " + std::to_string(GetParam().angle) + " degrees");
    ASSERT_EQ(size_t(k.points), d.outline.size());

    // Extent of the outline along the line (tip position) and across it (within W on either side).
    double front = -1e9, rear = 1e9;
    for (const Point& p : d.outline) {
        front = std::max(front, d.Along(p.x, p.y));
        rear = std::min(rear, d.Along(p.x, p.y));
        EXPECT_LE(std::abs(d.Across(p.x, p.y)), kW + 1.5);
    }
    EXPECT_NEAR(k.front * kL, front, 1.5);
    EXPECT_NEAR(k.rear * kL, rear, 1.5);
    if (k.front == 0 && k.circle == Circle::None && k.kind != 6 && k.kind != 7 && k.kind != 8 && k.kind != 9 &&
        k.kind != 18 && k.kind != 19 && k.kind != 20 && k.kind != 38 && k.kind != 39) {
        // A tip: the first point is the end point itself.
        EXPECT_EQ(kEnd, d.outline[0]);
    }

    // The outline is its own mirror image across the line.
    for (const Point& p : d.outline) {
        const QPointF m = d.FromFrame(d.Along(p.x, p.y), -d.Across(p.x, p.y));
        bool found = false;
        for (const Point& q : d.outline)
            found = found || (std::abs(q.x - m.x()) <= 1.5 && std::abs(q.y - m.y()) <= 1.5);
        EXPECT_TRUE(found) << "no mirror of (" << p.x << ", " << p.y << ")";
    }

    // Every painted pixel lies within the outline's extent, grown by the circle and a pixel of rasterisation.
    const int radius = RadiusOf(k.circle);
    const Point centre = k.circleAt >= 0 ? d.outline[size_t(k.circleAt)] : kEnd;
    int painted = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!d.Painted(x, y))
                continue;
            ++painted;
            const double u = d.Along(x, y), v = d.Across(x, y);
            const bool onCircle = radius > 0 && std::abs(std::hypot(x - centre.x, y - centre.y) - radius) <= 1.5;
            const bool inOutline = u <= front + 1.5 && u >= rear - 1.5 && std::abs(v) <= kW + 1.5;
            EXPECT_TRUE(onCircle || inOutline) << "stray pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(painted, 0);

    // The figure reaches each of its points; a circle is drawn round its centre, never filled.
    for (size_t i = 0; i < d.outline.size(); ++i) {
        if (int(i) == k.circleAt)
            continue;
        EXPECT_TRUE(d.PaintedNear(d.outline[i].x, d.outline[i].y)) << "point " << i << " not reached";
    }
    if (radius > 0) {
        EXPECT_FALSE(d.Painted(centre.x, centre.y));
        for (double t = 0; t < 2 * M_PI; t += M_PI / 4)
            EXPECT_TRUE(d.PaintedNear(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)));
    }

    // Half an L behind the end point on the line: inside the filled figures, empty inside the outlined ones.
    const QPointF inside = d.FromFrame(-kL / 2.0, 0);
    const bool insidePainted = d.Painted(int(std::lround(inside.x())), int(std::lround(inside.y())));
    if (k.fill != Fill::Open) {
        EXPECT_EQ(k.fill == Fill::Filled, insidePainted);
    }

    // On the axes the drawing is its own mirror image across the line, to two pixels: cos 90 degrees is not exactly
    // 0 in double precision, so a truncated offset there can come out one unit shorter on one side.
    if (GetParam().angle % 90 == 0) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!d.Painted(x, y))
                    continue;
                const QPointF m = d.FromFrame(d.Along(x, y), -d.Across(x, y));
                EXPECT_TRUE(d.PaintedNear(m.x(), m.y(), 2)) << "(" << x << ", " << y << ") has no mirror";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FOEndObjectKindDrawingTest, ::testing::ValuesIn(AllKindsAtAngles()),
                         [](const ::testing::TestParamInfo<KindAtAngle>& info) {
                             return std::string(info.param.facts.className + 3) + "_" +
                                    std::to_string(info.param.angle);
                         });

TEST_F(FOEndObjectKindsTest, EveryKindFewerPointsThanItsFigureDrawNothing) {
    for (const KindFacts& k : kKinds) {
        EndPtr end(FOCreateEndObject(k.kind));
        std::vector<Point> fewer(size_t(k.points - 1), Point(10, 10));
        end->SetPointsArray(fewer);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage blank = image;
        DeviceContext dc(&image);
        end->Draw(&dc);
        end->DrawOutline(nullptr);
        EXPECT_EQ(blank, image) << k.className;
    }
}

TEST_F(FOEndObjectKindsTest, ExtremeSizesAndPointsComputeAndDrawWithoutOverflow) {
    QImage image(16, 16, QImage::Format_RGB32);
    DeviceContext dc(&image);
    for (const KindFacts& k : kKinds) {
        for (auto [l, w] : {std::pair{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {0, 0}, {1, -1}}) {
            EndPtr end(FOCreateEndObject(k.kind));
            end->SetLength(l);
            end->SetWidth(w);
            end->SetEndPoints(Point(INT_MAX, INT_MIN), Point(INT_MIN, INT_MAX));
            EXPECT_EQ(k.points, end->GetPointCount());
            end->SetEndPoints(Point(3, 3), Point(3, 3));
            end->Draw(&dc);
        }
    }
}

TEST_F(FOEndObjectKindsTest, EveryKindRoundTripsAsAnObjectUnderItsOwnClassName) {
    for (const KindFacts& k : kKinds) {
        EndPtr end(FOCreateEndObject(k.kind));
        end->SetLength(10 + k.kind);
        end->SetLineColor(0x010203 * k.kind);
        end->SetEndPoints(Point(k.kind, -k.kind), Point(-50, 20));
        Archive out;
        out.WriteObject(end.get());
        const QByteArray bytes = out.Bytes();
        EXPECT_TRUE(bytes.contains(k.className));

        Archive in(bytes);
        EndPtr back(in.ReadObjectAs<CFOBaseEndObject>());
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(end->GetRuntimeClass(), back->GetRuntimeClass());
        EXPECT_EQ(0, in.Remaining());
        Archive again;
        again.WriteObject(back.get());
        EXPECT_EQ(bytes, again.Bytes()) << k.className;
    }
}
