// Painting of the drawing view: the selection handles in the paint buffer, the exact repaint after a recorded action,
// culling of a small repaint, and the observer's repaint table.
#include "PointerGesture.h"

#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/FOShapeTypes.h"

#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/CFOShapeValueAction.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

QRgb Rgb(platform::COLORREF c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
const QRgb kCyan = qRgb(0, 255, 255);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// A rectangle whose special points the test chooses, and which counts how often it is drawn.
class ProbeShape : public CFORectShape {
public:
    void GetSpecialPoints(PointArray& points) const override { points = special; }
    void OnDraw(platform::DeviceContext* pDC) override {
        ++draws;
        CFORectShape::OnDraw(pDC);
    }
    PointArray special;
    int draws = 0;
};

QImage ClientPart(const TestView& view) {
    const platform::Size client = view.GetClientSize();
    return view.GetPaintBuffer().copy(0, 0, client.cx, client.cy);
}

// The buffer drawn anew in full.
QImage FullRender(TestView& view) {
    view.InvalidateAll(false, false);
    return ClientPart(view);
}

// The pixels in which two pictures differ.
QRegion Changed(const QImage& a, const QImage& b) {
    QRegion r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r += QRect(x, y, 1, 1);
    return r;
}

QRect Square(const Point& p, int half) {
    return QRect(p.x - half, p.y - half, 2 * half + 1, 2 * half + 1);
}
// The padlock sign's box: the ellipse (x - 3 .. x + 3) and the rectangle (x - 4 .. x + 4, y + 1 .. y + 6).
QRect Padlock(const Point& p) {
    return QRect(p.x - 4, p.y - 3, 9, 10);
}

struct Expected {
    QRegion marks; // where handles may change pixels
    std::vector<std::function<void(const QImage&)>> probes;
};

class HandleMatrix : public ::testing::TestWithParam<double> {};

TEST_P(HandleMatrix, ColoursPadlocksAndSpecialPoints) {
    ViewFixture f(800, 600);
    TestView& v = *f.view;
    v.ZoomTo(GetParam() * 100, false);
    CFODataModel& m = *f.model;
    auto* primary = Add<CFORectShape>(m, Rect(20, 20, 80, 60));
    auto* plain = Add<CFORectShape>(m, Rect(120, 20, 180, 60));
    auto* locked = Add<CFORectShape>(m, Rect(220, 20, 280, 60));
    auto* fixedSize = Add<CFORectShape>(m, Rect(20, 100, 80, 140));
    auto* text = Add<CFOStaticShape>(m, Rect(120, 100, 180, 140));
    auto* line = Add<CFOLineShape>(m, Rect(220, 100, 280, 140));
    auto* round = Add<CFORoundRectShape>(m, Rect(20, 180, 120, 260));
    SetFlag(locked, FOProp::Locked);
    SetFlag(fixedSize, FOProp::ProtectResize);
    SetFlag(text, FOProp::ProtectResize);
    const QImage before = FullRender(v);

    for (CFODrawShape* s :
         {static_cast<CFODrawShape*>(primary), static_cast<CFODrawShape*>(plain), static_cast<CFODrawShape*>(locked),
          static_cast<CFODrawShape*>(fixedSize), static_cast<CFODrawShape*>(text), static_cast<CFODrawShape*>(line),
          static_cast<CFODrawShape*>(round)})
        ASSERT_TRUE(v.AddToSelection(s));
    v.ResetPrimarySelection();
    ASSERT_EQ(v.GetPrimarySelection(), primary);
    SetFlag(locked, FOProp::AnchorMark); // a locked shape keeps its padlocks with the primary mark too
    const QImage after = FullRender(v);

    Expected e;
    const QRgb face = Rgb(FOGlobalData::GetInstance().clr3DFace);
    auto squares = [&](const std::vector<Point>& points, QRgb fill) {
        for (const Point& lp : points) {
            const Point p = v.LogicalToDevice(lp);
            e.marks += Square(p, 3);
            e.probes.push_back([=](const QImage& img) {
                EXPECT_EQ(img.pixel(p.x, p.y), fill) << "centre " << p.x << "," << p.y;
                EXPECT_EQ(img.pixel(p.x - 3, p.y), kBlack) << "outline " << p.x << "," << p.y;
                EXPECT_EQ(img.pixel(p.x + 3, p.y), kBlack) << "outline " << p.x << "," << p.y;
            });
        }
    };
    std::vector<Point> points;
    primary->GetBoundPoints(points);
    squares(points, kGreen);
    plain->GetBoundPoints(points);
    squares(points, kCyan);
    locked->GetBoundPoints(points);
    for (const Point& lp : points) {
        const Point p = v.LogicalToDevice(lp);
        e.marks += Padlock(p);
        e.probes.push_back([=](const QImage& img) {
            EXPECT_EQ(img.pixel(p.x, p.y - 1), face) << "lock body " << p.x << "," << p.y;
            EXPECT_EQ(img.pixel(p.x, p.y + 4), face) << "lock case " << p.x << "," << p.y;
            EXPECT_EQ(img.pixel(p.x - 4, p.y + 4), kBlack) << "lock outline " << p.x << "," << p.y;
        });
    }
    squares({Point(50, 120)}, kCyan); // one handle at the centre, none for the text shape
    line->GetTransformedPoints(points);
    ASSERT_EQ(points.size(), 2u);
    squares(points, kCyan);
    round->GetBoundPoints(points);
    squares(points, kCyan);
    round->GetSpecialPoints(points);
    ASSERT_EQ(points.size(), 1u);
    const Point special = v.LogicalToDevice(points[0]);
    e.marks += Square(special, 6);
    e.probes.push_back([=](const QImage& img) {
        EXPECT_EQ(img.pixel(special.x + 5, special.y), kCyan);
        EXPECT_EQ(img.pixel(special.x + 6, special.y), kBlack);
    });

    for (const auto& probe : e.probes)
        probe(after);
    const QRegion changed = Changed(before, after);
    EXPECT_TRUE(changed.subtracted(e.marks).isEmpty()) << "pixels changed outside the expected handles";
    // Every expected mark left its trace (none was skipped).
    for (const QRect& r : e.marks)
        EXPECT_TRUE(changed.intersects(r)) << r.x() << "," << r.y();
}

INSTANTIATE_TEST_SUITE_P(Zoom, HandleMatrix, ::testing::Values(1.0, 2.0));

TEST(HandleMatrix, EmptySpecialEntryIsSkippedBeforeConversion) {
    // Centred at a small zoom the logical column -1 lands inside the client, and scrolled at zoom 1 a real point
    // can land on device column -1: only the empty entry is left out.
    ViewFixture f(800, 600);
    TestView& v = *f.view;
    auto* probe = Add<ProbeShape>(*f.model, Rect(40, 40, 200, 200));
    probe->special = {Point(-1, 600), Point(120, 100)};
    v.ZoomTo(20, false);
    ASSERT_GT(v.LogicalToDevice(Point(-1, 600)).x, 10);
    QImage before = FullRender(v);
    v.AddToSelection(probe);
    QImage after = FullRender(v);
    const QRegion stray = Changed(before, after).intersected(Square(v.LogicalToDevice(Point(-1, 600)), 6));
    EXPECT_TRUE(stray.isEmpty());
    EXPECT_TRUE(Changed(before, after).intersects(Square(v.LogicalToDevice(Point(120, 100)), 6)));

    v.ClearSelection();
    v.ZoomTo(100, false);
    v.ScrollToDevicePosition(Point(121, 0), false);
    ASSERT_EQ(v.LogicalToDevice(Point(120, 100)).x, -1);
    before = FullRender(v);
    v.AddToSelection(probe);
    after = FullRender(v);
    EXPECT_EQ(after.pixel(2, v.LogicalToDevice(Point(120, 100)).y), kCyan);
    v.ClearSelection();
}

// Moving two selected shapes repaints exactly the union of their old and new areas grown by the handle margin; the
// buffer then equals a full redraw at any zoom: no bits of the old handles stay.
class MoveRepaint : public ::testing::TestWithParam<double> {};

TEST_P(MoveRepaint, ExactlyTheUnionOfOldAndNewAreas) {
    ViewFixture f(400, 300);
    TestView& v = *f.view;
    v.ZoomTo(GetParam() * 100, false);
    // Away from the page's edge, whose frame a partial repaint does not draw the same.
    auto* a = Add<CFORectShape>(*f.model, Rect(60, 60, 100, 90));
    auto* b = Add<CFORectShape>(*f.model, Rect(110, 90, 150, 130));
    Add<CFORectShape>(*f.model, Rect(50, 140, 80, 148)); // not moved
    v.AddToSelection(a);
    v.AddToSelection(b);
    v.ResetPrimarySelection();
    v.InvalidateAll(false, false);
    v.PaintNow();
    ASSERT_TRUE(v.GetInvalidRegion().isEmpty());
    v.repaints.clear();

    CFOCompList list(10);
    list.AddTail(a);
    list.AddTail(b);
    const Rect oldArea = GetShapeListRect(list);
    ASSERT_TRUE(f.model->Execute(new CFOMoveCompsAction(f.model.get(), list, 15, 5)));
    const Rect newArea = GetShapeListRect(list);

    const Rect both = FOUnionRect(oldArea, newArea);
    Rect expected = both;
    expected.InflateRect(3, 3); // the handle margin, 3 / 2 + 2
    if (GetParam() == 1.0) {
        // The repaint's 2 pixels, and one more logical unit right and bottom.
        expected = Rect(expected.left - 2, expected.top - 2, expected.right + 3, expected.bottom + 3);
    } else {
        Rect device = v.LogicalToDeviceRect(expected);
        device.InflateRect(2, 2);
        // At least a handle's reach in pixels around the areas' edges, which the margin in logical units may not be.
        const Rect edge = v.LogicalToDeviceRect(both);
        device.UnionRect(device, Rect(edge.left - 3, edge.top - 3, edge.right + 4, edge.bottom + 4));
        Rect logical = v.DeviceToLogicalRect(device);
        logical.NormalizeRect();
        logical.right += 1;
        logical.bottom += 1;
        expected = v.LogicalToDeviceRect(logical);
    }
    ASSERT_EQ(v.repaints.size(), 1u);
    EXPECT_EQ(v.GetInvalidRegion(), QRegion(expected.ToQRect()));

    // Both stay selected, one of them primary.
    EXPECT_EQ(v.GetSelection().GetCount(), 2);
    EXPECT_EQ(CFODrawView::GetShapeStyle(a, FOProp::AnchorMark) + CFODrawView::GetShapeStyle(b, FOProp::AnchorMark), 1);
    const QImage partial = ClientPart(v);
    EXPECT_EQ(partial, FullRender(v));
}

// Below 100 % the handles are larger on the screen than the logical margin: the repaint still takes the old ones away,
// down to a fifth of the size (Zoom -25% seven times) and the smallest zoom.
INSTANTIATE_TEST_SUITE_P(Zoom, MoveRepaint, ::testing::Values(1.0, 2.0, 0.75, 0.5, 0.2097152, 0.1));

// Each kind of shape a tool draws, selected and dragged away with the pointer, leaves nothing of itself or of its
// handles where it was: the buffer then equals a full redraw, at 100 %, zoomed out and at a fifth of the size. The
// brush stroke paints its band and puts its handles beyond its points' bounds by its half-width.
TEST(MoveRepaint, ADraggedShapeOfEveryToolLeavesNothingBehind) {
    struct Case {
        const char* name;
        int ready;
        int type;
        std::vector<Point> path; // logical
        int brushStyle;
    };
    const Case cases[] = {
        {"rectangle", FOToolState::RectReady, FOShapeType::Rect, {{120, 120}, {200, 180}}, 0},
        {"ellipse", FOToolState::EllipseReady, FOShapeType::Ellipse, {{120, 120}, {200, 180}}, 0},
        {"text", FOToolState::RectReady, FOShapeType::Static, {{120, 120}, {200, 180}}, 0},
        {"arrow line", FOToolState::LineReady, FOShapeType::ArrowLine, {{120, 150}, {200, 150}}, 0},
        {"pen", FOToolState::PenReady, FOShapeType::FreeLine, {{120, 120}, {140, 130}, {160, 120}, {200, 180}}, 0},
        {"highlighter", FOToolState::BrushReady, FOShapeType::PaintLine, {{120, 120}, {140, 130}, {200, 180}}, 1},
        {"cross brush", FOToolState::BrushReady, FOShapeType::PaintLine, {{120, 120}, {160, 150}, {200, 180}}, 4},
    };
    for (const double zoom : {1.0, 0.64, 0.2097152}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << zoom * 100 << " %");
            ViewFixture f(500, 400);
            TestView& v = *f.view;
            v.ZoomTo(zoom * 100, false);
            v.m_brushStyle = c.brushStyle;
            v.m_brushHalfWidth = 8;
            v.m_dragState = c.ready;
            v.m_shapeType = c.type;
            PointerGesture draw(v);
            auto at = [&](const Point& logical) {
                const Point p = v.LogicalToDevice(logical);
                return QPoint(p.x, p.y);
            };
            draw.Press(at(c.path.front()));
            for (const Point& p : c.path)
                draw.Move(at(p));
            draw.Release(at(c.path.back()));
            ASSERT_EQ(f.model->GetShapeCount(), 1);
            auto* shape = static_cast<CFODrawShape*>(f.model->GetShapes().GetTail());
            v.ClearSelection();
            ASSERT_TRUE(v.AddToSelection(shape));
            v.ResetPrimarySelection();
            v.InvalidateAll(false, false);

            // Pressed on the shape (a line or stroke between its first two points, a figure on its left edge's middle).
            const Rect b = shape->GetBoundRect();
            const Point grab = c.ready == FOToolState::RectReady || c.ready == FOToolState::EllipseReady
                                   ? Point(b.left + 1, (b.top + b.bottom) / 2)
                                   : Point((c.path[0].x + c.path[1].x) / 2, (c.path[0].y + c.path[1].y) / 2);
            const QPoint from = at(grab);
            PointerGesture move(v);
            move.Press(from);
            for (int i = 1; i <= 6; ++i)
                move.Move(from + QPoint(13 * i, 7 * i));
            move.Release(from + QPoint(78, 42));
            ASSERT_NE(shape->GetBoundRect(), b) << "moved";
            ASSERT_EQ(v.GetSelection().GetCount(), 1);
            const QImage partial = ClientPart(v);
            const QImage full = FullRender(v);
            EXPECT_TRUE(Changed(partial, full).isEmpty()) << "left at " << Changed(partial, full).boundingRect().x()
                                                          << "," << Changed(partial, full).boundingRect().y();
        }
    }
}

TEST(Repaint, SmallAreaDrawsOnlyTheShapesThatMeetIt) {
    ViewFixture f(400, 300);
    std::vector<ProbeShape*> shapes;
    for (int i = 0; i < 40; ++i)
        shapes.push_back(Add<ProbeShape>(
            *f.model, Rect(10 + (i % 8) * 45, 10 + (i / 8) * 50, 40 + (i % 8) * 45, 40 + (i / 8) * 50)));
    f.view->InvalidateAll(false, false);
    for (ProbeShape* s : shapes)
        s->draws = 0;
    f.view->RepaintShape(shapes[9]); // (55, 60, 85, 90): no other shape within the margins
    int drawn = 0;
    for (ProbeShape* s : shapes)
        drawn += s->draws;
    EXPECT_EQ(shapes[9]->draws, 1);
    EXPECT_EQ(drawn, 1);

    // A paint only copies the buffer, and a repaint off the client draws nothing at all.
    for (ProbeShape* s : shapes)
        s->draws = 0;
    f.view->PaintNow();
    f.view->RepaintRect(Rect(1000, 800, 1100, 880));
    drawn = 0;
    for (ProbeShape* s : shapes)
        drawn += s->draws;
    EXPECT_EQ(drawn, 0);
}

TEST(Repaint, OnlyTheInvalidRegionReachesTheScreen) {
    ViewFixture f(400, 300);
    Add<CFORectShape>(*f.model, Rect(20, 20, 60, 60));
    f.view->InvalidateAll(false, false);
    f.view->PaintNow();
    QImage* front = f.view->GetFrontImage();
    front->setPixel(300, 200, qRgb(255, 0, 0)); // stands for something drawn on the window
    f.view->RepaintRect(Rect(10, 10, 70, 70));
    f.view->PaintNow();
    EXPECT_EQ(front->pixel(300, 200), qRgb(255, 0, 0));
    EXPECT_EQ(front->copy(0, 0, 80, 80), f.view->GetPaintBuffer().copy(0, 0, 80, 80));
}

namespace {
// A rectangle that, drawn once armed, moves another shape and asks the view to repaint where that was and is: as a
// shape that places what it shows over itself while it is drawn may (an open text box's editor).
class MovesAnotherWhenDrawn : public CFORectShape {
public:
    void OnDraw(platform::DeviceContext* pDC) override {
        CFORectShape::OnDraw(pDC);
        if (CFODrawView* view = std::exchange(armedView, nullptr)) {
            const Rect before = other->GetBoundRect();
            other->Offset(90, 40);
            view->RepaintRect(FOUnionRect(before, other->GetBoundRect()));
        }
    }
    CFODrawView* armedView = nullptr;
    CFODrawShape* other = nullptr;
};
} // namespace

TEST(Repaint, ARepaintAskedForWhileTheBufferIsDrawnIsDrawnAfterIt) {
    ViewFixture f(400, 300);
    auto* mover = Add<MovesAnotherWhenDrawn>(*f.model, Rect(20, 20, 80, 80));
    mover->other = Add<CFORectShape>(*f.model, Rect(200, 40, 260, 100));
    f.view->InvalidateAll(false, false);
    f.view->PaintNow();
    // The mover's repaint draws it again; the other shape's move asks for a repaint inside that drawing (the test
    // main fails a paint begun inside a paint).
    mover->armedView = f.view.get();
    f.view->RepaintShape(mover);
    ASSERT_EQ(mover->armedView, nullptr);
    const QImage partial = ClientPart(*f.view);
    EXPECT_TRUE(Changed(partial, FullRender(*f.view)).isEmpty());
    f.view->PaintNow();
    EXPECT_EQ(f.view->GetFrontImage()->copy(), ClientPart(*f.view));
}

TEST(Repaint, APartOfADashedCurveLaysTheDashesOfTheWholePaint) {
    // A one-pixel dashed ellipse shape whose curves swing tens of thousands of units off the view and back: a repaint
    // of a small rectangle lays there the dashes the paint of the whole view lays, at 100 % and zoomed out.
    const std::vector<Point> points = {{10, 25}, {-22000, 20}, {22000, 30}, {50, 25}, {50, 35}, {55, 45}, {60, 60}};
    for (int style : {1, 2, 3, 4})
        for (double zoom : {1.0, 0.75}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", zoom " + std::to_string(zoom));
            ViewFixture f(128, 96);
            TestView& v = *f.view;
            v.ZoomTo(zoom * 100, false);
            auto* ellipse = Add<CFOEllipseShape>(*f.model, Rect(0, 0, 100, 100));
            ellipse->SetPointsPtr(points.data(), int(points.size()));
            ellipse->SetPropValue(FOProp::LineWidth, FOIntValue(1));
            ellipse->SetPropValue(FOProp::LineStyle, FOIntValue(style));
            ellipse->UpdateArea();
            const QImage whole = FullRender(v);
            v.RepaintRect(Rect(40, 40, 64, 64));
            EXPECT_TRUE(Changed(ClientPart(v), whole).isEmpty());
        }
}

namespace {
// A rectangle whose drawing asks for it to be drawn again, its first `asks` drawings: red while it asks, blue after.
class AsksForItselfWhenDrawn : public CFORectShape {
public:
    void OnDraw(platform::DeviceContext* pDC) override {
        ++draws;
        pDC->FillSolidRect(GetBoundRect(), draws > asks ? 0xFF0000 : 0x0000FF);
        if (view && draws <= asks)
            view->RepaintShape(this);
    }
    CFODrawView* view = nullptr;
    int asks = 0;
    int draws = 0;
};
} // namespace

TEST(Repaint, ADrawingThatKeepsAskingForItselfLetsTheUpdateReturnAndIsDrawnLater) {
    ViewFixture f(400, 300);
    auto* shape = Add<AsksForItselfWhenDrawn>(*f.model, Rect(40, 40, 120, 100));
    f.view->PaintNow();
    shape->view = f.view.get();
    shape->asks = 200;
    shape->draws = 0;
    f.view->RepaintShape(shape);
    EXPECT_LT(shape->draws, 20) << "the update returned while the drawing still asked";
    // The rest is drawn on the event loop, and shown.
    ASSERT_TRUE(test::WaitUntil([&] { return shape->draws > shape->asks; }));
    ViewFixture::Settle();
    EXPECT_EQ(shape->draws, shape->asks + 1);
    EXPECT_EQ(ClientPart(*f.view).pixel(80, 70), qRgb(0, 0, 255));
    f.view->PaintNow();
    EXPECT_EQ(f.view->GetFrontImage()->pixel(80, 70), qRgb(0, 0, 255));
}

// What an update leaves to its catch-up waits for it: a repaint or a new background asked for meanwhile, elsewhere,
// joins it and keeps its change of shapes, so the drawing that asked past the update's bound is drawn to its end, and
// shown on the window also when a paint showed the first part before the request came.
TEST(Repaint, WhatAnUpdateLeftForLaterIsJoinedByWhatIsAskedForMeanwhile) {
    const Rect elsewhere(300, 200, 340, 240);
    const struct {
        const char* name;
        std::function<void(TestView&)> ask;
    } requests[] = {
        {"a repaint", [&](TestView& v) { v.InvalidateDeviceRect(elsewhere, false, false); }},
        {"a new background", [&](TestView& v) { v.InvalidateBackgroundRect(elsewhere); }},
    };
    for (const auto& request : requests)
        for (const bool paintBetween : {false, true})
            for (int asks = 1; asks <= 8; ++asks) {
                SCOPED_TRACE(std::string(request.name) + (paintBetween ? ", a paint before it" : "") + ", " +
                             std::to_string(asks) + " asks");
                ViewFixture f(400, 300);
                auto* shape = Add<AsksForItselfWhenDrawn>(*f.model, Rect(40, 40, 120, 100));
                f.view->PaintNow();
                shape->view = f.view.get();
                shape->asks = asks;
                shape->draws = 0;
                f.view->RepaintShape(shape);
                if (asks == 8) {
                    ASSERT_LE(shape->draws, shape->asks) << "the update stopped at its bound";
                }
                if (shape->draws > shape->asks)
                    continue; // drawn to its end within the update's bound: nothing left for later
                if (paintBetween)
                    f.view->PaintNow(); // the window shows the part drawn so far
                request.ask(*f.view);
                ASSERT_TRUE(test::WaitUntil([&] { return shape->draws > shape->asks; })) << "the rest was lost";
                ViewFixture::Settle();
                EXPECT_EQ(ClientPart(*f.view).pixel(80, 70), qRgb(0, 0, 255));
                f.view->PaintNow();
                EXPECT_EQ(f.view->GetFrontImage()->pixel(80, 70), qRgb(0, 0, 255));
            }
}

// A group is drawn on a repaint that meets any member's drawing: a member whose pen is far wider than the group's own
// is laid by repaints of strips beside the group's edge, and taken away by the group's move, as the whole paint lays
// it, whether the group holds it or holds a group that does.
TEST(Repaint, AGroupIsDrawnWhereverAMemberWiderThanItDraws) {
    for (const int depth : {1, 2}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        ViewFixture f(400, 300);
        auto* wide = new CFOEllipseShape;
        wide->Create(Rect(120, 100, 260, 200), QString());
        wide->SetPropValue(FOProp::LineWidth, FOIntValue(40));
        wide->UpdateArea();
        CFODrawShape* held = wide;
        for (int i = 0; i < depth; ++i) {
            auto* group = new CFOGroupShape;
            group->SetPropValue(FOProp::LineWidth, FOIntValue(1));
            group->AddMember(held);
            held = group;
        }
        ASSERT_TRUE(f.model->AddShape(held));
        TestView& v = *f.view;
        v.ZoomTo(100, false);
        const QImage whole = FullRender(v);
        const Rect b = held->GetBoundRect();
        // Beside each edge, beyond the group's own pen, inside the member's.
        const Rect strips[] = {
            Rect(b.left - 20, b.top, b.left - 10, b.bottom), Rect(b.right + 10, b.top, b.right + 20, b.bottom),
            Rect(b.left, b.top - 20, b.right, b.top - 10), Rect(b.left, b.bottom + 10, b.right, b.bottom + 20)};
        for (const Rect& strip : strips) {
            v.RepaintRect(strip);
            EXPECT_TRUE(Changed(ClientPart(v), whole).isEmpty())
                << "strip " << strip.left << ", " << strip.top << ", " << strip.right << ", " << strip.bottom;
        }
        ASSERT_TRUE(f.model->Execute(new CFOMoveCompAction(f.model.get(), held, 60, 40)));
        const QImage moved = ClientPart(v);
        EXPECT_TRUE(Changed(moved, FullRender(v)).isEmpty()) << "the move left a trace";
    }
}

TEST(Observer, RepaintTable) {
    ViewFixture f(400, 300);
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(20, 20, 60, 60));
    auto* hidden = Add<CFORectShape>(*f.model, Rect(200, 200, 240, 240));
    SetFlag(hidden, FOProp::Visible, false);
    v.repaints.clear();
    v.OnObserverUpdate(f.model.get(), FOHint::RepaintAll, nullptr);
    ASSERT_EQ(v.repaints.size(), 1u);
    EXPECT_EQ(v.repaints[0], Rect(0, 0, 400, 300));

    v.repaints.clear();
    v.OnObserverUpdate(f.model.get(), FOHint::RepaintVisible, nullptr); // only the visible shape
    ASSERT_EQ(v.repaints.size(), 1u);
    const int m = a->GetExtraMargin();
    EXPECT_EQ(v.repaints[0], Rect(15 - m, 15 - m, 65 + m, 65 + m)); // grown by the margin, 3 and 2

    // A single property action alone repaints nothing and keeps the selection.
    v.AddToSelection(a);
    v.repaints.clear();
    auto* prop = new CFOShapeBoolAction(f.model.get(), a);
    prop->SetPropId(FOProp::ProtectMove);
    prop->SetNewValue(true);
    ASSERT_TRUE(f.model->Execute(prop));
    EXPECT_TRUE(v.repaints.empty());
    EXPECT_EQ(v.GetSelection().GetCount(), 1);

    // Clearing all (a direct macro) and its undo both leave the selection empty.
    ASSERT_TRUE(f.model->ClearAll());
    EXPECT_EQ(v.GetSelection().GetCount(), 0);
    v.AddToSelection(a);
    ASSERT_NE(f.model->Undo(), nullptr);
    EXPECT_EQ(v.GetSelection().GetCount(), 0);
}

// Each recorded action re-selects its shapes (or empties the selection) and repaints its area together with the old
// selection's handles; the whole view only for the kinds that say so.
TEST(ActionRepaint, SelectionAndAreaByActionKind) {
    ViewFixture f(400, 300);
    TestView& v = *f.view;
    CFODataModel& m = *f.model;
    auto* a = Add<CFORectShape>(m, Rect(20, 20, 60, 60));
    auto* b = Add<CFORectShape>(m, Rect(100, 20, 140, 60));
    auto* c = Add<CFORectShape>(m, Rect(200, 150, 240, 190));
    const Rect whole(0, 0, 400, 300);
    auto only = [](CFODrawShape* s) {
        auto list = std::make_unique<CFOCompList>(10);
        list->AddTail(s);
        return list;
    };
    struct Case {
        const char* name;
        std::function<bool()> record;
        std::vector<CFODrawShape*> selected; // afterwards, in order; the first carries the primary mark
        bool wholeView;
    };
    const std::vector<Case> cases = {
        {"move one", [&] { return m.Execute(new CFOMoveCompAction(&m, b, 5, 5)); }, {b}, false},
        {"shape property",
         [&] { return m.SetShapesBoolProperty(*only(c), true, FOProp::ProtectMove) != nullptr; },
         {c},
         false},
        {"canvas property",
         [&] { return m.SetModelBoolProperty(false, FOFormProp::MarginLines) != nullptr; },
         {c},
         true},
        {"remove", [&] { return m.Execute(new CFORemoveCompsAction(&m, *only(a))); }, {}, false},
        {"undo of the remove", [&] { return m.Undo() != nullptr; }, {a}, false},
    };
    v.AddToSelection(a);
    v.ResetPrimarySelection();
    for (const Case& k : cases) {
        std::vector<CFODrawShape*> before;
        for (auto pos = v.GetSelection().GetHeadPosition(); pos;)
            before.push_back(v.GetSelection().GetNext(pos));
        v.PaintNow();
        v.repaints.clear();
        ASSERT_TRUE(k.record()) << k.name;
        std::vector<CFODrawShape*> after;
        for (auto pos = v.GetSelection().GetHeadPosition(); pos;)
            after.push_back(v.GetSelection().GetNext(pos));
        EXPECT_EQ(after, k.selected) << k.name;
        if (!after.empty()) {
            EXPECT_EQ(v.GetPrimarySelection(), after.front()) << k.name;
        }
        ASSERT_EQ(v.repaints.size(), 1u) << k.name;
        if (k.wholeView) {
            EXPECT_EQ(v.repaints[0], whole) << k.name;
            continue;
        }
        EXPECT_NE(v.repaints[0], whole) << k.name;
        // The repaint holds the old handles and the new ones.
        const QRect area = v.repaints[0].ToQRect();
        for (CFODrawShape* s : before)
            EXPECT_TRUE(area.contains(v.LogicalToDeviceRect(s->GetBoundRect()).ToQRect())) << k.name;
        for (CFODrawShape* s : after)
            EXPECT_TRUE(area.contains(v.LogicalToDeviceRect(s->GetBoundRect()).ToQRect())) << k.name;
    }
}

} // namespace
