// The desk bar's rules apart from any window: the edge a dragged bar's test point gives, the docked rectangle, the
// shown and hidden places of an auto-hide bar and the slide's steps, on a monitor that does not start at 0,0.
#include "controller/CDeskBarDlg.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;

// A monitor right of another one: 1024x768 at 1280,0.
const Rect kScreen(1280, 0, 2304, 768);
constexpr unsigned kAll = CDeskBarDlg::AllowSides | CDeskBarDlg::AllowTopBottom | CDeskBarDlg::AllowFloat;

TEST(DeskBarRules, EdgeFromPoint) {
    const CDeskBarDlg::Edges all;
    const CDeskBarDlg::Edges noRight{true, true, false, true};
    const CDeskBarDlg::Edges noLeft{false, true, true, true};
    const CDeskBarDlg::Edges noTop{true, false, true, true};
    const CDeskBarDlg::Edges noBottom{true, true, true, false};
    struct Case {
        unsigned flags;
        Point point;
        CDeskBarDlg::Edges allowed;
        int edge;
    };
    const Case cases[] = {
        {kAll, {1792, 384}, all, CDeskBarDlg::EdgeFloat}, // centre
        {kAll, {1296, 384}, all, CDeskBarDlg::EdgeFloat}, // 16 px inside: floats
        {kAll, {1290, 384}, all, CDeskBarDlg::EdgeLeft},  // within a scroll-bar width
        {kAll, {2300, 384}, all, CDeskBarDlg::EdgeRight},
        {kAll, {1800, 3}, all, CDeskBarDlg::EdgeTop},
        {kAll, {1800, 766}, all, CDeskBarDlg::EdgeBottom},
        {kAll, {2300, 384}, noRight, CDeskBarDlg::EdgeFloat},
        {kAll, {1285, 384}, noLeft, CDeskBarDlg::EdgeFloat},
        {kAll, {1800, 3}, noTop, CDeskBarDlg::EdgeFloat}, // a monitor above: no docking between the two
        {kAll, {1800, 766}, noBottom, CDeskBarDlg::EdgeFloat},
        {kAll, {1800, 766}, noTop, CDeskBarDlg::EdgeBottom},               // the other edges stay as they were
        {CDeskBarDlg::AllowSides, {1700, 10}, all, CDeskBarDlg::EdgeLeft}, // no floating, sides only
        {CDeskBarDlg::AllowTopBottom, {1300, 384}, all, CDeskBarDlg::EdgeBottom},
        {CDeskBarDlg::AllowFloat, {1285, 384}, all, CDeskBarDlg::EdgeFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " flags " << c.flags);
        EXPECT_EQ(CDeskBarDlg::EdgeFromPoint(kScreen, c.flags, c.point, c.allowed, 12, 12), c.edge);
    }
}

TEST(DeskBarRules, DockedRectSitsAtTheAreaEdgeAndKeepsItsPlaceAlongIt) {
    const Rect area(1280, 30, 2304, 768);  // something takes 30 rows at the top
    const Rect proposed(1500, 700, 1800, 800);  // 300 x 100, partly below the monitor
    EXPECT_EQ(CDeskBarDlg::DockedRect(CDeskBarDlg::EdgeLeft, proposed, area), Rect(1280, 668, 1580, 768));
    EXPECT_EQ(CDeskBarDlg::DockedRect(CDeskBarDlg::EdgeTop, proposed, area), Rect(1500, 30, 1800, 130));
    EXPECT_EQ(CDeskBarDlg::DockedRect(CDeskBarDlg::EdgeRight, proposed, area), Rect(2004, 668, 2304, 768));
    EXPECT_EQ(CDeskBarDlg::DockedRect(CDeskBarDlg::EdgeBottom, Rect(2200, 0, 2500, 100), area),
              Rect(2004, 668, 2304, 768));
    EXPECT_EQ(CDeskBarDlg::DockedRect(CDeskBarDlg::EdgeFloat, proposed, area), proposed);
}

TEST(DeskBarRules, AutoHidePositionsLeaveTheFrameOnTheScreen) {
    const Rect bar(1280, 100, 1580, 200);  // docked left, shown
    struct Case {
        int edge;
        bool show;
        Rect from, to;
        bool moved;
    };
    const Case cases[] = {
        {CDeskBarDlg::EdgeLeft, false, bar, Rect(1280 + 4 - 300, 100, 1284, 200), true},
        {CDeskBarDlg::EdgeLeft, true, bar, bar, false},
        {CDeskBarDlg::EdgeRight, false, Rect(2004, 100, 2304, 200), Rect(2300, 100, 2600, 200), true},
        {CDeskBarDlg::EdgeTop, false, Rect(1400, 0, 1700, 100), Rect(1400, 3 - 100, 1700, 3), true},
        {CDeskBarDlg::EdgeBottom, true, Rect(1400, 765, 1700, 865), Rect(1400, 668, 1700, 768), true},
        {CDeskBarDlg::EdgeFloat, false, bar, bar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Rect r = c.from;
        EXPECT_EQ(CDeskBarDlg::AutoHidePosition(c.edge, c.show, r, kScreen, 4, 3), c.moved);
        EXPECT_EQ(r, c.to);
    }
}

TEST(DeskBarRules, SlideSteps) {
    const Rect from(0, 0, 100, 50);
    // 5 pixels: 5 steps of 1; the first slide over 400 pixels: 40 steps of 10; later 10 steps of 40.
    auto plan = CDeskBarDlg::PlanSlide(from, Rect(5, 0, 105, 50), false);
    EXPECT_EQ(plan.steps, 5);
    EXPECT_DOUBLE_EQ(plan.step, 1.0);
    plan = CDeskBarDlg::PlanSlide(from, Rect(-400, 0, -300, 50), true);
    EXPECT_EQ(plan.steps, 40);
    EXPECT_DOUBLE_EQ(plan.step, -10.0);
    EXPECT_TRUE(plan.horizontal);
    plan = CDeskBarDlg::PlanSlide(from, Rect(0, 400, 100, 450), false);
    EXPECT_EQ(plan.steps, 10);
    EXPECT_DOUBLE_EQ(plan.step, 40.0);
    EXPECT_FALSE(plan.horizontal);
}

TEST(DeskBarRules, NeighbourBeyondEachEdgeOfAMonitor) {
    const auto monitor = [](const Rect& rect) {
        platform::MonitorInfo info;
        info.rect = info.workArea = rect;
        return info;
    };
    // 0: the first monitor; 1: a shorter one right of it; 2: one below the first; 3: one farther right, with a gap.
    const std::vector<platform::MonitorInfo> monitors{monitor(Rect(0, 0, 1280, 1024)), monitor(kScreen),
                                                      monitor(Rect(0, 1024, 1280, 1792)),
                                                      monitor(Rect(2404, 0, 3004, 600))};
    struct Case {
        int monitor, edge, neighbour;
    };
    const Case cases[] = {
        {0, CDeskBarDlg::EdgeLeft, -1},   {0, CDeskBarDlg::EdgeTop, -1},   {0, CDeskBarDlg::EdgeRight, 1},
        {0, CDeskBarDlg::EdgeBottom, 2},  {1, CDeskBarDlg::EdgeLeft, 0},   {1, CDeskBarDlg::EdgeRight, 3},
        {1, CDeskBarDlg::EdgeBottom, -1}, {2, CDeskBarDlg::EdgeTop, 0},    {2, CDeskBarDlg::EdgeRight, -1},
        {3, CDeskBarDlg::EdgeLeft, 1},    {3, CDeskBarDlg::EdgeFloat, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "monitor " << c.monitor << " edge " << c.edge);
        EXPECT_EQ(CDeskBarDlg::NeighbourIndex(monitors, monitors[size_t(c.monitor)].rect, c.edge), c.neighbour);
    }
}

} // namespace
