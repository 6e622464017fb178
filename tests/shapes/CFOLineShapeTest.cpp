// The straight line and polyline: right-angle routing and point moves, polyline hit areas and point editing, line
// ends of every kind at both ends, lines of one point, copies that keep their line ends, and the record of the whole
// line family (byte-exact round trip, truncated and hostile records) for the line, the pen stroke and the brush
// stroke.
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using Points = std::vector<Point>;

namespace {

// Deletes through the base shape pointer, so one owner type fits every shape here, including the
// base-typed result of Clone.
struct ShapeDeleter {
    void operator()(CFODrawShape* p) const { delete p; }
};
template <class T> using Owned = std::unique_ptr<T, ShapeDeleter>;

// Kind properties are set through FO_VALUE, so this wraps a plain int with the Int kind for
// SetValue.
FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    return value;
}

// Returns the stored (displayed) points; TrackPointsOf below returns the tracking copy that
// BeginTracking starts and the Track* calls change.
Points PointsOf(const CFODrawShape& shape) {
    Points points;
    shape.GetPointsArray(points);
    return points;
}

Points TrackPointsOf(const CFODrawShape& shape) {
    Points points;
    shape.GetTrackPointsArray(points);
    return points;
}

// Stores the whole shape into a fresh archive; tests compare these bytes to prove two shapes agree
// or that a failed load left a shape exactly as it was.
QByteArray RecordOf(CFODrawShape& shape) {
    Archive ar;
    shape.Serialize(ar);
    return ar.Bytes();
}

// The flag is set before the points so that SetPointsFromArray already routes them; the move tests
// set it afterwards to keep their points as given.
Owned<CFOLineShape> MakeLine(const Points& points, bool bRightAngle = false) {
    Owned<CFOLineShape> line(new CFOLineShape);
    line->SetRightAngle(bRightAngle);
    line->SetPointsFromArray(points);
    return line;
}

// A white canvas makes any drawn pixel show up; comparing it with a second white image proves that
// nothing was drawn.
QImage WhiteImage(int cx = 200, int cy = 200) {
    QImage image(cx, cy, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Shape classes are registered once for the suite, so that archived objects can be created by
// their class name.
class CFOLineShapeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

// A new line carries its own shape type in its properties, can be freely transformed, draws no
// brush, does not offer point editing, starts without right-angle routing and has no end object at
// either end.
TEST_F(CFOLineShapeTest, NewLineHasItsTypeFlagsAndNoEnds) {
    CFOLineShape line;
    CFOCompProperties* pProps = line.GetCompProperties();
    ASSERT_NE(pProps, nullptr);
    FO_VALUE type;
    ASSERT_TRUE(pProps->GetValue(type, FOProp::ShapeType));
    EXPECT_EQ(type.m_nValue, CFOLineShape::ShapeType);
    EXPECT_TRUE(line.CanFreeTransform());
    EXPECT_EQ(line.IsUseBrush(), 0);
    EXPECT_EQ(line.GetCanEditPoints(), 0);
    EXPECT_TRUE(line.IsPointShape());
    EXPECT_FALSE(line.IsRightAngle());
    EXPECT_EQ(line.GetStartEndObject(), nullptr);
    EXPECT_EQ(line.GetEndEndObject(), nullptr);
}

TEST_F(CFOLineShapeTest, RightAngleRoutingUsesFirstAndLastPoint) {
    // Only the first and last points count. When the x distance is larger the route goes
    // horizontal, vertical, horizontal at the mean x; otherwise, ties included, it goes vertical
    // first at the mean y. For example, (0,0) to (100,50) bends at x 50. (0,0) to (100,0) needs no
    // bend and stays two points. A single point is doubled. For (0,-1) to (1,0) the tie goes
    // vertical, and the mean y of -0.5 truncates to 0, which repeats the last point.
    const struct {
        Points in, out;
    } cases[] = {
        {{{0, 0}, {100, 50}}, {{0, 0}, {50, 0}, {50, 50}, {100, 50}}},
        {{{0, 0}, {100, 100}}, {{0, 0}, {0, 50}, {100, 50}, {100, 100}}},
        {{{0, 0}, {100, 0}}, {{0, 0}, {100, 0}}},
        {{{0, 0}, {0, 100}, {100, 50}}, {{0, 0}, {50, 0}, {50, 50}, {100, 50}}},
        // The middle point is truncated toward zero and may repeat the last point.
        {{{0, -1}, {1, 0}}, {{0, -1}, {0, 0}, {1, 0}, {1, 0}}},
        {{{7, 7}}, {{7, 7}, {7, 7}}},
    };
    // Every routed result must report itself as axis parallel.
    for (const auto& c : cases) {
        auto line = MakeLine(c.in, true);
        EXPECT_EQ(PointsOf(*line), c.out);
        EXPECT_TRUE(line->IsAxisParallel());
    }
    // Without the flag the points stay as given, yet RouteRightAngle still routes them on request.
    auto plain = MakeLine({{0, 0}, {100, 50}});
    EXPECT_FALSE(plain->IsAxisParallel());
    plain->RouteRightAngle();
    EXPECT_EQ(PointsOf(*plain), (Points{{0, 0}, {50, 0}, {50, 50}, {100, 50}}));
}

TEST_F(CFOLineShapeTest, MovePointFollowsTheRightAngleRules) {
    // With right-angle routing, a moved point keeps the axis it shares with an unmoved neighbour,
    // and a moved neighbour follows along their shared axis. In the third case, point 1 moves from
    // (10,0) by (3,4) to (13,0): y stays with point 0, and point 2 takes x 13. In the fourth case,
    // the last point goes to (24,16), and point 2 takes y 16.
    const struct {
        Points in;
        bool bRightAngle;
        int index, dx, dy;
        Points out;
    } cases[] = {
        {{{0, 0}, {10, 0}}, false, 0, 5, 5, {{5, 5}, {10, 0}}},
        {{{0, 0}, {10, 0}}, true, 0, 3, 4, {{3, 0}, {10, 0}}},
        {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, true, 1, 3, 4, {{0, 0}, {13, 0}, {13, 10}, {20, 10}}},
        // The last point drags its neighbour along the axis they share.
        {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, true, 3, 4, 6, {{0, 0}, {10, 0}, {10, 16}, {24, 16}}},
        // Neighbours of a middle point: the previous keeps the x it shares with the first point, the next moves fully.
        {{{0, 0}, {0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 30}},
         true,
         2,
         1,
         1,
         {{0, 0}, {0, 11}, {11, 11}, {11, 21}, {20, 20}, {20, 30}}},
    };
    for (const auto& c : cases) {
        Owned<CFOLineShape> line(new CFOLineShape);
        line->SetPointsFromArray(c.in);
        line->SetRightAngle(c.bRightAngle);
        EXPECT_TRUE(line->MovePoint(c.index, c.dx, c.dy));
        EXPECT_EQ(PointsOf(*line), c.out) << "index " << c.index;
        // The tracking form shows the same and leaves the line alone.
        line->SetRightAngle(false);
        line->SetPointsFromArray(c.in);
        line->SetRightAngle(c.bRightAngle);
        // Tracking has to begin before TrackMovePoint; the move lands in the tracking copy only,
        // and the stored points stay as they were.
        line->BeginTracking();
        EXPECT_TRUE(line->TrackMovePoint(c.index, c.dx, c.dy));
        EXPECT_EQ(TrackPointsOf(*line), c.out);
        EXPECT_EQ(PointsOf(*line), c.in);
    }
    // On a two-point line, index 2 and index -1 are out of range: both calls return false and
    // change nothing.
    auto line = MakeLine({{0, 0}, {10, 0}});
    EXPECT_FALSE(line->MovePoint(2, 1, 1));
    EXPECT_FALSE(line->MovePoint(-1, 1, 1));
    EXPECT_FALSE(line->TrackMovePoint(2, 1, 1));
    EXPECT_EQ(PointsOf(*line), (Points{{0, 0}, {10, 0}}));
}

TEST_F(CFOLineShapeTest, MovePointWorksInDisplayCoordinatesThroughTheTransform) {
    auto line = MakeLine({{0, 0}, {10, 0}, {10, 10}});
    // After scaling by 2, the displayed points are doubled. The move of (4,2) applies to the
    // displayed point (20,0), giving (24,2). The stored original is that point mapped back through
    // the scale: (12,1).
    line->Scale(2, 2, 0, 0);
    ASSERT_EQ(PointsOf(*line), (Points{{0, 0}, {20, 0}, {20, 20}}));
    ASSERT_TRUE(line->MovePoint(1, 4, 2));
    EXPECT_EQ(PointsOf(*line), (Points{{0, 0}, {24, 2}, {20, 20}}));
    EXPECT_EQ(line->GetOriginalPoints()[1], Point(12, 1));
}

TEST_F(CFOLineShapeTest, PolylineIsHitAlongItsSegmentsAndEditedByPoint) {
    // The handles are the line's own points, and the hit area holds one piece per segment.
    auto line = MakeLine({{0, 0}, {100, 0}, {100, 100}});
    Points handles;
    line->GetBoundPoints(handles);
    EXPECT_EQ(handles, PointsOf(*line));
    const CFOArea& area = line->GetArea(0);
    EXPECT_EQ(area.GetPieceCount(), 2);
    // Hit tests take a tolerance: (50,3) is 3 from the first segment and (103,50) is 3 from the
    // second, both within 8, while (50,50) is 50 from either segment.
    EXPECT_TRUE(area.HitTest(50, 3, 8));
    EXPECT_TRUE(area.HitTest(103, 50, 8));
    EXPECT_FALSE(area.HitTest(50, 50, 8));
    EXPECT_EQ(line->GetPositionRect(), Rect(0, 0, 100, 100));

    // Moving the corner to (100,50) makes the first segment pass through (50,25), so the area is
    // rebuilt from the new points.
    ASSERT_TRUE(line->MovePoint(1, 0, 50));
    EXPECT_TRUE(line->GetArea(0).HitTest(50, 25, 8));
    EXPECT_FALSE(line->GetArea(0).HitTest(50, 3, 8));
    EXPECT_TRUE(line->GetArea(1).HitTest(50, 25, 8)) << "the second area is a copy of the first";
}

TEST_F(CFOLineShapeTest, EveryEndKindIsDrawnAtBothEndsOnTheLinePoints) {
    const Points points{{20, 20}, {100, 60}, {180, 40}};
    // Both ends get each kind from 1 to FOEndObjectKindCount, set through the properties and made
    // real by UpdateCursorAndEnds.
    for (int kind = 1; kind <= FOEndObjectKindCount; ++kind) {
        auto line = MakeLine(points);
        CFOCompProperties* pProps = line->GetCompProperties();
        pProps->SetValue(FOProp::StartArrowKind, IntValue(kind));
        pProps->SetValue(FOProp::EndArrowKind, IntValue(kind));
        line->UpdateCursorAndEnds();
        CFOBaseEndObject* pStart = line->GetStartEndObject();
        CFOBaseEndObject* pEnd = line->GetEndEndObject();
        ASSERT_NE(pStart, nullptr) << kind;
        ASSERT_NE(pEnd, nullptr) << kind;
        EXPECT_EQ(FOGetEndObjectKind(pStart->GetRuntimeClass()), kind);
        // Widths 5 and lengths 6 grown by the line width and twice the line width.
        const int lineWidth = pProps->GetPenWidth();
        // With a pen width of 3, as in the copy test, this gives a width of 8 and a length of 12.
        EXPECT_EQ(pStart->GetWidth(), 5 + lineWidth);
        EXPECT_EQ(pStart->GetLength(), 6 + 2 * lineWidth);
        EXPECT_EQ(pEnd->GetLineWidth(), lineWidth);

        // Both the normal and the tracking drawing run before the checks, and neither may move the
        // ends.
        QImage image = WhiteImage();
        {
            DeviceContext dc(&image);
            line->OnDraw(&dc);
            line->BeginTracking();
            line->DrawTracking(&dc);
        }
        Point e, p;
        // Each end reports its tip and the point it points from: the start sits on points[0]
        // aiming from points[1], and the end sits on points[2] aiming from points[1].
        pStart->GetEndPoints(e, p);
        EXPECT_EQ(e, points[0]);
        EXPECT_EQ(p, points[1]);
        pEnd->GetEndPoints(e, p);
        EXPECT_EQ(e, points[2]);
        EXPECT_EQ(p, points[1]);
    }
}

TEST_F(CFOLineShapeTest, FilledArrowHeadIsPaintedAndHit) {
    auto line = MakeLine({{10, 50}, {100, 50}});
    // Kind 5 is drawn as a filled head at the last point, (100,50).
    line->SetEndArrowKind(5);
    line->UpdateCursorAndEnds();
    QImage image = WhiteImage();
    {
        DeviceContext dc(&image);
        line->OnDraw(&dc);
    }
    // Masking with 0xFFFFFF drops the alpha byte of an RGB32 pixel, so only the colour is
    // compared.
    EXPECT_EQ(image.pixel(95, 52) & 0xFFFFFF, 0u) << "inside the filled head";
    EXPECT_EQ(image.pixel(50, 53) & 0xFFFFFF, 0xFFFFFFu) << "beside the line";
    // The area is rebuilt after the ends exist, so it covers the head: (95,53) lies inside the
    // head but 3 off the line, and it hits at tolerance 0.
    line->UpdateArea();
    EXPECT_TRUE(line->GetArea(0).HitTest(95, 53, 0));
    EXPECT_FALSE(line->GetArea(0).HitTest(50, 53, 0));
    EXPECT_GT(line->GetPositionRect().bottom, 50) << "the bounds include the head";
}

TEST_F(CFOLineShapeTest, EndKindSettersAndObjectsKeepTheKindProperty) {
    CFOLineShape line;
    // Reads a kind property straight from the properties, independent of whether an end object
    // exists.
    const auto kindOf = [&](int prop) {
        FO_VALUE v;
        line.GetCompProperties()->GetValue(v, prop);
        return v.m_nValue;
    };
    // Kind 40 is stored without any end object being made, and deleting the missing object keeps
    // the stored kind.
    line.SetStartArrowKind(40);
    EXPECT_EQ(kindOf(FOProp::StartArrowKind), 40);
    EXPECT_EQ(line.GetStartEndObject(), nullptr);
    line.DeleteStartEndObject();
    EXPECT_EQ(kindOf(FOProp::StartArrowKind), 40);

    line.SetStartArrowKind(3);
    ASSERT_NE(line.GetStartEndObject(), nullptr);
    // Clearing an end through the object setter or through Delete*EndObject resets its kind to 0.
    line.SetStartEndObject(nullptr);
    EXPECT_EQ(kindOf(FOProp::StartArrowKind), 0);
    EXPECT_EQ(line.GetStartEndObject(), nullptr);

    line.SetEndArrowKind(7);
    line.DeleteEndEndObject();
    EXPECT_EQ(kindOf(FOProp::EndArrowKind), 0);

    // Replacing an end by itself keeps it alive (ASan would report a use after free).
    line.SetEndArrowKind(5);
    CFOBaseEndObject* pEnd = line.GetEndEndObject();
    // The same object is passed back in, and it must stay the current end with a single reference
    // and remain usable.
    line.SetEndEndObject(pEnd);
    EXPECT_EQ(line.GetEndEndObject(), pEnd);
    EXPECT_EQ(pEnd->GetRefCount(), 1);
    pEnd->SetLength(30);
    EXPECT_EQ(line.GetEndEndObject()->GetLength(), 30);
}

TEST_F(CFOLineShapeTest, SolidZeroWidthPenMeansNoLine) {
    CFOLineShape line;
    CFOCompProperties* pProps = line.GetCompProperties();
    // A solid pen of width 0 makes the properties report no line once UpdateCursorAndEnds runs; a
    // dashed pen of width 0 does not.
    pProps->SetPenWidth(0);
    line.UpdateCursorAndEnds();
    EXPECT_TRUE(pProps->IsNoLine());
    pProps->SetPenWidth(2);
    line.UpdateCursorAndEnds();
    EXPECT_FALSE(pProps->IsNoLine());
    pProps->SetPenStyle(platform::PS_DASH);
    pProps->SetPenWidth(0);
    line.UpdateCursorAndEnds();
    EXPECT_FALSE(pProps->IsNoLine());
}

TEST_F(CFOLineShapeTest, OnePointLinesDrawNothingAndKeepTheirEnds) {
    for (const bool bRightAngle : {false, true}) {
        // A one-point line with ends and a shadow, with and without routing, has bounds of a
        // single point and must leave the canvas untouched. Moving its only point still succeeds.
        auto line = MakeLine({{40, 30}});
        line->SetRightAngle(bRightAngle);
        line->SetStartArrowKind(5);
        line->SetEndArrowKind(11);
        line->UpdateCursorAndEnds();
        // The shadow is switched on after the ends are built, so drawing runs with it on.
        line->GetCompProperties()->SetValue(FOProp::ShadowOn, IntValue(1));
        ASSERT_NE(line->GetStartEndObject(), nullptr);
        line->UpdateArea();
        EXPECT_EQ(line->GetPositionRect(), Rect(40, 30, 40, 30));
        QImage image = WhiteImage(100, 100);
        {
            DeviceContext dc(&image);
            line->OnDraw(&dc);
            line->BeginTracking();
            line->DrawTracking(&dc);
        }
        QImage white = WhiteImage(100, 100);
        EXPECT_EQ(image, white);
        EXPECT_TRUE(line->MovePoint(0, 5, 5));
        EXPECT_TRUE(line->TrackMovePoint(0, 1, 1));
    }
    // A line with no points draws and builds its area without effect, refuses to move point 0 and
    // refuses a null point array.
    CFOLineShape empty;
    QImage image = WhiteImage(10, 10);
    DeviceContext dc(&image);
    empty.OnDraw(&dc);
    empty.UpdateArea();
    EXPECT_FALSE(empty.MovePoint(0, 1, 1));
    EXPECT_FALSE(empty.SetPoints(nullptr, 3));
}

TEST_F(CFOLineShapeTest, CopiesKeepPointsFlagKindsAndEndSizes) {
    auto line = MakeLine({{0, 0}, {50, 0}, {50, 50}}, false);
    // The flag is set after the points, so these already axis-parallel points are kept as given.
    line->SetRightAngle(true);
    line->GetCompProperties()->SetPenWidth(3);
    line->SetStartArrowKind(5);
    line->SetEndArrowKind(13);
    line->UpdateCursorAndEnds();
    // A start colour that differs from the default shows that each end's own fields are copied,
    // not rebuilt from the kind.
    line->GetStartEndObject()->SetLineColor(0x123456);
    ASSERT_EQ(line->GetStartEndObject()->GetWidth(), 8);
    ASSERT_EQ(line->GetStartEndObject()->GetLength(), 12);

    Owned<CFODrawShape> clone(line->Clone());
    auto* pCopy = dynamic_cast<CFOLineShape*>(clone.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(PointsOf(*pCopy), PointsOf(*line));
    EXPECT_TRUE(pCopy->IsRightAngle());
    // Each copied end must be a separate object of the same class, with the same sizes, colour and
    // line width.
    for (const bool bStart : {true, false}) {
        CFOBaseEndObject* a = bStart ? line->GetStartEndObject() : line->GetEndEndObject();
        CFOBaseEndObject* b = bStart ? pCopy->GetStartEndObject() : pCopy->GetEndEndObject();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->GetRuntimeClass(), b->GetRuntimeClass());
        EXPECT_EQ(a->GetWidth(), b->GetWidth());
        EXPECT_EQ(a->GetLength(), b->GetLength());
        EXPECT_EQ(a->GetLineColor(), b->GetLineColor());
        EXPECT_EQ(a->GetLineWidth(), b->GetLineWidth());
    }
    // A copy's bounds come with its area, as for every copied shape; then the records agree.
    line->UpdateArea();
    pCopy->UpdateArea();
    EXPECT_EQ(RecordOf(*pCopy), RecordOf(*line));
}

// ---- The record of the line family ----

namespace {

// The name becomes the test name suffix, and make returns a new shape that the caller owns.
struct FamilyCase {
    const char* name;
    std::function<CFODrawShape*()> make;
};

// A shape of the family with every field of the line's record away from its default.
CFODrawShape* Distinct(CFODrawShape* shape) {
    // All three family classes are used through FOLineShapeCore. Each call below moves one
    // recorded field off its default, so a field that is lost in the round trip changes the bytes.
    auto* pLine = dynamic_cast<FOLineShapeCore*>(shape);
    // The large, uneven coordinates give the first point distinctive bytes in the record, which
    // the hostile test searches for.
    const Points points{{0x12345, -7}, {300, 40}, {-20, 0x00FEDCBA}};
    pLine->SetPointsArray(points);
    pLine->Offset(3, -4);
    pLine->SetRightAngle(true);
    pLine->GetCompProperties()->SetPenWidth(2);
    pLine->SetStartArrowKind(5);
    pLine->SetEndArrowKind(39);
    pLine->UpdateCursorAndEnds();
    pLine->UpdateArea();
    // Only the brush stroke has brush style and half width, so only it gets them set.
    if (auto* pPaint = dynamic_cast<CFOPaintLineShape*>(shape)) {
        pPaint->SetBrushStyle(3);
        pPaint->SetBrushHalfWidth(17);
    }
    return shape;
}

class LineRecordTest : public ::testing::TestWithParam<FamilyCase> {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

TEST_P(LineRecordTest, RoundTripsByteExactly) {
    // The record is read into a fresh shape of the same class. It must consume every byte and then
    // store back to the identical bytes.
    Owned<CFODrawShape> source(Distinct(GetParam().make()));
    const QByteArray bytes = RecordOf(*source);

    Owned<CFODrawShape> read(GetParam().make());
    Archive in(bytes);
    read->Serialize(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(RecordOf(*read), bytes);
    EXPECT_EQ(PointsOf(*read), PointsOf(*source));

    // As an archived object, created by its class name.
    Archive out;
    // WriteObject records the class name with the object, so ReadObjectAs can create the right
    // class; this needs the registered classes.
    out.WriteObject(source.get());
    Archive objectIn(out.Bytes());
    Owned<CFODrawShape> created(objectIn.ReadObjectAs<CFODrawShape>());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), source->GetRuntimeClass());
    EXPECT_EQ(RecordOf(*created), bytes);
}

TEST_P(LineRecordTest, TruncatedRecordsFailAndLeaveTheShapeAsItWas) {
    Owned<CFODrawShape> source(Distinct(GetParam().make()));
    const QByteArray bytes = RecordOf(*source);
    Owned<CFODrawShape> target(GetParam().make());
    auto* pTarget = dynamic_cast<FOLineShapeCore*>(target.get());
    // The target gets its own points and start end, so a partly applied load would show up as a
    // changed record.
    pTarget->SetPointsArray({{1, 2}, {3, 4}});
    pTarget->SetStartArrowKind(3);
    const QByteArray before = RecordOf(*target);
    // Every cut inside the line's own fields and the line ends, and a sample of cuts in the draw shape's part.
    for (qsizetype cut = 0; cut < bytes.size(); cut += cut + 200 < bytes.size() ? 37 : 1) {
        Archive in(bytes.left(cut));
        EXPECT_THROW(target->Serialize(in), ArchiveException) << cut;
        EXPECT_EQ(RecordOf(*target), before) << cut;
    }
}

TEST_P(LineRecordTest, HostileRecordsFailCleanly) {
    Owned<CFODrawShape> source(Distinct(GetParam().make()));
    QByteArray bytes = RecordOf(*source);
    Owned<CFODrawShape> target(GetParam().make());
    const QByteArray before = RecordOf(*target);
    // Each hostile record must throw, and the target's record must stay byte-identical to its
    // state before the load.
    const auto expectRefused = [&](const QByteArray& record) {
        Archive in(record);
        EXPECT_THROW(target->Serialize(in), ArchiveException);
        EXPECT_EQ(RecordOf(*target), before);
    };

    // A huge point count: the count field precedes the point-editing flag, a 1 and the first point.
    const QByteArray firstPoint = QByteArray::fromHex("45230100f9ffffff");
    // indexOf gives -1 when the bytes are absent; the assertion also ensures that the 4 bytes
    // written 12 before the point lie inside the record.
    const qsizetype at = bytes.indexOf(firstPoint);
    ASSERT_GT(at, 12);
    // Each count (the largest int, a negative count and 2^28) overwrites the count field in place,
    // with the rest of the record unchanged.
    for (const int32_t count : {0x7FFFFFFF, -1, 0x10000000}) {
        QByteArray hostile = bytes;
        qToLittleEndian(count, hostile.data() + at - 12);
        expectRefused(hostile);
    }

    // An object that is not a line end where the start end stands.
    {
        Archive ar;
        // Only the draw shape's part is written, followed by one int field; then a CFOMatrix
        // stands in the start end's slot and null in the end's.
        source->CFODrawShape::Serialize(ar);
        ar << int32_t(1);
        CFOMatrix notAnEnd;
        ar.WriteObject(&notAnEnd);
        ar.WriteObject(nullptr);
        expectRefused(ar.Bytes());
    }
}

TEST_P(LineRecordTest, OneEndObjectNamedTwiceIsShared) {
    Owned<CFODrawShape> source(Distinct(GetParam().make()));
    Archive ar;
    source->CFODrawShape::Serialize(ar);
    // A hand-built record: the draw shape's part, one int field and then the same end object
    // twice.
    ar << int32_t(0);
    CFOBaseEndObject* pEnd = FOCreateEndObject(5);
    pEnd->SetLength(33);
    ar.WriteObject(pEnd);
    ar.WriteObject(pEnd);           // a back-reference
    ar << int32_t(1) << int32_t(9); // the brush stroke's fields; the others leave them unread
    // The archive already holds the object's bytes, so the end can be freed before the record is
    // read.
    delete pEnd;

    Owned<CFODrawShape> target(GetParam().make());
    Archive in(ar.Bytes());
    // Reading resolves the back-reference to the one object, which both ends then hold with two
    // references; its length of 33 comes from the record.
    target->Serialize(in);
    auto* pLine = dynamic_cast<FOLineShapeCore*>(target.get());
    ASSERT_NE(pLine->GetStartEndObject(), nullptr);
    EXPECT_EQ(pLine->GetStartEndObject(), pLine->GetEndEndObject());
    EXPECT_EQ(pLine->GetStartEndObject()->GetRefCount(), 2);
    EXPECT_EQ(pLine->GetEndEndObject()->GetLength(), 33);
    // Drawing with the shared end must work, and destroying the shape at scope end releases both
    // references.
    pLine->UpdateArea();
    QImage image = WhiteImage();
    DeviceContext dc(&image);
    target->OnDraw(&dc);
    // Dropping the shape lets go of both references (ASan checks the rest).
}

// The same record tests run for the line, the pen stroke and the brush stroke, named by
// FamilyCase::name.
INSTANTIATE_TEST_SUITE_P(Family, LineRecordTest,
                         ::testing::Values(FamilyCase{"Line", [] { return new CFOLineShape; }},
                                           FamilyCase{"PenStroke", [] { return new CFOFreeLineShape; }},
                                           FamilyCase{"BrushStroke", [] { return new CFOPaintLineShape; }}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A line whose own record its reader refuses: its extra field is stored as 1 and read only as 0.
class CRefusedRecordLine : public CFOLineShape {
protected:
    // Storing writes 1 while loading accepts only 0, so this class can never read back its own
    // record.
    void SerializeExtra(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << int32_t(1);
            return;
        }
        int32_t value = 0;
        ar >> value;
        if (value != 0)
            throw ArchiveException(ArchiveException::Generic);
    }
};

} // namespace

// A failed load into a line leaves it as it was without reading anything back: even a line whose own record would
// not read back fails once (no restore that fails and is tried again) and keeps its points, ends and fields.
TEST_F(CFOLineShapeTest, FailedLoadIntoALineWhoseRecordIsRefusedEndsAndKeepsTheLine) {
    // The points and start end give the line a state that a rollback would have to restore.
    CRefusedRecordLine line;
    line.SetPointsArray({{1, 2}, {30, 40}, {-5, 60}});
    line.SetStartArrowKind(5);
    line.UpdateArea();
    const QByteArray before = RecordOf(line);
    {
        CRefusedRecordLine other;
        Archive in(before);
        // A second object of the same class must fail to read the first line's record.
        EXPECT_THROW(other.Serialize(in), ArchiveException);
    }

    auto source = MakeLine({{100, 100}, {200, 250}});
    source->SetEndArrowKind(3);
    // A plain line's record: its end is where this line's extra field would be (the last part read fails).
    const QByteArray other = RecordOf(*source);
    // The full plain record ends where this class's extra field would be read, so even the whole
    // record fails. The shorter cuts fail earlier, and after each one the line must still store
    // its old record.
    for (const qsizetype cut : {other.size(), other.size() - 2, other.size() / 2, qsizetype(10), qsizetype(0)}) {
        Archive in(other.left(cut));
        EXPECT_THROW(line.Serialize(in), ArchiveException) << cut;
        EXPECT_EQ(RecordOf(line), before) << cut;
    }
    EXPECT_EQ(PointsOf(line), (Points{{1, 2}, {30, 40}, {-5, 60}}));
    ASSERT_NE(line.GetStartEndObject(), nullptr);
    EXPECT_EQ(line.GetEndEndObject(), nullptr);

    // A record that reads to its end is taken over whole.
    QByteArray good = other;
    good.append(QByteArray(4, '\0'));
    Archive in(good);
    line.Serialize(in);
    EXPECT_EQ(PointsOf(line), PointsOf(*source));
    EXPECT_NE(line.GetEndEndObject(), nullptr);
}

TEST_F(CFOLineShapeTest, RecordsOfOneClassAreNotReadAsAnother) {
    // A line record read as a pen stroke must be refused by class. The pen stroke is not a kind of
    // line, while the brush stroke is a kind of pen stroke.
    auto line = MakeLine({{0, 0}, {5, 5}});
    Archive out;
    out.WriteObject(line.get());
    Archive in(out.Bytes());
    EXPECT_THROW(in.ReadObjectAs<CFOFreeLineShape>(), ArchiveException);
    CFOFreeLineShape stroke;
    EXPECT_FALSE(stroke.IsKindOf(&CFOLineShape::classInfo));
    CFOPaintLineShape brush;
    EXPECT_TRUE(brush.IsKindOf(&CFOFreeLineShape::classInfo));
}
