// The pen stroke: the right-angle flag taken when its points are set, routing when it is set, the four-corner
// creation, bound handles and point editing, and copies.
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::Point;
using platform::Rect;
using Points = std::vector<Point>;

namespace {

// Tests the pen stroke through its public calls. The first point list sets the right-angle flag,
// and while the flag is on, later points are routed into axis-parallel runs. Create turns a
// rectangle's corners into an open stroke, which is drawn and checked pixel by pixel. The tests
// also check handles, point moves, hit areas and clones. This helper copies a shape's points out
// as a vector for comparison.
Points PointsOf(const CFODrawShape& shape) {
    Points points;
    shape.GetPointsArray(points);
    return points;
}

class CFOFreeLineShapeTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so the shape classes are registered before any test
    // makes or clones a shape.
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

TEST_F(CFOFreeLineShapeTest, AxisParallelPointsSetTheRightAngleFlagForGood) {
    CFOFreeLineShape flat;
    // Both points share y = 0, so the flag comes on; the slanted points below leave it off and are
    // kept as given.
    flat.SetPoints({{0, 0}, {50, 0}});
    EXPECT_TRUE(flat.IsRightAngle());
    CFOFreeLineShape slanted;
    slanted.SetPoints({{0, 0}, {3, 4}, {6, 8}});
    EXPECT_FALSE(slanted.IsRightAngle());
    EXPECT_EQ(PointsOf(slanted), (Points{{0, 0}, {3, 4}, {6, 8}}));

    // The flag set above stays on, so the diagonal is routed through the midpoint x = (0 + 10) / 2
    // = 5: across, down, across.
    flat.SetPoints({{0, 0}, {10, 5}});
    EXPECT_EQ(PointsOf(flat), (Points{{0, 0}, {5, 0}, {5, 5}, {10, 5}}));
}

TEST_F(CFOFreeLineShapeTest, CreateMakesTheFourCornersAsAnOpenStroke) {
    CFOFreeLineShape stroke;
    stroke.Create(Rect(10, 20, 30, 40), QStringLiteral("caption"));
    // Corners run top-left, top-right, bottom-right, bottom-left with no closing segment, unlike
    // the two-point diagonal a plain line makes below.
    EXPECT_EQ(PointsOf(stroke), (Points{{10, 20}, {30, 20}, {30, 40}, {10, 40}}));
    EXPECT_EQ(stroke.GetCaption(), QStringLiteral("caption"));
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::DeviceContext dc(&image);
        stroke.OnDraw(&dc);
    }
    EXPECT_EQ(image.pixel(10, 30), qRgb(255, 255, 255)) << "the left side stays open";
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 0)) << "top side";
    EXPECT_EQ(image.pixel(20, 40), qRgb(0, 0, 0)) << "bottom side";
    EXPECT_EQ(image.pixel(30, 30), qRgb(0, 0, 0)) << "right side";

    CFOLineShape line;
    line.Create(Rect(10, 20, 30, 40), QString());
    EXPECT_EQ(PointsOf(line), (Points{{10, 20}, {30, 40}}));
}

TEST_F(CFOFreeLineShapeTest, StrokeShowsBoundHandlesAndEditsItsPoints) {
    CFOFreeLineShape stroke;
    stroke.SetPoints({{0, 0}, {20, 30}, {60, 10}});
    EXPECT_EQ(stroke.GetCanEditPoints(), 1);
    EXPECT_FALSE(stroke.IsPointShape());
    Points handles;
    stroke.GetBoundPoints(handles);
    EXPECT_EQ(handles.size(), 8u);
    // The points span 0..60 by 0..30, so handle 4 is the bottom-right corner.
    EXPECT_EQ(handles[4], Point(60, 30));

    // The move is an offset: point 1 goes from (20, 30) to (20, 50), and the hit area follows it.
    ASSERT_TRUE(stroke.MovePoint(1, 0, 20));
    EXPECT_EQ(PointsOf(stroke), (Points{{0, 0}, {20, 50}, {60, 10}}));
    EXPECT_TRUE(stroke.GetArea(0).HitTest(20, 48, 8));
    EXPECT_FALSE(stroke.GetArea(0).HitTest(20, 28, 4));
}

TEST_F(CFOFreeLineShapeTest, CopyKeepsPointsFlagAndKinds) {
    CFOFreeLineShape stroke;
    stroke.SetPoints({{0, 0}, {0, 40}, {40, 40}});
    stroke.SetStartArrowKind(3);
    stroke.SetEndArrowKind(21);
    std::unique_ptr<CFODrawShape> clone(stroke.Clone());
    auto* pCopy = dynamic_cast<CFOFreeLineShape*>(clone.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(PointsOf(*pCopy), PointsOf(stroke));
    // All three segments are axis-parallel, so the source has the flag and the copy must keep it.
    EXPECT_TRUE(pCopy->IsRightAngle());
    ASSERT_NE(pCopy->GetStartEndObject(), nullptr);
    ASSERT_NE(pCopy->GetEndEndObject(), nullptr);
    EXPECT_EQ(pCopy->GetStartEndObject()->GetRuntimeClass(), stroke.GetStartEndObject()->GetRuntimeClass());
    EXPECT_EQ(pCopy->GetEndEndObject()->GetRuntimeClass(), stroke.GetEndEndObject()->GetRuntimeClass());
    EXPECT_EQ(pCopy->GetCanEditPoints(), 1);
}
