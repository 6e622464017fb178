// The drawing tools' rubber bands as the presenter sees them: drawn with the tool's own pen, as wide as the pane's
// Line Width, with the line's arrow heads, over a live picture and over a paused one. Each step of a drag must take
// away all that the step before laid, and the release all that the last step laid: what the window shows after every
// move and after the release is what a whole repaint shows. The same for the pen, the brush, the polyline and the
// select band: a click, a scribble too short to keep two points, a long one out and back, and each dropped by Esc.
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "canvas/PointerGesture.h"
#include "support/ShownViewTest.h"
#include "viewer/ViewerTools.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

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

// A shown view whose window is kept as its paints leave it, over a live or a paused picture.
class WindowCopyTest : public test::ShownViewTest {
protected:
    // Shows the view with the pane's Line Width and a red pen, arms the tool, and paints the window whole.
    void ShowArmed(int width, bool live, const std::function<void()>& arm) {
        options.m_nLineWidth = width;
        options.m_crDrawing = platform::MakeRGB(255, 0, 0);
        ASSERT_NO_FATAL_FAILURE(ShowView());
        view->OnInitialUpdate();
        ASSERT_NO_FATAL_FAILURE(arm());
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

class ViewerBands : public WindowCopyTest, public ::testing::WithParamInterface<BandCase> {
protected:
    void SetUp() override {
        WindowCopyTest::SetUp();
        const auto& [tool, width, live] = GetParam();
        options.m_nArrowType = tool.arrowKind;
        const int armed = tool.tool;
        ShowArmed(width, live, [&] { ASSERT_TRUE(view->SelectDrawingTool(armed)); });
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

// ---- Strokes, polylines and the select band ----

struct StrokeTool {
    const char* name;
    int tool; // a drawing tool, or -1: select mode
};

void PrintTo(const StrokeTool& tool, std::ostream* os) {
    *os << tool.name;
}

const StrokeTool kStrokeTools[] = {
    {"Pen", ViewerTool::Pen}, {"Brush", ViewerTool::Brush}, {"Polyline", ViewerTool::Polyline}, {"SelectBand", -1}};

struct StrokeGesture {
    const char* name;
    std::vector<QPoint> path; // the press, then the moves
    bool bEsc;                // dropped by Esc after the last move instead of ended
};

void PrintTo(const StrokeGesture& gesture, std::ostream* os) {
    *os << gesture.name;
}

// A click keeps one point; so does a scribble that stays in the 8 x 8 square around its press (it ends on the side
// away from where it reached farthest).
const StrokeGesture kStrokeGestures[] = {
    {"Click", {{150, 120}}, false},
    {"ShortScribble", {{150, 120}, {153, 121}, {153, 118}, {147, 122}}, false},
    {"LongOutAndBack",
     {{150, 120}, {158, 126}, {190, 150}, {260, 210}, {330, 260}, {300, 240}, {240, 190}, {200, 160}, {170, 140},
      {120, 100}, {100, 60}},
     false},
    {"ShortScribbleEsc", {{150, 120}, {153, 121}, {153, 118}, {147, 122}}, true},
    {"LongOutAndBackEsc", {{150, 120}, {190, 150}, {330, 260}, {240, 190}, {100, 60}}, true},
};

using StrokeCase = std::tuple<StrokeTool, StrokeGesture, int /* line width */, bool /* live */>;

class StrokeBandsTest : public WindowCopyTest, public ::testing::WithParamInterface<StrokeCase> {
protected:
    void SetUp() override {
        WindowCopyTest::SetUp();
        const auto& [tool, gesture, width, live] = GetParam();
        const int armed = tool.tool;
        ShowArmed(width, live, [&] {
            if (armed < 0)
                view->OnSelectMode();
            else
                ASSERT_TRUE(view->SelectDrawingTool(armed));
        });
    }

    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        QWidget* target = view->viewport();
        QMouseEvent e(type, QPointF(p), QPointF(target->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }

    void Esc() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
        QCoreApplication::sendEvent(view.get(), &release);
    }
};

// The pen, brush and select band follow the button held from the press; the polyline takes its first point at a
// click, follows the pointer with the button up, and ends at a double-click (its press adds the last point). Over a
// paused picture a stroke's band lies on the window alone while the stroke goes on, laid piece by piece (a repaint
// draws it from its second kept point on, whole): there only the end is held to a whole repaint.
TEST_P(StrokeBandsTest, TheEndOfTheGestureLeavesWhatAWholeRepaintShows) {
    const auto& [tool, gesture, width, live] = GetParam();
    const bool polyline = tool.tool == ViewerTool::Polyline;
    const bool eachMove = live || tool.tool < 0 || polyline;
    const QPoint press = gesture.path.front();
    const QPoint last = gesture.path.back();
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    if (polyline)
        Mouse(QEvent::MouseButtonRelease, press, Qt::NoButton);
    for (size_t i = 1; i < gesture.path.size(); ++i) {
        Mouse(QEvent::MouseMove, gesture.path[i], polyline ? Qt::NoButton : Qt::LeftButton);
        if (eachMove)
            ExpectWindowAsRepainted("move " + std::to_string(i));
    }
    if (gesture.bEsc) {
        Esc();
    } else if (polyline) {
        Mouse(QEvent::MouseButtonPress, last, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
        Mouse(QEvent::MouseButtonDblClick, last, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
    } else {
        Mouse(QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
    ExpectWindowAsRepainted(gesture.bEsc ? "after Esc" : "after the release");
}

INSTANTIATE_TEST_SUITE_P(
    StrokesAndBands, StrokeBandsTest,
    ::testing::Combine(::testing::ValuesIn(kStrokeTools), ::testing::ValuesIn(kStrokeGestures),
                       ::testing::Values(1, 3, 6, 10, 15, 30), ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name + "Width" +
               std::to_string(std::get<2>(info.param)) + (std::get<3>(info.param) ? "Live" : "Paused");
    });

} // namespace
