// The base shape: its bounds never empty, centre, size and size in millimetres, the reference rectangle, and the two
// hit areas that UpdateArea marks for rebuilding.
#include "annotation/shapes/CFOBaseShape.h"
#include "annotation/shapes/CFOScaleUint.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;

// Builds its area as the polygon of its position rectangle.
class CBoxTestShape : public CFOBaseShape {
public:
    void BuildArea(CFOArea& area) override {
        const Rect r = GetBoundRect();
        const Point pts[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        area.BuildClosed(pts, 4);
    }
};

// Counts its area builds; with bPositionFromArea false its position does not follow its area, so UpdateArea leaves
// both areas to the next ask.
class CCountingTestShape : public CBoxTestShape {
public:
    explicit CCountingTestShape(bool bPositionFromArea) : m_bPositionFromArea(bPositionFromArea) {}
    void BuildArea(CFOArea& area) override {
        ++nFirstBuilds;
        CBoxTestShape::BuildArea(area);
    }
    void UpdateSecondArea() override {
        ++nSecondBuilds;
        CBoxTestShape::UpdateSecondArea();
    }
    int nFirstBuilds = 0;
    int nSecondBuilds = 0;

protected:
    void UpdatePositionRect() override {
        if (m_bPositionFromArea)
            CBoxTestShape::UpdatePositionRect();
    }

private:
    bool m_bPositionFromArea;
};

TEST(CFOBaseShapeTest, AreasAreBuiltOnceWhenAskedForAfterAnyNumberOfUpdates) {
    for (const bool bPositionFromArea : {true, false}) {
        CCountingTestShape shape(bPositionFromArea);
        for (int i = 0; i < 5; ++i)
            shape.SetRectAndUpdate(Rect(i, 0, 50 + i, 20), 1.0, 1.0);
        // Only what the position follows is built at once, for every update.
        EXPECT_EQ(shape.nFirstBuilds, bPositionFromArea ? 5 : 0);
        EXPECT_EQ(shape.nSecondBuilds, 0);

        const CFOBaseShape& constShape = shape;
        EXPECT_TRUE(constShape.GetArea(1).HitTest(52, 10, 0)) << "built from the last geometry";
        EXPECT_FALSE(shape.GetArea(0).HitTest(2, 10, 0));
        EXPECT_EQ(shape.nFirstBuilds, bPositionFromArea ? 5 : 1);
        EXPECT_EQ(shape.nSecondBuilds, 1);
        shape.GetFirstArea();
        shape.GetArea(1);
        EXPECT_EQ(shape.nFirstBuilds, bPositionFromArea ? 5 : 1) << "built once until the next update";
        EXPECT_EQ(shape.nSecondBuilds, 1);

        shape.SetRectAndUpdate(Rect(100, 100, 120, 120), 1.0, 1.0);
        EXPECT_TRUE(shape.GetArea(0).HitTest(110, 110, 0));
        EXPECT_EQ(shape.nSecondBuilds, 1) << "the second waits until it is asked for";
        EXPECT_TRUE(shape.GetArea(1).HitTest(110, 110, 0));
        EXPECT_EQ(shape.nSecondBuilds, 2);
    }
}

TEST(CFOBaseShapeTest, BoundRectIsNormalisedAndNeverEmpty) {
    struct Case {
        Rect position;
        Rect bounds;
        Point centre;
    };
    const Case cases[] = {
        {{10, 20, 10, 20}, {10, 20, 11, 21}, {10, 20}},
        {{30, 40, 10, 20}, {10, 20, 30, 40}, {20, 30}},
        {{-5, -5, 0, 10}, {-5, -5, 0, 10}, {-2, 2}}, // halves toward zero
        {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        CFOBaseShape shape;
        shape.Create(c.position, QStringLiteral("caption"));
        EXPECT_EQ(shape.GetBoundRect(), c.bounds);
        EXPECT_EQ(shape.GetCenterPoint(), c.centre);
        EXPECT_EQ(shape.GetPositionRect(), c.position);
    }
    CFOBaseShape inverted;
    inverted.Create(Rect(30, 40, 10, 20), QString());
    EXPECT_EQ(inverted.GetSize(), platform::Size(-20, -20)); // not normalised
}

TEST(CFOBaseShapeTest, SizesInMillimetresUseTheScreenPixelsPerInch) {
    const int ppiX = CFOScaleUint::GetLogPixelsX();
    const int ppiY = CFOScaleUint::GetLogPixelsY();
    EXPECT_EQ(ppiX, 96); // the drawing layer's screen, as fonts assume
    CFOBaseShape shape;
    shape.Create(Rect(0, 0, ppiX, 2 * ppiY), QString());
    EXPECT_DOUBLE_EQ(shape.GetWidthInUnits(), 25.4);
    EXPECT_DOUBLE_EQ(shape.GetHeightInUnits(), 50.8);
    shape.SetRefRect(Rect(10, 10, 10 + ppiX / 2, 10 - ppiY));
    EXPECT_DOUBLE_EQ(shape.GetRefWidthInUnits(), 12.7);
    EXPECT_DOUBLE_EQ(shape.GetRefHeightInUnits(), -25.4);
    EXPECT_DOUBLE_EQ(CFOScaleUint(CFOScaleUint::UnitPixel).FromPixelsX(17), 17.0);
}

TEST(CFOBaseShapeTest, UpdateAreaBuildsTheFirstAreaAndCopiesItToTheSecond) {
    CBoxTestShape shape;
    shape.SetRectAndUpdate(Rect(0, 0, 50, 20), 1.0, 1.0);
    EXPECT_EQ(shape.GetFirstArea().GetPieceCount(), 1);
    EXPECT_EQ(shape.GetArea(1).GetPieceCount(), 1);
    EXPECT_NE(&shape.GetArea(1), &shape.GetArea(0));
    EXPECT_EQ(&shape.GetArea(0), &shape.GetFirstArea());
    EXPECT_TRUE(shape.GetArea(0).HitTest(25, 10, 8));
    EXPECT_TRUE(shape.GetArea(1).HitTest(25, 10, 8));
    EXPECT_EQ(shape.GetArea(1).GetBoundRect(), Rect(0, 0, 50, 20));

    // Moving rebuilds both; nothing of the old geometry stays.
    shape.SetRectAndUpdate(Rect(100, 100, 120, 120), 1.0, 1.0);
    EXPECT_FALSE(shape.GetArea(0).HitTest(25, 10, 8));
    EXPECT_FALSE(shape.GetArea(1).HitTest(25, 10, 8));
    EXPECT_TRUE(shape.GetArea(1).HitTest(110, 110, 8));

    // The base builds nothing: both areas end up empty.
    CFOBaseShape plain;
    plain.GetFirstArea().BuildClosed(nullptr, 0);
    plain.SetRectAndUpdate(Rect(0, 0, 10, 10), 1.0, 1.0);
    EXPECT_EQ(plain.GetArea(0).GetPieceCount(), 0);
    EXPECT_EQ(plain.GetArea(1).GetPieceCount(), 0);
}

} // namespace
