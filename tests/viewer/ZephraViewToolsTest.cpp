// The viewer view's drawing tools: each tool arms the canvas with its shape type, drag state and tool cursor and
// sets the draw style new shapes take, again when the style is rebuilt; tools that arm nothing leave the armed one;
// the line command resets the arrow kind; the small-cursor option gives a dot; the marker cursor previews the next
// label without taking it; the selection is restyled from the options; the Space cycle wraps; a stroke of each brush
// kind shows its own tip.
#include "annotation/canvas/FOCanvasIds.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOViewServices.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/FODrawStyle.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "canvas/PointerGesture.h"
#include "platform/DeviceContext.h"
#include "shared/COptions.h"
#include "support/ShownViewTest.h"
#include "support/WaitUntil.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"
#include "viewer/ViewerTools.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using platform::Rect;

class ViewToolsTest : public test::ShownViewTest {
protected:
    void SetUp() override {
        ShownViewTest::SetUp();
        options.m_crDrawing = 0x00FF00;
        options.m_nLineWidth = 3;
        options.m_nDashStyle = 2;
        options.m_nArrowType = 0;
        options.m_nBrushKind = 1;
        options.m_nMarkerStyle = 0;
        options.m_bSmallToolCursor = 0;
        ASSERT_NO_FATAL_FAILURE(ShowView());
        view->OnInitialUpdate();
    }
    static FODrawStyle DefaultStyle() {
        FODrawStyle style;
        FOGetDefaultDrawStyle(style);
        return style;
    }
};

TEST_F(ViewToolsTest, EachToolArmsTheCanvasAndShowsItsCursor) {
    struct Case {
        int tool, shapeType, dragState, savedCursor, fillType, lineStyle;
    };
    // The pen and the brush keep the drawing cursor of the tool before them (the canvas's own one at first).
    const Case cases[] = {
        {2, 37, 34, FOCursorId::Drawing, 0, 2},
        {0, 24, 25, 28344, 0, 2},
        {1, 26, 38, 28346, 0, 2},
        {3, 2, 15, 28309, 0, 2},
        {5, 30, 15, 28293, 0, 2},
        {6, 23, 10, 28322, 0, 2},
        {10, 43, 77, 28322, 1, 0},
        {7, 30, 15, 28293, 1, 0},
        {8, 23, 10, 28322, 1, 0},
        {12, 6600, 15, 28293, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_TRUE(view->SelectDrawingTool(c.tool));
        EXPECT_EQ(view->GetCurrentTool(), c.tool);
        EXPECT_EQ(view->m_shapeType, c.shapeType);
        EXPECT_EQ(view->m_dragState, c.dragState);
        EXPECT_FALSE(view->m_constrain);
        const CZephraView::SavedToolState& saved = view->GetSavedToolState();
        EXPECT_EQ(saved.shapeType, c.shapeType);
        EXPECT_EQ(saved.dragState, c.dragState);
        EXPECT_EQ(saved.cursor, c.savedCursor);
        EXPECT_TRUE(view->IsToolCursorInUse());
        const QCursor shown = view->viewport()->cursor();
        EXPECT_EQ(shown.pixmap().size(), QSize(36, 36));
        EXPECT_EQ(shown.hotSpot(), QPoint(0, 21));
        const FODrawStyle style = DefaultStyle();
        EXPECT_EQ(style.m_crLineColor, 0x00FF00u);
        EXPECT_EQ(style.m_nFillType, c.fillType);
        EXPECT_EQ(style.m_nLineStyle, c.lineStyle);
        EXPECT_EQ(style.m_nLineWidth, c.tool == 10 ? 1 : 3);
        EXPECT_EQ(style.m_crTextColor, c.tool == 12 ? 0xFFFFFFu : 0x00FF00u);
    }
    EXPECT_EQ(view->GetBrushHalfWidth(), 11);
}

// A rebuilt style takes each tool's changes again, and the pen's fill type 1, which choosing it does not give.
TEST_F(ViewToolsTest, RefreshedStyleKeepsEachToolsChanges) {
    options.m_nArrowType = 5; // line ends 5 and 5
    struct Case {
        int tool, fillType, lineStyle, lineEnd;
        platform::COLORREF textColor;
    };
    const Case cases[] = {
        {0, 0, 2, 5, 0x00FF00},  {1, 0, 2, 0, 0x00FF00},  {2, 1, 2, 0, 0x00FF00}, {3, 0, 2, 5, 0x00FF00},
        {5, 0, 2, 5, 0x00FF00},  {6, 0, 2, 5, 0x00FF00},  {7, 1, 0, 5, 0x00FF00}, {8, 1, 0, 5, 0x00FF00},
        {10, 1, 0, 0, 0x00FF00}, {12, 1, 0, 5, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_TRUE(view->SelectDrawingTool(c.tool));
        const int nShapeType = view->m_shapeType;
        const int nDragState = view->m_dragState;
        options.m_nLineWidth = 4;
        view->RefreshDrawStyle();
        options.m_nLineWidth = 3;
        EXPECT_EQ(view->m_shapeType, nShapeType);
        EXPECT_EQ(view->m_dragState, nDragState);
        const FODrawStyle style = DefaultStyle();
        EXPECT_EQ(style.m_nFillType, c.fillType);
        EXPECT_EQ(style.m_nLineStyle, c.lineStyle);
        EXPECT_EQ(style.m_nStartArrow, c.lineEnd);
        EXPECT_EQ(style.m_nEndArrow, c.lineEnd);
        EXPECT_EQ(style.m_crTextColor, c.textColor);
        EXPECT_EQ(style.m_nLineWidth, c.tool == 10 ? 1 : 4);
    }
}

TEST_F(ViewToolsTest, ToolsThatArmNothingLeaveTheArmedTool) {
    ASSERT_TRUE(view->SelectDrawingTool(5));
    for (int tool : {4, 9, 11, 13, -1}) {
        EXPECT_FALSE(view->SelectDrawingTool(tool)) << tool;
        EXPECT_EQ(view->GetCurrentTool(), tool);
        EXPECT_EQ(view->m_shapeType, 30);
        EXPECT_EQ(view->m_dragState, 15);
    }
}

TEST_F(ViewToolsTest, LineCommandDrawsPlainLinesUntilAnArrowKindIsChosen) {
    options.m_nArrowType = 5;
    view->GetCommandRouter().Dispatch(ViewerToolCommand::Line);
    EXPECT_EQ(options.m_nArrowType, 0);
    EXPECT_EQ(view->m_shapeType, 24);
    EXPECT_EQ(view->GetStartArrowPreview(), nullptr);
    options.m_nArrowType = 1;
    view->RefreshDrawStyle();
    EXPECT_EQ(view->m_shapeType, 25);
    EXPECT_EQ(view->GetSavedToolState().shapeType, 25);
    EXPECT_EQ(DefaultStyle().m_nEndArrow, 13);
    ASSERT_NE(view->GetEndArrowPreview(), nullptr);
    EXPECT_EQ(view->GetEndArrowPreview()->GetWidth(), 8);
    EXPECT_EQ(view->GetEndArrowPreview()->GetLength(), 12);
}

TEST_F(ViewToolsTest, SmallCursorIsADotSizedByTheWidth) {
    options.m_bSmallToolCursor = 1;
    const std::pair<int, int> widths[] = {{3, 6}, {4, 6}, {5, 6}, {9, 10}, {14, 15}, {30, 15}};
    for (int tool : {0, 1, 2, 3, 5, 6, 7, 8, 10, 12}) {
        for (const auto& [width, diameter] : widths) {
            options.m_nLineWidth = width;
            ASSERT_TRUE(view->SelectDrawingTool(tool));
            const QImage& image = view->GetToolCursorImage();
            ASSERT_EQ(image.size(), QSize(16, 16));
            // The disc's row through its middle is as wide as the diameter (the last pixel is outside).
            const int mid = diameter / 2;
            int covered = 0;
            for (int x = 0; x < 16; ++x)
                covered += qAlpha(image.pixel(x, mid)) != 0;
            EXPECT_NEAR(covered, diameter, 1) << tool << " width " << width;
            EXPECT_EQ(view->viewport()->cursor().hotSpot(), QPoint(0, 0));
        }
    }
}

TEST_F(ViewToolsTest, MarkerCursorShowsTheNextLabelWithoutTakingItAndTheRestartedOne) {
    CCoreAssist& core = CCoreAssist::GetInstance();
    core.ResetMarkerCounters();
    ASSERT_TRUE(view->SelectDrawingTool(12));
    EXPECT_EQ(core.GetNumberCounter(), 0);
    const QImage first = view->GetToolCursorImage();
    core.NextMarkerText(true);
    view->RefreshDrawStyle();
    EXPECT_NE(view->GetToolCursorImage(), first);
    view->GetCommandRouter().Dispatch(ViewerToolCommand::ResetNumbers);
    EXPECT_EQ(core.GetNumberCounter(), 0);
    EXPECT_EQ(view->GetToolCursorImage(), first);
    // Clear All restarts the numbering too, and the armed marker's cursor shows it at once.
    core.NextMarkerText(true);
    view->RefreshDrawStyle();
    ASSERT_NE(view->GetToolCursorImage(), first);
    view->GetCommandRouter().Dispatch(ViewerToolCommand::ClearAll);
    EXPECT_EQ(core.GetNumberCounter(), 0);
    EXPECT_EQ(view->m_shapeType, 6600) << "the marker stays armed";
    EXPECT_EQ(view->GetToolCursorImage(), first);
    // The rectangular styles arm the rectangle marker.
    view->GetCommandRouter().Dispatch(ViewerToolCommand::FirstMarkerStyle + 3);
    EXPECT_EQ(options.m_nMarkerStyle, 3);
    EXPECT_EQ(view->m_shapeType, 6500);
}

// A marker put with the pointer takes the label the cursor showed; the tool stays armed and its cursor shows the
// next label at once, for both marker kinds.
TEST_F(ViewToolsTest, MarkerPutWithThePointerLeavesTheCursorShowingTheNextLabel) {
    CCoreAssist& core = CCoreAssist::GetInstance();
    for (const int style : {0, 3}) {
        SCOPED_TRACE(style);
        options.m_nMarkerStyle = style;
        core.ResetMarkerCounters();
        ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Marker));
        const int armed = view->m_shapeType;
        const QImage first = view->GetToolCursorImage();
        PointerGesture mouse(*view);
        mouse.Press({100, 100});
        mouse.Release({100, 100});
        ASSERT_EQ(core.GetNumberCounter() + core.GetLetterCounter(), 1) << "one marker put";
        EXPECT_EQ(view->m_shapeType, armed);
        EXPECT_TRUE(view->IsToolCursorInUse());
        const QImage shown = view->GetToolCursorImage();
        EXPECT_NE(shown, first) << "the cursor no longer shows the label just used";
        view->RefreshDrawStyle();
        EXPECT_EQ(view->GetToolCursorImage(), shown) << "it shows the next one";
    }
}

// Restart Numbering only restarts the labels: the marker tool stays armed, and the next click on an empty place puts
// marker 1 (or A) there.
TEST_F(ViewToolsTest, RestartNumberingKeepsTheMarkerToolAndTheNextClickPutsTheFirstLabel) {
    CCoreAssist& core = CCoreAssist::GetInstance();
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_NE(model, nullptr);
    // The label of the marker put last.
    const auto lastLabel = [&] {
        auto* marker = dynamic_cast<CEllipseNumberShape*>(model->GetShapes().GetTail());
        return marker ? marker->GetLabel() : QStringLiteral("no marker");
    };
    core.ResetMarkerCounters();
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Marker));
    PointerGesture mouse(*view);
    for (const QPoint place : {QPoint(60, 60), QPoint(140, 60)}) {
        mouse.Press(place);
        mouse.Release(place);
    }
    ASSERT_EQ(model->GetShapes().GetCount(), 2);
    EXPECT_EQ(lastLabel(), QStringLiteral("2"));

    view->GetCommandRouter().Dispatch(ViewerToolCommand::ResetNumbers);
    EXPECT_EQ(view->m_shapeType, ViewerToolArm::EllipseMarkerType);
    EXPECT_EQ(view->m_dragState, view->GetSavedToolState().dragState);
    EXPECT_TRUE(view->IsToolCursorInUse());
    mouse.Press({220, 60});
    mouse.Release({220, 60});
    ASSERT_EQ(model->GetShapes().GetCount(), 3) << "the click put a marker";
    EXPECT_EQ(lastLabel(), QStringLiteral("1"));
}

TEST_F(ViewToolsTest, SelectModeDropsTheToolAndKeepsItsNumber) {
    ASSERT_TRUE(view->SelectDrawingTool(6));
    view->GetCommandRouter().Dispatch(ViewerToolCommand::SelectMode);
    EXPECT_EQ(view->m_shapeType, 0);
    EXPECT_EQ(view->m_dragState, 0);
    EXPECT_FALSE(view->IsToolCursorInUse());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view->GetCurrentTool(), 6);
    // Refreshing with nothing armed does nothing.
    view->RefreshDrawStyle();
    EXPECT_EQ(view->m_shapeType, 0);
    ASSERT_TRUE(view->SelectDrawingTool(view->GetCurrentTool()));
    EXPECT_EQ(view->m_shapeType, 23);
    // The eraser needs the frame on screen: a view without a frame stays as it is.
    view->GetCommandRouter().Dispatch(ViewerToolCommand::Eraser);
    EXPECT_EQ(view->m_shapeType, 23);
}

TEST_F(ViewToolsTest, BrushKindsArmTheBrushWithTheirKind) {
    const std::pair<int, int> kinds[] = {{ViewerToolCommand::HighlighterBrush, 1},
                                         {ViewerToolCommand::UpwardDiagonal, 2},
                                         {ViewerToolCommand::DownwardDiagonal, 3},
                                         {ViewerToolCommand::DiagonalCross, 4}};
    for (const auto& [command, kind] : kinds) {
        view->GetCommandRouter().Dispatch(command);
        EXPECT_EQ(options.m_nBrushKind, kind);
        EXPECT_EQ(view->GetBrushStyle(), kind);
        EXPECT_EQ(view->m_shapeType, 43);
        // The canvas's brush band and stroke take the armed brush.
        EXPECT_EQ(view->m_brushStyle, kind);
        EXPECT_EQ(view->m_brushHalfWidth, view->GetBrushHalfWidth());
    }
}

// A stroke dragged with each brush kind is made with that kind's tip and drawn as it: the highlighter a band with
// square ends, the two diagonals a band whose ends lean one way or the other, each an even see-through fill (the
// tip sweeps a filled area, it does not hatch), and the cross an X in the line pen at each point with the paper
// showing between them.
TEST_F(ViewToolsTest, EachBrushKindDrawsItsTip) {
    struct Case {
        int command, kind;
        bool band;              // a filled band along the stroke
        bool lowLeft, highLeft; // just left of the first point: painted below the line, above it
    };
    const Case cases[] = {{ViewerToolCommand::HighlighterBrush, 1, true, false, false},
                          {ViewerToolCommand::UpwardDiagonal, 2, true, true, false},
                          {ViewerToolCommand::DownwardDiagonal, 3, true, false, true},
                          {ViewerToolCommand::DiagonalCross, 4, false, false, false}};
    const QRgb paper = qRgb(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CFODataModel* model = view->GetCurrentModel();
        const int before = model->GetShapes().GetCount();
        view->GetCommandRouter().Dispatch(c.command);
        PointerGesture(*view).Drag({{60, 150}, {120, 150}, {180, 150}, {240, 150}});
        ASSERT_EQ(model->GetShapes().GetCount(), before + 1);
        auto* stroke = dynamic_cast<CFOPaintLineShape*>(model->GetShapes().GetTail());
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->GetBrushStyle(), c.kind);
        const int w = stroke->GetBrushHalfWidth();
        EXPECT_EQ(w, 2 * options.m_nLineWidth + 5);
        ASSERT_GE(stroke->GetPointCount(), 2);
        const platform::Point first = stroke->GetPoints()[0];
        const platform::Point last = stroke->GetPoints()[stroke->GetPointCount() - 1];
        ASSERT_EQ(first.y, last.y);
        const int y = first.y;

        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(paper);
        {
            platform::DeviceContext dc(&image);
            stroke->OnDraw(&dc);
        }
        if (c.band) {
            // Inside the band, away from the points where neighbouring pieces overlap: one see-through colour.
            const QRgb inside = image.pixel((first.x + last.x) / 2 - 7, y - w / 2);
            EXPECT_NE(inside, paper);
            for (int x = first.x + w + 2; x < last.x - w - 2; ++x) {
                if ((x - first.x) % 60 > w + 2 && (x - first.x) % 60 < 58 - w) {
                    for (int dy = -w + 2; dy <= w - 2; ++dy)
                        ASSERT_EQ(image.pixel(x, y + dy), inside) << x << "," << y + dy;
                }
            }
            EXPECT_EQ(image.pixel(first.x + w + 2, y - w - 3), paper);
            EXPECT_EQ(image.pixel(first.x + w + 2, y + w + 3), paper);
            EXPECT_EQ(image.pixel(first.x - 3, y + w - 2) != paper, c.lowLeft);
            EXPECT_EQ(image.pixel(first.x - 3, y - w + 2) != paper, c.highLeft);
        } else {
            // Crosses of half-size w at the points, the paper between them and off their arms.
            for (int i = 0; i < stroke->GetPointCount(); ++i) {
                const platform::Point p = stroke->GetPoints()[i];
                EXPECT_NE(image.pixel(p.x, p.y), paper);
                EXPECT_NE(image.pixel(p.x - w / 2, p.y + w / 2), paper);
                EXPECT_NE(image.pixel(p.x + w / 2, p.y + w / 2), paper);
                EXPECT_EQ(image.pixel(p.x, p.y + w / 2), paper);
            }
            EXPECT_EQ(image.pixel(90, y), paper);
            EXPECT_EQ(image.pixel(150 + 30, y - w / 2), paper);
        }
    }
}

TEST_F(ViewToolsTest, KeyReleasesAndWheelStepsReachTheTools) {
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Pen));
    const platform::COLORREF before = options.m_crDrawing;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &press);
    QCoreApplication::sendEvent(view.get(), &release);
    EXPECT_NE(options.m_crDrawing, before) << "Right steps the colour";

    // Ctrl with the wheel zooms; back down it stops at 100 %.
    EXPECT_TRUE(view->OnMouseWheel(FOMouseFlag::Control, 120, platform::Point(10, 10)));
    EXPECT_GT(view->GetZoomScale(), 1.0);
    EXPECT_TRUE(view->OnMouseWheel(FOMouseFlag::Control, -120, platform::Point(10, 10)));
    EXPECT_TRUE(view->OnMouseWheel(FOMouseFlag::Control, -120, platform::Point(10, 10)));
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
}

// Alt+Backspace is Undo, posted at the press; its release, Alt still held, is the window system's key and not a
// Backspace that undoes again.
TEST_F(ViewToolsTest, AltBackspaceUndoesOneStep) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(40, 40, 90, 100), QString()));
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(140, 40, 190, 100), QString()));
    const int steps = model->GetUndoCount();
    ASSERT_GE(steps, 2);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::AltModifier);
    QCoreApplication::sendEvent(view.get(), &press);
    QCoreApplication::sendEvent(view.get(), &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->GetUndoCount(), steps - 1);
    EXPECT_EQ(model->GetShapeCount(), 1);
}

// Esc during a drag with a tool armed, over a still and a live picture: the selected rectangle's corner handle dragged
// with Line armed (a handle of the selected shape takes the press), a rectangle drawn. The drag ends there, its outline
// or band leaves the window and the paint buffer, and the release that follows changes nothing. The tool goes with the
// Esc. (Begun in select mode a drag goes on: ZephraViewGestureInterruptTest.)
TEST_F(ViewToolsTest, EscWithAToolArmedTakesTheDragAndItsFeedbackAway) {
    struct Case {
        const char* name;
        int tool;
        QPoint press;
        QPoint to;
        bool selected; // the rectangle (a press beside it lets it go)
    };
    const Case cases[] = {{"handle, Line armed", ViewerTool::Line, {140, 100}, {190, 140}, true},
                          {"rectangle band", ViewerTool::Rectangle, {200, 150}, {300, 250}, false}};
    CFODataModel* model = view->GetCurrentModel();
    for (const bool live : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(live ? "live picture, " : "") + c.name);
            model->ClearAll();
            model->ClearUndoRedo();
            ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(40, 40, 140, 100), QString()));
            CFODrawShape* rect = model->GetShapes().GetTail();
            view->ClearSelection();
            if (c.selected) {
                ASSERT_TRUE(view->AddToSelection(rect));
            }
            view->m_liveBackground = live;
            ASSERT_TRUE(view->SelectDrawingTool(c.tool));
            view->InvalidateAll(false, false);
            view->viewport()->repaint();
            const QImage window = view->GetFrontImage()->copy();
            const QImage buffer = view->GetPaintBuffer().copy();
            const int steps = model->GetUndoCount();

            PointerGesture g(*view);
            g.Press(c.press);
            g.Move((c.press + c.to) / 2);
            g.Move(c.to);
            view->viewport()->repaint();
            ASSERT_NE(*view->GetFrontImage(), window) << "the feedback shows";
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &press);
            QCoreApplication::sendEvent(view.get(), &release);
            EXPECT_EQ(view->m_dragState, FODragState::Select);
            EXPECT_EQ(view->m_shapeType, 0);
            EXPECT_FALSE(view->IsGestureInProgress());
            EXPECT_FALSE(view->HasCapture());
            view->viewport()->repaint();
            EXPECT_EQ(*view->GetFrontImage(), window);
            EXPECT_EQ(view->GetPaintBuffer(), buffer);
            // The picture goes on (a frame composed again where the feedback was): nothing of it comes back.
            if (live)
                view->InvalidateBackgroundRect(Rect(0, 0, 400, 300));
            g.Move(c.to + QPoint(10, 10));
            g.Release(c.to + QPoint(10, 10));
            view->viewport()->repaint();
            EXPECT_EQ(*view->GetFrontImage(), window);
            EXPECT_EQ(view->GetPaintBuffer(), buffer);
            EXPECT_EQ(rect->GetBoundRect(), Rect(40, 40, 140, 100));
            EXPECT_EQ(model->GetShapeCount(), 1);
            EXPECT_EQ(model->GetUndoCount(), steps);
        }
    }
    view->m_liveBackground = false;
}

// A stop while a line is drawn ends the gesture with the annotation: the release after it draws nothing.
TEST_F(ViewToolsTest, StopDuringAGestureEndsIt) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Line));
    PointerGesture g(*view);
    g.Press({100, 100});
    g.Move({190, 140});
    ASSERT_TRUE(view->IsGestureInProgress());
    view->StopPresenting(false);
    EXPECT_FALSE(view->IsGestureInProgress());
    EXPECT_FALSE(view->HasCapture());
    g.Release({190, 140});
    EXPECT_EQ(model->GetShapeCount(), 0);
}

TEST_F(ViewToolsTest, SelectionTakesColourWidthAndDashFromTheOptions) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_TRUE(model->CreateShape(30, Rect(10, 10, 100, 80), QString()));
    CFODrawShape* hollow = model->GetShapes().GetTail();
    ASSERT_TRUE(model->CreateShape(30, Rect(110, 10, 200, 80), QString()));
    CFODrawShape* wide =
        model->GetShapes().GetTail() == hollow ? model->GetShapes().GetHead() : model->GetShapes().GetTail();
    ASSERT_NE(wide, hollow);
    wide->GetCompProperties()->SetPenWidth(12);
    wide->GetCompProperties()->SetBrushType(1);
    view->ClearSelection();
    ASSERT_TRUE(view->AddToSelection(hollow));
    ASSERT_TRUE(view->AddToSelection(wide));
    const int undoSteps = model->GetUndoCount();

    options.m_crDrawing = 0xFF0000;
    view->ApplyColorToSelection();
    EXPECT_EQ(hollow->GetCompProperties()->GetLineColor(), 0xFF0000u);
    EXPECT_EQ(hollow->GetCompProperties()->GetFillColor(), 0xFF0000u);
    EXPECT_EQ(hollow->GetCompProperties()->GetFontColor(), 0xFF0000u);

    options.m_nLineWidth = 5;
    view->ApplyLineWidthToSelection();
    EXPECT_EQ(hollow->GetCompProperties()->GetPenWidth(), 5);
    EXPECT_EQ(wide->GetCompProperties()->GetPenWidth(), 13); // a highlighter-wide stroke stays wider

    options.m_nDashStyle = 3;
    view->ApplyDashToSelection();
    EXPECT_EQ(hollow->GetCompProperties()->GetPenStyle(), 3);
    EXPECT_EQ(wide->GetCompProperties()->GetPenStyle(), 0); // filled shapes stay solid
    options.m_nDashStyle = 5;                               // not a pen style: kept as it is
    view->ApplyDashToSelection();
    EXPECT_EQ(hollow->GetCompProperties()->GetPenStyle(), 3);
    // Direct changes: nothing recorded.
    EXPECT_EQ(model->GetUndoCount(), undoSteps);
}

// An arrow's head is drawn with its own pen: it takes the colour and width with the line.
TEST_F(ViewToolsTest, AnArrowsHeadTakesTheSelectionsColourAndWidth) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_TRUE(model->CreateShape(FOShapeType::Line, Rect(20, 20, 200, 120), QString()));
    auto* arrow = dynamic_cast<CFOLineShape*>(model->GetShapes().GetTail());
    ASSERT_NE(arrow, nullptr);
    arrow->SetEndArrowKind(5);
    arrow->UpdateCursorAndEnds();
    ASSERT_NE(arrow->GetEndEndObject(), nullptr);
    view->ClearSelection();
    ASSERT_TRUE(view->AddToSelection(arrow));

    options.m_crDrawing = 0xFF0000;
    view->ApplyColorToSelection();
    options.m_nLineWidth = 6;
    view->ApplyLineWidthToSelection();
    const CFOBaseEndObject* head = arrow->GetEndEndObject();
    EXPECT_EQ(head->GetLineColor(), 0xFF0000u);
    EXPECT_EQ(head->GetLineWidth(), 6);
}

TEST_F(ViewToolsTest, KeysChangeWidthColourAndTool) {
    // Nothing armed: width keys do nothing.
    options.m_nLineWidth = 30;
    view->OnToolKeyUp(0x26, false); // Up
    EXPECT_EQ(options.m_nLineWidth, 30);
    ASSERT_TRUE(view->SelectDrawingTool(6));
    view->OnToolKeyUp(0x26, false);
    EXPECT_EQ(options.m_nLineWidth, 30);
    options.m_nLineWidth = 1;
    view->OnToolKeyUp(0x28, false); // Down
    EXPECT_EQ(options.m_nLineWidth, 1);
    view->OnToolKeyUp(0x26, false);
    EXPECT_EQ(options.m_nLineWidth, 2);

    view->OnToolKeyUp('B', true);
    EXPECT_EQ(options.m_crDrawing, 0xFF0000u);
    view->OnToolKeyUp(0x27, false); // Right
    EXPECT_EQ(options.m_crDrawing, 0x800080u);
    view->OnToolKeyUp('1', false);
    view->OnToolKeyUp(0x25, false); // Left from red
    EXPECT_EQ(options.m_crDrawing, 0x000000u);

    const int spaces[][2] = {{6, 7}, {8, 0}, {12, 0}};
    for (const auto& c : spaces) {
        ASSERT_TRUE(view->SelectDrawingTool(c[0]));
        view->OnToolKeyUp(0x20, false);
        EXPECT_EQ(view->GetCurrentTool(), c[1]) << c[0];
    }
    // Tab on the line: the next arrow kind arms the arrow line.
    ASSERT_TRUE(view->SelectDrawingTool(0));
    view->OnToolKeyUp(0x09, false);
    EXPECT_EQ(options.m_nArrowType, 1);
    EXPECT_EQ(view->m_shapeType, 25);

    // Esc drops the rectangle, F3 brings it back.
    ASSERT_TRUE(view->SelectDrawingTool(5));
    view->OnToolKeyUp(0x1B, false);
    EXPECT_EQ(view->m_shapeType, 0);
    view->OnToolKeyUp(0x72, false);
    EXPECT_EQ(view->m_shapeType, 30);
}

TEST_F(ViewToolsTest, WheelZoomsNeverBelowActualSizeOrChangesColour) {
    ASSERT_TRUE(view->SelectDrawingTool(5));
    options.m_crDrawing = 0x0000FF;
    view->OnToolKeyUp('R', true);
    EXPECT_FALSE(view->OnToolMouseWheel(false, false, -120));
    EXPECT_EQ(options.m_crDrawing, 0x00A5FFu);
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
    const std::pair<double, double> zooms[] = {{110.0, 1.0}, {200.0, 1.6}};
    for (const auto& [percent, after] : zooms) {
        view->ZoomTo(percent, false);
        EXPECT_TRUE(view->OnToolMouseWheel(true, false, -120));
        EXPECT_NEAR(view->GetZoomScale(), after, 1e-9) << percent;
    }
    // Zoomed in, a plain wheel scrolls and keeps the colour.
    view->ZoomTo(200.0, false);
    EXPECT_FALSE(view->OnToolMouseWheel(false, false, -120));
    EXPECT_EQ(options.m_crDrawing, 0x00A5FFu);
}

TEST(ViewerToolCycle, SpaceCycleWrapsBothWays) {
    const int forward[][2] = {{0, 1}, {1, 2}, {2, 10}, {10, 3}, {3, 5}, {6, 7}, {8, 0}, {12, 0}, {13, 0}, {4, 0}};
    for (const auto& c : forward)
        EXPECT_EQ(CZephraView::CycleTool(c[0], true), c[1]) << c[0];
    EXPECT_EQ(CZephraView::CycleTool(0, false), 8);
    EXPECT_EQ(CZephraView::CycleTool(10, false), 2);
}

TEST(ViewerArrowKinds, GiveTheirLineEnds) {
    const int ends[][2] = {{0, 0}, {0, 13}, {0, 1}, {0, 3}, {0, 5}, {5, 5}, {13, 13}, {1, 1}, {11, 3}, {0, 0}, {0, 0}};
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        int start = -1, end = -1;
        ViewerTools::GetArrowKinds(kinds[i], start, end);
        EXPECT_EQ(start, ends[i][0]) << kinds[i];
        EXPECT_EQ(end, ends[i][1]) << kinds[i];
    }
    EXPECT_EQ(ViewerTools::CreateArrowObject(0), nullptr);
    EXPECT_EQ(ViewerTools::CreateArrowObject(40), nullptr);
}

} // namespace
