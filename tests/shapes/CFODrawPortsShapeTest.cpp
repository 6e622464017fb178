// The filled-shape base through the rectangle (its simplest concrete shape): ports created, found, removed and
// carried along by every change of geometry, copies and records with their ports, and damaged port records.
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

// Serializes the shape into a fresh archive and returns the bytes. The tests compare these bytes
// to show that two shapes hold the same state, or that a failed read left a shape unchanged.
QByteArray Record(CFODrawShape& shape) {
    Archive ar;
    shape.Serialize(ar);
    return ar.Bytes();
}

// Copies the current points out of the shape, so a later comparison sees the values at this moment
// and not whatever the shape holds by then.
std::vector<Point> Points(const CFODrawShape& shape) {
    return std::vector<Point>(shape.GetPoints(), shape.GetPoints() + shape.GetPointCount());
}

// Creates the shape over the rectangle with empty text. As the first test shows, this gives it
// exactly one port, at the centre.
std::unique_ptr<CFORectShape> MakeRect(const Rect& r) {
    auto shape = std::make_unique<CFORectShape>();
    shape->Create(r, QString());
    return shape;
}

class CFODrawPortsShapeTest : public ::testing::Test {
protected:
    // Registers the shape classes before each test. The tests that read archived objects back with
    // `>>` and create them by class rely on this.
    void SetUp() override { RegisterShapeClasses(); }
};

TEST_F(CFODrawPortsShapeTest, CreatedShapeHasOneCentrePortOwnedAndReferencedOnce) {
    auto shape = MakeRect(Rect(0, 0, 100, 60));
    ASSERT_EQ(shape->GetPortCount(), 1);
    CFOPortShape* port = shape->GetPortAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetOwner(), shape.get());
    EXPECT_EQ(port->GetRefCount(), 1);
    // The centre of (0,0,100,60) is (50,30).
    EXPECT_EQ(port->GetLinkPoint(), Point(50, 30));
    EXPECT_EQ(shape->FindCenterPort(), port);
    // FindPortByPosition takes coordinates relative to the shape. (0.5,0.5) is where the centre
    // port sits, and (0.5,0.25) matches no port.
    EXPECT_EQ(shape->FindPortByPosition(0.5, 0.5), port);
    EXPECT_EQ(shape->FindPortByPosition(0.5, 0.25), nullptr);
    // An index out of range finds nothing.
    EXPECT_EQ(shape->GetPortAt(-1), nullptr);
    EXPECT_EQ(shape->GetPortAt(1), nullptr);
    // Without links, link walking finds nothing.
    CFOCompList list;
    // Both walks return a count of 0 and add nothing to the list.
    EXPECT_EQ(shape->CollectAllLinks(list), 0);
    EXPECT_EQ(shape->CollectAllConnected(list), 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(CFODrawPortsShapeTest, DefaultPortCodesAndPortsAtPoints) {
    auto shape = MakeRect(Rect(0, 0, 100, 60));
    // Each case pairs a default port code with its link point on the 100x60 rectangle. Code 0 is
    // the centre, and 1 to 8 go clockwise from the top-left corner through corners and side
    // midpoints. Codes 9 and -3 land on (0,0), as code 1 does.
    const struct {
        int code;
        Point at;
    } cases[] = {{0, {50, 30}}, {1, {0, 0}},  {2, {50, 0}}, {3, {100, 0}}, {4, {100, 30}}, {5, {100, 60}},
                 {6, {50, 60}}, {7, {0, 60}}, {8, {0, 30}}, {9, {0, 0}},   {-3, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(shape->CreateDefaultPort(c.code)->GetLinkPoint(), c.at) << c.code;
    // The relative position is the offset over the size: 25/100 = 0.25 and 45/60 = 0.75.
    CFOPortShape* p = shape->CreatePortAtPoint(Point(25, 45));
    EXPECT_DOUBLE_EQ(p->GetRelX(), 0.25);
    EXPECT_DOUBLE_EQ(p->GetRelY(), 0.75);
    // The count is the centre port, plus eleven default ports, plus one at a point: 13.
    EXPECT_EQ(shape->GetPortCount(), 13);
}

// The 200x200 rectangle gets the centre port at (100,100) and a corner port at (0,0). A point on a
// port's own square finds that port. Any other point finds the nearest port, but only from a
// 20-unit inset: x = 19 finds nothing and x = 21 finds a port.
TEST_F(CFODrawPortsShapeTest, FindPortAtUsesHitTestThenNearestInsideTheBorder) {
    auto shape = MakeRect(Rect(0, 0, 200, 200));
    CFOPortShape* centre = shape->GetPortAt(0);
    CFOPortShape* corner = shape->CreateDefaultPort(1);    // (0, 0)
    EXPECT_EQ(shape->FindPortAt(Point(2, 2)), corner);     // the port's own square
    EXPECT_EQ(shape->FindPortAt(Point(10, 150)), nullptr); // in the 20-unit border
    EXPECT_EQ(shape->FindPortAt(Point(19, 150)), nullptr);
    // (21,150) lies about 94 from the centre port and about 151 from the corner, so the centre
    // wins.
    EXPECT_EQ(shape->FindPortAt(Point(21, 150)), centre); // nearest inside
    // (30,30) lies about 42 from the corner and about 99 from the centre.
    EXPECT_EQ(shape->FindPortAt(Point(30, 30)), corner);
    // 180 is 200 minus the 20-unit border, so the inset ends before 180. 250 lies outside the
    // shape altogether.
    EXPECT_EQ(shape->FindPortAt(Point(180, 100)), nullptr); // right edge excluded
    EXPECT_EQ(shape->FindPortAt(Point(250, 100)), nullptr);
}

TEST_F(CFODrawPortsShapeTest, PortsFollowEveryChangeOfGeometry) {
    auto shape = MakeRect(Rect(0, 0, 100, 60));
    CFOPortShape* port = shape->GetPortAt(0);
    // The offset carries the centre (50,30) to (60,50).
    shape->Offset(10, 20);
    EXPECT_EQ(port->GetLinkPoint(), Point(60, 50));
    // Scaling by 2 about (10,20) gives x = 10 + 2*(60-10) = 110 and y = 20 + 2*(50-20) = 80.
    shape->Scale(2, 2, 10, 20);
    EXPECT_EQ(port->GetLinkPoint(), Point(110, 80));
    // The rotation is about the port's own point, so the port and the bound centre stay at
    // (110,80).
    shape->Rotate(900, 110, 80);
    EXPECT_EQ(port->GetLinkPoint(), Point(110, 80));
    EXPECT_EQ(shape->GetBoundRect().CenterPoint(), Point(110, 80));

    // Tracking moves the port's tracking copy, not the port.
    shape->BeginTracking();
    // The tracking copy moves by (5,5), from (110,80) to (115,85).
    shape->TrackOffset(5, 5, 0, 0);
    EXPECT_EQ(port->GetTrackPoints()[0], Point(115, 85));
    EXPECT_EQ(port->GetLinkPoint(), Point(110, 80));

    // FitToRect: nothing for an empty rectangle; else the bounds become the rectangle and the port its centre.
    const std::vector<Point> before = Points(*shape);
    // The target (10,10,10,50) has zero width, so it counts as empty.
    shape->FitToRect(Rect(10, 10, 10, 50));
    EXPECT_EQ(Points(*shape), before);
    // The bounds become 10..60 by 10..110, so the centre port lands at ((10+60)/2, (10+110)/2) =
    // (35,60).
    shape->FitToRect(Rect(10, 10, 60, 110));
    EXPECT_EQ(shape->GetPositionRect(), Rect(10, 10, 60, 110));
    EXPECT_EQ(port->GetLinkPoint(), Point(35, 60));

    // A shape without width cannot be fitted by scaling and is left alone.
    auto flat = MakeRect(Rect(10, 10, 10, 50));
    const std::vector<Point> flatBefore = Points(*flat);
    flat->FitToRect(Rect(0, 0, 40, 40));
    EXPECT_EQ(Points(*flat), flatBefore);
}

TEST_F(CFODrawPortsShapeTest, PointIndexOutOfRangeReportsFailureAndChangesNothing) {
    auto shape = MakeRect(Rect(0, 0, 100, 60));
    const std::vector<Point> before = Points(*shape);
    const Point port = shape->GetPortAt(0)->GetLinkPoint();
    // A rectangle has points 0 to 3, so -1, 4 and 100 are all out of range for both the direct
    // move and the tracking move.
    for (int i : {-1, 4, 100}) {
        EXPECT_FALSE(shape->MovePoint(i, 5, 5)) << i;
        EXPECT_FALSE(shape->TrackMovePoint(i, 5, 5)) << i;
    }
    EXPECT_EQ(Points(*shape), before);
    EXPECT_EQ(shape->GetPortAt(0)->GetLinkPoint(), port);
    // Point 2 is the bottom-right corner (100,60). Moving it by (10,0) gives (110,60).
    EXPECT_TRUE(shape->MovePoint(2, 10, 0));
    EXPECT_EQ(shape->GetPoints()[2], Point(110, 60));
}

TEST_F(CFODrawPortsShapeTest, RemovingPortsTouchesOnlyOwnPorts) {
    auto a = MakeRect(Rect(0, 0, 100, 60));
    auto b = MakeRect(Rect(0, 0, 100, 60));
    CFOPortShape* foreign = b->GetPortAt(0);
    // A port owned by another shape is refused, and so is null. Neither call changes this shape's
    // ports or the other port's owner.
    EXPECT_FALSE(a->RemovePort(foreign));
    EXPECT_FALSE(a->RemovePort(nullptr));
    EXPECT_EQ(a->GetPortCount(), 1);
    EXPECT_EQ(foreign->GetOwner(), b.get());

    CFOPortShape* own = a->GetPortAt(0);
    own->AddRef(); // keep it alive to look at it after removal
    EXPECT_TRUE(a->RemovePort(own));
    EXPECT_EQ(a->GetPortCount(), 0);
    // Removal detaches the port: the owner pointer is cleared, and the shape drops its own
    // reference.
    EXPECT_EQ(own->GetOwner(), nullptr);
    // The count was 1 at creation and 2 after AddRef. Removal released one reference, so this
    // Release brings it to 0.
    EXPECT_EQ(own->Release(), 0);
}

TEST_F(CFODrawPortsShapeTest, CopiesCloneTheirPortsForTheNewShape) {
    auto source = MakeRect(Rect(0, 0, 100, 60));
    // Code 2 adds the top-middle port, so the source has two ports to clone.
    source->CreateDefaultPort(2);
    std::unique_ptr<CFODrawShape> clone(source->Clone());
    auto* copy = dynamic_cast<CFORectShape*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetPortCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CFOPortShape* mine = copy->GetPortAt(i);
        CFOPortShape* theirs = source->GetPortAt(i);
        // The copy holds its own new port objects, owned by the copy, at the same link points and
        // relative positions as the source's.
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(mine->GetOwner(), copy);
        EXPECT_EQ(theirs->GetOwner(), source.get());
        EXPECT_EQ(mine->GetLinkPoint(), theirs->GetLinkPoint());
        EXPECT_EQ(mine->GetRelY(), theirs->GetRelY());
    }
    // The two records match byte for byte, ports included.
    EXPECT_EQ(Record(*copy), Record(*source));
}

TEST_F(CFODrawPortsShapeTest, DrawsPortsOnlyWhenTheDrawStateAsksForThem) {
    auto shape = MakeRect(Rect(10, 10, 50, 50));
    // Draws the shape under the given draw state into a fresh white 60x60 image and returns the
    // image.
    const auto draw = [&](int state) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        shape->SetDrawState(state);
        DeviceContext dc(&image);
        shape->OnDraw(&dc);
        return image;
    };
    // Fill type 0 leaves the body unpainted, so only drawn ports can change the centre pixel
    // (30,30), where the centre port sits.
    FO_VALUE hollow;
    hollow.m_nType = FOValueKind::Int;
    hollow.m_nValue = 0;
    shape->SetPropValue(FOProp::FillType, hollow);
    const QImage without = draw(0);
    const QImage with = draw(1);
    EXPECT_EQ(without.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_NE(with.pixelColor(30, 30), QColor(Qt::white));
}

// ---- Records ----

TEST_F(CFODrawPortsShapeTest, RecordWithTwoPortsRoundTripsByteExactly) {
    // Port code 5 puts a second port at the bottom-right corner. The rotation gives the record a
    // transform that is not the identity.
    auto shape = MakeRect(Rect(3, 4, 80, 70));
    shape->CreateDefaultPort(5);
    shape->Rotate(300, 10, 10);
    const QByteArray bytes = Record(*shape);

    // WriteObject writes the shape as an archived object, which the typed `>>` reads back as a new
    // CFORectShape.
    Archive out;
    out.WriteObject(shape.get());
    Archive in(out.Bytes());
    CFODrawShape* read = nullptr;
    in >> read;
    ASSERT_NE(read, nullptr);
    // The test owns the object the reader created, and the unique_ptr deletes it at the end.
    std::unique_ptr<CFODrawShape> owned(read);
    auto* copy = dynamic_cast<CFORectShape*>(read);
    ASSERT_NE(copy, nullptr);
    // The read consumed exactly the bytes that were written, no fewer.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Record(*copy), bytes);
    ASSERT_EQ(copy->GetPortCount(), 2);
    EXPECT_EQ(copy->GetPortAt(1)->GetOwner(), copy);
    // The read port is referenced once, by its new owner only.
    EXPECT_EQ(copy->GetPortAt(1)->GetRefCount(), 1);
    EXPECT_EQ(copy->GetPortAt(1)->GetLinkPoint(), shape->GetPortAt(1)->GetLinkPoint());
}

TEST_F(CFODrawPortsShapeTest, DamagedPortRecordsFailCleanly) {
    auto source = MakeRect(Rect(0, 0, 50, 40));
    const QByteArray good = Record(*source);
    Archive drawPart;
    // Calls only the base class part of Serialize, which gives the bytes that come before the port
    // count. Each damaged case appends a count and some port data to this head.
    source->CFODrawShape::Serialize(drawPart);
    const QByteArray head = drawPart.Bytes(); // the draw-shape record; the port count follows
    // Builds a record from the head, an int32 port count, and the given following bytes.
    const auto withCount = [&](int32_t n, const QByteArray& rest) {
        Archive a;
        a << n;
        return head + a.Bytes() + rest;
    };
    // Archives each object with WriteObject, the same way the port list is written.
    const auto objects = [](std::initializer_list<const platform::SerializableObject*> list) {
        Archive a;
        for (const auto* o : list)
            a.WriteObject(o);
        return a.Bytes();
    };
    CFOMatrix matrix;
    CFORectShape rect;
    CFOPortShape port;
    QByteArray nanPort = objects({&port});
    const double nan = std::nan("");
    // Overwrites the final 8 bytes of the archived port, a double, with NaN.
    memcpy(nanPort.data() + nanPort.size() - 8, &nan, 8);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"negative count", withCount(-1, {})},
        {"huge count", withCount(0x7FFFFFFF, objects({&port}))},
        {"another class", withCount(1, objects({&matrix}))},
        {"a shape in place of a port", withCount(1, objects({&rect}))},
        {"one port twice", withCount(2, objects({&port, &port}))},
        {"port without a position", withCount(1, nanPort)},
    };
    // Every proper prefix of a good record, from 0 bytes up to one byte short, must fail too.
    for (int n = 0; n < good.size(); ++n)
        cases.push_back({"truncated", good.left(n)});

    for (const Case& c : cases) {
        // Each target carries a second port, code 3. After the failed read, its record and that
        // port's owner must be exactly as before, so no partial port list is left behind.
        auto target = MakeRect(Rect(5, 5, 30, 30));
        target->CreateDefaultPort(3);
        const QByteArray before = Record(*target);
        Archive in(c.bytes);
        EXPECT_THROW(target->Serialize(in), ArchiveException) << c.name << " " << c.bytes.size();
        EXPECT_EQ(Record(*target), before) << c.name;
        EXPECT_EQ(target->GetPortAt(1)->GetOwner(), target.get()) << c.name;
    }
}

} // namespace
