// Keys and commands that arrive in the middle of a drag, the button still held. Each either ends the drag as Esc does
// with a tool armed (its outline or band goes, the shapes keep their geometry, the drawing tool stays armed) or leaves
// it whole (the release ends it as usual). Either way, after the release nothing of the drag is left on the window or
// in the paint buffer, the pointer is let go, an armed tool is in its ready state, and the pen taken from the pane
// draws.
#include "annotation/canvas/FOCanvasIds.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "canvas/PointerGesture.h"
#include "support/ShownViewTest.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using platform::Rect;

const Rect kRect(40, 40, 140, 100);

// One kind of drag, from its press through two moves.
struct DragKind {
    const char* name;
    int tool;      // ViewerTool::None: select mode; Pan: the pan mode
    bool selected; // the rectangle is selected before the press
    bool onShape;  // the drag works on the rectangle
    bool records;  // its release records a step
    QPoint press, to;
    int state; // the drag state after the moves
};

constexpr int Pan = -1;

const DragKind kDrags[] = {
    {"handle, Line armed", ViewerTool::Line, true, true, true, {140, 100}, {190, 140}, FOToolState::Resizing},
    {"handle, select mode", ViewerTool::None, true, true, true, {140, 100}, {190, 140}, FOToolState::Resizing},
    {"top handle, select mode", ViewerTool::None, true, true, true, {90, 40}, {90, 12}, FOToolState::Resizing},
    {"move, select mode", ViewerTool::None, true, true, true, {65, 40}, {115, 90}, FOToolState::Moving},
    {"select band", ViewerTool::None, false, false, false, {200, 150}, {300, 250}, FOToolState::Banding},
    {"rectangle band", ViewerTool::Rectangle, false, false, true, {200, 150}, {300, 250}, FOToolState::RectDragging},
    {"pen stroke", ViewerTool::Pen, false, false, true, {200, 150}, {300, 250}, FOToolState::PenStroking},
    {"pan", Pan, false, false, false, {200, 150}, {260, 190}, FOToolState::Panning},
};

// When a key or command ends the drag.
enum class Ends { Always, Never, WhenArmed, WhenOnShape };

struct Interrupt {
    const char* name;
    std::function<void(CZephraView&)> send;
    Ends ends;
    bool releaseLost = false; // the release goes elsewhere: the view sees the button up at the next move
    std::function<void(CZephraView&)> before = {}; // done before the press
};

void Key(CZephraView& view, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &release);
    QCoreApplication::sendPostedEvents(); // the shortcuts' commands are posted
}

std::function<void(CZephraView&)> KeyOf(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [key, mods](CZephraView& view) { Key(view, key, mods); };
}

std::function<void(CZephraView&)> CommandOf(int id) {
    return [id](CZephraView& view) { view.GetCommandRouter().Dispatch(id); };
}

const Interrupt kInterrupts[] = {
    // Esc ends a drawing tool's drag with the tool; begun in select mode (or panning) a drag goes on.
    {"Esc", KeyOf(Qt::Key_Escape), Ends::WhenArmed},
    {"Ctrl+A", KeyOf(Qt::Key_A, Qt::ControlModifier), Ends::Always},
    // The shapes the drag works on leave the page: the drag goes with them.
    {"Delete", KeyOf(Qt::Key_Delete), Ends::WhenOnShape},
    {"Ctrl+Z", KeyOf(Qt::Key_Z, Qt::ControlModifier), Ends::WhenOnShape},
    {"Backspace", KeyOf(Qt::Key_Backspace), Ends::WhenOnShape},
    {"Ctrl+X", KeyOf(Qt::Key_X, Qt::ControlModifier), Ends::WhenOnShape},
    {"Clear All", CommandOf(ViewerToolCommand::ClearAll), Ends::WhenOnShape},
    {"Ctrl+Y", KeyOf(Qt::Key_Y, Qt::ControlModifier), Ends::Never},
    {"Ctrl+C", KeyOf(Qt::Key_C, Qt::ControlModifier), Ends::Never},
    {"Ctrl+V", KeyOf(Qt::Key_V, Qt::ControlModifier), Ends::Always},
    {"Page Down", KeyOf(Qt::Key_PageDown), Ends::Always},
    {"Left", KeyOf(Qt::Key_Left), Ends::Never},
    {"Ctrl+plus", KeyOf(Qt::Key_Plus, Qt::ControlModifier), Ends::Always},
    {"Zoom +25%", CommandOf(ViewerCmd::ZoomIn25), Ends::Always},
    {"Ctrl+wheel",
     [](CZephraView& view) {
         const QPointF at(200, 150);
         QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::LeftButton,
                           Qt::ControlModifier, Qt::NoScrollPhase, false);
         QCoreApplication::sendEvent(view.viewport(), &wheel);
     },
     Ends::Always},
    {"Pause", [](CZephraView& view) { view.PausePresenting(); }, Ends::Never},
    // Presenting, the drag's feedback is drawn into the live picture's buffer; paused, on the window.
    {"Pause while presenting", [](CZephraView& view) { view.PausePresenting(); }, Ends::Never, false,
     [](CZephraView& view) { view.StartPresenting(); }},
    {"Stop", [](CZephraView& view) { view.StopPresenting(false); }, Ends::Always},
    {"Pen from the pane", CommandOf(ViewerToolCommand::Pen), Ends::Always},
    {"focus lost",
     [](CZephraView&) {
         if (QWidget* focus = QApplication::focusWidget())
             focus->clearFocus();
     },
     Ends::Never},
    {"pointer taken", [](CZephraView& view) { view.viewport()->releaseMouse(); }, Ends::Always, true},
};

bool EndsFor(Ends ends, const DragKind& drag) {
    switch (ends) {
    case Ends::Always:
        return true;
    case Ends::Never:
        return false;
    case Ends::WhenArmed:
        return drag.tool != ViewerTool::None && drag.tool != Pan;
    case Ends::WhenOnShape:
        return drag.onShape;
    }
    return false;
}

class GestureInterruptTest : public test::ShownViewTest {
protected:
    void SetUp() override {
        ShownViewTest::SetUp();
        savedColorIndex = ViewerTools::GetColorIndex();
        options.m_nLineWidth = 3;
        ASSERT_NO_FATAL_FAILURE(ShowView());
        view->OnInitialUpdate();
    }

    void TearDown() override {
        ShownViewTest::TearDown();
        ViewerTools::SetColorIndex(savedColorIndex); // the arrow keys step it with a tool armed
        QApplication::clipboard()->clear();          // the copy pasted
    }

    void SendMove(QPoint p, Qt::MouseButtons held) {
        QWidget* target = view->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(target->mapToGlobal(p)), Qt::NoButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }

    // The picture as shown, and as a whole repaint composes it again: the same when nothing of a drag is left.
    void ExpectNoFeedbackLeft() {
        EXPECT_EQ(view->GetTracker().GetActorCount(), 0);
        EXPECT_EQ(view->GetTracker().GetDrawnCount(), 0);
        view->viewport()->repaint();
        const QImage shown = view->GetFrontImage()->copy();
        view->InvalidateAll(false, false);
        view->viewport()->repaint();
        EXPECT_EQ(*view->GetFrontImage(), shown);
    }

    int savedColorIndex = 0;
};

TEST_F(GestureInterruptTest, EveryKeyAndCommandEndsADragOrLeavesItWhole) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_NE(model, nullptr);
    for (const DragKind& drag : kDrags) {
        for (const Interrupt& interrupt : kInterrupts) {
            SCOPED_TRACE(std::string(drag.name) + ", " + interrupt.name);
            const bool ends = EndsFor(interrupt.ends, drag);
            view->ZoomTo(100.0, false);
            view->ResetScrollPosition();
            view->OnSelectMode();
            view->ClearAllAnnotation();
            ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, kRect, QString()));
            CFODrawShape* rect = model->GetShapes().GetTail();
            // Something to paste: the rectangle copied.
            view->ClearSelection();
            ASSERT_TRUE(view->AddToSelection(rect));
            view->GetCommandRouter().Execute(FOCommand::EditCopy);
            view->ClearSelection();
            if (drag.selected) {
                ASSERT_TRUE(view->AddToSelection(rect));
                view->ResetPrimarySelection();
            }
            if (drag.tool == Pan) {
                view->OnAutoPan();
            } else if (drag.tool != ViewerTool::None) {
                ASSERT_TRUE(view->SelectDrawingTool(drag.tool));
            }
            view->setFocus();
            if (interrupt.before)
                interrupt.before(*view);
            view->viewport()->repaint();

            PointerGesture g(*view);
            g.Press(drag.press);
            g.Move((drag.press + drag.to) / 2);
            g.Move(drag.to);
            ASSERT_EQ(view->m_dragState, drag.state);
            if (interrupt.before) // the window shows the drag's feedback as it is now
                view->viewport()->repaint();

            interrupt.send(*view);
            const bool onPage = model->GetShapes().Find(rect) != nullptr;
            const int shapes = model->GetShapeCount();
            EXPECT_EQ(view->IsGestureInProgress(), interrupt.releaseLost || !ends);

            const QPoint end = drag.to + QPoint(10, 10);
            if (interrupt.releaseLost) {
                SendMove(end, Qt::NoButton);
            } else {
                g.Move(end);
                if (interrupt.before) { // the window shows the feedback once, as a whole repaint does
                    view->viewport()->repaint();
                    const QImage shown = view->GetFrontImage()->copy();
                    view->InvalidateAll(false, false);
                    view->viewport()->repaint();
                    EXPECT_EQ(*view->GetFrontImage(), shown) << "the next move";
                }
                g.Release(end);
            }
            EXPECT_FALSE(view->IsGestureInProgress());
            EXPECT_FALSE(view->HasCapture());
            ExpectNoFeedbackLeft();
            const bool edited = onPage && rect->GetBoundRect() != kRect;
            const bool drawn = model->GetShapeCount() > shapes;
            if (ends || interrupt.releaseLost) {
                EXPECT_FALSE(edited) << "the rectangle keeps its geometry";
                EXPECT_FALSE(drawn);
            } else if (drag.records && drag.onShape && onPage) {
                EXPECT_TRUE(edited) << "the release made the edit";
            } else if (drag.records && !drag.onShape) {
                EXPECT_TRUE(drawn) << "the release drew the shape";
            }
            // An armed tool waits in its ready state.
            if (view->m_shapeType != 0) {
                EXPECT_EQ(view->m_dragState, view->GetSavedToolState().dragState);
            }

            // The pen from the pane draws, the first time.
            view->GetCommandRouter().Dispatch(ViewerToolCommand::Pen);
            const int before = model->GetShapeCount();
            PointerGesture(*view).Drag({{250, 40}, {290, 70}, {330, 90}});
            ASSERT_EQ(model->GetShapeCount(), before + 1) << "the pen drew";
            EXPECT_NE(dynamic_cast<CFOFreeLineShape*>(model->GetShapes().GetTail()), nullptr);
        }
    }
}

} // namespace

// Between gestures nothing is in progress: after a move of a selected shape, the brush armed stays armed through a
// hover, a paste, a zoom and Select All's neighbours, and its next stroke draws.
TEST_F(GestureInterruptTest, AToolArmedAfterAMoveStaysArmedThroughKeysAndCommands) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, kRect, QString()));
    CFODrawShape* rect = model->GetShapes().GetTail();
    view->ClearSelection();
    ASSERT_TRUE(view->AddToSelection(rect));
    view->GetCommandRouter().Execute(FOCommand::EditCopy);
    PointerGesture(*view).Drag({{65, 40}, {90, 60}, {115, 90}});
    ASSERT_NE(rect->GetBoundRect(), kRect) << "the rectangle moved";
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Brush));
    const int ready = view->m_dragState;
    SendMove({250, 200}, Qt::NoButton);
    Key(*view, Qt::Key_V, Qt::ControlModifier);
    view->GetCommandRouter().Dispatch(ViewerCmd::ZoomIn25);
    Key(*view, Qt::Key_PageDown);
    EXPECT_FALSE(view->IsGestureInProgress());
    EXPECT_EQ(view->m_dragState, ready);
    EXPECT_EQ(view->m_shapeType, ViewerToolArm::BrushType);
    const int before = model->GetShapeCount();
    PointerGesture(*view).Drag({{250, 200}, {290, 230}, {330, 250}});
    EXPECT_EQ(model->GetShapeCount(), before + 1) << "the brush drew";
}

// The page repainted under a drag drawn on the window (the view not live: nothing captured under it): the band or
// outline is drawn again where the repaint wiped it, so its next step takes it away everywhere and the release leaves
// nothing of it.
TEST_F(GestureInterruptTest, ARepaintUnderADragLeavesNothingOfItsOutline) {
    CFODataModel* model = view->GetCurrentModel();
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(view->m_liveBackground);
    const auto repaints = {
        std::pair<const char*, std::function<void()>>{"all", [&] { view->InvalidateAll(false, false); }},
        {"a part", [&] { view->InvalidateDeviceRect(Rect(100, 80, 220, 200), false, false); }},
    };
    std::vector<DragKind> drags(std::begin(kDrags), std::end(kDrags));
    drags.erase(std::remove_if(drags.begin(), drags.end(), [](const DragKind& d) { return d.tool == Pan; }),
                drags.end());
    // The other bands: each inverts its outline on the window as the select band does, but the stroke's.
    const DragKind more[] = {
        {"ellipse band", ViewerTool::Ellipse, false, false, true, {200, 150}, {300, 250}, FOToolState::EllipseDragging},
        {"line band", ViewerTool::Line, false, false, true, {200, 150}, {300, 250}, FOToolState::LineDragging},
        {"polyline's first piece", ViewerTool::Polyline, false, false, false, {200, 150}, {300, 250},
         FOToolState::PolylineAdding},
        {"brush stroke", ViewerTool::Brush, false, false, true, {200, 150}, {300, 250}, FOToolState::BrushStroking},
    };
    drags.insert(drags.end(), std::begin(more), std::end(more));
    for (const DragKind& drag : drags) {
        for (const auto& [repaintName, repaint] : repaints) {
            SCOPED_TRACE(std::string(drag.name) + ", repaint " + repaintName);
            view->OnSelectMode();
            view->ClearAllAnnotation();
            ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, kRect, QString()));
            CFODrawShape* rect = model->GetShapes().GetTail();
            view->ClearSelection();
            if (drag.selected) {
                ASSERT_TRUE(view->AddToSelection(rect));
                view->ResetPrimarySelection();
            }
            if (drag.tool != ViewerTool::None) {
                ASSERT_TRUE(view->SelectDrawingTool(drag.tool));
            }
            view->InvalidateAll(false, false); // the selection's handles shown
            view->viewport()->repaint();

            PointerGesture g(*view);
            g.Press(drag.press);
            g.Move((drag.press + drag.to) / 2);
            ASSERT_EQ(view->m_dragState, drag.state);
            repaint();
            view->viewport()->repaint();
            g.Move(drag.to);
            view->viewport()->repaint();
            // The window shows the drag's feedback once, where a whole repaint shows it.
            const QImage shown = view->GetFrontImage()->copy();
            view->InvalidateAll(false, false);
            view->viewport()->repaint();
            EXPECT_EQ(*view->GetFrontImage(), shown);
            g.Release(drag.to);
            if (view->m_dragState == FOToolState::PolylineAdding) { // a press adds the point, a double click ends
                g.Press(drag.to);
                g.Release(drag.to);
                QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(drag.to),
                                  QPointF(view->viewport()->mapToGlobal(drag.to)), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(view->viewport(), &twice);
            }
            ExpectNoFeedbackLeft();
        }
    }
}
