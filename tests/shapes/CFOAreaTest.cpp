// Hit areas: segment pieces hit within the tolerance across them (vertical ones too), polygon pieces by the even-odd
// rule, the build kinds, the union of the pieces' rectangles, copies, the exit point of a line, and the record.
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOSmallArea.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

struct HitCase {
    Point p0;
    Point p1;
    int tolerance;
    Point probe;
    bool hit;
};

TEST(CFOSmallAreaTest, SegmentIsHitWithinTheToleranceAcrossIt) {
    const HitCase cases[] = {
        // horizontal
        {{0, 0}, {100, 0}, 8, {50, 7}, true},
        {{0, 0}, {100, 0}, 8, {50, -8}, true},
        {{0, 0}, {100, 0}, 8, {50, 9}, false},
        {{0, 0}, {100, 0}, 8, {-3, 0}, false}, // the band does not reach past the end points
        {{0, 0}, {100, 0}, 0, {50, 0}, false}, // no tolerance: the rectangle has no height
        // vertical, both directions
        {{0, 0}, {0, 100}, 8, {7, 50}, true},
        {{0, 0}, {0, 100}, 8, {-7, 50}, true},
        {{0, 0}, {0, 100}, 8, {9, 50}, false},
        {{0, 0}, {0, 100}, 8, {0, -3}, false},
        {{0, 100}, {0, 0}, 8, {-7, 50}, true},
        {{0, 100}, {0, 0}, 8, {0, 50}, true},
        // leftwards and diagonal
        {{100, 10}, {0, 10}, 8, {50, 3}, true},
        {{0, 0}, {100, 100}, 8, {55, 50}, true},
        {{0, 0}, {100, 100}, 8, {70, 50}, false},
        {{0, 100}, {100, 0}, 8, {52, 52}, true},
    };
    for (const HitCase& c : cases) {
        const Point pts[] = {c.p0, c.p1};
        const CFOSmallArea piece(pts, 2);
        EXPECT_EQ(piece.HitTest(c.probe.x, c.probe.y, c.tolerance), c.hit)
            << "(" << c.p0.x << "," << c.p0.y << ")-(" << c.p1.x << "," << c.p1.y << ") tol " << c.tolerance << " at ("
            << c.probe.x << "," << c.probe.y << ")";
    }
}

TEST(CFOSmallAreaTest, PolygonIsHitInsideAndOnAVertex) {
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CFOSmallArea piece(square, 4);
    EXPECT_EQ(piece.GetRect(), Rect(0, 0, 10, 10));
    struct Probe {
        Point p;
        bool hit;
    };
    const Probe probes[] = {
        {{5, 5}, true},   {{0, 0}, true},   {{1, 9}, true},
        {{10, 5}, false}, {{5, 10}, false}, // right and bottom edges are outside the rectangle
        {{-1, 5}, false}, {{5, -1}, false},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(piece.HitTest(pr.p.x, pr.p.y, 8), pr.hit) << pr.p.x << ", " << pr.p.y;

    // A concave polygon: the notch is outside by the even-odd rule.
    const Point notch[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const CFOSmallArea u(notch, 8);
    EXPECT_TRUE(u.HitTest(5, 20, 0));
    EXPECT_FALSE(u.HitTest(15, 20, 0));
    EXPECT_TRUE(u.HitTest(25, 20, 0));
}

TEST(CFOSmallAreaTest, PiecesWithoutAreaAndExtremePointsAreHandled) {
    const CFOSmallArea none;
    EXPECT_FALSE(none.HitTest(0, 0, 8));
    EXPECT_EQ(none.GetRect(), Rect());
    EXPECT_EQ(none.GetPoint(0), Point());

    const Point one[] = {{4, 4}};
    EXPECT_FALSE(CFOSmallArea(one, 1).HitTest(4, 4, 8));
    EXPECT_FALSE(CFOSmallArea(nullptr, 3).HitTest(0, 0, 8));

    // Coordinates at the ends of the int range neither overflow nor wrap into a hit far away.
    const Point wide[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    const CFOSmallArea huge(wide, 4);
    EXPECT_TRUE(huge.HitTest(0, 0, 8));
    const Point far[] = {{INT_MIN, 0}, {INT_MAX, 0}};
    const CFOSmallArea line(far, 2);
    EXPECT_TRUE(line.HitTest(0, 5, 8));
    EXPECT_FALSE(line.HitTest(0, 50, 8));
}

TEST(CFOAreaTest, BuildMakesPiecesByKind) {
    const Point three[] = {{0, 0}, {10, 0}, {10, 10}};
    const Point two[] = {{0, 0}, {10, 5}};
    const Point curve[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    struct Case {
        const Point* points;
        int count;
        int kind;
        int pieces;
        int firstPieceCount;
    };
    const Case cases[] = {
        {three, 3, CFOArea::OpenPolyline, 2, 2},
        {three, 1, CFOArea::OpenPolyline, 0, 0},
        {three, 3, CFOArea::ClosedPolygon, 1, 3},
        {two, 2, CFOArea::ClosedPolygon, 2, 2}, // the segment twice
        {three, 1, CFOArea::ClosedPolygon, 1, 1},
        {three, 3, CFOArea::OpenBezier, 2, 2}, // no flattening below four points
        {two, 2, CFOArea::ClosedBezier, 2, 2},
        {three, 3, 7, 0, 0},
        {nullptr, 5, CFOArea::ClosedPolygon, 1, 0},
    };
    for (const Case& c : cases) {
        CFOArea area;
        area.BuildClosed(curve, 4); // something to be replaced
        area.Build(c.points, c.count, c.kind);
        ASSERT_EQ(area.GetPieceCount(), c.pieces) << "kind " << c.kind << " count " << c.count;
        if (c.pieces > 0) {
            EXPECT_EQ(area.GetAt(0)->GetCount(), c.firstPieceCount);
        }
    }

    CFOArea open;
    open.Build(curve, 4, CFOArea::OpenBezier);
    ASSERT_GT(open.GetPieceCount(), 2);
    EXPECT_EQ(open.GetAt(0)->GetPoint(0), Point(0, 0));
    EXPECT_EQ(open.GetAt(open.GetPieceCount() - 1)->GetPoint(1), Point(100, 0));
    EXPECT_TRUE(open.HitTest(50, 75, 8)); // on the curve's far side (flattened peak near y = 75)
    EXPECT_FALSE(open.HitTest(50, 40, 8));

    CFOArea closed;
    closed.Build(curve, 4, CFOArea::ClosedBezier);
    ASSERT_EQ(closed.GetPieceCount(), 1);
    EXPECT_TRUE(closed.HitTest(50, 40, 0)); // inside the closed curve
    EXPECT_EQ(closed.GetBoundRect().left, 0);
    EXPECT_EQ(closed.GetBoundRect().right, 100);
}

TEST(CFOAreaTest, BoundRectIsTheUnionOfThePieces) {
    const Point pts[] = {{10, 10}, {40, 10}, {40, 30}, {-5, 60}};
    CFOArea area;
    area.Build(pts, 4, CFOArea::OpenPolyline);
    EXPECT_EQ(area.GetBoundRect(), Rect(-5, 10, 40, 60));
    EXPECT_EQ(area.GetPieceBoundRect(2), Rect(-5, 30, 40, 60));
    EXPECT_EQ(area.GetPieceBoundRect(3), Rect());
    EXPECT_EQ(area.GetAt(3), nullptr);
    EXPECT_EQ(area.GetAt(-1), nullptr);

    area.RemoveAll();
    EXPECT_EQ(area.GetPieceCount(), 0);
    EXPECT_EQ(area.GetBoundRect(), Rect());
    EXPECT_FALSE(area.HitTest(10, 10, 8));

    struct Case {
        Rect a;
        Rect b;
        Rect result;
    };
    const Case unions[] = {
        {{0, 0, 0, 0}, {5, 5, 10, 10}, {5, 5, 10, 10}},
        {{10, 10, 5, 5}, {0, 0, 1, 1}, {0, 0, 10, 10}},
        {{5, 5, 10, 10}, {0, 0, 0, 0}, {5, 5, 10, 10}},
        {{3, 3, 3, 3}, {5, 5, 10, 10}, {3, 3, 10, 10}}, // only an all-zero rectangle counts as none
    };
    for (const Case& c : unions)
        EXPECT_EQ(CFOArea::UnionRect(c.a, c.b), c.result);
}

TEST(CFOAreaTest, CopyAndAppendTakeThePiecesInOrder) {
    const Point a[] = {{0, 0}, {10, 0}, {10, 10}};
    const Point b[] = {{100, 100}, {120, 100}};
    CFOArea first;
    first.Build(a, 3, CFOArea::OpenPolyline);
    CFOArea second;
    second.Build(b, 2, CFOArea::OpenPolyline);

    CFOArea copy(first);
    EXPECT_EQ(copy.GetPieceCount(), 2);
    EXPECT_EQ(copy.GetBoundRect(), Rect(0, 0, 10, 10));
    copy.Append(second);
    ASSERT_EQ(copy.GetPieceCount(), 3);
    EXPECT_EQ(copy.GetAt(2)->GetPoint(0), Point(100, 100));
    EXPECT_EQ(copy.GetBoundRect(), Rect(0, 0, 120, 100));
    copy.Append(copy);
    EXPECT_EQ(copy.GetPieceCount(), 6);

    copy.Copy(second);
    EXPECT_EQ(copy.GetPieceCount(), 1);
    EXPECT_EQ(copy.GetBoundRect(), Rect(100, 100, 120, 100));
    EXPECT_EQ(first.GetPieceCount(), 2); // the source is untouched
    EXPECT_EQ(copy.GetRefCount(), 0);
}

// Areas appended one after another (as a group gathers its members') take in each new piece's rectangle once: the
// work grows in step with the pieces, and the rectangle is the one RecalcBoundRect gives.
TEST(CFOAreaTest, AppendGoesOverOnlyTheNewPieces) {
    constexpr int Parts = 3000;
    CFOArea gathered;
    const uint64_t start = CFOArea::GetPiecesBounded();
    for (int i = 0; i < Parts; ++i) {
        const Point square[] = {{i, -i}, {i + 10, -i}, {i + 10, -i + 10}, {i, -i + 10}};
        CFOArea part;
        part.BuildClosed(square, 4);
        gathered.Append(part);
    }
    ASSERT_EQ(gathered.GetPieceCount(), Parts);
    EXPECT_LE(CFOArea::GetPiecesBounded() - start, uint64_t(3 * Parts));
    const Rect all(0, -(Parts - 1), Parts - 1 + 10, 10);
    EXPECT_EQ(gathered.GetStoredBoundRect(), all);
    EXPECT_EQ(gathered.GetBoundRect(), all);
}

TEST(CFOAreaTest, LineExitPointIsTheCrossingNearestTheEnd) {
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CFOArea area;
    area.BuildClosed(square, 4);
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {20, 5}, 0), Point(10, 5));
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {20, 5}, 3), Point(13, 5));
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {20, 5}, 100), Point(20, 5)); // never past the end
    // Leftwards: the crossing (1, 5) (the intersection rounds -4.5 toward zero), then one step further out.
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {-20, 5}, 0), Point(0, 5));
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {5, 30}, 2), Point(5, 12));
    EXPECT_EQ(area.GetLineExitPoint({5, 5}, {5, 5}, 7), Point(5, 5));
    EXPECT_EQ(area.GetLineExitPoint({50, 50}, {60, 50}, 0), Point(50, 50)); // nothing crosses
}

TEST(CFOAreaTest, RecordHoldsTheClassTagAndNothingElse) {
    RegisterShapeClasses();
    const Point pts[] = {{0, 0}, {10, 0}, {10, 10}};
    CFOArea area;
    area.BuildClosed(pts, 3);
    CFOSmallArea piece(pts, 3);

    platform::Archive store;
    store.WriteObject(&area);
    store.WriteObject(&piece);
    store.WriteObject(&area);
    const QByteArray expected = QByteArray::fromHex("ffff0300070043464f41726561") // new class, schema 3, "CFOArea"
                                + QByteArray::fromHex("ffff03000c0043464f536d616c6c41726561") // "CFOSmallArea"
                                + QByteArray::fromHex("0200");                                // back to object 2
    EXPECT_EQ(store.Bytes().toHex(), expected.toHex());

    platform::Archive load(store.Bytes());
    bool created = false;
    std::unique_ptr<CFOArea> readArea(load.ReadObjectAs<CFOArea>(&created));
    ASSERT_TRUE(readArea);
    EXPECT_TRUE(created);
    EXPECT_EQ(readArea->GetPieceCount(), 0); // areas are rebuilt from the shape's points, not stored
    std::unique_ptr<CFOSmallArea> readPiece(load.ReadObjectAs<CFOSmallArea>(&created));
    ASSERT_TRUE(readPiece);
    EXPECT_EQ(load.ReadObjectAs<CFOArea>(&created), readArea.get());
    EXPECT_FALSE(created);
    EXPECT_EQ(load.Remaining(), 0);

    platform::Archive again;
    again.WriteObject(readArea.get());
    again.WriteObject(readPiece.get());
    again.WriteObject(readArea.get());
    EXPECT_EQ(again.Bytes(), store.Bytes());

    // An area where a piece is expected is refused.
    platform::Archive wrong(QByteArray::fromHex("ffff0300070043464f41726561"));
    EXPECT_THROW(wrong.ReadObjectAs<CFOSmallArea>(), platform::ArchiveException);
}

} // namespace
