// The brush stroke: semi-transparent tips over a picture (alpha checked on pixels), the five styles, the hit area
// along the whole painted band, the tracking outline that erases itself, zoom, copies, and hostile half-widths.
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

using platform::Archive;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using Points = std::vector<Point>;

namespace {

// COLORREF keeps red in the low byte, so 0x0000FF is pure red; the red channel is where the blends
// below expect 255 to be laid on.
constexpr platform::COLORREF kRed = 0x0000FF;

// Clone hands back a CFODrawShape pointer, so the copy is owned and deleted through the base
// class.
struct ShapeDeleter {
    void operator()(CFODrawShape* p) const { delete p; }
};
using Owned = std::unique_ptr<CFODrawShape, ShapeDeleter>;

// A picture: blue on the left half, yellow on the right.
QImage Picture() {
    // Left half blue, right half yellow: x=50 and x=150 give two known backgrounds, so one stroke
    // checks its opacity against both.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 200; ++x)
            image.setPixel(x, y, qRgb(255, 255, 0));
    return image;
}

// On white, painting shows as any pixel that is not exactly white.
QImage White() {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class CFOPaintLineShapeTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() { RegisterShapeClasses(); }

    // Sets style, half-width and a red fill before the points, then returns the stroke ready to
    // draw.
    std::unique_ptr<CFOPaintLineShape> Stroke(int nStyle, int w, const Points& points) {
        auto stroke = std::make_unique<CFOPaintLineShape>();
        stroke->SetBrushStyle(nStyle);
        stroke->SetBrushHalfWidth(w);
        stroke->GetCompProperties()->SetValue(FOProp::FillColor, Color(kRed));
        stroke->SetPoints(points);
        return stroke;
    }
    // Only the kind tag and the colour are filled; the rest of the value keeps its defaults.
    static FO_VALUE Color(platform::COLORREF cr) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Color;
        value.m_crValue = cr;
        return value;
    }
    // The context lives only for this call, so drawing is finished when Draw returns.
    static void Draw(CFODrawShape& shape, QImage& image) {
        DeviceContext dc(&image);
        shape.OnDraw(&dc);
    }
    // The colour laid over the picture's colour with the stroke's opacity.
    static int Blend(int src, int dst) { return (src * 0x7D + dst * (255 - 0x7D) + 127) / 255; }
    // Two units of slack per channel cover rounding in the blend.
    static void ExpectNear(QRgb pixel, int r, int g, int b) {
        EXPECT_NEAR(qRed(pixel), r, 2);
        EXPECT_NEAR(qGreen(pixel), g, 2);
        EXPECT_NEAR(qBlue(pixel), b, 2);
    }
};

} // namespace

TEST_F(CFOPaintLineShapeTest, NewStrokeHasItsTypeAndFlags) {
    CFOPaintLineShape stroke;
    FO_VALUE type;
    ASSERT_TRUE(stroke.GetCompProperties()->GetValue(type, FOProp::ShapeType));
    EXPECT_EQ(type.m_nValue, CFOPaintLineShape::ShapeType);
    EXPECT_EQ(stroke.GetBrushStyle(), 0);
    EXPECT_EQ(stroke.GetBrushHalfWidth(), 10);
    EXPECT_EQ(stroke.IsUseBrush(), 1);
    EXPECT_EQ(stroke.IsUsePen(), 1);
    EXPECT_EQ(stroke.GetCanEditPoints(), 1);
    EXPECT_TRUE(stroke.CanFreeTransform());
    EXPECT_EQ(stroke.GetCompProperties()->GetPenWidth(), 1);
    // Even with a start arrow kind set, a brush stroke has no end object.
    stroke.SetStartArrowKind(5);
    EXPECT_EQ(stroke.GetStartEndObject(), nullptr);
}

// Blend(255, 0) = (255*125 + 127) / 255 = 125 and Blend(0, 255) = (255*130 + 127) / 255 = 130, so
// over blue the band reads about (125, 0, 130).
TEST_F(CFOPaintLineShapeTest, HighlighterLetsThePictureShowThrough) {
    auto stroke = Stroke(CFOPaintLineShape::FlatTip, 10, {{20, 100}, {180, 100}});
    QImage image = Picture();
    Draw(*stroke, image);
    // Red at opacity 0x7D over blue and over yellow.
    ExpectNear(image.pixel(50, 100), Blend(255, 0), 0, Blend(0, 255));
    // Over yellow, red stays Blend(255, 255) = 255, green drops to 130 and blue stays 0; y=95 is
    // inside the band.
    ExpectNear(image.pixel(150, 95), 255, Blend(0, 255), 0);
    // The band is 2w high: rows 90 to 109.
    ExpectNear(image.pixel(50, 90), Blend(255, 0), 0, Blend(0, 255));
    ExpectNear(image.pixel(50, 109), Blend(255, 0), 0, Blend(0, 255));
    // Rows 89 and 110 lie just outside the band, and x=10 is left of the first point, so the flat
    // tip reaches no further than the points.
    EXPECT_EQ(image.pixel(50, 89), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(50, 110), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10, 100), qRgb(0, 0, 255));
    // Property 1010 picks the other body operation, with the same result.
    QImage again = Picture();
    FO_VALUE on;
    on.m_bValue = 1;
    // Changing the body choice must leave every pixel the same, so the second image compares equal
    // to the first.
    stroke->GetCompProperties()->SetValue(FOProp::DrawBodyChoice, on);
    Draw(*stroke, again);
    EXPECT_EQ(again, image);
}

TEST_F(CFOPaintLineShapeTest, TipsOverlapDarkerAndTheWholePolygonUsesEvenOdd) {
    // Doubling back: the part laid on twice is darker.
    auto back = Stroke(CFOPaintLineShape::FlatTip, 10, {{20, 100}, {180, 100}, {100, 100}});
    QImage image = White();
    Draw(*back, image);
    // On white, once is Blend(0, 255) = 130 and twice is Blend(0, 130) = (130*130 + 127) / 255 =
    // 66.
    const int once = qGreen(image.pixel(50, 100));
    const int twice = qGreen(image.pixel(150, 100));
    EXPECT_NEAR(once, Blend(0, 255), 2);
    EXPECT_NEAR(twice, Blend(0, once), 2);

    // A vertical flat-tip stroke has no width.
    auto vertical = Stroke(CFOPaintLineShape::FlatTip, 10, {{100, 20}, {100, 180}});
    image = White();
    Draw(*vertical, image);
    EXPECT_EQ(image, White());

    // A pentagram: its centre is covered twice and stays unpainted.
    auto star = Stroke(CFOPaintLineShape::WholePolygon, 10, {{100, 10}, {155, 180}, {10, 70}, {190, 70}, {45, 180}});
    image = White();
    Draw(*star, image);
    EXPECT_EQ(image.pixel(100, 110), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(100, 40), qRgb(255, 255, 255));
}

TEST_F(CFOPaintLineShapeTest, DiagonalAndCrossTips) {
    // Three pixels left of the start, the up-diagonal nib reaches below the line at y=105 and not
    // above it at y=96.
    auto up = Stroke(CFOPaintLineShape::UpDiagonalTip, 10, {{50, 100}, {150, 100}});
    QImage image = White();
    Draw(*up, image);
    EXPECT_NE(image.pixel(47, 105), qRgb(255, 255, 255)) << "the nib leans from lower left to upper right";
    EXPECT_EQ(image.pixel(47, 96), qRgb(255, 255, 255));

    // The down-diagonal nib is the mirror image: painted above at y=96, white below at y=105.
    auto down = Stroke(CFOPaintLineShape::DownDiagonalTip, 10, {{50, 100}, {150, 100}});
    image = White();
    Draw(*down, image);
    EXPECT_NE(image.pixel(47, 96), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(47, 105), qRgb(255, 255, 255));

    // Three crosses of half-size w in the line pen (black, not the fill).
    const Points points{{40, 100}, {100, 100}, {160, 100}};
    // Diagonal arms: (±5, +5) is inked while straight below is white, and (70, 100) between
    // crosses stays white because the points are not joined.
    auto cross = Stroke(CFOPaintLineShape::CrossTip, 8, points);
    image = White();
    Draw(*cross, image);
    for (const Point& p : points) {
        EXPECT_EQ(image.pixel(p.x, p.y), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(p.x - 5, p.y + 5), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(p.x + 5, p.y + 5), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(p.x, p.y + 5), qRgb(255, 255, 255));
    }
    EXPECT_EQ(image.pixel(70, 100), qRgb(255, 255, 255));

    // Any other style draws nothing.
    auto other = Stroke(5, 8, points);
    image = White();
    Draw(*other, image);
    EXPECT_EQ(image, White());
}

// Each style is drawn, then every painted pixel well inside the band must hit with tolerance 8.
TEST_F(CFOPaintLineShapeTest, WholePaintedBandIsHit) {
    const Points points{{20, 100}, {60, 103}, {100, 100}, {140, 97}, {180, 100}};
    for (const int nStyle : {0, 1, 2, 3, 4}) {
        auto stroke = Stroke(nStyle, 15, points);
        QImage image = White();
        Draw(*stroke, image);
        const auto painted = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 200 && y < 200 && image.pixel(x, y) != qRgb(255, 255, 255);
        };
        int tested = 0;
        for (int y = 1; y < 199; ++y) {
            for (int x = 1; x < 199; ++x) {
                // Fills: the pixels inside the band (their neighbours painted too); crosses: every pixel of a stroke.
                // The tolerance is the view's.
                const bool inside =
                    nStyle == 4 ? (painted(x - 1, y - 1) && painted(x + 1, y + 1)) ||
                                      (painted(x - 1, y + 1) && painted(x + 1, y - 1))
                                : painted(x - 1, y) && painted(x + 1, y) && painted(x, y - 1) && painted(x, y + 1);
                // Edge pixels are skipped. For crosses (style 4) the neighbours are taken
                // diagonally, since the arms are diagonal lines.
                if (!painted(x, y) || !inside)
                    continue;
                ++tested;
                ASSERT_TRUE(stroke->GetArea(0).HitTest(x, y, 8)) << "style " << nStyle << " at " << x << "," << y;
            }
        }
        // Style 0 fills the polygon of these nearly collinear points, so few pixels may qualify
        // and no count is asked.
        if (nStyle != 0) { // the polygon of these points is only a sliver
            EXPECT_GT(tested, 100) << nStyle;
        }
        // (100, 140) is 40 below the line, beyond half-width 15 plus tolerance 8.
        EXPECT_FALSE(stroke->GetArea(0).HitTest(100, 140, 8)) << nStyle;
        // The position rectangle: the points' bounds widened by the half-width.
        EXPECT_EQ(stroke->GetPositionRect(), Rect(20 - 15 + 2, 97 - 15 + 2, 180 + 15 + 4, 103 + 15 + 4));
    }
    // A new half-width rebuilds the area; the position follows at once, before any hit-test asks for the area.
    auto stroke = Stroke(1, 5, points);
    // At x=90 the line is near y=100.75, so half-width 5 plus tolerance 8 reaches about 113.75,
    // short of 114; at 15 it reaches about 123.75.
    EXPECT_FALSE(stroke->GetArea(0).HitTest(90, 114, 8));
    stroke->SetBrushHalfWidth(15);
    EXPECT_EQ(stroke->GetPositionRect(), Rect(20 - 15 + 2, 97 - 15 + 2, 180 + 15 + 4, 103 + 15 + 4));
    EXPECT_TRUE(stroke->GetArea(0).HitTest(90, 114, 8));
}

TEST_F(CFOPaintLineShapeTest, TrackingOutlineDrawnTwiceErasesItselfForEveryStyle) {
    for (const int nStyle : {0, 1, 2, 3, 4}) {
        auto stroke = Stroke(nStyle, 12, {{30, 40}, {90, 120}, {170, 60}});
        // Tracking is begun before the offset is applied, then drawn at (7, 9) from the stroke.
        stroke->BeginTracking();
        stroke->TrackOffset(7, 9, 0, 0);
        QImage image = Picture();
        DeviceContext dc(&image);
        stroke->DrawTracking(&dc);
        EXPECT_NE(image, Picture()) << "the outline shows at the dragged position, style " << nStyle;
        // A second draw in the same place must restore the picture exactly.
        stroke->DrawTracking(&dc);
        EXPECT_EQ(image, Picture()) << nStyle;
    }
}

TEST_F(CFOPaintLineShapeTest, ZoomScalesTheBand) {
    auto stroke = Stroke(CFOPaintLineShape::FlatTip, 5, {{10, 50}, {90, 50}});
    QImage image = White();
    {
        DeviceContext dc(&image);
        // One logical unit to two pixels: the line at y=50 lands on row 100.
        dc.SetMapMode(platform::MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(2, 2);
        stroke->OnDraw(&dc);
    }
    // The band is logical rows 45 to 54, so rows 90 to 109 are painted and rows 88 and 111 are
    // not.
    EXPECT_NE(image.pixel(100, 90), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(100, 109), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 88), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 111), qRgb(255, 255, 255));
}

TEST_F(CFOPaintLineShapeTest, CopiesKeepStyleAndHalfWidthAndHaveNoEnds) {
    auto stroke = Stroke(CFOPaintLineShape::DownDiagonalTip, 21, {{0, 0}, {40, 40}});
    FO_VALUE kind;
    kind.m_nType = FOValueKind::Int;
    kind.m_nValue = 5;
    // A start arrow kind is stored directly in the properties; the clone must still have no end
    // objects.
    stroke->GetCompProperties()->SetValue(FOProp::StartArrowKind, kind);
    Owned clone(stroke->Clone());
    auto* pCopy = dynamic_cast<CFOPaintLineShape*>(clone.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetBrushStyle(), CFOPaintLineShape::DownDiagonalTip);
    EXPECT_EQ(pCopy->GetBrushHalfWidth(), 21);
    EXPECT_EQ(pCopy->GetStartEndObject(), nullptr);
    EXPECT_EQ(pCopy->GetEndEndObject(), nullptr);

    // Style and half-width must survive a write and read back through the archive.
    Archive out;
    stroke->Serialize(out);
    CFOPaintLineShape read;
    Archive in(out.Bytes());
    read.Serialize(in);
    EXPECT_EQ(read.GetBrushStyle(), CFOPaintLineShape::DownDiagonalTip);
    EXPECT_EQ(read.GetBrushHalfWidth(), 21);
}

TEST_F(CFOPaintLineShapeTest, HostileHalfWidthsAndPointsDrawWithoutFault) {
    // Extreme and negative half-widths with points at the int limits: the test passes if drawing
    // and tracking finish.
    for (const int w : {INT_MAX, INT_MIN, 1 << 30, -40}) {
        for (const int nStyle : {0, 1, 2, 3, 4}) {
            auto stroke = Stroke(nStyle, w, {{INT_MAX, 5}, {-5, INT_MIN}, {100, 100}});
            QImage image = White();
            Draw(*stroke, image);
            stroke->BeginTracking();
            DeviceContext dc(&image);
            stroke->DrawTracking(&dc);
        }
    }
}

// What repaints around a stroke takes the points' bounds grown by the extra margin: that reaches as far as the band is
// painted and as the position rectangle, on which the stroke's handles sit; a wide line keeps its own margin.
TEST_F(CFOPaintLineShapeTest, ExtraMarginReachesThePaintedBandAndThePositionRectangle) {
    // margin is the extra margin expected for the given style, half-width and line width.
    struct Case {
        int style;
        int w;
        int lineWidth;
        int margin;
    };
    // In these rows the margin is the half-width's size plus 4 (10 gives 14, -6 gives 10), unless
    // the line width of 20 is larger; INT_MAX is capped at MaxCoordinate + 4.
    for (const Case c :
         {Case{CFOPaintLineShape::FlatTip, 10, 1, 14}, Case{CFOPaintLineShape::CrossTip, 5, 1, 9},
          Case{CFOPaintLineShape::WholePolygon, 0, 1, 4}, Case{CFOPaintLineShape::FlatTip, -6, 1, 10},
          Case{CFOPaintLineShape::FlatTip, 3, 20, 20},
          Case{CFOPaintLineShape::FlatTip, INT_MAX, 1, platform::MaxCoordinate + 4}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", half-width " << c.w);
        auto stroke = Stroke(c.style, c.w, {{40, 50}, {90, 70}, {140, 60}});
        stroke->GetCompProperties()->SetPenWidth(c.lineWidth);
        EXPECT_EQ(stroke->GetExtraMargin(), c.margin);
        // Negative and huge half-widths are checked only for their margin, not drawn.
        if (c.w < 0 || c.w > 100)
            continue;
        Rect around = stroke->GetPointsBoundRect();
        around.InflateRect(c.margin, c.margin);
        Rect position = stroke->GetBoundRect();
        // The union equals around only if the position rectangle lies wholly inside it.
        EXPECT_EQ(FOUnionRect(around, position), around) << "the position rectangle";
        QImage image = White();
        Draw(*stroke, image);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Every inked pixel must fall inside the points' bounds grown by the margin.
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    ASSERT_TRUE(around.PtInRect(Point(x, y))) << "painted at " << x << "," << y;
                }
            }
        }
    }
}
