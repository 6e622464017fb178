// The rectangle, the rounded rectangle and the ellipse: their outlines as created, the corner handle of the rounded
// rectangle, each drawn hollow and with every fill family, and their records (byte-exact, truncated, hostile).
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/FOPointPath.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

using platform::Archive;
using platform::ArchiveException;
using platform::COLORREF;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

// With red in COLORREF's low byte, 0x0000FF is red and 0xFF0000 is blue; white is also the colour
// each test image is filled with.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Serializes only the shape's own data, without the class header that WriteObject adds; the tests
// compare these bytes as the shape's full state.
QByteArray Record(CFODrawShape& shape) {
    Archive ar;
    shape.Serialize(ar);
    return ar.Bytes();
}

// Copies the outline points into a vector so that whole outlines can be compared with ==.
std::vector<Point> Points(const CFODrawShape& shape) {
    return std::vector<Point>(shape.GetPoints(), shape.GetPoints() + shape.GetPointCount());
}

// Sets the integer, flag and colour members all from v, with the kind in m_nType, so one helper
// serves int, bool and colour properties.
FO_VALUE Value(int kind, int v) {
    FO_VALUE value;
    value.m_nType = kind;
    value.m_nValue = v;
    value.m_bValue = v;
    value.m_crValue = static_cast<COLORREF>(v);
    return value;
}

// Reads a property as an integer; an unknown id is reported as a failure, but the value is still
// returned.
int StyleInt(const CFODrawShape& shape, int id) {
    FO_VALUE v;
    EXPECT_TRUE(shape.GetPropValue(v, id));
    return v.m_nValue;
}

enum class Kind { Rect, RoundRect, Ellipse };

// Builds the chosen kind and creates it on r with an empty caption; the common pointer type gives
// port, handle and transform calls on all three kinds.
std::unique_ptr<CFODrawPortsShape> Make(Kind kind, const Rect& r) {
    std::unique_ptr<CFODrawPortsShape> shape;
    switch (kind) {
    case Kind::Rect:
        shape = std::make_unique<CFORectShape>();
        break;
    case Kind::RoundRect:
        shape = std::make_unique<CFORoundRectShape>();
        break;
    case Kind::Ellipse:
        shape = std::make_unique<CFOEllipseShape>();
        break;
    }
    shape->Create(r, QString());
    return shape;
}

const char* Name(Kind kind) {
    return kind == Kind::Rect ? "rect" : kind == Kind::RoundRect ? "round rect" : "ellipse";
}

// Registers the shape classes before each test, which reading a shape back with >> depends on.
class CFOClosedShapesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterShapeClasses(); }
};

// ---- Outlines ----

TEST_F(CFOClosedShapesTest, KitTypesAndCentrePorts) {
    const struct {
        Kind kind;
        int type;
    } cases[] = {{Kind::Rect, 30}, {Kind::RoundRect, 40}, {Kind::Ellipse, 23}};
    // Each kind reports its own shape type number and has a single port, which sits within one
    // unit of (200,100), the centre of a 400 by 200 rectangle.
    for (const auto& c : cases) {
        auto shape = Make(c.kind, Rect(0, 0, 400, 200));
        EXPECT_EQ(StyleInt(*shape, FOProp::ShapeType), c.type) << Name(c.kind);
        EXPECT_TRUE(shape->CanFreeTransform()) << Name(c.kind);
        ASSERT_EQ(shape->GetPortCount(), 1) << Name(c.kind);
        const Point centre = shape->GetPortAt(0)->GetLinkPoint();
        EXPECT_NEAR(centre.x, 200, 1) << Name(c.kind);
        EXPECT_NEAR(centre.y, 100, 1) << Name(c.kind);
    }
}

TEST_F(CFOClosedShapesTest, RectangleKeepsTheCornersInTheGivenOrder) {
    // Left 50 and right 10 are given reversed; the corners keep that order, starting at (50,10),
    // instead of being normalised.
    auto shape = Make(Kind::Rect, Rect(50, 10, 10, 40));
    EXPECT_EQ(Points(*shape), (std::vector<Point>{{50, 10}, {10, 10}, {10, 40}, {50, 40}}));
}

TEST_F(CFOClosedShapesTest, EllipsePointsAreTheFourBezierArcs) {
    auto shape = Make(Kind::Ellipse, Rect(0, 0, 100, 100));
    // Thirteen points: a start, then four cubic arcs of three points each, the last of which
    // returns to the start. The start (85,85) lies on the circle, while control points such as
    // (104,65) and (65,-4) fall outside the 0..100 box.
    const std::vector<Point> p = Points(*shape);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(p[0], Point(85, 85));
    EXPECT_EQ(p[1], Point(104, 65));
    EXPECT_EQ(p[2], Point(104, 34));
    EXPECT_EQ(p[4], Point(65, -4));
    EXPECT_EQ(p[12], p[0]);

    // A small ellipse is built in a 100 x 100 square and scaled about its top-left corner.
    auto big = Make(Kind::Ellipse, Rect(10, 10, 110, 110));
    // Trace: 30/100 = 0.3, so each point of the small ellipse is 10 plus 0.3 times the big point's
    // offset from (10,10), within one unit for rounding.
    auto small = Make(Kind::Ellipse, Rect(10, 10, 40, 40));
    const std::vector<Point> bp = Points(*big);
    const std::vector<Point> sp = Points(*small);
    ASSERT_EQ(sp.size(), 13u);
    for (size_t i = 0; i < sp.size(); ++i) {
        EXPECT_NEAR(sp[i].x, 10 + 0.3 * (bp[i].x - 10), 1) << i;
        EXPECT_NEAR(sp[i].y, 10 + 0.3 * (bp[i].y - 10), 1) << i;
    }
}

// An ellipse across the whole coordinate range makes hit areas about as small as a 65536-unit one (a one-unit
// tolerance would give sixteen times the points: one piece per point of the open outline).
TEST_F(CFOClosedShapesTest, EllipseHitAreasStaySmallAtTheCoordinateBound) {
    // Builds the closed and open Bezier areas of an ellipse that runs from -r to r.
    const auto areas = [&](int32_t r, CFOArea& outline, CFOArea& open) {
        const std::vector<Point> p = Points(*Make(Kind::Ellipse, Rect(-r, -r, r, r)));
        outline.Build(p.data(), static_cast<int>(p.size()), CFOArea::ClosedBezier);
        open.Build(p.data(), static_cast<int>(p.size()), CFOArea::OpenBezier);
    };
    CFOArea outline, open, smallOutline, smallOpen;
    const int32_t m = platform::MaxCoordinate;
    areas(m, outline, open);
    // A value of 32768 gives a 65536-unit ellipse; the full-range one may use at most twice its
    // points and pieces.
    areas(32768, smallOutline, smallOpen);
    ASSERT_EQ(outline.GetPieceCount(), 1);
    EXPECT_LE(outline.GetAt(0)->GetCount(), 2 * smallOutline.GetAt(0)->GetCount());
    EXPECT_LE(open.GetPieceCount(), 2 * smallOpen.GetPieceCount());
    // The centre is inside, while the corner (m,m) of the bounding square lies off the circle.
    EXPECT_TRUE(outline.HitTest(0, 0, 0));
    EXPECT_FALSE(outline.HitTest(m, m, 0));
}

TEST_F(CFOClosedShapesTest, SmallRoundedRectangleIsBuiltLargeAndScaled) {
    auto shape = Make(Kind::RoundRect, Rect(0, 0, 100, 100));
    auto* rr = static_cast<CFORoundRectShape*>(shape.get());
    // A 100 by 100 shape is built four times larger, on (0,0,400,400), and scaled by 0.25, which
    // puts the handle at (25,25).
    EXPECT_EQ(rr->GetCornerRect(), Rect(0, 0, 400, 400));
    EXPECT_EQ(rr->GetHandle1(), Point(25, 25));
    std::vector<Point> special = {{1, 1}, {2, 2}};
    // The list's old contents are replaced, not appended to, so only the handle remains.
    rr->GetSpecialPoints(special);
    EXPECT_EQ(special, (std::vector<Point>{{25, 25}}));
    // The expected outline uses radius 100 on the large rectangle; a quarter of each of its points
    // must match within half a unit.
    FOPointPath outline = FOPointPath::CreateRoundRect(Rect(0, 0, 400, 400), 100, 100);
    ASSERT_EQ(rr->GetPointCount(), outline.GetCount());
    for (int i = 0; i < outline.GetCount(); ++i) {
        EXPECT_NEAR(rr->GetPoints()[i].x, outline.GetPoints()[i].x * 0.25, 0.5) << i;
        EXPECT_NEAR(rr->GetPoints()[i].y, outline.GetPoints()[i].y * 0.25, 0.5) << i;
    }
}

TEST_F(CFOClosedShapesTest, CornerHandleStopsAtTheCentreAndSquaresAtTheCorner) {
    auto shape = Make(Kind::RoundRect, Rect(0, 0, 400, 400));
    auto* rr = static_cast<CFORoundRectShape*>(shape.get());
    // On a 400 by 400 shape the handle starts at (100,100).
    EXPECT_EQ(rr->GetHandle1(), Point(100, 100));

    // Dragging shows the new outline on the tracking copies only.
    const std::vector<Point> before = Points(*rr);
    rr->BeginTracking();
    // Dragged beyond the corner, the tracked outline becomes the four plain corners, while the
    // real points stay as they were.
    EXPECT_TRUE(rr->TrackHandle1(-200, -200));
    EXPECT_EQ(rr->GetTrackPointCount(), 4);
    EXPECT_EQ(Points(*rr), before);
    // Starting to track again resets the tracking copy to the real outline's count.
    rr->BeginTracking();
    EXPECT_EQ(rr->GetTrackPointCount(), rr->GetPointCount());

    // Trace: (100,100) plus (500,300) would be (600,400), but each coordinate stops at the centre,
    // 200. Then -1000 stops at the corner, where both radii are zero and the outline is the four
    // plain corners.
    EXPECT_TRUE(rr->OffsetHandle1(500, 300));
    EXPECT_EQ(rr->GetHandle1(), Point(200, 200));
    EXPECT_TRUE(rr->OffsetHandle1(-1000, -1000));
    EXPECT_EQ(rr->GetHandle1(), Point(0, 0));
    EXPECT_EQ(Points(*rr), (std::vector<Point>{{0, 0}, {400, 0}, {400, 400}, {0, 400}}));

    // On the left edge the zero radius counts as 1: still a rounded outline.
    EXPECT_TRUE(rr->OffsetHandle1(0, 50));
    // At handle (0,50) the x radius of 0 counts as 1, so there are more points than the five of a
    // closed plain rectangle.
    EXPECT_EQ(rr->GetHandle1(), Point(0, 50));
    EXPECT_GT(rr->GetPointCount(), 5);

    // The handle follows the shape's transform.
    rr->Offset(10, 20);
    // After the move by (10,20) the handle is at (10,70), and a further (30,30) takes it to
    // (40,100).
    EXPECT_EQ(rr->GetHandle1(), Point(10, 70));
    EXPECT_TRUE(rr->OffsetHandle1(30, 30));
    EXPECT_EQ(rr->GetHandle1(), Point(40, 100));
}

TEST_F(CFOClosedShapesTest, OneZeroRadiusGivesThePlainRectangle) {
    CFORoundRectShape shape; // large enough to be built without scaling
    shape.Create(Rect(10, 10, 250, 250), QString());
    const Rect r(10, 10, 50, 50);
    // Either radius at zero gives the five-point closed rectangle, which starts and ends at
    // (10,10).
    shape.SetRoundRectPoints(r, 0, 30);
    EXPECT_EQ(Points(shape), (std::vector<Point>{{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}}));
    shape.SetRoundRectPoints(r, 30, 0);
    EXPECT_EQ(shape.GetPointCount(), 5);
    // A rectangle without area gives its corners, never an empty outline.
    shape.SetRoundRectPoints(Rect(10, 10, 10, 50), 5, 5);
    // Zero width (left = right = 10) gives the four corners as two pairs of equal points.
    EXPECT_EQ(Points(shape), (std::vector<Point>{{10, 10}, {10, 10}, {10, 50}, {10, 50}}));

    // Drawn filled, the plain rectangle reaches into its corners; with both radii the corner stays empty.
    shape.SetPropValue(FOProp::FillType, Value(FOValueKind::Int, 1));
    shape.SetPropValue(FOProp::FillColor, Value(FOValueKind::Color, kRed));
    shape.SetPropValue(FOProp::ShadowOn, Value(FOValueKind::Bool, 0));
    // Pixel (12,12) lies two units inside the top-left corner. It is filled red in the square
    // corner and stays white when radii of 15 cut the corner away.
    const auto cornerPixel = [&](int rx, int ry) {
        shape.SetRoundRectPoints(r, rx, ry);
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        DeviceContext dc(&image);
        shape.OnDraw(&dc);
        return platform::FromQColor(image.pixelColor(12, 12));
    };
    EXPECT_EQ(cornerPixel(0, 30), kRed);
    EXPECT_EQ(cornerPixel(15, 15), kWhite);
}

// ---- Drawing: every shape hollow and with each fill family ----

struct DrawCase {
    Kind kind;
    int fillType;
};

class ClosedShapeDrawTest : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override { RegisterShapeClasses(); }
};

TEST_P(ClosedShapeDrawTest, PaintsInsideItsBoundsFilledOrHollow) {
    const DrawCase c = GetParam();
    const Rect r(10, 10, 50, 50);
    // A 40-unit square from (10,10) in a 64-pixel image, with the shadow off, a black 1-unit line,
    // a red fill and a blue pattern colour.
    auto shape = Make(c.kind, r);
    shape->SetPropValue(FOProp::ShadowOn, Value(FOValueKind::Bool, 0));
    shape->SetPropValue(FOProp::LineWidth, Value(FOValueKind::Int, 1));
    shape->SetPropValue(FOProp::LineColor, Value(FOValueKind::Color, 0));
    shape->SetPropValue(FOProp::FillColor, Value(FOValueKind::Color, kRed));
    shape->SetPropValue(FOProp::PatternColor, Value(FOValueKind::Color, kBlue));
    shape->SetPropValue(FOProp::FillType, Value(FOValueKind::Int, c.fillType));
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        DeviceContext dc(&image);
        shape->OnDraw(&dc);
        EXPECT_EQ(dc.SaveDC(), 1); // the drawing left no saved state behind
    }
    const auto colour = [&](int x, int y) { return platform::FromQColor(image.pixelColor(x, y)); };
    // Counts painted pixels beyond the bounds plus a one-pixel margin, gathers the colours of the
    // 12 by 12 centre square, and takes any black pixel as the outline.
    int outside = 0;
    bool outline = false;
    std::set<COLORREF> inside;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool within = x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1;
            if (!within && colour(x, y) != kWhite)
                ++outside;
            if (x >= 24 && x < 36 && y >= 24 && y < 36)
                inside.insert(colour(x, y));
            if (colour(x, y) == 0)
                outline = true;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(outline);
    // A hollow shape leaves the centre white; any fill must put something else there, and solid
    // type 1 only red.
    if (c.fillType == FO_FILL_HOLLOW) {
        EXPECT_EQ(inside, std::set<COLORREF>{kWhite});
    } else {
        EXPECT_NE(inside, std::set<COLORREF>{kWhite});
    }
    if (c.fillType == 1) {
        EXPECT_EQ(inside, std::set<COLORREF>{kRed});
    }
}

// Six fill types for each of the three kinds give eighteen cases; the offsets pick one member
// inside each family.
std::vector<DrawCase> DrawCases() {
    std::vector<DrawCase> cases;
    for (Kind kind : {Kind::Rect, Kind::RoundRect, Kind::Ellipse}) {
        // hollow, solid, pattern, hatch, gradient, texture
        for (int type : {FO_FILL_HOLLOW, 1, FO_FILL_FIRST_PATTERN + 4, FO_FILL_FIRST_HATCH + 2, FO_FILL_FIRST_GRADIENT,
                         FO_FILL_FIRST_TEXTURE + 8})
            cases.push_back({kind, type});
    }
    return cases;
}

std::string DrawCaseName(const ::testing::TestParamInfo<DrawCase>& info) {
    // The names are indexed by the enum's value, so their order must match Kind's; they come out
    // as RectFill1 and so on.
    static const char* const kinds[] = {"Rect", "RoundRect", "Ellipse"};
    return std::string(kinds[int(info.param.kind)]) + "Fill" + std::to_string(info.param.fillType);
}

INSTANTIATE_TEST_SUITE_P(EveryFillFamily, ClosedShapeDrawTest, ::testing::ValuesIn(DrawCases()), DrawCaseName);

// ---- Records ----

TEST_F(CFOClosedShapesTest, RecordsRoundTripByteExactly) {
    for (Kind kind : {Kind::Rect, Kind::RoundRect, Kind::Ellipse}) {
        auto shape = Make(kind, Rect(5, 6, 300, 250));
        // The rotation moves the points off the axes, and for the rounded rectangle the moved
        // handle changes the corner radii, so the record holds values that differ from a fresh
        // shape's.
        shape->Rotate(450, 20, 20);
        if (kind == Kind::RoundRect)
            shape->OffsetHandle1(30, -10);
        const QByteArray bytes = Record(*shape);

        Archive out;
        // The shape is written with its class and read back through >> as a new object of the same
        // class, which owned then takes over.
        out.WriteObject(shape.get());
        Archive in(out.Bytes());
        CFODrawShape* read = nullptr;
        in >> read;
        ASSERT_NE(read, nullptr) << Name(kind);
        std::unique_ptr<CFODrawShape> owned(read);
        EXPECT_EQ(read->GetRuntimeClass(), shape->GetRuntimeClass()) << Name(kind);
        EXPECT_EQ(in.Remaining(), 0) << Name(kind);
        EXPECT_EQ(Record(*read), bytes) << Name(kind);
        EXPECT_EQ(Points(*read), Points(*shape)) << Name(kind);
        EXPECT_EQ(read->GetHandle1(), shape->GetHandle1()) << Name(kind);
        if (kind == Kind::RoundRect) {
            EXPECT_EQ(static_cast<CFORoundRectShape*>(read)->GetCornerRect(),
                      static_cast<CFORoundRectShape*>(shape.get())->GetCornerRect());
        }

        // The copy constructor and Clone give the same record.
        std::unique_ptr<CFODrawShape> clone(shape->Clone());
        // The clone's record must match the original's bytes.
        EXPECT_EQ(Record(*clone), bytes) << Name(kind);
    }
}

// What the program itself makes, moves or transforms near the coordinate bound must read back: the ellipse's control
// points lie outside its rectangle, a move may carry any shape past the bound, a dragged point, a scale, a turn, a
// skew or a fit too.
TEST_F(CFOClosedShapesTest, ShapesMadeOrMovedNearTheBoundReadBack) {
    const int32_t m = platform::MaxCoordinate;
    struct Case {
        const char* name;
        Kind kind;
        Rect rect;
        std::function<void(CFODrawPortsShape&)> edit;
    };
    const std::vector<Case> cases = {
        {"ellipse over the whole range", Kind::Ellipse, Rect(-m, -m, m, m), nullptr},
        {"ellipse at the far corner", Kind::Ellipse, Rect(m - 5000, m - 4000, m, m), nullptr},
        {"small ellipse at the far corner", Kind::Ellipse, Rect(m - 10, m - 10, m, m), nullptr},
        {"ellipse moved past the bound", Kind::Ellipse, Rect(0, 0, 300, 200),
         [&](CFODrawPortsShape& s) { s.Offset(m, -m); }},
        {"rectangle moved far past the bound", Kind::Rect, Rect(0, 0, 300, 200),
         [](CFODrawPortsShape& s) { s.Offset(INT32_MAX, INT32_MIN); }},
        {"round rectangle moved past in steps", Kind::RoundRect, Rect(0, 0, 300, 200),
         [&](CFODrawPortsShape& s) {
             for (int i = 0; i < 4; ++i)
                 s.Offset(m / 2, m / 3);
         }},
        {"rectangle corner dragged past the bound", Kind::Rect, Rect(0, 0, 300, 200),
         [](CFODrawPortsShape& s) { s.MovePoint(2, INT32_MAX, INT32_MAX); }},
        {"ellipse at the far corner scaled up", Kind::Ellipse, Rect(m - 5000, m - 4000, m - 100, m - 100),
         [&](CFODrawPortsShape& s) { s.Scale(3, 3, m - 2500, m - 2000); }},
        {"rectangle scaled a millionfold", Kind::Rect, Rect(0, 0, 300, 200),
         [](CFODrawPortsShape& s) { s.Scale(1e6, 1e6, 0, 0); }},
        {"rectangle scaled by a huge factor", Kind::Rect, Rect(0, 0, 300, 200),
         [](CFODrawPortsShape& s) { s.Scale(1e300, -1e300, 10, 10); }},
        {"rectangle resized past the bound", Kind::Rect, Rect(0, 0, 300, 200),
         [&](CFODrawPortsShape& s) { s.ResizeAnchored(platform::Size(3 * m, 100), 0); }},
        {"rectangle at the far corner turned about the origin", Kind::Rect, Rect(m - 300, m - 200, m, m),
         [](CFODrawPortsShape& s) { s.Rotate(450, 0, 0); }},
        {"ellipse over the whole range turned", Kind::Ellipse, Rect(-m, -m, m, m),
         [](CFODrawPortsShape& s) { s.Rotate(300, 0, 0); }},
        {"ellipse near the edge skewed", Kind::Ellipse, Rect(m - 5000, 0, m - 100, 4000),
         [](CFODrawPortsShape& s) { s.SkewX(1, 0, 0); }},
        {"round rectangle near the edge skewed", Kind::RoundRect, Rect(0, m - 4000, 300, m - 100),
         [](CFODrawPortsShape& s) { s.SkewY(-1, 0, 0); }},
        {"ellipse fitted to the whole range", Kind::Ellipse, Rect(0, 0, 300, 200),
         [&](CFODrawPortsShape& s) { s.FitToRect(Rect(-m, -m, m, m)); }},
        {"rectangle fitted beside the far corner", Kind::Rect, Rect(-m, -m, -m + 400, -m + 300),
         [&](CFODrawPortsShape& s) { s.FitToRect(Rect(m - 50, m - 50, m, m)); }},
        {"rectangle fitted to the whole range", Kind::Rect, Rect(0, 0, 300, 200),
         [&](CFODrawPortsShape& s) { s.FitToRect(Rect(-m, -m, m, m)); }},
    };
    // After the edit, every point must lie in range, and the full round trip through WriteObject
    // and >> must not throw and must give the same points.
    for (const Case& c : cases) {
        auto shape = Make(c.kind, c.rect);
        if (c.edit)
            c.edit(*shape);
        for (const Point& p : Points(*shape))
            EXPECT_TRUE(platform::IsPointInRange(p)) << c.name << " " << p.x << "," << p.y;
        Archive out;
        out.WriteObject(shape.get());
        Archive in(out.Bytes());
        CFODrawShape* read = nullptr;
        EXPECT_NO_THROW(in >> read) << c.name;
        std::unique_ptr<CFODrawShape> owned(read);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(Points(*read), Points(*shape)) << c.name;
    }
    // A move within the bound is made in full, and one past it goes as far as the bound, not back.
    auto rect = Make(Kind::Rect, Rect(0, 0, 300, 200));
    // Trace: (0,0) moved by (1000,-1000) lands exactly there. Moving by m would put the right
    // edge, 300 further along, past the bound, so the rectangle stops with that edge at m and its
    // left at m-300; a further move of 5 leaves it there.
    rect->Offset(1000, -1000);
    EXPECT_EQ(Points(*rect).front(), Point(1000, -1000));
    rect->Offset(m, 0);
    EXPECT_EQ(Points(*rect).front(), Point(m - 300, -1000));
    rect->Offset(5, 0);
    EXPECT_EQ(Points(*rect).front(), Point(m - 300, -1000));

    // A transform that stays inside is made; one that would leave is not, and the shape stays as it was.
    auto shape = Make(Kind::Ellipse, Rect(m - 5000, m - 4000, m - 1000, m - 1000));
    // A scale of 2 about the middle or a turn about the origin would carry points out of range, so
    // the points must stay as they were; a scale of 0.5 stays inside and is made.
    const std::vector<Point> before = Points(*shape);
    shape->Scale(2, 2, m - 3000, m - 2500);
    EXPECT_EQ(Points(*shape), before);
    shape->Rotate(450, 0, 0);
    EXPECT_EQ(Points(*shape), before);
    shape->Scale(0.5, 0.5, m - 3000, m - 2500);
    EXPECT_NE(Points(*shape), before);
    // A fit that can be made ends on the rectangle, wherever the shape was.
    auto far = Make(Kind::Rect, Rect(-m, -m, -m + 400, -m + 300));
    // The fit goes from the far negative corner to a rectangle at the far positive one, and the
    // bounds' top-left must then be (m-50, m-70).
    far->FitToRect(Rect(m - 50, m - 70, m, m));
    EXPECT_EQ(far->GetBoundRect().TopLeft(), Point(m - 50, m - 70));
}

TEST_F(CFOClosedShapesTest, DamagedRecordsFailCleanly) {
    for (Kind kind : {Kind::Rect, Kind::RoundRect, Kind::Ellipse}) {
        auto source = Make(kind, Rect(0, 0, 250, 220));
        const QByteArray good = Record(*source);
        std::vector<QByteArray> cases;
        // Every prefix of the good record is a case, from empty to one byte short.
        for (int n = 0; n < good.size(); ++n)
            cases.push_back(good.left(n));
        if (kind == Kind::RoundRect) {
            // A corner rectangle turned inside out (left beyond right).
            QByteArray inverted = good;
            const int32_t big = 1000;
            // The last sixteen bytes hold the corner rectangle, and 1000 goes into its first
            // field.
            memcpy(inverted.data() + good.size() - 16, &big, 4);
            cases.push_back(inverted);
        }
        for (const QByteArray& bytes : cases) {
            auto target = Make(kind, Rect(5, 5, 300, 300));
            // The target is created and moved differently from the source, so any field that a
            // failing read assigned would change its record.
            target->Offset(3, 3);
            const QByteArray before = Record(*target);
            Archive in(bytes);
            // Each damaged record must throw and leave the target's record as it was.
            EXPECT_THROW(target->Serialize(in), ArchiveException) << Name(kind) << " " << bytes.size();
            EXPECT_EQ(Record(*target), before) << Name(kind) << " " << bytes.size();
        }
    }
}

} // namespace
