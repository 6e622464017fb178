// Tablet ink: the overlay exists only with a stylus and the ink option; synthetic tablet events write a stroke in the
// drawing colour with the pen's pressure, drawn through the view's mapping so that it scales with the zoom and stays
// on its spot of the page; the eraser and Delete remove ink outside the undo history; Clear All removes all of it;
// every return to plain selection lets the overlay select ink, and the other tools switch it off; the pointer hints
// of the select state switch the overlay and empty its selection; a moving selection keeps the default pointer.
#include "PageViewFixture.h"

#include "canvas/PointerGesture.h"
#include "viewer/CDlgDrawtoolsBar.h"
#include "viewer/CInkOverlay.h"
#include "viewer/CInkStrokes.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/ViewerTools.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>

#include <functional>

namespace {

using platform::Point;

TEST(InkOverlaySetup, OnlyWithAStylusAndTheInkOption) {
    for (const bool bTablet : {false, true}) {
        for (const bool bInk : {false, true}) {
            PageViewFixture f(320, 240, bTablet, bInk);
            EXPECT_EQ(f.view->GetInkOverlay() != nullptr, bTablet && bInk) << bTablet << bInk;
            EXPECT_EQ(f.view->EnableInkPen(), bTablet && bInk);
        }
    }
}

class InkOverlayTest : public ::testing::Test {
protected:
    void Pen(QEvent::Type type, QPointF client, qreal pressure) {
        static const QPointingDevice stylus(
            QStringLiteral("test stylus"), 4711, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QTabletEvent event(type, &stylus, client, f.view->viewport()->mapToGlobal(client), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QCoreApplication::sendEvent(f.view->viewport(), &event);
    }
    void Stroke(QPointF from, QPointF to) {
        Pen(QEvent::TabletPress, from, 0.5);
        Pen(QEvent::TabletMove, (from + to) / 2, 1.0);
        Pen(QEvent::TabletRelease, to, 1.0);
    }
    // The paint buffer's pixel that shows a point of the page, after a full repaint.
    QRgb PagePixel(int x, int y) {
        f.view->InvalidateAll(false, false);
        const Point device = f.view->LogicalToDevice(Point(x, y));
        return f.view->GetPaintBuffer().pixel(device.x, device.y);
    }
    CInkStrokes& Ink() { return f.Page()->GetInk(); }

    PageViewFixture f{800, 600, true, true}; // larger than the client: not centred, client = page at 100 %
};

TEST_F(InkOverlayTest, ThePenWritesAStrokeThatScalesWithTheZoom) {
    ASSERT_TRUE(f.view->EnableInkPen());
    Stroke(QPointF(40, 20), QPointF(40, 100));
    ASSERT_EQ(Ink().GetCount(), 1);
    const InkStroke& stroke = Ink().GetAt(0);
    ASSERT_EQ(stroke.points.size(), 3);
    EXPECT_EQ(stroke.points.front(), QPointF(40, 20));
    EXPECT_FLOAT_EQ(stroke.pressures.front(), 0.5f);
    EXPECT_EQ(stroke.color, 0x0000FFu);
    EXPECT_FLOAT_EQ(stroke.width, 4.0f);
    EXPECT_EQ(PagePixel(40, 60), qRgb(255, 0, 0));
    EXPECT_EQ(PagePixel(60, 60), qRgb(255, 255, 255));

    // At 200 % the same page spot shows the ink, now twice as wide on the screen; the unscaled spot is off it.
    f.view->ZoomTo(200.0, false);
    EXPECT_EQ(PagePixel(40, 60), qRgb(255, 0, 0));
    const Point centre = f.view->LogicalToDevice(Point(40, 60));
    EXPECT_EQ(f.view->GetPaintBuffer().pixel(centre.x + 3, centre.y), qRgb(255, 0, 0)) << "width 4 at 200 %";
    EXPECT_NE(f.view->LogicalToDevice(Point(40, 60)), Point(40, 60));

    // A stroke written now lands on the page spot under the pen.
    Stroke(QPointF(centre.x + 100, centre.y), QPointF(centre.x + 100, centre.y + 20));
    ASSERT_EQ(Ink().GetCount(), 2);
    EXPECT_NEAR(Ink().GetAt(1).points.front().x(), 90, 1);
}

TEST_F(InkOverlayTest, EraserDeleteAndClearAllRemoveInkOutsideTheUndoHistory) {
    ASSERT_TRUE(f.view->EnableInkPen());
    Stroke(QPointF(40, 20), QPointF(40, 100));
    Stroke(QPointF(200, 20), QPointF(200, 100));
    ASSERT_EQ(Ink().GetCount(), 2);
    const int steps = f.Page()->GetUndoCount();

    f.view->EraseInkAt(60, 60);
    EXPECT_EQ(Ink().GetCount(), 2) << "too far from either stroke";
    f.view->EraseInkAt(41, 60);
    ASSERT_EQ(Ink().GetCount(), 1);
    EXPECT_EQ(Ink().GetAt(0).points.front(), QPointF(200, 20));
    EXPECT_EQ(f.Page()->GetUndoCount(), steps);

    // The select mode picks the stroke under the pen and drags it.
    f.view->EnableInkSelect();
    Pen(QEvent::TabletPress, QPointF(200, 60), 1.0);
    EXPECT_FALSE(f.view->GetInkOverlay()->IsSelectionBusy()) << "busy once the selection moves";
    Pen(QEvent::TabletMove, QPointF(210, 60), 1.0);
    EXPECT_TRUE(f.view->GetInkOverlay()->IsSelectionBusy());
    Pen(QEvent::TabletRelease, QPointF(220, 60), 1.0);
    EXPECT_FALSE(f.view->GetInkOverlay()->IsSelectionBusy());
    EXPECT_EQ(Ink().GetAt(0).points.front(), QPointF(220, 20));
    f.view->DeleteSelectedInk();
    EXPECT_EQ(Ink().GetCount(), 0);

    f.view->EnableInkPen();
    Stroke(QPointF(40, 20), QPointF(40, 100));
    f.view->SelectAllInk();
    EXPECT_EQ(Ink().GetSelection().size(), 1u);
    f.view->ClearAllAnnotation();
    EXPECT_EQ(Ink().GetCount(), 0);
}

TEST_F(InkOverlayTest, PointerHintsSteerTheInkInTheSelectState) {
    CZephraView& v = *f.view;
    ASSERT_TRUE(v.SelectDrawingTool(ViewerTool::Pen));
    Stroke(QPointF(300, 20), QPointF(300, 100));
    ASSERT_TRUE(f.Page()->CreateShape(30, platform::Rect(40, 40, 120, 120), QString()));
    v.OnSelectMode();
    v.SelectAllInk();
    ASSERT_EQ(Ink().GetSelection().size(), 1u);

    PointerGesture mouse(v);
    struct Step {
        const char* what;
        std::function<void()> act;
        CInkOverlay::Mode mode;
        size_t selected;
    };
    const Step steps[] = {
        {"over the shape (1)", [&] { mouse.Move({40, 80}); }, CInkOverlay::Disabled, 1},
        {"off it (0)", [&] { mouse.Move({200, 200}); }, CInkOverlay::Selecting, 1},
        {"a press the shape takes (2)", [&] { mouse.Press({40, 80}); }, CInkOverlay::Selecting, 0},
        {"release", [&] { mouse.Release({40, 80}); }, CInkOverlay::Selecting, 0},
        {"a tool armed", [&] { v.SelectDrawingTool(ViewerTool::Rectangle); }, CInkOverlay::Disabled, 0},
        {"0 outside the select state", [&] { v.OnPointerHint(0); }, CInkOverlay::Disabled, 0},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(v.GetInkOverlay()->GetMode(), step.mode) << step.what;
        EXPECT_EQ(Ink().GetSelection().size(), step.selected) << step.what;
    }
}

TEST_F(InkOverlayTest, AMovingSelectionIsBusyAndKeepsTheDefaultPointer) {
    CZephraView& v = *f.view;
    CInkOverlay& overlay = *v.GetInkOverlay();
    // The pen shows its tool cursor as the overlay's pointer.
    ASSERT_TRUE(v.SelectDrawingTool(ViewerTool::Pen));
    v.OnSetCursor();
    EXPECT_EQ(overlay.GetMousePointer(), CInkOverlay::CustomPointer);
    EXPECT_EQ(v.viewport()->cursor().pixmap().toImage(), overlay.GetMouseIcon().pixmap().toImage());
    Stroke(QPointF(200, 20), QPointF(200, 100));
    // Selecting, with no tool cursor: the default pointer.
    v.OnSelectMode();
    v.OnSetCursor();
    EXPECT_EQ(overlay.GetMousePointer(), CInkOverlay::DefaultPointer);

    Pen(QEvent::TabletPress, QPointF(200, 60), 1.0);
    overlay.SetMousePointer(CInkOverlay::CustomPointer);
    Pen(QEvent::TabletMove, QPointF(210, 60), 1.0);
    ASSERT_TRUE(overlay.IsSelectionBusy());
    EXPECT_EQ(overlay.GetMousePointer(), CInkOverlay::DefaultPointer) << "moving puts the default pointer back";
    // While the selection is busy the view's cursor leaves the overlay's pointer alone.
    overlay.SetMousePointer(CInkOverlay::CustomPointer);
    v.OnSetCursor();
    EXPECT_EQ(overlay.GetMousePointer(), CInkOverlay::CustomPointer);
    Pen(QEvent::TabletRelease, QPointF(220, 60), 1.0);
    EXPECT_FALSE(overlay.IsSelectionBusy());
    v.OnSetCursor();
    EXPECT_EQ(overlay.GetMousePointer(), CInkOverlay::DefaultPointer);
}

// With the ink pen armed, every change of the drawing colour or width reaches the overlay's drawing attributes and so
// the next stroke: the number keys, the arrows, the wheel, the Ctrl colour keys and the tool bar's picks.
TEST_F(InkOverlayTest, ColourAndWidthChangesReachTheNextStroke) {
    CZephraView& v = *f.view;
    ASSERT_TRUE(v.SelectDrawingTool(ViewerTool::Pen));
    ASSERT_EQ(v.GetInkOverlay()->GetMode(), CInkOverlay::Inking);
    CViewDrawToolsTarget target(&v);
    CDlgDrawtoolsBar bar(f.options, &target);
    namespace vk = platform::vk;
    struct Step {
        const char* what;
        std::function<void()> act;
        platform::COLORREF color;
        float width;
    };
    const Step steps[] = {
        {"key 3", [&] { v.OnToolKeyUp('3', false); }, 0x00FFFF, 4},
        {"Up", [&] { v.OnToolKeyUp(uint32_t(vk::Up), false); }, 0x00FFFF, 5},
        {"Right", [&] { v.OnToolKeyUp(uint32_t(vk::Right), false); }, 0x00FF00, 5},
        {"Down twice",
         [&] {
             v.OnToolKeyUp(uint32_t(vk::Down), false);
             v.OnToolKeyUp(uint32_t(vk::Down), false);
         },
         0x00FF00, 3},
        {"Left", [&] { v.OnToolKeyUp(uint32_t(vk::Left), false); }, 0x00FFFF, 3},
        {"wheel down", [&] { v.OnToolMouseWheel(false, false, -120); }, 0x00FF00, 3},
        {"Ctrl+B", [&] { v.OnToolKeyUp('B', true); }, 0xFF0000, 3},
        {"tool bar colour", [&] { target.OnColorPicked(0x336699); }, 0x336699, 3},
        {"tool bar width", [&] { bar.OnLineWidthPicked(12); }, 0x336699, 12},
    };
    int x = 20;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(v.GetInkOverlay()->GetColor(), step.color);
        EXPECT_FLOAT_EQ(v.GetInkOverlay()->GetWidth(), step.width);
        Stroke(QPointF(x, 20), QPointF(x, 100));
        x += 30;
        ASSERT_GT(Ink().GetCount(), 0);
        const InkStroke& stroke = Ink().GetAt(Ink().GetCount() - 1);
        EXPECT_EQ(stroke.color, step.color);
        EXPECT_FLOAT_EQ(stroke.width, step.width);
    }
    EXPECT_EQ(Ink().GetCount(), int(std::size(steps)));
}

TEST_F(InkOverlayTest, DisabledTheTabletDrivesTheViewAndWritesNothing) {
    f.view->DisableInk();
    Stroke(QPointF(40, 20), QPointF(40, 100));
    EXPECT_EQ(Ink().GetCount(), 0);
}

} // namespace

namespace {

TEST(InkOverlayModes, EveryReturnToSelectionSelectsInkAndOtherToolsSwitchItOff) {
    PageViewFixture f(320, 240, true, true);
    CZephraView& v = *f.view;
    ASSERT_NE(v.GetInkOverlay(), nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
        CInkOverlay::Mode mode;
    };
    const Step steps[] = {
        {"pen", [&] { v.SelectDrawingTool(ViewerTool::Pen); }, CInkOverlay::Inking},
        {"Esc ends the pen", [&] { v.OnToolKeyUp(uint32_t(platform::vk::Escape), false); }, CInkOverlay::Selecting},
        {"rectangle", [&] { v.SelectDrawingTool(ViewerTool::Rectangle); }, CInkOverlay::Disabled},
        {"select mode", [&] { v.OnSelectMode(); }, CInkOverlay::Selecting},
        {"pan on", [&] { v.OnAutoPan(); }, CInkOverlay::Disabled},
        {"pan off", [&] { v.OnAutoPan(); }, CInkOverlay::Selecting},
        {"pen again", [&] { v.SelectDrawingTool(ViewerTool::Pen); }, CInkOverlay::Inking},
        {"select mode after the pen", [&] { v.OnSelectMode(); }, CInkOverlay::Selecting},
        // The tools that arm nothing switch the ink off as well; the pen stays the armed tool.
        {"pen once more", [&] { v.SelectDrawingTool(ViewerTool::Pen); }, CInkOverlay::Inking},
        {"tool 4", [&] { EXPECT_FALSE(v.SelectDrawingTool(4)); }, CInkOverlay::Disabled},
        {"select mode after tool 4", [&] { v.OnSelectMode(); }, CInkOverlay::Selecting},
        {"tool 9", [&] { EXPECT_FALSE(v.SelectDrawingTool(9)); }, CInkOverlay::Disabled},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(v.GetInkOverlay()->GetMode(), step.mode) << step.what;
    }
}

TEST(InkOverlayModes, ToolThatArmsNothingLeavesThePenArmedWithTheInkOff) {
    PageViewFixture f(320, 240, true, true);
    CZephraView& v = *f.view;
    ASSERT_TRUE(v.SelectDrawingTool(ViewerTool::Pen));
    const int armed = v.m_shapeType;
    const int drag = v.m_dragState;
    EXPECT_FALSE(v.SelectDrawingTool(4));
    EXPECT_EQ(v.GetInkOverlay()->GetMode(), CInkOverlay::Disabled);
    EXPECT_EQ(v.m_shapeType, armed);
    EXPECT_EQ(v.m_dragState, drag);
    EXPECT_EQ(v.GetCurrentTool(), 4);
}

} // namespace
