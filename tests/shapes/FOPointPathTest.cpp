// Ellipse and rounded-rectangle outlines: point counts chosen from the size, the order and symmetry of the points,
// the clamped radii, the degenerate rectangles, and the sharing of path data.
#include "annotation/shapes/FOPointPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::Point;
using platform::Rect;

TEST(FOPointPathTest, EllipseChoosesItsPointCountFromTheSize) {
    struct Case {
        int a;
        int b;
        int n;
        int count;
    };
    const Case cases[] = {
        {10, 10, 0, 64},      // trunc((30 - 10) * pi) = 62, rounded up to a multiple of 4
        {100, 50, 0, 128},    // 484 clamped to 256, halved: both radii above 32, sum below 8192
        {2, 1, 0, 32},        // below the least count
        {5000, 5000, 0, 256}, // sum not below 8192: not halved
        {10, 10, 5, 8},       // an explicit count rounded up
        {10, 10, -3, 64},     // a negative count is chosen as for 0
    };
    for (const Case& c : cases) {
        const FOPointPath path = FOPointPath::CreateEllipse(Point(0, 0), c.a, c.b, c.n);
        EXPECT_EQ(path.GetCount(), c.count) << c.a << " x " << c.b << " n " << c.n;
    }
}

TEST(FOPointPathTest, EllipseRunsFromTheRightOverTheTopWithDoubledExtremes) {
    const Point centre(100, 200);
    const FOPointPath path = FOPointPath::CreateEllipse(centre, 10, 10, 0);
    ASSERT_EQ(path.GetCount(), 64);
    const Point* p = path.GetPoints();
    EXPECT_EQ(p[0], Point(110, 200));
    EXPECT_EQ(p[15], Point(100, 190)); // the top, twice
    EXPECT_EQ(p[16], Point(100, 190));
    EXPECT_EQ(p[31], Point(90, 200)); // the left, twice
    EXPECT_EQ(p[32], Point(90, 200));
    EXPECT_EQ(p[47], Point(100, 210)); // the bottom, twice
    EXPECT_EQ(p[48], Point(100, 210));
    EXPECT_EQ(p[63], Point(110, 200)); // not closed by a repeat of point 0 at the end: its mirror image
    for (int i = 0; i < 64; ++i) {
        const double r = std::hypot(p[i].x - centre.x, p[i].y - centre.y);
        EXPECT_NEAR(r, 10.0, 0.75) << "point " << i;
    }
}

TEST(FOPointPathTest, EmptyResultsShareTheProcessWideEmptyPath) {
    const FOPointPath flat = FOPointPath::CreateEllipse(Point(5, 5), 0, 10, 0);
    const FOPointPath empty = FOPointPath::CreateRoundRect(Rect(10, 10, 10, 50), 5, 5);
    const FOPointPath inverted = FOPointPath::CreateRoundRect(Rect(10, 10, 0, 50), 5, 5);
    for (const FOPointPath* path : {&flat, &empty, &inverted}) {
        EXPECT_TRUE(path->IsSharedEmpty());
        EXPECT_EQ(path->GetCount(), 0);
        EXPECT_EQ(path->GetUseCount(), 0);
    }
}

TEST(FOPointPathTest, RoundRectClampsTheRadiiAndIsClosed) {
    const Rect rect(0, 0, 100, 40);
    const FOPointPath path = FOPointPath::CreateRoundRect(rect, 60, 60);
    // Radii 50 and 20: the ellipse (50, 20) has trunc((105 - sqrt(1000)) * pi) = 230 points, rounded up to 232.
    ASSERT_EQ(path.GetCount(), 233);
    const Point* p = path.GetPoints();
    EXPECT_EQ(p[0], Point(100, 20));
    EXPECT_EQ(p[232], p[0]);
    const auto [minX, maxX] = std::minmax_element(p, p + 233, [](Point a, Point b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(p, p + 233, [](Point a, Point b) { return a.y < b.y; });
    EXPECT_EQ(minX->x, 0);
    EXPECT_EQ(maxX->x, 100);
    EXPECT_EQ(minY->y, 0);
    EXPECT_EQ(maxY->y, 40);
}

TEST(FOPointPathTest, RoundRectWithAZeroRadiusIsTheClosedRectangle) {
    const Rect rect(10, 20, 110, 80);
    for (const auto& [rx, ry] : {std::pair{0, 0}, std::pair{0, 15}, std::pair{15, 0}}) {
        const FOPointPath path = FOPointPath::CreateRoundRect(rect, rx, ry);
        ASSERT_EQ(path.GetCount(), 5) << rx << ", " << ry;
        const Point* p = path.GetPoints();
        EXPECT_EQ(p[0], Point(10, 20));
        EXPECT_EQ(p[1], Point(110, 20));
        EXPECT_EQ(p[2], Point(110, 80));
        EXPECT_EQ(p[3], Point(10, 80));
        EXPECT_EQ(p[4], Point(10, 20));
    }
}

TEST(FOPointPathTest, CopiesShareTheDataUntilTheLastRelease) {
    FOPointPath first = FOPointPath::CreateEllipse(Point(0, 0), 20, 10, 0);
    EXPECT_EQ(first.GetUseCount(), 1);
    FOPointPath second = first;
    EXPECT_EQ(first.GetUseCount(), 2);
    EXPECT_EQ(second.GetPoints(), first.GetPoints());

    first.Release();
    EXPECT_TRUE(first.IsSharedEmpty());
    EXPECT_EQ(second.GetUseCount(), 1);
    EXPECT_EQ(second.GetPoints()[0], Point(20, 0));
    first.Release(); // releasing the empty path does nothing
    second = first;
    EXPECT_TRUE(second.IsSharedEmpty());
}

TEST(FOClampTest, Clamps) {
    EXPECT_EQ(FOClamp(5, 32, 256), 32);
    EXPECT_EQ(FOClamp(300, 32, 256), 256);
    EXPECT_EQ(FOClamp(100, 32, 256), 100);
}

} // namespace
