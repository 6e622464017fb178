// The draw shape through a small concrete shape (a filled polygon): its data model and property objects, geometry
// that never accumulates rounding, handles and tracking (also on shapes with no or one point), hit areas, the drawing
// chain, the record (byte-exact round trip, truncated and hostile records), reference counting, cursor and links.
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOTypedShapeObList.h"
#include "annotation/shapes/FODrawStyle.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"
#include "platform/Folders.h"

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

// A filled polygon: the smallest concrete shape, as the annotation shapes are built.
class CTestPolyShape : public CFODrawShape {
    // Together with ORV_IMPLEMENT_SERIAL below, this gives the class a classInfo with CFODrawShape
    // as its base. The record test compares a read object's runtime class against it.
    ORV_DECLARE_SERIAL(CTestPolyShape)

public:
    // Both constructors turn on free transform. The record test reads this flag back as the first
    // int32, with the value 1.
    CTestPolyShape() { SetCanFreeTransform(true); }
    // The base copy constructor copies the points, transform and properties. Clone relies on it.
    CTestPolyShape(const CTestPolyShape& source) : CFODrawShape(source) { SetCanFreeTransform(true); }
    // The destructor sets the flag the test passes in, so the lifetime test can observe deletion
    // without touching the freed object.
    ~CTestPolyShape() override {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    CTestPolyShape* Clone() const override { return new CTestPolyShape(*this); }

    // Both overrides draw from m_points, the current points. The drawing test shows the shadow
    // appears offset while the points stay unchanged.
    void DrawShadow(DeviceContext* pDC) override { DrawShadowPolygon(pDC, m_points.data(), m_nPointCount); }
    void DrawBody(DeviceContext* pDC) override {
        CFOCompProperties* p = GetCompProperties();
        // Fills with the fill colour, pattern colour and brush type taken from the style record.
        FillPolygon(pDC, m_points.data(), m_nPointCount, p->GetFillColor(), p->GetPatternColor(), p->GetBrushType());
    }
    // A record from elsewhere could bring several objects of one id.
    void AppendPropertiesUnchecked(const CFOBaseProperties& props) { m_properties.push_back(props.Clone()); }

    // Stays null unless a test sets it.
    bool* m_pDestroyed = nullptr;
};
ORV_IMPLEMENT_SERIAL(CTestPolyShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

namespace {

// Colours in COLORREF form, compared with image pixels through platform::FromQColor.
constexpr platform::COLORREF kRed = 0x0000FF;
constexpr platform::COLORREF kWhite = 0xFFFFFF;
constexpr platform::COLORREF kShadow = 0x00FF00;

// Sets both m_nValue and m_bValue, so the value carries the number whichever field the property
// reads.
FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    value.m_bValue = v;
    return value;
}

// Fails the test if the shape does not know the id. A Bool value is read as 0 or 1 from m_bValue.
int StyleInt(const CFODrawShape& shape, int id) {
    FO_VALUE v;
    EXPECT_TRUE(shape.GetPropValue(v, id));
    return v.m_nType == FOValueKind::Bool ? v.m_bValue : v.m_nValue;
}

std::vector<Point> Points(const CFODrawShape& shape) {
    return std::vector<Point>(shape.GetPoints(), shape.GetPoints() + shape.GetPointCount());
}

// The corners in the order top-left, top-right, bottom-right, bottom-left.
std::vector<Point> Rectangle(int l, int t, int r, int b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

// The shape with its points set and its area built, as a creation step leaves it.
std::unique_ptr<CTestPolyShape> MakeShape(const std::vector<Point>& points) {
    auto shape = std::make_unique<CTestPolyShape>();
    shape->SetPointsArray(points);
    // Builds the hit area from the points.
    shape->UpdateArea();
    return shape;
}

QByteArray Record(CFODrawShape& shape) {
    Archive ar;
    shape.Serialize(ar);
    return ar.Bytes();
}

// A view that records what the shape asks of it: the last invalidated rectangle and erase flag,
// how often the whole view was invalidated, how often a cursor was shown, and each message.
class RecordingView : public CFOViewServices {
public:
    void InvalidateView(bool bErase) override { lastErase = bErase, ++wholeCount; }
    void InvalidateLogicalRect(const Rect& rect, bool bErase) override { lastRect = rect, lastErase = bErase; }
    double GetZoomScale() const override { return 1.0; }
    void EndTextEdit() override {}
    void ShowShapeCursor(const QCursor&) override { ++cursorShown; }
    FOTextEditor* OpenTextEditor(CFODrawShape*, const Rect&, const FOTextEditorLook&) override { return nullptr; }
    void CloseTextEditor(FOTextEditor*) override {}
    void ShowMessage(const QString& text) override { messages.push_back(text); }

    std::vector<QString> messages;
    Rect lastRect;
    bool lastErase = false;
    int wholeCount = 0;
    int cursorShown = 0;
};

class CFODrawShapeTest : public ::testing::Test {
protected:
    // The default draw style is shared state that new shapes take, as the first data test shows.
    // It is saved here and restored in TearDown, so a test that changes it cannot affect later
    // tests.
    void SetUp() override {
        RegisterShapeClasses();
        FOGetDefaultDrawStyle(m_savedStyle);
    }
    void TearDown() override { FOSetDefaultDrawStyle(m_savedStyle); }

    FODrawStyle m_savedStyle;
};

// ---- Data model and property objects ----

TEST_F(CFODrawShapeTest, NewShapeHasOneStyleRecordTakingTheDefaultDrawStyle) {
    // Every field set here must appear in a shape constructed after FOSetDefaultDrawStyle.
    FODrawStyle style;
    style.m_nLineWidth = 7;
    style.m_crLineColor = kRed;
    style.m_nFillType = 1;
    style.m_bShadow = 1;
    style.m_nEndArrow = 3;
    style.m_strFaceName = QStringLiteral("Sans");
    FOSetDefaultDrawStyle(style);

    CTestPolyShape shape;
    ASSERT_EQ(shape.GetPropertiesCount(), 1);
    ASSERT_NE(shape.GetCompProperties(), nullptr);
    EXPECT_EQ(shape.GetPropertiesAt(0)->GetId(), FORecordId::Style);
    // The values 7, 1, 1 and 3 come from the style set above. The arrow sizes, word wrap and
    // horizontal alignment take these fixed values in a new style record.
    const std::pair<int, int> expected[] = {
        {FOProp::StartArrowWidth, 5}, {FOProp::EndArrowWidth, 5}, {FOProp::StartArrowLength, 6},
        {FOProp::EndArrowLength, 6},  {FOProp::WordWrap, 1},      {FOProp::HorzAlign, 1},
        {FOProp::LineWidth, 7},       {FOProp::FillType, 1},      {FOProp::ShadowOn, 1},
        {FOProp::EndArrowKind, 3},
    };
    for (const auto& [id, value] : expected)
        EXPECT_EQ(StyleInt(shape, id), value) << id;
    EXPECT_EQ(shape.GetCompProperties()->GetLineColor(), kRed);
    EXPECT_EQ(shape.GetFaceName(), QStringLiteral("Sans"));
    EXPECT_EQ(shape.IsUseBrush(), 1);
    EXPECT_EQ(shape.IsUseFont(), 0);
    // A new shape has no transform object until a geometry change, such as Offset, creates one.
    EXPECT_EQ(shape.GetMatrix(), nullptr);
}

TEST_F(CFODrawShapeTest, PropertyObjectsKeepOnePerIdAndRemoveTheLastDuplicate) {
    CTestPolyShape shape;
    // A second Style record is refused both by copy and by handing over ownership. A Page record
    // is new, so it is accepted.
    EXPECT_FALSE(shape.AddProperties(CFOCompProperties(FORecordId::Style)));
    EXPECT_EQ(shape.GetPropertiesCount(), 1);
    EXPECT_FALSE(shape.AddPropertiesTake(std::make_unique<CFOCompProperties>(FORecordId::Style)));
    EXPECT_TRUE(shape.AddPropertiesTake(std::make_unique<CFOBaseProperties>(FORecordId::Page)));
    EXPECT_EQ(shape.GetPropertiesCount(), 2);

    CFOCompProperties second(FORecordId::Style);
    second.SetPenWidth(42);
    // The shape now holds two Style records, and FindProperties returns the first.
    shape.AppendPropertiesUnchecked(second);
    CFOBaseProperties* first = shape.FindProperties(FORecordId::Style);
    // Removal takes the later duplicate. The first object is still the one found, and the width of
    // 42 from the appended one is gone.
    EXPECT_TRUE(shape.RemoveProperties(FORecordId::Style));
    EXPECT_EQ(shape.FindProperties(FORecordId::Style), first);
    EXPECT_NE(StyleInt(shape, FOProp::LineWidth), 42);
    EXPECT_FALSE(shape.RemoveProperties(4711));

    EXPECT_FALSE(shape.SetPropValue(4711, IntValue(1)));
    EXPECT_TRUE(shape.SetPropValue(FOProp::LineWidth, IntValue(9)));
    EXPECT_EQ(StyleInt(shape, FOProp::LineWidth), 9);

    CFOCompProperties replacement(FORecordId::Style);
    replacement.SetPenWidth(11);
    // The replacement takes the slot of the record with the same id. An id the shape does not hold
    // is refused.
    EXPECT_TRUE(shape.ReplaceProperties(replacement));
    EXPECT_EQ(shape.GetPropertiesAt(0)->GetId(), FORecordId::Style); // replaced in its place
    EXPECT_EQ(StyleInt(shape, FOProp::LineWidth), 11);
    EXPECT_FALSE(shape.ReplaceProperties(CFOBaseProperties(4711)));
}

TEST_F(CFODrawShapeTest, CloneOwnsCopiesOfPointsTransformAndStyle) {
    auto source = MakeShape(Rectangle(0, 0, 40, 20));
    source->Offset(5, 7);
    source->SetPropValue(FOProp::LineWidth, IntValue(6));
    source->SetHandle2(Point(3, 4));

    std::unique_ptr<CTestPolyShape> clone(source->Clone());
    EXPECT_EQ(Points(*clone), Points(*source));
    ASSERT_NE(clone->GetMatrix(), nullptr);
    EXPECT_NE(clone->GetMatrix(), source->GetMatrix());
    EXPECT_TRUE(*clone->GetMatrix() == *source->GetMatrix());
    EXPECT_NE(clone->GetCompProperties(), source->GetCompProperties());
    EXPECT_TRUE(clone->GetCompProperties()->IsEqual(*source->GetCompProperties()));
    EXPECT_EQ(clone->GetHandle2(), Point(3, 4));
    // The clone starts with a null position rectangle and no attached object.
    EXPECT_TRUE(clone->GetPositionRect().IsRectNull());
    EXPECT_EQ(clone->GetAttachedObject(), nullptr);

    // Moving the clone leaves the source's first point at (0,0)+(5,7).
    clone->Offset(100, 0);
    EXPECT_EQ(source->GetPoint(0), Point(5, 7));
}

// ---- Geometry ----

TEST_F(CFODrawShapeTest, MovesScalesAndRotationsDoNotAccumulateRounding) {
    // Odd coordinates at half scale land on halves: every move would round again if points were moved in place.
    auto shape = MakeShape({{1, 1}, {3, 1}, {5, 7}});
    // The originals stay (1,1), (3,1), (5,7), and the offsets only accumulate in the transform.
    // (5,7) scales to (2.5,3.5), becomes (102.5,-96.5) after the hundred moves, and is rounded
    // once to (103,-97).
    shape->Scale(0.5, 0.5, 0, 0);
    for (int i = 0; i < 100; ++i)
        shape->Offset(1, -1);
    EXPECT_EQ(Points(*shape), (std::vector<Point>{{101, -100}, {102, -100}, {103, -97}}));
    EXPECT_EQ(shape->GetOriginalPoints()[2], Point(5, 7));

    // 100 small rotations end where one rotation by their sum ends.
    auto many = MakeShape(Rectangle(100, 100, 300, 180));
    auto once = MakeShape(Rectangle(100, 100, 300, 180));
    // A hundred turns of 37 make 3700, and 3700 minus a full turn of 3600 leaves 100. The points
    // may differ by at most 1.
    for (int i = 0; i < 100; ++i)
        many->Rotate(37, 200, 140);
    once->Rotate(3700 - 3600, 200, 140);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(many->GetPoints()[i].x, once->GetPoints()[i].x, 1) << i;
        EXPECT_NEAR(many->GetPoints()[i].y, once->GetPoints()[i].y, 1) << i;
    }
}

TEST_F(CFODrawShapeTest, OffsetThenResetMakesTheMovedPointsTheOriginals) {
    auto shape = MakeShape({{10, 0}, {20, 5}});
    // The offset accumulates in the transform's dx and dy. The originals keep (10,0), while the
    // current point is (15,7).
    shape->Offset(5, 7);
    EXPECT_EQ(shape->GetMatrix()->GetDx(), 5);
    EXPECT_EQ(shape->GetMatrix()->GetDy(), 7);
    EXPECT_EQ(shape->GetOriginalPoints()[0], Point(10, 0));
    EXPECT_EQ(shape->GetPoints()[0], Point(15, 7));
    // The current points become the originals, and the transform returns to the identity.
    shape->ResetOriginalPoints();
    EXPECT_EQ(shape->GetOriginalPoints()[0], Point(15, 7));
    EXPECT_TRUE(shape->GetMatrix()->IsIdentity());

    auto turned = MakeShape({{10, 0}});
    // 900 is a quarter turn: (10,0) about the origin goes to (0,10).
    turned->Rotate(900, 0, 0);
    EXPECT_EQ(turned->GetPoints()[0], Point(0, 10));
}

TEST_F(CFODrawShapeTest, PointListEditsKeepTheTransformInvariant) {
    auto shape = MakeShape({{0, 0}, {10, 0}});
    shape->Offset(100, 0);
    // Index 2 equals the count, so the point is appended. Its original is the inverse of the
    // offset by 100, which gives (10,10).
    EXPECT_TRUE(shape->InsertPoint(2, Point(110, 10)));
    EXPECT_EQ(shape->GetOriginalPoints()[2], Point(10, 10));
    EXPECT_EQ(shape->GetPoints()[2], Point(110, 10));
    // 4 is past the count of 3, and -1 is below 0, so both are refused.
    EXPECT_FALSE(shape->InsertPoint(4, Point(0, 0)));
    EXPECT_FALSE(shape->InsertPoint(-1, Point(0, 0)));
    EXPECT_EQ(shape->GetPointCount(), 3);
    // The current first point (100,0) moved by (1,2) becomes (101,2).
    EXPECT_TRUE(shape->MovePoint(0, 1, 2));
    EXPECT_EQ(shape->GetPoints()[0], Point(101, 2));
    EXPECT_TRUE(shape->RemovePoint(1));
    EXPECT_EQ(Points(*shape), (std::vector<Point>{{101, 2}, {110, 10}}));
    EXPECT_FALSE(shape->RemovePoint(2));

    // A negative count is ignored. Growing to 3 leaves three points at (0,0), the earlier ones
    // included.
    shape->SetPointCount(-1);
    EXPECT_EQ(shape->GetPointCount(), 2);
    shape->SetPointCount(3);
    EXPECT_EQ(Points(*shape), (std::vector<Point>(3, Point(0, 0))));
}

TEST_F(CFODrawShapeTest, ZeroScaleCollapsesWithoutInvalidConversions) {
    auto shape = MakeShape(Rectangle(10, 10, 50, 30));
    // Scaling by 0 about (20,20) collapses every point onto (20,20), and the transform then has no
    // inverse.
    shape->Scale(0, 0, 20, 20);
    EXPECT_EQ(Points(*shape), (std::vector<Point>(4, Point(20, 20))));
    // Edits that need the inverse are refused; the shape stays consistent.
    EXPECT_FALSE(shape->InsertPoint(0, Point(1, 1)));
    EXPECT_FALSE(shape->MovePoint(0, 5, 5));
    shape->SetPoint(0, Point(1, 1));
    shape->SetHandle1(Point(7, 7));
    EXPECT_EQ(Points(*shape), (std::vector<Point>(4, Point(20, 20))));
    // The handle reads back as (20,20), the only point the collapsed transform yields.
    EXPECT_EQ(shape->GetHandle1(), Point(20, 20));
    shape->ResizeAnchored(platform::Size(10, 10), 0);
    shape->FitToRect(Rect(0, 0, 10, 10));
    // NaN and huge factors, centres and angles must leave the rotate angle at 0 and must not
    // disturb the shape.
    shape->ScaleTracking(std::nan(""), 1e308, 0, 0);
    shape->RotateTracking(900, 1e300, -1e300);
    EXPECT_EQ(shape->GetRotateAngle(), 0);
}

TEST_F(CFODrawShapeTest, FindNearPointSnapsWithinTheHalfOpenWindow) {
    // With (100,100) as the target, a y offset of -4 at (103,96) snaps, but an offset of +4 in x
    // or y does not.
    auto shape = MakeShape({{103, 96}, {104, 100}, {100, 104}, {200, 200}});
    Point out;
    ASSERT_TRUE(shape->FindNearPoint(out, Point(100, 100)));
    EXPECT_EQ(out, Point(103, 96));
    for (Point outside : {Point(104, 100), Point(100, 104)})
        EXPECT_FALSE(MakeShape({outside})->FindNearPoint(out, Point(100, 100))) << outside.x << "," << outside.y;

    // Points elsewhere: the bounds' points, the middle of the top side third in order.
    CTestPolyShape box;
    box.Create(Rect(0, 0, 40, 20), QString());
    // The far point takes the shape's own points out of reach. (21,1) is one unit from (20,0), the
    // middle of the top side of the 40x20 box.
    box.SetPointsArray({{1000, 1000}});
    ASSERT_TRUE(box.FindNearPoint(out, Point(21, 1)));
    EXPECT_EQ(out, Point(20, 0));
}

TEST_F(CFODrawShapeTest, BoundHandlesAnchorResizing) {
    auto shape = MakeShape(Rectangle(0, 0, 10, 10));
    ASSERT_EQ(shape->GetBoundRect(), Rect(0, 0, 10, 10));
    std::vector<Point> handles;
    // Eight handles run clockwise from the top-left: corners and side midpoints.
    shape->GetBoundPoints(handles);
    EXPECT_EQ(handles, (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}));

    // Anchor 0 keeps the top-left corner, handle 0, fixed.
    shape->ResizeAnchored(platform::Size(20, 10), 0);
    EXPECT_EQ(shape->GetBoundRect(), Rect(0, 0, 20, 10));
    auto other = MakeShape(Rectangle(0, 0, 10, 10));
    // Anchor 4 keeps the bottom-right corner, handle 4, at (10,10), so the left side moves to -10.
    other->ResizeAnchored(platform::Size(20, 10), 4);
    EXPECT_EQ(other->GetBoundRect(), Rect(-10, 0, 10, 10));
    // A zero width is refused, and the bounds stay as they were.
    other->ResizeAnchored(platform::Size(0, 10), 4);
    EXPECT_EQ(other->GetBoundRect(), Rect(-10, 0, 10, 10));

    // Fitting: to an empty rectangle nothing; to a new rectangle scaled and moved.
    shape->FitToRect(Rect(5, 5, 5, 50));
    EXPECT_EQ(shape->GetBoundRect(), Rect(0, 0, 20, 10));
    shape->FitToRect(Rect(100, 100, 140, 120));
    EXPECT_EQ(shape->GetBoundRect(), Rect(100, 100, 140, 120));
    // The points lie on one line of zero height, so no vertical scale fits them, and the points
    // stay.
    auto flat = MakeShape({{0, 5}, {10, 5}});
    flat->FitToRect(Rect(0, 0, 50, 50));
    EXPECT_EQ(Points(*flat), (std::vector<Point>{{0, 5}, {10, 5}}));
}

TEST_F(CFODrawShapeTest, ControlHandlesFollowTheTransform) {
    auto shape = MakeShape(Rectangle(0, 0, 40, 20));
    // The handle is set in current coordinates and follows later transforms: the offset by 5
    // carries (10,10) to (15,10).
    shape->SetHandle1(Point(10, 10));
    shape->Offset(5, 0);
    EXPECT_EQ(shape->GetHandle1(), Point(15, 10));
    shape->SetHandle1(Point(25, 10));
    EXPECT_EQ(shape->GetHandle1(), Point(25, 10));
    // The handle moves by (1,2) from (25,10) to (26,12).
    EXPECT_TRUE(shape->OffsetHandle1(1, 2));
    EXPECT_EQ(shape->GetHandle1(), Point(26, 12));
    shape->BeginTracking();
    EXPECT_TRUE(shape->TrackHandle1(3, 3));
    EXPECT_EQ(shape->GetHandle1(), Point(26, 12)); // tracking leaves the shape alone
}

// Tracking on shapes with 0, 1, 2 and 4 points: resizing writes four tracking points on each.
TEST_F(CFODrawShapeTest, TrackingNeverTouchesTheShapeAndFitsEveryPointCount) {
    for (int n : {0, 1, 2, 4}) {
        std::vector<Point> pts = Rectangle(0, 0, 10, 10);
        // Cuts the rectangle down to n points, so the same calls run with 0, 1, 2 and 4 points.
        pts.resize(static_cast<size_t>(n));
        auto shape = MakeShape(pts);
        const std::vector<Point> before = Points(*shape);
        shape->BeginTracking();
        shape->TrackOffset(3, 4, 0, 0);
        shape->ScaleTracking(2, 2, 0, 0);
        shape->RotateTracking(450, 5, 5);
        shape->TrackMovePoint(0, 1, 1);
        // Index n is one past the last point.
        shape->TrackMovePoint(n, 1, 1);
        shape->SetTrackPoints(nullptr, 9); // more tracking points than points
        shape->TrackOffset(1, 1, 0, 0);
        shape->SetTrackPointCount(n);
        // The shape's points must come out unchanged. For the 4-point shape, the tracking bounds
        // end at (-5,-5,10,10).
        shape->TrackResizeByHandle(Rect(0, 0, 10, 10), 4, -5, -5, 0, 0);
        EXPECT_EQ(Points(*shape), before) << n;
        if (n == 4) {
            EXPECT_EQ(shape->GetTrackBoundRect(), Rect(-5, -5, 10, 10));
        }
    }
    // Without BeginTracking, TrackOffset still moves the tracking points: the 10x10 bounds become
    // (3,4,13,14).
    auto shape = MakeShape(Rectangle(0, 0, 10, 10));
    shape->TrackOffset(3, 4, 0, 0);
    EXPECT_EQ(shape->GetTrackBoundRect(), Rect(3, 4, 13, 14));
    // The tracking point (10,10) moved by (5,0) becomes (15,10). Index 4 is out of range for four
    // points.
    EXPECT_TRUE(shape->TrackMovePoint(2, 5, 0));
    EXPECT_EQ(shape->GetTrackPoints()[2], Point(15, 10));
    EXPECT_FALSE(shape->TrackMovePoint(4, 5, 0));
}

TEST_F(CFODrawShapeTest, HitAreaFollowsTheCurrentPointsWithTolerance) {
    auto shape = MakeShape(Rectangle(0, 0, 100, 50));
    shape->Offset(10, 0);
    const CFOArea& area = shape->GetArea(0);
    // After the offset the outline spans 10..110, so (60,25) is inside. (5,25) is 5 units outside,
    // within the tolerance of 8, yet it is not hit.
    EXPECT_TRUE(area.HitTest(60, 25, 0));
    EXPECT_FALSE(area.HitTest(5, 25, 8)); // a closed outline is hit inside only
    // The position rectangle is rebuilt from the moved points.
    EXPECT_EQ(shape->GetPositionRect(), Rect(10, 0, 110, 50));

    // A vertical segment (no width at all) is still hit within the tolerance.
    auto line = MakeShape({{10, 0}, {10, 50}});
    // (12,25) is 2 units off the segment and (11,49) is near its end, both within 3. (20,25) is 10
    // units away and (10,60) is 10 units past the end.
    EXPECT_TRUE(line->GetArea(0).HitTest(12, 25, 3));
    EXPECT_TRUE(line->GetArea(0).HitTest(11, 49, 3));
    EXPECT_FALSE(line->GetArea(0).HitTest(20, 25, 3));
    EXPECT_FALSE(line->GetArea(0).HitTest(10, 60, 3));
    // The closed area hits (9,30), 1 unit left of the line, within the tolerance of 2.
    const auto closed = line->BuildCloseArea();
    EXPECT_TRUE(closed->HitTest(9, 30, 2));
}

TEST_F(CFODrawShapeTest, ImportPointsTakesTheDeclaredCountAndTheCommaLines) {
    QTemporaryDir dir;
    // Writes the text to the same file path each time, truncating it first, and returns the file
    // name.
    const auto write = [&](const QByteArray& text) {
        QFile file(dir.filePath("points.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return file.fileName();
    };
    const int far = platform::MaxCoordinate;
    const struct {
        const char* name;
        QByteArray text;
        std::vector<Point> points;
    } cases[] = {
        {"lines past the count ignored", "2\n10,20\nword\n30,40\n50,60\n", {{10, 20}, {30, 40}}},
        {"the count with fewer lines: the rest at (0, 0)", "3\n1,1\n", {{1, 1}, {0, 0}, {0, 0}}},
        {"blanks and a sign before the count, CR LF lines", " +2\r\n-5, 7\r\n8,x\r\n", {{-5, 7}, {8, 0}}},
        {"no count", "points\n1,2\n", {}},
        {"coordinates held in the record range",
         "2\n99999999999,-16777217\n-2147483648,2147483647\n",
         {{far, -far}, {-far, far}}},
    };
    for (const auto& c : cases) {
        CTestPolyShape shape;
        ASSERT_TRUE(shape.ImportPoints(write(c.text))) << c.name;
        EXPECT_EQ(Points(shape), c.points) << c.name;
    }

    // A count far beyond the lines takes the bound, not the lines left, and no more.
    CTestPolyShape huge;
    // The count is capped at MaxImportPoints. Only the first point comes from the file, and the
    // rest are (0,0).
    ASSERT_TRUE(huge.ImportPoints(write("2000000000\n1,2\n")));
    ASSERT_EQ(huge.GetPointCount(), CFODrawShape::MaxImportPoints);
    EXPECT_EQ(huge.GetPoints()[0], Point(1, 2));
    EXPECT_EQ(huge.GetPoints()[CFODrawShape::MaxImportPoints - 1], Point(0, 0));

    CTestPolyShape missing;
    // A missing file makes the import fail.
    EXPECT_FALSE(missing.ImportPoints(dir.filePath("missing.txt")));
}

// ---- Drawing ----

class DrawTest : public CFODrawShapeTest {
protected:
    // Starts each drawing test with a white image and the 20x20 square at (10,10). It has a solid
    // red fill and a solid shadow colour, with the shadow turned off.
    void SetUp() override {
        CFODrawShapeTest::SetUp();
        m_image.fill(Qt::white);
        m_shape = MakeShape(Rectangle(10, 10, 30, 30));
        CFOCompProperties* p = m_shape->GetCompProperties();
        p->SetBrushType(1);
        p->SetValue(FOProp::FillColor, Color(kRed));
        p->SetShadowBrushType(1);
        p->SetShadowColor(kShadow);
        p->SetValue(FOProp::ShadowOn, IntBool(0));
    }
    static FO_VALUE Color(platform::COLORREF cr) {
        FO_VALUE v;
        v.m_nType = FOValueKind::Color;
        v.m_crValue = cr;
        return v;
    }
    static FO_VALUE IntBool(int b) {
        FO_VALUE v;
        v.m_nType = FOValueKind::Bool;
        v.m_bValue = b;
        return v;
    }
    platform::COLORREF Pixel(int x, int y) const { return platform::FromQColor(m_image.pixelColor(x, y)); }

    QImage m_image{60, 60, QImage::Format_RGB32};
    std::unique_ptr<CTestPolyShape> m_shape;
};

TEST_F(DrawTest, DrawsBodyAndShadowAndNothingWhenInvisible) {
    {
        DeviceContext dc(&m_image);
        m_shape->OnDraw(&dc);
    }
    // (20,20) lies inside the square and (40,40) lies outside it.
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(40, 40), kWhite);

    m_image.fill(Qt::white);
    m_shape->SetPropValue(FOProp::ShadowOn, IntBool(1));
    // An offset of 4 puts the shadow at 14..34. (32,32) is covered only by the shadow, and (20,20)
    // still shows the body drawn over it.
    m_shape->SetPropValue(FOProp::ShadowOffsetX, IntValue(4));
    m_shape->SetPropValue(FOProp::ShadowOffsetY, IntValue(4));
    const std::vector<Point> before = Points(*m_shape);
    {
        DeviceContext dc(&m_image);
        m_shape->OnDraw(&dc);
        EXPECT_EQ(dc.SaveDC(), 1); // the chain left no saved state behind
    }
    EXPECT_EQ(Pixel(32, 32), kShadow);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Points(*m_shape), before);

    const QImage drawn = m_image;
    m_image.fill(Qt::white);
    const QImage blank = m_image;
    // With Visible at 0, OnDraw paints nothing.
    m_shape->SetPropValue(FOProp::Visible, IntBool(0));
    {
        DeviceContext dc(&m_image);
        m_shape->OnDraw(&dc);
    }
    EXPECT_EQ(m_image, blank);
}

TEST_F(DrawTest, FillTypesDecideWhatFillPolygonPaints) {
    const std::vector<Point> pts = Rectangle(10, 10, 30, 30);
    DeviceContext dc(&m_image);
    dc.SelectBrush(platform::Brush::Solid(kRed));
    // With fill type 95, FillPolygon paints nothing, even though a red brush is selected.
    m_shape->FillPolygon(&dc, pts.data(), 4, kRed, kRed, 95);
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(10, 10), kWhite);

    dc.IntersectClipRect(0, 0, 50, 50);
    Rect clipBefore;
    dc.GetClipBox(&clipBefore);
    // Fill type 42 paints inside the outline, and the clip box afterwards is exactly what it was
    // before.
    m_shape->FillPolygon(&dc, pts.data(), 4, 0x00FF00, 0x0000FF, 42);
    Rect clipAfter;
    dc.GetClipBox(&clipAfter);
    EXPECT_EQ(clipAfter, clipBefore);
    EXPECT_NE(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(45, 45), kWhite); // the gradient stays inside the outline

    m_shape->FillPolygon(&dc, pts.data(), 4, 0, 0, 0);
    EXPECT_EQ(Pixel(20, 20), kRed); // the context's brush
}

TEST_F(DrawTest, FillBezierOutlinesAPaintedFillWithTheCurveAndItsClosingLine) {
    // An open Bezier outline: the curve bulges up from (10,40) to (50,40); the closing line runs back along y = 40.
    const std::vector<Point> pts{{10, 40}, {10, 4}, {50, 4}, {50, 40}};
    constexpr platform::COLORREF kBlack = 0;
    DeviceContext dc(&m_image);
    dc.SelectPen(platform::Pen::Create(platform::PS_SOLID, 1, kBlack));
    // The selected black pen strokes both the curve and the closing line around the painted fill.
    m_shape->FillBezier(&dc, pts.data(), 4, 0x00FF00, 0x0000FF, 42);
    EXPECT_EQ(Pixel(30, 40), kBlack); // the closing line
    EXPECT_EQ(Pixel(10, 35), kBlack); // the curve near its start
    EXPECT_NE(Pixel(30, 30), kWhite); // the gradient inside
    EXPECT_EQ(Pixel(30, 50), kWhite); // and nothing below the closing line
}

TEST_F(DrawTest, TrackingOutlineDrawnTwiceErasesItself) {
    const QImage blank = m_image;
    m_shape->BeginTracking();
    m_shape->TrackOffset(5, 5, 0, 0);
    DeviceContext dc(&m_image);
    // The outline is drawn with a raster operation that undoes itself when repeated. Afterwards
    // the context's mode is back at R2_COPYPEN.
    m_shape->DrawTracking(&dc);
    EXPECT_NE(m_image, blank);
    m_shape->DrawTracking(&dc);
    EXPECT_EQ(m_image, blank);
    EXPECT_EQ(dc.GetROP2(), platform::R2_COPYPEN);
    m_shape->ClearTrackPen();
}

TEST_F(DrawTest, TabOrderBadgeAndHatchedFrame) {
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto shape = MakeShape(Rectangle(100, 50, 150, 90));
    shape->SetPropValue(FOProp::TabOrder, IntValue(7));
    {
        DeviceContext dc(&image);
        // For the shape at (100,50), the badge's corner pixels lie at 94..111 by 44..59, drawn in
        // FrameColor.
        shape->DrawTabOrder(&dc);
    }
    for (Point p : {Point(94, 44), Point(111, 44), Point(94, 59), Point(111, 59)})
        EXPECT_EQ(platform::FromQColor(image.pixelColor(p.x, p.y)), CFODrawShape::FrameColor) << p.x << "," << p.y;

    image.fill(Qt::white);
    {
        DeviceContext dc(&image);
        // The frame lies wholly outside the given rectangle: every pixel inside stays white, and
        // (14,14), 6 units out, takes FrameColor.
        shape->DrawSelectFrame(&dc, Rect(20, 20, 60, 60));
    }
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 60; ++x)
            ASSERT_EQ(platform::FromQColor(image.pixelColor(x, y)), kWhite) << x << "," << y;
    }
    EXPECT_EQ(platform::FromQColor(image.pixelColor(14, 14)), CFODrawShape::FrameColor);
}

TEST_F(DrawTest, ThumbnailKeepsProportions) {
    // The 100x50 shape fits the 40x40 thumbnail as 40x20, centred vertically. The middle row is
    // red, and the rows at y = 5 and y = 35 keep the background. A width of 0 makes the call fail.
    auto shape = MakeShape(Rectangle(200, 300, 300, 350));
    shape->GetCompProperties()->SetBrushType(1);
    shape->SetPropValue(FOProp::FillColor, Color(kRed));
    QImage thumb;
    ASSERT_TRUE(shape->CreateThumbnail(thumb, 40, 40, kWhite));
    ASSERT_EQ(thumb.size(), QSize(40, 40));
    EXPECT_EQ(platform::FromQColor(thumb.pixelColor(20, 20)), kRed);
    EXPECT_EQ(platform::FromQColor(thumb.pixelColor(20, 5)), kWhite);
    EXPECT_EQ(platform::FromQColor(thumb.pixelColor(20, 35)), kWhite);
    EXPECT_FALSE(shape->CreateThumbnail(thumb, 0, 40, kWhite));
}

// ---- Record ----

TEST_F(CFODrawShapeTest, RecordRoundTripsByteExactly) {
    auto shape = MakeShape({{1, 2}, {30, 4}, {5, 60}});
    // The rotation leaves the record with a transform that is not the identity.
    shape->Rotate(300, 10, 10);
    shape->SetCanEditPoints(1);
    shape->SetPropValue(FOProp::LineWidth, IntValue(9));
    const QByteArray bytes = Record(*shape);

    // The layout's fixed head: free-transform flag, position rectangle, the four drawing flags.
    Archive head(bytes);
    int32_t v[9];
    for (int32_t& x : v)
        head >> x;
    // The test checks the free-transform flag at v[0], then the first and the last of the four
    // drawing flags, v[5] and v[8], to be 1.
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(Rect(v[1], v[2], v[3], v[4]), shape->GetPositionRect());
    EXPECT_EQ(v[5], 1);
    EXPECT_EQ(v[8], 1);

    CTestPolyShape copy;
    Archive in(bytes);
    copy.Serialize(in);
    // Reading consumes every byte, and writing the copy again reproduces them exactly.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(Points(copy), Points(*shape));
    EXPECT_EQ(copy.GetCanEditPoints(), 1);

    // A new shape has no transform: it writes the identity and has one after reading.
    CTestPolyShape plain;
    CTestPolyShape loaded;
    Archive in2(Record(plain));
    loaded.Serialize(in2);
    ASSERT_NE(loaded.GetMatrix(), nullptr);
    EXPECT_TRUE(loaded.GetMatrix()->IsIdentity());
    // The read gives exactly one properties record, no attached object, and a spare value of 0.
    EXPECT_EQ(loaded.GetPropertiesCount(), 1);
    EXPECT_EQ(loaded.GetAttachedObject(), nullptr);
    EXPECT_EQ(loaded.GetSpareValue(), 0);

    // As an archived object through the typed reader.
    Archive out;
    out.WriteObject(shape.get());
    Archive objIn(out.Bytes());
    CFODrawShape* read = nullptr;
    objIn >> read;
    ASSERT_NE(read, nullptr);
    // The reader creates the object by its archived class, here the test shape.
    EXPECT_EQ(read->GetRuntimeClass(), &CTestPolyShape::classInfo);
    EXPECT_EQ(Record(*read), bytes);
    delete read;
}

// Every point at the bound loads and stores again byte for byte, also with a position rectangle that a wide pen or
// an arrow takes past the bound (it is rebuilt from the points, so a saved shape must load again).
TEST_F(CFODrawShapeTest, RecordAtTheCoordinateBoundRoundTrips) {
    const int32_t m = platform::MaxCoordinate;
    auto shape = MakeShape({{-m, -m}, {m, -m}, {m, m}, {-m, m}});
    QByteArray bytes = Record(*shape);
    const int32_t past = m + 40;
    // m + 40 lies past the bound, yet the read accepts it and keeps it as read.
    memcpy(bytes.data() + 12, &past, 4); // the position's right edge
    CTestPolyShape copy;
    Archive in(bytes);
    copy.Serialize(in);
    EXPECT_EQ(Record(copy), bytes);
    EXPECT_EQ(copy.GetPositionRect(), Rect(-m, -m, past, m));
}

// Truncated and hostile records fail with an archive error and leave the shape as it was.
TEST_F(CFODrawShapeTest, DamagedRecordsFailCleanly) {
    auto source = MakeShape({{1, 2}, {3, 4}});
    const QByteArray good = Record(*source);
    // The tail adds up to 2 + 12 + 16 + 48 + 4 = 82 bytes. attachedAt counts back from the end,
    // and the point count follows the 2-byte tag.
    const int tail = 2 + 12 + 2 * 8 + 48 + 4; // attached tag .. spare
    const int attachedAt = static_cast<int>(good.size()) - tail;
    const int pointCountAt = attachedAt + 2;
    // Writes value as 4 little-endian bytes at the given offset in a copy of the good record.
    const auto patchInt = [&](int at, int32_t value) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((uint32_t(value) >> (8 * i)) & 0xFF);
        return b;
    };
    // An archived CFOMatrix serves as an object of the wrong class.
    Archive matrixObject;
    CFOMatrix matrix;
    matrixObject.WriteObject(&matrix);
    const QByteArray foreign = matrixObject.Bytes();
    const double nan = std::nan("");

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"huge point count", patchInt(pointCountAt, 0x7FFFFFFF)},
        {"negative point count", patchInt(pointCountAt, -2)},
        {"huge property count", patchInt(36, 0x7FFFFFFF)},
        {"negative property count", patchInt(36, -1)},
        {"no style record", patchInt(36, 0).left(40) + good.mid(attachedAt)},
        {"wrong attached class", good.left(attachedAt) + foreign + good.mid(attachedAt + 2)},
        {"wrong property class", good.left(40) + foreign + good.mid(attachedAt)},
        {"non-finite transform",
         [&] {
             QByteArray b = good;
             // The last 4 bytes are the spare value. The 8 bytes before them, the transform's last
             // double, become NaN.
             memcpy(b.data() + good.size() - 4 - 8, &nan, 8);
             return b;
         }()},
        // Coordinates no drawing can have: a point, or a point the transform carries beyond the bound.
        {"point beyond the bound", patchInt(pointCountAt + 12, platform::MaxCoordinate + 1)},
        {"point far below the bound", patchInt(pointCountAt + 16, INT32_MIN)},
        // A position rectangle beyond what a pen or an arrow takes past the points (a shape without points keeps it
        // as read and places its text in it).
        {"position beyond twice the bound", patchInt(12, 2 * platform::MaxCoordinate + 1)},
        {"position far below the bound", patchInt(8, -2000000000)},
        {"transform beyond the bound",
         [&] {
             QByteArray b = good;
             const double far = 2.0 * platform::MaxCoordinate;
             // Writes a transform double of twice the bound, so the transform carries the points
             // beyond it.
             memcpy(b.data() + good.size() - 4 - 16, &far, 8);
             return b;
         }()},
    };
    for (int n = 0; n < good.size(); ++n)
        cases.push_back({"truncated", good.left(n)});

    for (const Case& c : cases) {
        // The target has a transform from its offset. After each failed read its record must be
        // unchanged, and it must still hold one properties record.
        auto target = MakeShape(Rectangle(5, 5, 9, 9));
        target->Offset(1, 1);
        const QByteArray before = Record(*target);
        Archive in(c.bytes);
        EXPECT_THROW(target->Serialize(in), ArchiveException) << c.name << " " << c.bytes.size();
        EXPECT_EQ(Record(*target), before) << c.name;
        EXPECT_EQ(target->GetPropertiesCount(), 1) << c.name;
    }

    // A record of another class where a draw shape is expected.
    Archive wrong(foreign);
    CFODrawShape* read = nullptr;
    // Reading a matrix object into a CFODrawShape pointer throws and leaves the pointer null.
    EXPECT_THROW(wrong >> read, ArchiveException);
    EXPECT_EQ(read, nullptr);
}

// ---- Lifetime, view, cursor and links ----

TEST_F(CFODrawShapeTest, ShapeInTwoListsLivesUntilBothDropIt) {
    bool destroyed = false;
    auto* shape = new CTestPolyShape;
    shape->m_pDestroyed = &destroyed;
    {
        CFOTypedShapeObList<CFODrawShape*> model;
        {
            CFOTypedShapeObList<CFODrawShape*> selection;
            model.AddTail(shape);
            selection.AddTail(shape);
            // Each list's AddTail takes a reference, so the shape in two lists counts 2. Removing
            // it from one list does not destroy it while the other still holds it.
            EXPECT_EQ(shape->GetRefCount(), 2);
            model.RemoveAt(model.Find(shape));
            EXPECT_FALSE(destroyed);
            model.AddTail(shape);
        }
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(model.GetHead(), shape);
    }
    // The shape is destroyed only when the last list holding it goes out of scope.
    EXPECT_TRUE(destroyed);
}

TEST_F(CFODrawShapeTest, InvalidationAndCursorGoThroughTheView) {
    auto shape = MakeShape(Rectangle(10, 20, 30, 40));
    shape->Invalidate(); // no view: nothing
    RecordingView view;
    shape->SetView(&view);
    shape->Invalidate();
    // The shape's (10,20,30,40) grown by 2 on each side gives (8,18,32,42).
    EXPECT_EQ(view.lastRect, Rect(8, 18, 32, 42));
    EXPECT_TRUE(view.lastErase);
    shape->InvalidateView(false);
    EXPECT_EQ(view.wholeCount, 1);

    // A shape has no cursor until a kind is set. Setting one shows it through the view.
    EXPECT_EQ(shape->GetShapeCursor(), nullptr);
    shape->SetCursorKind(FOCursorKind::Cursor28354);
    const QCursor* picked = shape->GetShapeCursor();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursorShown, 1);
    // Kind 7 leaves the cursor picked before in place.
    shape->SetCursorKind(7);
    EXPECT_EQ(shape->GetShapeCursor(), picked);
    FOShapeInput input;
    input.kind = FOShapeInput::MouseMove;
    shape->OnShapeInput(input);
    // A mouse move shows the shape's cursor through the view again.
    EXPECT_EQ(view.cursorShown, 2);
    shape->SetCursorKind(FOCursorKind::Arrow);
    EXPECT_EQ(shape->GetShapeCursor()->shape(), Qt::ArrowCursor);

    // A PNG image, named by number, must exist in the resource folder's cursors directory for each
    // of these kinds.
    for (int kind : {28356, 28251, 28354, 28303})
        EXPECT_FALSE(QPixmap(platform::ResourceFolder() + QStringLiteral("cursors/%1.png").arg(kind)).isNull());
}

// The shape opens no message box itself: the view shows the message, and without a view nothing is shown.
TEST_F(CFODrawShapeTest, CustomPropertiesMessageIsShownByTheView) {
    auto shape = MakeShape(Rectangle(10, 20, 30, 40));
    // With no view, nothing is shown. With one view, exactly one non-empty message goes to it.
    shape->ShowCustomProperties();
    RecordingView view;
    shape->SetView(&view);
    shape->ShowCustomProperties();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_FALSE(view.messages[0].isEmpty());
}

TEST_F(CFODrawShapeTest, LinkActionsAreKeptButInert) {
    auto shape = MakeShape(Rectangle(0, 0, 10, 10));
    FO_VALUE target;
    target.m_nType = FOValueKind::String;
    target.m_strValue = QStringLiteral("touch should-not-exist");
    // For each action from 1 to 4, a click leaves the stored action and the target as they were
    // set. OpenLink returns false, and ShellOpenTarget returns at most 32.
    ASSERT_TRUE(shape->SetPropValue(FOProp::LinkTarget, target));
    for (int action : {1, 2, 3, 4}) {
        shape->SetPropValue(FOProp::LinkAction, IntValue(action));
        shape->OnClickLink(0, 5, 5);
        EXPECT_EQ(StyleInt(*shape, FOProp::LinkAction), action);
    }
    EXPECT_EQ(shape->GetLinkTarget(), target.m_strValue);
    EXPECT_FALSE(shape->OpenLink(target.m_strValue));
    EXPECT_LE(shape->ShellOpenTarget(target.m_strValue, 5), 32);
}

} // namespace
