// The numeric edge cases of the geometry helpers as one table, then the helpers whose results are not one number.
#include "annotation/shapes/FOGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

using platform::Point;
using platform::Rect;

namespace {

// One row of the table: the label is streamed with any failure, the call is deferred so each
// helper runs inside the checking loop, and every result is widened to long long so ints,
// truncated distances and packed rectangles share one column.
struct NumericCase {
    const char* what;
    std::function<long long()> actual;
    long long expected;
};

// Each edge gets its own 16-bit field, so two packed values are equal exactly when the rectangles
// are, as long as every edge lies in 0..65535, which all the union rows keep; {5, 5, 10, 10} packs
// to 5<<48 + 5<<32 + 10<<16 + 10.
long long Packed(const Rect& r) { // four small edges in one number, for the table
    return ((long long)r.left << 48) + ((long long)r.top << 32) + ((long long)r.right << 16) + r.bottom;
}

} // namespace

TEST(FOGeometry, NumericEdgeCases) {
    // Captured by value by the NaN row; FORound is expected to give 0 for it rather than either
    // saturated bound.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The FORound rows expect halves rounded away from zero, saturation at INT_MAX and INT_MIN,
    // and 0 for 0.49999999999999994, the largest double below a half, where floor(x + 0.5) would
    // give 1.
    const NumericCase cases[] = {
        {"FORound 2.5", [] { return FORound(2.5); }, 3},
        {"FORound -2.5", [] { return FORound(-2.5); }, -3},
        {"FORound 0.5", [] { return FORound(0.5); }, 1},
        {"FORound -0.5", [] { return FORound(-0.5); }, -1},
        {"FORound 2.4999", [] { return FORound(2.4999); }, 2},
        {"FORound just below a half", [] { return FORound(0.49999999999999994); }, 0},
        {"FORound huge", [] { return FORound(1e300); }, INT_MAX},
        {"FORound huge negative", [] { return FORound(-1e300); }, INT_MIN},
        {"FORound NaN", [nan] { return FORound(nan); }, 0},
        {"FODistance 3-4-5", [] { return (long long)FODistance(1, 1, 4, 5); }, 5},
        {"FODistance extremes", [] { return (long long)FODistance(INT_MIN, 0, INT_MAX, 0); }, 4294967295LL},
        {"line angle right",
         [] {
             // Line angles are in tenths of a degree with y growing downward, so a step down gives
             // 900 and a step up gives -900.
             return FOGetLineAngle({0, 0}, {5, 0});
         },
         0},
        {"line angle left",
         [] {
             return FOGetLineAngle({0, 0}, {-1, 0});
         },
         1800},
        {"line angle down",
         [] {
             return FOGetLineAngle({0, 0}, {0, 5});
         },
         900},
        {"line angle up",
         [] {
             return FOGetLineAngle({0, 0}, {0, -5});
         },
         -900},
        {"line angle same point",
         [] {
             // Two equal points give 900, the same as a step straight down.
             return FOGetLineAngle({3, 3}, {3, 3});
         },
         900},
        {"line angle diagonal",
         [] {
             return FOGetLineAngle({0, 0}, {1, 1});
         },
         450},
        {"line angle up-right",
         [] {
             return FOGetLineAngle({0, 0}, {1, -1});
         },
         -450},
        {"line angle down-left",
         [] {
             return FOGetLineAngle({0, 0}, {-1, 1});
         },
         1350},
        {"line angle up-left",
         [] {
             // The expected values run from -900 to 2250, so up-left comes out as 2250 rather than
             // -1350.
             return FOGetLineAngle({0, 0}, {-1, -1});
         },
         2250},
        {"line angle 1:2",
         [] {
             // atan(1/2) is 26.565 degrees, 265.65 tenths, expected as 266, so the result is
             // rounded, not truncated.
             return FOGetLineAngle({0, 0}, {2, 1});
         },
         266},
        {"line angle extremes",
         [] {
             // Here dx is INT_MAX - INT_MIN = 4294967295, which does not fit an int, yet the row
             // expects 0, the same as a short step right. The vector-angle rows below use
             // hundredths of a degree with up positive: (0, -3) gives 9000, and left gives -18000
             // rather than 18000.
             return FOGetLineAngle({INT_MIN, 0}, {INT_MAX, 0});
         },
         0},
        {"vector angle up", [] { return FOGetVectorAngle(0, -3); }, 9000},
        {"vector angle down", [] { return FOGetVectorAngle(0, 3); }, -9000},
        {"vector angle left", [] { return FOGetVectorAngle(-3, 0); }, -18000},
        {"vector angle zero", [] { return FOGetVectorAngle(0, 0); }, 0},
        {"vector angle up-left", [] { return FOGetVectorAngle(-1, -1); }, 13500},
        {"side of line, on it",
         [] {
             // A point on the line gives -1, not 0.
             return FOSideOfLine({0, 0}, {10, 0}, {5, 0});
         },
         -1},
        {"side of line, below",
         [] {
             return FOSideOfLine({0, 0}, {10, 0}, {5, 5});
         },
         1},
        {"side of line, extremes",
         [] {
             // The first cross-product term, 4294967295 squared, exceeds the signed 64-bit range,
             // yet the row expects 1, the side that a small point below the line gives.
             return FOSideOfLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX});
         },
         1},
        {"union with all-zero",
         [] {
             // An all-zero rectangle and a single point add nothing to the union, whichever
             // argument they are.
             return Packed(FOUnionRect({0, 0, 0, 0}, {5, 5, 10, 10}));
         },
         Packed({5, 5, 10, 10})},
        {"union with a point",
         [] {
             return Packed(FOUnionRect({3, 3, 3, 3}, {5, 5, 10, 10}));
         },
         Packed({5, 5, 10, 10})},
        {"union, point second",
         [] {
             return Packed(FOUnionRect({5, 5, 10, 10}, {3, 3, 3, 3}));
         },
         Packed({5, 5, 10, 10})},
        {"union with a line",
         [] {
             // A zero-width line still counts: its left and top of 3 widen the result.
             return Packed(FOUnionRect({3, 3, 3, 8}, {5, 5, 10, 10}));
         },
         Packed({3, 3, 10, 10})},
        {"union, inverted",
         [] {
             // Corners given in reverse are ordered first: {10, 10, 5, 5} covers 5..10, and with
             // {1, 2, 3, 4} the union is {1, 2, 10, 10}.
             return Packed(FOUnionRect({10, 10, 5, 5}, {1, 2, 3, 4}));
         },
         Packed({1, 2, 10, 10})},
        {"intersection x",
         [] {
             return FOLineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}).x;
         },
         5},
        {"intersection y",
         [] {
             return FOLineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}).y;
         },
         5},
        {"intersection of parallels",
         [] {
             // For parallel lines the row expects y 2, the height of the first line.
             return FOLineIntersection({1, 2}, {5, 2}, {1, 4}, {5, 4}).y;
         },
         2},
        {"split a CR LF b",
         [] {
             // Only the returned line count is checked. CR LF counts as one break, a trailing LF
             // leaves an empty last line (2), and LF then CR are two breaks (3).
             QStringList l;
             return FOSplitTextLines("a\r\nb", l);
         },
         2},
        {"split a LF",
         [] {
             QStringList l;
             return FOSplitTextLines("a\n", l);
         },
         2},
        {"split a LF CR",
         [] {
             QStringList l;
             return FOSplitTextLines("a\n\r", l);
         },
         3},
        {"split empty",
         [] {
             QStringList l;
             // Empty text gives no lines at all, while text of spaces alone is one line.
             return FOSplitTextLines("", l);
         },
         0},
        {"split spaces",
         [] {
             QStringList l;
             return FOSplitTextLines("  ", l);
         },
         1},
    };
    // Each row's call runs here, and a failing row reports its label.
    for (const NumericCase& c : cases)
        EXPECT_EQ(c.expected, c.actual()) << c.what;
}

TEST(FOGeometry, RandomNumberTextIsTheProductWrappedTo32Bits) {
    for (unsigned seed : {1u, 7u, 12345u, 4000000000u}) {
        // The same seed is set again before FORandomNumberText, so it draws the same three rand
        // values that are taken here.
        std::srand(seed);
        const uint64_t a = uint64_t(std::rand()), b = uint64_t(std::rand()), c = uint64_t(std::rand());
        // Reducing a * b modulo 2^32 before multiplying by c keeps the product inside 64 bits. The
        // cast to uint32_t and then to int32_t gives the two's-complement value that the text must
        // parse to.
        const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(a * b % (1ULL << 32) * c));
        std::srand(seed);
        const QString text = FORandomNumberText();
        bool ok = false;
        EXPECT_EQ(wrapped, text.toInt(&ok)) << seed;
        EXPECT_TRUE(ok) << text.toStdString();
    }
}

TEST(FOGeometry, RectanglesOverlapWhenNestedOrWhenEdgesCross) {
    struct Case {
        Rect a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 2, 5, 5}, true},                                                // b inside a
        {{2, 2, 5, 5}, {0, 0, 10, 10}, true},                                                // a inside b
        {{10, 10, 0, 0}, {5, 5, 2, 2}, true},                                                // corners in any order
        {{0, 0, 10, 10}, {5, -5, 8, 20}, true},                                              // a cross
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false}, {{0, 0, 10, 10}, {11, 0, 20, 10}, false}, // side by side
    };
    for (const Case& c : cases) {
        // Both overloads, points and plain edges, must agree with each row.
        EXPECT_EQ(c.overlap, FORectsOverlap(c.a.TopLeft(), c.a.BottomRight(), c.b.TopLeft(), c.b.BottomRight()));
        EXPECT_EQ(c.overlap,
                  FORectsOverlap(c.a.left, c.a.top, c.a.right, c.a.bottom, c.b.left, c.b.top, c.b.right, c.b.bottom));
    }
    EXPECT_TRUE(FOPtInPointsRect(10, 0, 10, 10, 0, 0)); // edges included, corners in any order
    EXPECT_FALSE(FOPtInPointsRect(11, 0, 10, 10, 0, 0));
}

TEST(FOGeometry, MirrorAndRotateAboutAPoint) {
    struct Case {
        Point p, a, b, expected;
    };
    // The last row matches reflection across y = 2x: with u = (1, 2)/sqrt(5), 2(p·u)u - p = (4, 8)
    // - (10, 0) = (-6, 8), which also keeps the distance 10 from A.
    const Case cases[] = {
        {{3, 7}, {5, 0}, {5, 10}, {7, 7}},    // vertical line
        {{3, 7}, {0, 5}, {10, 5}, {3, 3}},    // horizontal line
        {{3, 0}, {0, 0}, {4, 4}, {0, 3}},     // the diagonal y = x
        {{3, 0}, {0, 0}, {4, -4}, {0, -3}},   // the diagonal y = -x
        {{10, 0}, {0, 0}, {10, 20}, {-6, 8}}, // any other line: rotated about A
    };
    for (const Case& c : cases) {
        Point p = c.p;
        FOMirrorPoint(p, c.a, c.b);
        EXPECT_EQ(c.expected, p) << c.p.x << "," << c.p.y;
    }
    Point p(10, 0);
    FORotatePoint(p, Point(0, 0), 1.0, 0.0); // 90 degrees counter-clockwise on screen
    EXPECT_EQ(Point(0, -10), p);
}

TEST(FOGeometry, BezierFlatteningAndBounds) {
    std::vector<Point> out;
    const Point two[] = {{1, 2}, {3, 4}};
    FOFlattenBezier(out, two, 2);
    EXPECT_EQ((std::vector<Point>{{1, 2}, {3, 4}}), out);
    const Point three[] = {{0, 0}, {1, 1}, {2, 2}};
    // Three points is not one plus a multiple of three, so nothing is appended.
    FOFlattenBezier(out, three, 3);
    EXPECT_EQ(2u, out.size()); // unchanged

    out.clear();
    // Seven points make two cubic segments, the second starting at the shared point (100, 0).
    const Point curve[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -50}, {200, -50}, {200, 0}};
    FOFlattenBezier(out, curve, 7);
    ASSERT_GT(out.size(), 8u);
    EXPECT_EQ(Point(0, 0), out.front());
    EXPECT_EQ(Point(200, 0), out.back());
    EXPECT_NE(out.end(), std::find(out.begin(), out.end(), Point(100, 0))); // the shared end point
    Rect bounds;
    FOGetPointsBoundRect(bounds, out);
    EXPECT_GE(bounds.left, 0);
    EXPECT_LE(bounds.right, 200);
    // The first arch's control heights 0, 100, 100, 0 peak at t = 0.5 with 0.75 * 100 = 75.
    // Flattened samples may fall just short of that, which is why 74 is allowed.
    EXPECT_GE(bounds.bottom, 74); // the first arch peaks at 75
    EXPECT_LE(bounds.bottom, 75);

    // Non-finite or enormous control points end without running away.
    std::vector<Point> wild;
    const double inf = std::numeric_limits<double>::infinity();
    // An infinite control point yields no points.
    FOFlattenBezierSegment(wild, {0, 0}, {inf, 0}, {0, 0}, {1, 1});
    EXPECT_TRUE(wild.empty());
    FOFlattenBezierSegment(wild, {-2e9, -2e9}, {2e9, -2e9}, {-2e9, 2e9}, {2e9, 2e9});
    EXPECT_FALSE(wild.empty());

    // A curve's point count stops growing with its size: an arch 2^24 across flattens into about as many points as
    // one 65536 across, a hundred-fold fewer than a one-unit tolerance would give.
    const auto archPoints = [](double size) {
        std::vector<Point> arch;
        FOFlattenBezierSegment(arch, {0, 0}, {0, size}, {size, size}, {size, 0});
        return arch.size();
    };
    EXPECT_GT(archPoints(65536), 100u);
    // 16777216 is 256 times 65536, but the point count may at most double.
    EXPECT_LE(archPoints(16777216), 2 * archPoints(65536));

    Rect unchanged(1, 2, 3, 4);
    // An empty point list leaves the rectangle as it was, and a zero count below leaves both
    // corners unchanged.
    FOGetPointsBoundRect(unchanged, {});
    EXPECT_EQ(Rect(1, 2, 3, 4), unchanged);
    Point tl(9, 9), br(9, 9);
    FOGetPointArrayBounds(tl, br, curve, 0);
    EXPECT_EQ(Point(9, 9), tl);
}
