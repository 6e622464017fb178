// Mapping, zoom, scrolling and auto-pan of the drawing view.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/model/CFOFormProperties.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <limits>
#include <string>
#include <tuple>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Conversions at zooms from 0.1 to 15 and at scroll offsets: at a zoom of 1 or more every canvas unit has pixels of
// its own, so logical -> device -> logical gives the point back; at a zoom of 1 or less every pixel has a canvas
// unit, so device -> logical -> device does. Painting maps through the same context, so both agree with it.
class RoundTripTest : public ::testing::TestWithParam<std::tuple<double, Point>> {};

TEST_P(RoundTripTest, ConversionsAreExactInverses) {
    const auto [zoom, scroll] = GetParam();
    ViewFixture f(400, 300);
    f.view->ZoomTo(zoom * 100, false);
    f.view->ScrollToDevicePosition(scroll, false);
    const Point bar = f.view->GetBarPosition();
    ASSERT_EQ(bar, Point(std::min(scroll.x, f.view->horizontalScrollBar()->maximum()),
                         std::min(scroll.y, f.view->verticalScrollBar()->maximum())));

    if (zoom >= 1.0) {
        for (int x = -50; x <= 1650; x += 7) {
            const Point p(x, (x * 13) % 951 - 25);
            EXPECT_EQ(f.view->DeviceToLogical(f.view->LogicalToDevice(p)), p) << "zoom " << zoom;
        }
    }
    if (zoom <= 1.0) {
        for (int x = -20; x <= 420; ++x) {
            const Point d(x, (x * 7) % 320 - 10);
            EXPECT_EQ(f.view->LogicalToDevice(f.view->DeviceToLogical(d)), d) << "zoom " << zoom;
        }
    }
    // The origin of the canvas sits at minus the scroll position (centred when the canvas is narrower).
    const Point origin = f.view->LogicalToDevice(Point(0, 0));
    const Point s = f.view->GetScrollPosition();
    EXPECT_EQ(origin, Point(-s.x, -s.y));
}

INSTANTIATE_TEST_SUITE_P(Zooms, RoundTripTest,
                         ::testing::Combine(::testing::Values(0.1, 0.125, 0.3, 0.625, 1.0, 1.25, 2.0, 3.3, 7.5, 15.0),
                                            ::testing::Values(Point(0, 0), Point(37, 11), Point(1000, 600),
                                                              Point(123456, 99999))));

// A canvas in a client area, zoomed to fit (percent 0) or to a percentage.
struct ZoomCase {
    Size canvas;
    Size client;
    double percent;

    std::string Name() const {
        return std::to_string(canvas.cx) + " x " + std::to_string(canvas.cy) + " in " + std::to_string(client.cx) +
               " x " + std::to_string(client.cy) + " at " +
               (percent == 0 ? std::string("fit") : std::to_string(percent) + " %");
    }
    void Apply(TestView& view) const {
        if (percent == 0)
            view.ZoomToFitPage();
        else
            view.ZoomTo(percent, false);
    }
};

// The canvas is painted at the size the scroll ranges and the centring are computed from, fitted or zoomed by a
// percentage, small or large: its far corner converts to the total device size (within a pixel) and that device
// point back to the far corner. Fitted, the whole canvas shows, centred, with nothing to scroll; scrolled to the end
// of a range, the far corner lies on the client's far edge.
TEST(Mapping, TheCanvasSpansTheTotalDeviceSize) {
    const ZoomCase cases[] = {
        {{40, 40}, {1920, 1080}, 0},    {{100, 75}, {1024, 768}, 0},
        {{200, 150}, {1024, 768}, 0},   {{333, 217}, {1920, 1080}, 0},
        {{1600, 900}, {400, 300}, 0},   {{40000, 30000}, {400, 300}, 0},
        {{1, 1}, {400, 300}, 0},        {{7, 1000}, {1024, 768}, 0},
        {{100, 75}, {400, 300}, 1500},  {{3, 3}, {400, 300}, 1500},
        {{1600, 900}, {400, 300}, 10},  {{1600, 900}, {400, 300}, 33},
        {{333, 217}, {400, 300}, 125},  {{1600, 900}, {400, 300}, 100},
        {{7, 5}, {400, 300}, 12.5},     {{40000, 30000}, {1024, 768}, 270},
        {{1280, 1024}, {1024, 768}, 0}, {{1280, 1024}, {1024, 768}, 156.25},
    };
    for (const ZoomCase& c : cases) {
        ViewFixture f(c.client.cx, c.client.cy, c.canvas.cx, c.canvas.cy);
        c.Apply(*f.view);
        const Size total = f.view->GetTotalDeviceSize();
        SCOPED_TRACE(c.Name() + ", total device size " + std::to_string(total.cx) + " x " + std::to_string(total.cy));

        f.view->ScrollToDevicePosition(Point(0, 0), false);
        const Point origin = f.view->LogicalToDevice(Point(0, 0));
        const Point far = f.view->LogicalToDevice(Point(c.canvas.cx, c.canvas.cy));
        EXPECT_NEAR(far.x - origin.x, total.cx, 1);
        EXPECT_NEAR(far.y - origin.y, total.cy, 1);
        // One pixel holds this many canvas units at most.
        const Size unit((c.canvas.cx + std::max(1, total.cx) - 1) / std::max(1, total.cx),
                        (c.canvas.cy + std::max(1, total.cy) - 1) / std::max(1, total.cy));
        const Point back = f.view->DeviceToLogical(Point(origin.x + total.cx, origin.y + total.cy));
        EXPECT_NEAR(back.x, c.canvas.cx, unit.cx);
        EXPECT_NEAR(back.y, c.canvas.cy, unit.cy);

        if (c.percent == 0) {
            EXPECT_LE(total.cx, c.client.cx);
            EXPECT_LE(total.cy, c.client.cy);
            EXPECT_EQ(f.view->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(f.view->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(origin, Point((c.client.cx - total.cx) / 2, (c.client.cy - total.cy) / 2));
            EXPECT_GE(far.x, 0);
            EXPECT_GE(far.y, 0);
            EXPECT_LE(far.x, c.client.cx);
            EXPECT_LE(far.y, c.client.cy);
        }

        // At the end of the scroll ranges the far corner lies on the client's far edge.
        f.view->ScrollToDevicePosition(Point(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), false);
        const Point end = f.view->LogicalToDevice(Point(c.canvas.cx, c.canvas.cy));
        if (total.cx > c.client.cx) {
            EXPECT_NEAR(end.x, c.client.cx, 1);
        }
        if (total.cy > c.client.cy) {
            EXPECT_NEAR(end.y, c.client.cy, 1);
        }
    }
}

// Painted, the page covers exactly the total device size: a small page fitted (centred) and a small page zoomed in
// (scrolled to the end) both fill the pixels the scroll ranges and the centring give them, no more and no fewer.
TEST(Mapping, ThePagePaintsAtTheTotalDeviceSize) {
    const ZoomCase cases[] = {
        {{100, 75}, {1024, 768}, 0},
        {{40, 40}, {640, 360}, 0},
        {{100, 75}, {400, 300}, 1500},
        {{333, 217}, {640, 360}, 0},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.Name());
        ViewFixture f(c.client.cx, c.client.cy, c.canvas.cx, c.canvas.cy);
        CFOFormProperties* props = f.model->GetFormProperties();
        ASSERT_NE(props, nullptr);
        props->SetAroundColor(0x00FF00);
        props->SetBackColor(0x0000FF);
        c.Apply(*f.view);
        // Zoomed in, scrolled to the end of the ranges, where the page's far edges must meet the client's.
        const int end = c.percent == 0 ? 0 : std::numeric_limits<int>::max();
        f.view->ScrollToDevicePosition(Point(end, end), false);
        f.view->InvalidateAll(false, false);
        f.view->PaintNow();
        const QImage& buffer = f.view->GetPaintBuffer();
        QRect page;
        for (int y = 0; y < c.client.cy; ++y)
            for (int x = 0; x < c.client.cx; ++x)
                if (buffer.pixel(x, y) == qRgb(255, 0, 0))
                    page |= QRect(x, y, 1, 1);
        const Size total = f.view->GetTotalDeviceSize();
        const Point origin = f.view->LogicalToDevice(Point(0, 0));
        const QRect expected = QRect(origin.x, origin.y, total.cx, total.cy) & QRect(0, 0, c.client.cx, c.client.cy);
        EXPECT_NEAR(page.left(), expected.left(), 1);
        EXPECT_NEAR(page.top(), expected.top(), 1);
        EXPECT_NEAR(page.right(), expected.right(), 1);
        EXPECT_NEAR(page.bottom(), expected.bottom(), 1);
    }
}

TEST(Zoom, StepsAndLimits) {
    ViewFixture f;
    f.view->ZoomTo(12, false);
    EXPECT_DOUBLE_EQ(f.view->GetZoomScale(), 0.12);
    f.view->ZoomOut();
    // The lower limit is the single-precision 0.1, not 0.096.
    EXPECT_EQ(f.view->GetZoomScale(), 0.10000000149011612);

    f.view->ZoomTo(100, false);
    f.view->ZoomIn();
    EXPECT_DOUBLE_EQ(f.view->GetZoomScale(), 1.25);
    f.view->ZoomTo(1500, false);
    f.view->zoomHooks.clear();
    f.view->ZoomIn();
    EXPECT_EQ(f.view->GetZoomScale(), 15.0);
    EXPECT_EQ(f.view->zoomHooks, std::vector<int>{2}); // laid out again and the hook called at the limit
    EXPECT_EQ(f.view->GetTotalDeviceSize(), Size(24000, 13500));

    // At the limit the zoom-in command is disabled: from a key it is dropped, a direct call still runs.
    CFOCommandRouter& router = f.view->GetCommandRouter();
    EXPECT_FALSE(router.Query(FOCommand::ZoomIn).enabled);
    EXPECT_TRUE(router.Query(FOCommand::ZoomOut).enabled);
    f.view->zoomHooks.clear();
    EXPECT_FALSE(router.Dispatch(FOCommand::ZoomIn));
    EXPECT_TRUE(f.view->zoomHooks.empty());
    EXPECT_TRUE(router.Execute(FOCommand::ZoomIn));
    EXPECT_EQ(f.view->zoomHooks, std::vector<int>{2});

    f.view->ZoomTo(100, false);
    EXPECT_TRUE(router.Query(FOCommand::Zoom100).checked);
    f.view->ZoomTo(0.0 / 0.0 * 100, false); // not a number: nothing changes
    EXPECT_EQ(f.view->GetZoomScale(), 1.0);
    f.view->ZoomTo(-5, false);
    EXPECT_EQ(f.view->GetZoomScale(), 0.10000000149011612);
    EXPECT_FALSE(router.Query(FOCommand::ZoomOut).enabled);
    EXPECT_FALSE(router.Query(FOCommand::Zoom100).checked);
}

TEST(Zoom, KeepsTheCanvasPointUnderThePointer) {
    ViewFixture f(400, 300);
    f.view->ZoomTo(200, false);
    f.view->ScrollToDevicePosition(Point(0, 0), false);
    // At 2.0 with the pointer at (200, 100): anchor (100, 50); at 1.0 the position would be (-100, -50), which the
    // bars hold at 0.
    f.view->pointer = Point(200, 100);
    f.view->ZoomTo(100, true);
    EXPECT_EQ(f.view->GetBarPosition(), Point(0, 0));

    // Where the bars allow it, the canvas point under the pointer stays there.
    f.view->ScrollToDevicePosition(Point(300, 200), false);
    const Point under = f.view->DeviceToLogical(f.view->pointer);
    f.view->ZoomIn();
    EXPECT_EQ(f.view->DeviceToLogical(f.view->pointer), under);
    f.view->ZoomOut();
    EXPECT_EQ(f.view->DeviceToLogical(f.view->pointer), under);
}

// Zooming in and back out by as many steps, the pointer resting, gives the view back: the same total device size and
// mapping, at the scroll position that the zoom about the pointer gives, S' = trunc (A x s_new - P) with
// A = (P + S) / s_old. At 100 % with P + S a multiple of 4 on an axis that is S again; elsewhere the steps in
// truncate, and the way back lands a pixel short of S (the view a pixel further left or up). A fitted scale such as
// 1,024 / 300 is no binary fraction: the steps' double arithmetic must not take a pixel from the page, nor from the
// scroll position where the exact figures give it back.
TEST(Zoom, InAndOutAgainGivesTheViewBack) {
    struct Case {
        Size canvas;
        Size client;
        double percent; // 0: fitted; -1: fitted, then a step in
        Point scroll;
        Point pointer;
        int steps;
        Point back; // the scroll position after the steps out
    };
    const Case cases[] = {
        {{1600, 900}, {400, 300}, 100, {0, 0}, {200, 100}, 1, {0, 0}},
        {{1600, 900}, {400, 300}, 100, {0, 0}, {50, 210}, 2, {0, 0}},
        {{1600, 900}, {400, 300}, 100, {300, 200}, {100, 100}, 1, {300, 200}},
        {{1600, 900}, {400, 300}, 100, {300, 200}, {100, 100}, 2, {300, 199}},
        {{1600, 900}, {400, 300}, 100, {100, 100}, {50, 210}, 1, {99, 99}},
        {{1600, 900}, {400, 300}, 125, {100, 100}, {50, 210}, 1, {99, 99}},
        // Fitted and centred: the steps out centre the page again.
        {{300, 200}, {1024, 768}, 0, {0, 0}, {512, 384}, 1, {0, -43}},
        {{300, 200}, {1024, 768}, 0, {0, 0}, {50, 210}, 2, {0, -43}},
        {{310, 410}, {1024, 768}, 0, {0, 0}, {100, 700}, 2, {-222, 0}},
        {{1008, 100}, {501, 300}, 0, {0, 0}, {250, 150}, 1, {0, -125}},
        // A step in from a fit, scrolled: (P + S) x 1.25 is whole, so the way back is exact.
        {{300, 200}, {1024, 768}, -1, {100, 40}, {100, 40}, 1, {100, 40}},
        {{300, 200}, {1024, 768}, -1, {100, 40}, {300, 300}, 2, {100, 39}},
    };
    for (const Case& c : cases) {
        ViewFixture f(c.client.cx, c.client.cy, c.canvas.cx, c.canvas.cy);
        if (c.percent <= 0)
            f.view->ZoomToFitPage();
        else
            f.view->ZoomTo(c.percent, false);
        if (c.percent < 0)
            f.view->ZoomIn();
        f.view->ScrollToDevicePosition(c.scroll, false);
        f.view->pointer = c.pointer;
        const Size total = f.view->GetTotalDeviceSize();
        const Point scroll = f.view->GetScrollPosition();
        const Point corners[] = {{0, 0}, {c.canvas.cx / 2, c.canvas.cy / 2}, {c.canvas.cx, c.canvas.cy}};
        std::vector<Point> before;
        for (const Point& p : corners)
            before.push_back(f.view->LogicalToDevice(p));
        SCOPED_TRACE(testing::Message() << c.canvas.cx << " x " << c.canvas.cy << " at " << c.percent << " %, scroll "
                                        << c.scroll.x << ", " << c.scroll.y << ", pointer " << c.pointer.x << ", "
                                        << c.pointer.y << ", " << c.steps << " steps, scale "
                                        << f.view->GetZoomScale());

        for (int i = 0; i < c.steps; ++i)
            f.view->ZoomIn();
        for (int i = 0; i < c.steps; ++i)
            f.view->ZoomOut();
        EXPECT_EQ(f.view->GetTotalDeviceSize(), total);
        EXPECT_EQ(f.view->GetScrollPosition(), c.back);
        const Size moved(scroll.x - c.back.x, scroll.y - c.back.y);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(f.view->LogicalToDevice(corners[i]), Point(before[i].x + moved.cx, before[i].y + moved.cy));
    }
}

TEST(Zoom, FitsThePageKeepingItsAspect) {
    ViewFixture f(1000, 1000);
    f.view->ZoomToFitPage();
    EXPECT_EQ(f.view->GetZoomScale(), 0.625);
    EXPECT_EQ(f.view->GetTotalDeviceSize(), Size(1000, 562));
    EXPECT_EQ(f.view->zoomHooks.back(), 1);

    // A tall canvas fits by its height.
    ViewFixture tall(1000, 500, 400, 1000);
    tall.view->ZoomToFitPage();
    EXPECT_EQ(tall.view->GetZoomScale(), 0.5);
    EXPECT_EQ(tall.view->GetTotalDeviceSize(), Size(200, 500));

    // The page takes the width the fit gives it, though 1,001 / 300 times 300 is 1,000.9999999999999 in doubles.
    ViewFixture area(1024, 768, 300, 230);
    area.view->ZoomToFitPage();
    EXPECT_EQ(area.view->GetTotalDeviceSize(), Size(1001, 767));
}

TEST(Zoom, FitIsNotHeldWithinTheZoomLimitsButNeverReachesZero) {
    ViewFixture f(400, 300);
    f.view->resize(400, 0); // the frame minimised
    ViewFixture::Settle();
    f.view->zoomHooks.clear();
    f.view->ZoomToFitPage();
    EXPECT_EQ(f.view->GetZoomScale(), 1.0);
    EXPECT_TRUE(f.view->zoomHooks.empty());

    // A 1 x 1 canvas fits at a scale of 300, beyond the zoom steps' 15; the mapping stays usable.
    ViewFixture tiny(400, 300, 1, 1);
    tiny.view->SetScrollSizes(0, Size(1, 1), Size(0, 0), Size(0, 0));
    tiny.view->ZoomToFitPage();
    EXPECT_EQ(tiny.view->GetZoomScale(), 300.0);
    platform::DeviceContext dc(static_cast<QImage*>(nullptr));
    tiny.view->OnPrepareDC(&dc);
    EXPECT_GE(dc.GetWindowExt().cx, 1);
    EXPECT_GE(dc.GetWindowExt().cy, 1);
    // A huge canvas fits below the zoom steps' 0.1.
    ViewFixture huge(400, 300, 40000, 30000);
    huge.view->ZoomToFitPage();
    EXPECT_EQ(huge.view->GetZoomScale(), 0.01);
    // A canvas that would fit into less than a pixel keeps one: no scale of 0, and a zoom step from there works.
    ViewFixture thin(400, 300, 4000, 16000000);
    thin.view->ZoomToFitPage();
    EXPECT_EQ(thin.view->GetTotalDeviceSize().cx, 1);
    EXPECT_GT(thin.view->GetZoomScale(), 0.0);
    thin.view->ZoomIn();
    EXPECT_EQ(thin.view->GetZoomScale(), 0.10000000149011612);
    // A 3 x 3 canvas at 15 maps its 3 units onto the 45 pixels the scroll ranges and the centring use.
    ViewFixture small(400, 300, 3, 3);
    small.view->ZoomTo(1500, false);
    small.view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetWindowExt(), Size(3, 3));
    EXPECT_EQ(dc.GetViewportExt(), Size(45, 45));
    EXPECT_EQ(small.view->LogicalToDevice(Point(0, 0)).x, (400 - 45) / 2);
    EXPECT_EQ(small.view->LogicalToDevice(Point(3, 3)).x, (400 - 45) / 2 + 45);
    // At 10 % it is narrower than a pixel and still maps to one.
    small.view->ZoomTo(10, false);
    EXPECT_EQ(small.view->GetTotalDeviceSize(), Size(0, 0));
    small.view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportExt(), Size(1, 1));
}

TEST(Scroll, CentringForcesThePositionWithinTwoPixels) {
    struct Case {
        int canvasWidth;
        bool forced;
    };
    for (const Case c : {Case{300, true}, Case{400, true}, Case{401, true}, Case{402, true}, Case{403, false}}) {
        ViewFixture f(400, 300, c.canvasWidth, 200);
        Point p(1, 1);
        f.view->AdjustScrollPosition(p);
        EXPECT_EQ(p.x, c.forced ? 0 : 1) << c.canvasWidth;
        EXPECT_EQ(p.y, 0) << c.canvasWidth;
        // A narrower canvas is centred: its origin is at (client - canvas) / 2.
        if (c.canvasWidth < 400) {
            EXPECT_EQ(f.view->LogicalToDevice(Point(0, 0)), Point((400 - c.canvasWidth) / 2, (300 - 200) / 2));
        }
    }
    ViewFixture off(400, 300, 300, 200);
    off.view->SetCentring(false);
    off.view->InvalidateAll(false, false);
    EXPECT_EQ(off.view->LogicalToDevice(Point(0, 0)), Point(0, 0));
}

TEST(Scroll, ScrollByStopsAtTheLimitsAndNeedsABar) {
    ViewFixture f(400, 300);
    f.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f.view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ViewFixture::Settle();
    const int maxX = f.view->horizontalScrollBar()->maximum();
    ASSERT_GT(maxX, 0);
    EXPECT_TRUE(f.view->OnScrollBy(Size(50, 0), false)); // would scroll, nothing moved
    EXPECT_EQ(f.view->GetBarPosition(), Point(0, 0));
    f.view->repaints.clear();
    EXPECT_TRUE(f.view->OnScrollBy(Size(100000, 20), true));
    EXPECT_EQ(f.view->GetBarPosition(), Point(maxX, 20));
    EXPECT_FALSE(f.view->repaints.empty());              // the view repaints instead of moving pixels
    EXPECT_FALSE(f.view->OnScrollBy(Size(10, 0), true)); // already at the end

    f.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // no bar on that axis
    EXPECT_FALSE(f.view->OnScrollBy(Size(-10, 0), true));
    EXPECT_EQ(f.view->GetBarPosition().x, maxX);
}

TEST(AutoPan, StepsOnlyNearAnEdgeInsideTheClient) {
    ViewFixture f(400, 300);
    f.view->ScrollToDevicePosition(Point(500, 300), false);
    Size step;
    EXPECT_FALSE(f.view->AutoScrollStep(Point(200, 150), step)); // in the middle
    EXPECT_EQ(step, Size(0, 0));
    EXPECT_FALSE(f.view->AutoScrollStep(Point(-5, 150), step)); // dragged past the window edge
    EXPECT_FALSE(f.view->AutoScrollStep(Point(400, 150), step));
    EXPECT_EQ(f.view->GetBarPosition(), Point(500, 300));

    EXPECT_TRUE(f.view->AutoScrollStep(Point(40, 150), step)); // 40 pixels inside the left edge
    EXPECT_EQ(step, Size(-40, 0));
    EXPECT_EQ(f.view->GetBarPosition(), Point(460, 300));
    EXPECT_TRUE(f.view->AutoScrollStep(Point(399, 299), step));
    EXPECT_EQ(step, Size(40, 40));
    EXPECT_EQ(f.view->GetBarPosition(), Point(500, 340));

    f.view->ZoomTo(200, false);
    f.view->ScrollToDevicePosition(Point(500, 300), false);
    EXPECT_TRUE(f.view->AutoScrollStep(Point(370, 10), step));
    EXPECT_EQ(f.view->GetBarPosition(), Point(580, 220)); // 80 pixels a tick at 200 %

    f.view->ScrollToDevicePosition(Point(0, 0), false);
    EXPECT_FALSE(f.view->AutoScrollStep(Point(10, 10), step)); // at the start nothing more to see
}

TEST(AutoPan, TimerTickScrollsAndMovesTheTrackingOffset) {
    ViewFixture f(400, 300);
    f.view->ScrollToDevicePosition(Point(500, 300), false);
    f.view->m_lastMousePoint = Point(395, 150);
    f.view->m_pressLogical = Point(700, 400);
    ASSERT_TRUE(f.view->SetViewTimer(FOTimerId::AutoPan, 1));
    EXPECT_TRUE(f.view->IsViewTimerRunning(FOTimerId::AutoPan));
    // The Qt timer event reaches OnTimer under the view's own id.
    EXPECT_TRUE(test::WaitUntil([&]() { return f.view->GetBarPosition().x != 500; }));
    EXPECT_TRUE(f.view->KillViewTimer(FOTimerId::AutoPan));
    // However many ticks ran, the offset is what the view scrolled: 40 pixels a tick, less at the end of the range
    // (a slow machine runs ticks there before the wait sees the first move).
    const int scrolled = f.view->GetBarPosition().x - 500;
    ASSERT_GE(scrolled, 1);
    EXPECT_EQ(f.view->m_trackOffset, Point(scrolled, 0));
    EXPECT_EQ(f.view->m_pressPoint, f.view->LogicalToDevice(Point(700, 400)));
    EXPECT_FALSE(f.view->KillViewTimer(FOTimerId::AutoPan));
}

} // namespace
