/*
 * Unit tests for the platform Rect and Point types and the COLORREF helpers, using GoogleTest.
 * Rectangles treat left and top as inside and right and bottom as outside. The tests check that
 * containment, normalisation, union, intersection, resizing, centring and the Qt conversions all
 * keep that rule. Union and intersection write into a rectangle pre-filled with (1,2,3,4), so each
 * case also shows that all four edges are overwritten. The stream operators below give readable
 * rectangles and points in failure messages.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

// Printing for failure messages (found by argument-dependent lookup).
namespace platform {
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << "," << p.y << ")"; }
}  // namespace platform

using platform::Point;
using platform::Rect;

namespace {

TEST(Geometry, EdgesAreExclusive) {
    // Width and height are right minus left and bottom minus top, so 20 and 30 here.
    const Rect r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    struct Case {
        Point p;
        bool inside;
    };
    // Cases straddle each edge: (29,49) is the last pixel inside, x=30 or y=50 lies on an excluded
    // edge, and x=9 or y=19 lies just before an included one.
    const Case cases[] = {
        {{10, 20}, true},  {{29, 49}, true},  {{30, 20}, false}, {{10, 50}, false},
        {{9, 20}, false},  {{10, 19}, false}, {{30, 50}, false}, {{20, 35}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    // An empty rectangle holds no point, not even its own corner.
    EXPECT_FALSE(Rect(5, 5, 5, 9).PtInRect(Point(5, 5)));
    // A rectangle with swapped edges is empty until normalised.
    Rect swapped(30, 50, 10, 20);
    EXPECT_TRUE(swapped.IsRectEmpty());
    EXPECT_FALSE(swapped.PtInRect(Point(20, 35)));
    swapped.NormalizeRect();
    EXPECT_EQ(swapped, r);
}

TEST(Geometry, NormalizeRect) {
    // Edges are swapped on x, on y, on both or on neither; the last case orders negative x values
    // and leaves a zero height unchanged.
    const struct {
        Rect in, out;
    } cases[] = {
        {{30, 50, 10, 20}, {10, 20, 30, 50}},
        {{30, 20, 10, 50}, {10, 20, 30, 50}},
        {{10, 50, 30, 20}, {10, 20, 30, 50}},
        {{10, 20, 30, 50}, {10, 20, 30, 50}},
        {{-5, 0, -10, 0}, {-10, 0, -5, 0}},
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        r.NormalizeRect();
        EXPECT_EQ(r, c.out) << c.in;
    }
}

TEST(Geometry, UnionIgnoresEmptyOperands) {
    const struct {
        Rect a, b, out;
        bool result;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, true},
        // The empty operand does not stretch the union towards its position.
        {{100, 100, 100, 200}, {0, 0, 10, 10}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {-50, -50, -60, -40}, {0, 0, 10, 10}, true},
        {{5, 5, 5, 5}, {7, 7, 7, 9}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, true},
    };
    for (const auto& c : cases) {
        // When both operands are empty, the union returns false and zeroes the output, as the
        // fourth case expects.
        Rect r(1, 2, 3, 4);
        EXPECT_EQ(r.UnionRect(c.a, c.b), c.result) << c.a << c.b;
        EXPECT_EQ(r, c.out) << c.a << c.b;
    }
}

TEST(Geometry, IntersectRect) {
    // Overlap runs from the larger left and top to the smaller right and bottom: for the last
    // case, x runs from max(-10,-20)=-10 to min(10,0)=0 and y from 0 to 10.
    const struct {
        Rect a, b, out;
        bool result;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 10}, {2, 2, 2, 8}, {0, 0, 0, 0}, false},
        {{-10, -10, 10, 10}, {-20, 0, 0, 20}, {-10, 0, 0, 10}, true},
    };
    for (const auto& c : cases) {
        Rect r(1, 2, 3, 4);
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.result) << c.a << c.b;
        EXPECT_EQ(r, c.out) << c.a << c.b;
    }
}

TEST(Geometry, InflateOffsetCenter) {
    Rect r(10, 10, 20, 30);
    // The two-argument form moves both opposite edges outward by the same amount; the
    // four-argument form takes left, top, right, bottom amounts separately, so (10,10,20,30)
    // becomes (9,8,23,34).
    r.InflateRect(2, 3);
    EXPECT_EQ(r, Rect(8, 7, 22, 33));
    r.InflateRect(-2, -3);
    EXPECT_EQ(r, Rect(10, 10, 20, 30));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, Rect(9, 8, 23, 34));
    r.DeflateRect(1, 2);
    EXPECT_EQ(r, Rect(10, 10, 22, 32));
    r.OffsetRect(-15, 5);
    EXPECT_EQ(r, Rect(-5, 15, 7, 37));
    // Width 11 halved gives 5, so the centre is (5,5).
    EXPECT_EQ(Rect(0, 0, 11, 11).CenterPoint(), Point(5, 5));
    // Halves truncate towards zero.
    EXPECT_EQ(Rect(-11, -11, 0, 0).CenterPoint(), Point(-5, -5));
    // Extreme values wrap instead of overflowing.
    EXPECT_EQ(Rect(INT_MIN, 0, INT_MAX, 1).Width(), -1);
    // Both checks expect wrapped two's-complement results for the full int range.
    EXPECT_EQ(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX).CenterPoint(), Point(0, 0));
    // Only all-zero edges count as null, so the empty (1,1,1,1) is neither null nor equal to a
    // default Rect.
    EXPECT_TRUE(Rect(0, 0, 0, 0).IsRectNull());
    EXPECT_FALSE(Rect(1, 1, 1, 1).IsRectNull());
    EXPECT_FALSE(Rect(1, 1, 1, 1).EqualRect(Rect()));
}

TEST(Geometry, QtConversionsKeepExclusiveEdges) {
    const Rect r(10, 20, 30, 50);
    const QRect q = r.ToQRect();
    EXPECT_EQ(q.x(), 10);
    EXPECT_EQ(q.y(), 20);
    EXPECT_EQ(q.width(), 20);
    EXPECT_EQ(q.height(), 30);
    EXPECT_EQ(q.right(), 29);  // Qt's inclusive edge
    EXPECT_EQ(Rect::FromQRect(q), r);
    // A QRect built from two corners includes (9,9), so conversion adds one to reach the excluded
    // edge 10.
    EXPECT_EQ(Rect::FromQRect(QRect(QPoint(0, 0), QPoint(9, 9))), Rect(0, 0, 10, 10));
    // A default QRect converts to an empty rectangle.
    EXPECT_TRUE(Rect::FromQRect(QRect()).IsRectEmpty());
    EXPECT_EQ(Point::FromQPoint(QPoint(-3, 4)), Point(-3, 4));
    EXPECT_EQ(Point(7, -8).ToQPoint(), QPoint(7, -8));
}

TEST(Geometry, ColorRefLayout) {
    constexpr platform::COLORREF c = platform::MakeRGB(0x12, 0x34, 0x56);
    // Red sits in the low byte, green in the next and blue in the third, so (0x12,0x34,0x56) packs
    // to 0x00563412.
    static_assert(c == 0x00563412u);
    static_assert(platform::GetR(c) == 0x12 && platform::GetG(c) == 0x34 && platform::GetB(c) == 0x56);
    static_assert(platform::MakeRGB(255, 0, 0) == 255u);
    const QColor q = platform::ToQColor(0xFF563412u);  // top byte ignored
    EXPECT_EQ(q, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(q.alpha(), 255);
    // The alpha of 10 is dropped and only the RGB bytes come back; a colour given in HSV converts
    // to its RGB values, here pure red.
    EXPECT_EQ(platform::FromQColor(QColor(0x12, 0x34, 0x56, 10)), c);
    EXPECT_EQ(platform::FromQColor(QColor::fromHsv(0, 255, 255)), platform::MakeRGB(255, 0, 0));
}

}  // namespace
