// The drawing tools' rubber bands as the presenter sees them: drawn with the tool's own pen, as wide as the pane's
// Line Width, with the line's arrow heads, over a live picture and over a paused one. Each step of a drag must take
// away all that the step before laid, and the release all that the last step laid: what the window shows after every
// move and after the release is what a whole repaint shows.
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "canvas/PointerGesture.h"
#include "support/ShownViewTest.h"
#include "viewer/ViewerTools.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// The viewer's view that keeps a copy of what its paints put on the window: a step's drawing shows only where the
// view asks for a paint, and the copy keeps every other pixel as the window does.
class WindowCopyView : public CZephraView {
public:
    using CZephraView::CZephraView;

    QImage window;

protected:
    void paintEvent(QPaintEvent* e) override {
        CZephraView::paintEvent(e);
        // What the paint put there: the front image, brought up to date from the paint buffer where it lags.
        const QImage& front = *GetFrontImage();
        if (window.size() != front.size())
            window = QImage(front.size(), QImage::Format_RGB32);
        QPainter painter(&window);
        painter.setClipRegion(e->region());
        painter.drawImage(0, 0, front);
    }
};

struct BandTool {
    const char* name;
    int tool;
    int arrowKind; // the line's arrow kind (0: none)
};

void PrintTo(const BandTool& tool, std::ostream* os) {
    *os << tool.name;
}

const BandTool kTools[] = {
    {"Rectangle", ViewerTool::Rectangle, 0}, {"Ellipse", ViewerTool::Ellipse, 0}, {"Line", ViewerTool::Line, 0},
    {"Arrow1", ViewerTool::Line, 1},         {"Arrow2", ViewerTool::Line, 2},     {"Arrow3", ViewerTool::Line, 3},
    {"Arrow4", ViewerTool::Line, 4},         {"Arrow5", ViewerTool::Line, 5},     {"Arrow6", ViewerTool::Line, 6},
    {"Arrow7", ViewerTool::Line, 7},         {"CircleAndArrow", ViewerTool::Line, 8},
};

using BandCase = std::tuple<BandTool, int /* line width */, bool /* live */>;

class ViewerBands : public test::ShownViewTest, public ::testing::WithParamInterface<BandCase> {
protected:
    void SetUp() override {
        ShownViewTest::SetUp();
        const auto& [tool, width, live] = GetParam();
        options.m_nLineWidth = width;
        options.m_nArrowType = tool.arrowKind;
        options.m_crDrawing = platform::MakeRGB(255, 0, 0);
        ASSERT_NO_FATAL_FAILURE(ShowView());
        view->OnInitialUpdate();
        ASSERT_TRUE(view->SelectDrawingTool(tool.tool));
        view->m_liveBackground = live;
        view->InvalidateAll(false, false);
        view->viewport()->repaint();
    }

    std::unique_ptr<CZephraView> MakeView(ZephraViewServices services) override {
        return std::make_unique<WindowCopyView>(std::move(services));
    }

    WindowCopyView& Window() { return static_cast<WindowCopyView&>(*view); }

    // The paints the last step asked for, then the window against a whole repaint (which puts the window right for
    // the next step: each step is held to taking away what the one before laid).
    void ExpectWindowAsRepainted(const std::string& when) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QImage shown = Window().window.copy();
        view->InvalidateAll(false, false);
        view->viewport()->repaint();
        const QImage whole = Window().window;
        ASSERT_EQ(shown.size(), whole.size());
        int differ = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y) && differ++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differ, 0) << when << ": first at (" << first.x() << ", " << first.y() << ")";
    }
};

TEST_P(ViewerBands, EveryStepTakesAwayWhatTheStepBeforeLaid) {
    const QPoint press(150, 120);
    // Out fast and wide, then back in small steps: the band grows, then shrinks.
    const QPoint path[] = {{158, 126}, {190, 150}, {260, 210}, {330, 260}, {300, 240},
                           {240, 190}, {200, 160}, {170, 140}, {120, 100}, {100, 60}};
    PointerGesture g(*view);
    g.Press(press);
    int step = 0;
    for (const QPoint& p : path) {
        g.Move(p);
        ASSERT_TRUE(view->IsGestureInProgress());
        ExpectWindowAsRepainted("move " + std::to_string(++step));
    }
    g.Release(path[std::size(path) - 1]);
    EXPECT_FALSE(view->IsGestureInProgress());
    ExpectWindowAsRepainted("after the release");
}

// A quick drag of one move: the release alone takes the band away, and the new line shows whole at once.
TEST_P(ViewerBands, AQuickDragLeavesOnlyTheShape) {
    const int before = view->GetCurrentModel()->GetShapeCount();
    PointerGesture(*view).Drag({{150, 120}, {260, 200}});
    EXPECT_EQ(view->GetCurrentModel()->GetShapeCount(), before + 1);
    ExpectWindowAsRepainted("after the release");
}

INSTANTIATE_TEST_SUITE_P(
    PensAndHeads, ViewerBands,
    ::testing::Combine(::testing::ValuesIn(kTools), ::testing::Values(1, 3, 10, 15, 30), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "Width" + std::to_string(std::get<1>(info.param)) +
               (std::get<2>(info.param) ? "Live" : "Paused");
    });

} // namespace
