// The model's drawing and hit-testing: background first, then the shapes bottom first; only shapes meeting the clip;
// the not-printed flag on a printing context; the top-most hit and the selection-protection rules; snapping; the
// picture fitted into a rectangle; the canvas rendered into a picture.
#include "ModelTestSupport.h"

#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOAppPrinter.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "platform/DeviceContext.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

constexpr QRgb kGrey = 0x808080;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000; // as a Qt RGB value
constexpr QRgb kBlue = 0x0000FF;

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A test rectangle whose body fills its bounds in one colour and notes that it was drawn.
class PaintedShape : public TestShape {
public:
    PaintedShape(const Rect& rect, QRgb rgb, std::vector<const CFODrawShape*>* log)
        : TestShape(rect), m_color(platform::FromQColor(QColor::fromRgb(rgb))), m_log(log) {}
    void DrawBody(DeviceContext* pDC) override {
        m_log->push_back(this);
        pDC->FillSolidRect(GetBoundRect(), m_color);
    }

private:
    platform::COLORREF m_color;
    std::vector<const CFODrawShape*>* m_log;
};

class ModelDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void SetUp() override {
        FOAppPrinter::ClearPrinter();
        model = std::make_unique<CFODataModel>();
        model->SetFormRect(Rect(0, 0, 100, 100));
        model->SetPageShadow(false);
        model->GetFormProperties()->SetMarginLines(false);
        // Two overlapping shapes: a below, b on top.
        a = Add(Rect(10, 10, 60, 60), kRed);
        b = Add(Rect(40, 40, 90, 90), kBlue);
        image.fill(kGrey);
    }
    void TearDown() override {
        model.reset();
        EXPECT_TRUE(TestShape::Alive().empty());
    }

    PaintedShape* Add(const Rect& rect, QRgb rgb) {
        auto* pShape = new PaintedShape(rect, rgb, &log);
        EXPECT_TRUE(model->AddShape(pShape));
        return pShape;
    }

    std::unique_ptr<CFODataModel> model;
    std::vector<const CFODrawShape*> log;
    PaintedShape* a = nullptr;
    PaintedShape* b = nullptr;
    QImage image{120, 120, QImage::Format_RGB32};
};

TEST_F(ModelDrawing, PaintsBackgroundThenShapesBottomFirst) {
    {
        DeviceContext dc(&image);
        model->DrawBackground(&dc, Rect(0, 0, 120, 120));
        model->Draw(&dc, Rect(0, 0, 120, 120));
    }
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a, b}));
    EXPECT_EQ(At(image, 5, 5), kWhite);    // the page
    EXPECT_EQ(At(image, 110, 110), kGrey); // outside the canvas
    EXPECT_EQ(At(image, 20, 20), kRed);
    EXPECT_EQ(At(image, 50, 50), kBlue); // the top shape covers the lower one
    EXPECT_EQ(At(image, 80, 80), kBlue);

    // The same picture rendered into a new image of the canvas size.
    QImage rendered;
    ASSERT_TRUE(model->RenderToBitmap(rendered));
    EXPECT_EQ(rendered.size(), QSize(100, 100));
    EXPECT_EQ(At(rendered, 5, 5), kWhite);
    EXPECT_EQ(At(rendered, 20, 20), kRed);
    EXPECT_EQ(At(rendered, 50, 50), kBlue);

    model->SetFormRect(Rect(0, 0, 0, 50));
    EXPECT_FALSE(model->RenderToBitmap(rendered));
    EXPECT_TRUE(rendered.isNull());
}

TEST_F(ModelDrawing, DrawsOnlyShapesMeetingTheClip) {
    {
        DeviceContext dc(&image);
        model->Draw(&dc, Rect(0, 0, 30, 30));
    }
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a}));
    EXPECT_EQ(At(image, 80, 80), kGrey);

    log.clear();
    DeviceContext dc(&image);
    model->Draw(&dc, Rect(95, 0, 120, 20)); // meets neither
    EXPECT_TRUE(log.empty());
    model->DrawAll(&dc); // no clip at all
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a, b}));
}

// A margin as wide as a record can ask for (a pen 2147483647 wide; a group holding such a shape, its frame far from
// it) is held to one that no rectangle grown by it, and by a pixel more, leaves the int range: the shape is still
// drawn where the clip meets it, and its repaint area holds it.
class WidestMargin : public ModelDrawing, public ::testing::WithParamInterface<bool> {};

TEST_P(WidestMargin, LeavesTheShapeDrawnAndInItsRepaintArea) {
    a->SetInt(FOProp::LineWidth, INT32_MAX);
    CFODrawShape* pShape = a;
    if (GetParam()) {
        auto* pGroup = new CFOGroupShape;
        CFOCompList list;
        list.AddTail(a);
        ASSERT_TRUE(model->GroupShapes(list, pGroup));
        const int far = platform::MaxCoordinate;
        pGroup->SetPointsArray(
            {Point(-far, -far), Point(10 - far, -far), Point(10 - far, 10 - far), Point(-far, 10 - far)});
        pGroup->UpdateArea();
        pShape = pGroup;
    }
    const int margin = pShape->GetExtraMargin();
    Rect bounds = pShape->GetBoundRect();
    bounds.NormalizeRect();
    Rect grown = bounds;
    grown.InflateRect(margin + 1, margin + 1);
    for (const Rect& area : {FOGetShapeInvalidRect(*pShape), grown}) {
        EXPECT_TRUE(area.left <= bounds.left && area.top <= bounds.top && area.right >= bounds.right &&
                    area.bottom >= bounds.bottom)
            << "(" << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom << ")";
    }
    DeviceContext dc(&image);
    model->Draw(&dc, Rect(15, 15, 20, 20));
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a}));
}

INSTANTIATE_TEST_SUITE_P(ModelDrawing, WidestMargin, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AGroupFarFromSuchAMember" : "APenAsWideAsAnInt");
});

TEST_F(ModelDrawing, PrintingSkipsShapesNotToBePrinted) {
    b->SetFlag(FOProp::ProtectPrint, true);
    {
        DeviceContext printer(static_cast<QPaintDevice*>(&image), DeviceContext::Technology::Printer);
        model->Draw(&printer, Rect(0, 0, 120, 120));
    }
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a}));
    log.clear();
    DeviceContext screen(&image);
    model->Draw(&screen, Rect(0, 0, 120, 120));
    EXPECT_EQ(log, (std::vector<const CFODrawShape*>{a, b}));
}

TEST_F(ModelDrawing, FindsTheTopMostShapeUnderAPoint) {
    EXPECT_EQ(model->FindShapeAt(50, 50, 0), b);
    EXPECT_EQ(model->FindShapeAt(20, 20, 1), a);
    EXPECT_EQ(model->FindShapeAt(5, 95, 0), nullptr);
    ASSERT_TRUE(model->SendToBack(b));
    EXPECT_EQ(model->FindShapeAt(50, 50, 0), a);
    ASSERT_TRUE(model->BringToFront(b));

    // Protected against selection: still drawn, found only by the plain search.
    b->SetFlag(FOProp::ProtectSelect, true);
    EXPECT_EQ(model->FindShapeAt(50, 50, 0), a);
    EXPECT_EQ(model->FindPlainShapeAt(50, 50), b);
    EXPECT_EQ(model->FindShapeNear(85, 85), nullptr);
    b->SetFlag(FOProp::ProtectSelect, false);

    // Beyond the hit tolerance of the area but within the grown point bounds.
    EXPECT_EQ(model->FindShapeAt(99, 99, 0), nullptr);
    EXPECT_EQ(model->FindShapeNear(99, 99), b);

    // An invisible shape is neither found nor drawn.
    b->SetFlag(FOProp::Visible, false);
    EXPECT_EQ(model->FindShapeAt(80, 80, 0), nullptr);
    EXPECT_EQ(model->FindPlainShapeAt(80, 80), nullptr);
    EXPECT_EQ(model->FindShapeNear(80, 80), nullptr);
    DeviceContext dc(&image);
    model->Draw(&dc, Rect(0, 0, 120, 120));
    EXPECT_EQ(At(image, 80, 80), kGrey);
}

TEST_F(ModelDrawing, EmptyModelDrawsAndFindsNothing) {
    CFODataModel empty;
    EXPECT_EQ(empty.FindShapeAt(0, 0, 0), nullptr);
    EXPECT_EQ(empty.FindPlainShapeAt(0, 0), nullptr);
    EXPECT_EQ(empty.FindShapeNear(0, 0), nullptr);
    EXPECT_EQ(empty.FindPortAt(Point(0, 0)), nullptr);
    EXPECT_EQ(empty.FindPortNear(0, 0, 50), nullptr);
    EXPECT_FALSE(empty.HasShapeCornerInRect(Rect(-1000, -1000, 1000, 1000)));
    DeviceContext dc(&image);
    empty.Draw(&dc, Rect(0, 0, 120, 120));
    EXPECT_EQ(At(image, 50, 50), kGrey);
}

TEST_F(ModelDrawing, SnapsToThePointOfAShapeNearby) {
    Point snapped;
    EXPECT_TRUE(model->SnapToShapePoint(nullptr, snapped, Point(12, 11), false));
    EXPECT_EQ(snapped, Point(10, 10));
    CFOCompList excluded;
    excluded.AddTail(a);
    EXPECT_FALSE(model->SnapToShapePoint(&excluded, snapped, Point(12, 11), false));
    EXPECT_TRUE(model->SnapToShapePoint(&excluded, snapped, Point(12, 11), true));
    EXPECT_TRUE(model->HasShapeCornerInRect(Rect(5, 5, 15, 15)));
    EXPECT_FALSE(model->HasShapeCornerInRect(Rect(0, 0, 5, 5)));
}

TEST_F(ModelDrawing, TabMarksFollowDesignModeAndTheMarksOption) {
    CFOFormProperties* props = model->GetFormProperties();
    struct Case {
        bool design;
        bool marks;
        int state;
    };
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        props->SetDesignMode(c.design);
        model->SetTabOrderMarks(c.marks);
        model->PrepareShapeDraw(a);
        EXPECT_EQ(a->GetDrawState(), c.state);
    }
}

TEST_F(ModelDrawing, FindsPortsAtAndNearAPoint) {
    auto* pPorts = new CFODrawPortsShape;
    const Point corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    pPorts->SetPointsPtr(corners, 4);
    pPorts->UpdateArea();
    CFOPortShape* p1 = pPorts->CreatePortAtPoint(Point(20, 20));
    CFOPortShape* p2 = pPorts->CreatePortAtPoint(Point(30, 20));
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    ASSERT_TRUE(model->AddShape(pPorts));

    EXPECT_EQ(model->FindPortNear(24, 20, 10), p1);
    EXPECT_EQ(model->FindPortNear(25, 20, 10), p2); // equal distances: the later port
    EXPECT_EQ(model->FindPortNear(24, 20, 3), nullptr);
    EXPECT_EQ(model->FindPortNear(24, 20, INT_MAX), p1);
    EXPECT_EQ(model->FindPortAt(Point(20, 20)), p1);

    // Protected against selection: no port at a point, the nearest port is still found.
    FO_VALUE protect;
    protect.m_nType = FOValueKind::Bool;
    protect.m_bValue = 1;
    pPorts->SetPropValue(FOProp::ProtectSelect, protect);
    EXPECT_EQ(model->FindPortAt(Point(20, 20)), nullptr);
    EXPECT_EQ(model->FindPortNear(24, 20, 10), p1);
}

TEST(PictureInRect, FitsKeepingTheAspectRatio) {
    struct Case {
        QSize picture;
        Rect expected; // where the picture lands in the rectangle (10, 10, 110, 110)
    };
    const Case cases[] = {
        {QSize(200, 100), Rect(10, 35, 110, 85)}, // wide: 100 x 50, 25 below the top
        {QSize(50, 200), Rect(47, 10, 72, 110)},  // tall: 25 x 100, centred across
        {QSize(20, 10), Rect(50, 55, 70, 65)},    // smaller in both directions: unscaled, centred
        {QSize(100, 100), Rect(10, 10, 110, 110)},
    };
    CFODataModel model;
    for (const Case& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(kRed);
        QImage target(120, 120, QImage::Format_RGB32);
        target.fill(kGrey);
        {
            DeviceContext dc(&target);
            model.DrawPictureInRect(&dc, Rect(10, 10, 110, 110), &picture, 0xFFFFFF);
        }
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const QRgb want = c.expected.PtInRect(Point(x, y))
                                      ? kRed
                                      : (Rect(10, 10, 110, 110).PtInRect(Point(x, y)) ? kWhite : kGrey);
                ASSERT_EQ(At(target, x, y), want)
                    << c.picture.width() << "x" << c.picture.height() << " at " << x << "," << y;
            }
    }
    // No picture: the colour only; an empty rectangle: nothing to fit into.
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(kGrey);
    DeviceContext dc(&target);
    model.DrawPictureInRect(&dc, Rect(0, 0, 10, 10), nullptr, 0xFFFFFF);
    EXPECT_EQ(At(target, 5, 5), kWhite);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(kRed);
    model.DrawPictureInRect(&dc, Rect(12, 12, 12, 18), &picture, 0xFFFFFF);
    EXPECT_EQ(At(target, 12, 14), kGrey);
}

} // namespace
