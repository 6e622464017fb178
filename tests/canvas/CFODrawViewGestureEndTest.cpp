// Shapes that leave the page while a gesture works on them: the annotation cleared (as the viewer clears it: the
// selection, the model's clear and the emptied undo rings), the page reset, undone, switched or destroyed between the
// press and the release. The gesture ends without recording anything, the release that follows does nothing, and no
// shape is read after it was freed (the sanitised build runs these).
#include "PointerGesture.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <gtest/gtest.h>

#include <functional>

using platform::Point;
using platform::Rect;

namespace {

// What the viewer's Clear All does to the page.
void ClearAnnotation(TestView& view, CFODataModel& model) {
    view.ClearSelection();
    model.ClearAll();
    model.ClearUndoRedo();
}

// The page emptied at once, with nothing kept to undo.
void ResetPage(TestView&, CFODataModel& model) {
    model.ResetContent();
}

struct Clear {
    const char* name;
    void (*run)(TestView&, CFODataModel&);
};
const Clear kClears[] = {{"clear all", ClearAnnotation}, {"reset", ResetPage}};

// One kind of drag: its shapes put on the page and selected, then the press and the moves before the clear.
struct DragKind {
    const char* name;
    std::function<void(ViewFixture&)> setUp;
    QPoint press;
    std::vector<QPoint> moves; // before the clear
    int stateAfterPress;       // the state the gesture is in when the clear comes
};

void SelectOnly(TestView& view, CFODrawShape* shape) {
    view.ClearSelection();
    ASSERT_TRUE(view.AddToSelection(shape));
    view.ResetPrimarySelection();
}

std::vector<DragKind> DragKinds() {
    const auto line = [](ViewFixture& f) { SelectOnly(*f.view, AddLine(*f.model, {{20, 20}, {100, 100}, {200, 20}})); };
    const auto round = [](ViewFixture& f) {
        SelectOnly(*f.view, Add<CFORoundRectShape>(*f.model, Rect(40, 40, 200, 160)));
    };
    const auto rect = [](ViewFixture& f) { SelectOnly(*f.view, Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100))); };
    const auto two = [](ViewFixture& f) {
        auto* a = Add<CFORectShape>(*f.model, Rect(30, 30, 60, 60));
        auto* b = Add<CFORectShape>(*f.model, Rect(100, 30, 130, 60));
        SelectOnly(*f.view, a);
        ASSERT_TRUE(f.view->AddToSelection(b));
    };
    // The first control anchor of the rounded rectangle (40, 40)-(200, 160).
    CFORoundRectShape probe;
    probe.Create(Rect(40, 40, 200, 160), QString());
    std::vector<Point> anchors;
    probe.GetSpecialPoints(anchors);
    const QPoint anchor = anchors.empty() ? QPoint() : QPoint(anchors[0].x, anchors[0].y);
    return {
        {"point pressed", line, {100, 100}, {}, FOToolState::PointPressed},
        {"point drag", line, {100, 100}, {{105, 110}, {110, 120}}, FOToolState::PointDragging},
        {"anchor pressed", round, anchor, {}, FOToolState::AnchorPressed1},
        {"anchor drag",
         round,
         anchor,
         {anchor + QPoint(5, 3), anchor + QPoint(10, 6)},
         FOToolState::AnchorPressed1 + 1},
        {"resize pressed", rect, {140, 100}, {}, FOToolState::ResizePressed},
        {"resize drag", rect, {140, 100}, {{160, 110}, {190, 130}}, FOToolState::Resizing},
        {"move pressed", rect, {60, 60}, {}, FOToolState::MovePressed},
        {"move drag", rect, {60, 60}, {{70, 65}, {90, 80}}, FOToolState::Moving},
        // A press on one of two selected shapes: its release without a drag would make it the only one selected.
        {"press on a selected shape", two, {110, 40}, {}, FOToolState::MovePressed},
    };
}

TEST(GestureEnd, ShapesClearedBetweenPressAndReleaseEndEveryDragKindWithoutAStep) {
    for (const Clear& clear : kClears) {
        for (const DragKind& kind : DragKinds()) {
            SCOPED_TRACE(std::string(clear.name) + ", " + kind.name);
            ViewFixture f;
            TestView& v = *f.view;
            kind.setUp(f);
            PointerGesture g(v);
            g.Press(kind.press);
            for (const QPoint& p : kind.moves)
                g.Move(p);
            ASSERT_EQ(v.m_dragState, kind.stateAfterPress);

            clear.run(v, *f.model);
            EXPECT_EQ(v.m_dragState, FODragState::Select);
            EXPECT_EQ(v.m_hitShape, nullptr);
            EXPECT_EQ(v.GetTracker().GetDrawnCount(), 0);

            // The pointer goes on and lets go where the shapes were.
            g.Move(kind.press + QPoint(30, 25));
            g.Release(kind.press + QPoint(30, 25));
            ViewFixture::Settle();
            EXPECT_EQ(f.model->GetShapeCount(), 0);
            EXPECT_EQ(f.model->GetUndoCount(), 0);
            EXPECT_EQ(v.GetSelection().GetCount(), 0);
            EXPECT_EQ(v.m_dragState, FODragState::Select);
            EXPECT_FALSE(v.HasCapture());

            // The view works on: a new shape drags as before.
            auto* next = Add<CFORectShape>(*f.model, Rect(200, 150, 260, 190));
            PointerGesture(v).Drag({{220, 170}, {230, 175}, {240, 180}});
            EXPECT_EQ(next->GetBoundRect().TopLeft(), Point(220, 160));
            EXPECT_EQ(f.model->GetUndoCount(), 1);
        }
    }
}

TEST(GestureEnd, AShapeLeftOnThePageKeepsItsDrag) {
    // A clear that may not delete the dragged shape (protected from deletion) leaves the drag going.
    ViewFixture f;
    TestView& v = *f.view;
    auto* kept = Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100));
    SetFlag(kept, FOProp::ProtectDelete);
    Add<CFORectShape>(*f.model, Rect(300, 200, 350, 250));
    PointerGesture g(v);
    g.Press({60, 60});
    g.Move({70, 65});
    ASSERT_EQ(v.m_dragState, FOToolState::Moving);
    ClearAnnotation(v, *f.model);
    EXPECT_EQ(v.m_dragState, FOToolState::Moving);
    g.Move({80, 70});
    g.Release({80, 70});
    EXPECT_EQ(kept->GetBoundRect().TopLeft(), Point(60, 50));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
}

TEST(GestureEnd, UndoingTheShapeUnderADragEndsIt) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture(v).Drag({{40, 40}, {140, 100}});
    ASSERT_EQ(f.model->GetShapeCount(), 1);
    CFODrawShape* rect = f.model->GetShapes().GetHead();
    SelectOnly(v, rect);
    PointerGesture g(v);
    g.Press({140, 100});
    g.Move({160, 120});
    ASSERT_EQ(v.m_dragState, FOToolState::Resizing);
    ASSERT_TRUE(f.model->Undo()); // the rectangle goes; the redo ring holds it
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    g.Release({170, 130});
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(f.model->GetRedoCount(), 1);
}

TEST(GestureEnd, AClearWhileATextBoxIsEditedClosesItWithoutStoring) {
    for (const Clear& clear : kClears) {
        SCOPED_TRACE(clear.name);
        ViewFixture f;
        TestView& v = *f.view;
        auto* text = Add<CFOStaticShape>(*f.model, Rect(100, 100, 250, 140));
        ASSERT_TRUE(v.StartTextEdit(text, Point(110, 110)));
        QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
        ASSERT_TRUE(editor);
        editor->SetWindowText(QStringLiteral("typed"));
        clear.run(v, *f.model);
        ViewFixture::Settle();
        EXPECT_EQ(v.GetEditShape(), nullptr);
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(f.model->GetUndoCount(), 0);
        EXPECT_EQ(f.model->GetShapeCount(), 0);
        v.EndTextEdit(0, 0, 0); // nothing left to end
        EXPECT_EQ(f.model->GetUndoCount(), 0);
    }
}

TEST(GestureEnd, ThePointerOverAShapeHoldsItUntilItLeavesThePage) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* rect = Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100));
    PointerGesture g(v);
    g.Move({60, 60});
    ASSERT_EQ(v.m_hitShape, rect);
    EXPECT_EQ(rect->GetRefCount(), 2); // the model's and the view's
    ResetPage(v, *f.model);
    EXPECT_EQ(v.m_hitShape, nullptr); // and the rectangle is gone with it
    g.Move({61, 61});
    g.Press({61, 61});
    g.Release({61, 61});
    EXPECT_EQ(f.model->GetUndoCount(), 0);
}

TEST(GestureEnd, ASwitchToAnotherPageEndsTheDragAndStoresAnOpenEditInItsOwnPage) {
    ViewFixture f;
    TestView& v = *f.view;
    CFODataModel other;
    other.SetFormRect(Rect(0, 0, 1600, 900));
    other.SetDesignMode(true);
    auto* rect = Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100));
    SelectOnly(v, rect);
    PointerGesture g(v);
    g.Press({60, 60});
    g.Move({90, 80});
    ASSERT_EQ(v.m_dragState, FOToolState::Moving);
    v.SetCurrentModel(&other);
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_EQ(v.GetSelection().GetCount(), 0);
    g.Release({90, 80});
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(other.GetUndoCount(), 0);
    EXPECT_EQ(rect->GetBoundRect().TopLeft(), Point(40, 40));

    // An edit open on the first page is stored there, not on the page switched to.
    v.SetCurrentModel(f.model.get());
    auto* text = Add<CFOStaticShape>(*f.model, Rect(300, 100, 450, 140));
    ASSERT_TRUE(v.StartTextEdit(text, Point(310, 110)));
    dynamic_cast<CFOTextEdit*>(text->GetEditor())->SetWindowText(QStringLiteral("typed"));
    v.SetCurrentModel(&other);
    ViewFixture::Settle();
    EXPECT_EQ(v.GetEditShape(), nullptr);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("typed"));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_EQ(other.GetUndoCount(), 0);
    v.SetCurrentModel(f.model.get()); // the fixture's model outlives this one
}

TEST(GestureEnd, AModelDestroyedUnderADragLeavesNothingBehind) {
    ViewFixture f;
    TestView& v = *f.view;
    auto page = std::make_unique<CFODataModel>();
    page->SetFormRect(Rect(0, 0, 1600, 900));
    page->SetDesignMode(true);
    v.SetCurrentModel(page.get());
    auto* line = AddLine(*page, {{20, 20}, {100, 100}, {200, 20}});
    SelectOnly(v, line);
    PointerGesture g(v);
    g.Press({100, 100});
    g.Move({110, 120});
    ASSERT_EQ(v.m_dragState, FOToolState::PointDragging);
    page.reset();
    EXPECT_EQ(v.GetCurrentModel(), nullptr);
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_EQ(v.GetSelection().GetCount(), 0);
    g.Release({120, 130});

    // The same with an editor open: it closes with its page.
    auto second = std::make_unique<CFODataModel>();
    second->SetFormRect(Rect(0, 0, 1600, 900));
    second->SetDesignMode(true);
    v.SetCurrentModel(second.get());
    auto* box = Add<CFOStaticShape>(*second, Rect(300, 100, 450, 140));
    ASSERT_TRUE(v.StartTextEdit(box, Point(310, 110)));
    second.reset();
    ViewFixture::Settle();
    EXPECT_EQ(v.GetEditShape(), nullptr);
    v.SetCurrentModel(f.model.get());
}

// The drags that show feedback while they go: the edit drags' tracking outlines and the bands of the select state
// and the drawing tools.
std::vector<DragKind> FeedbackDrags() {
    std::vector<DragKind> kinds;
    for (DragKind& kind : DragKinds())
        if (!kind.moves.empty())
            kinds.push_back(std::move(kind));
    const auto arm = [](int state, int type) {
        return [state, type](ViewFixture& f) {
            Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100));
            f.view->m_dragState = state;
            f.view->m_shapeType = type;
        };
    };
    const std::vector<QPoint> away{{250, 150}, {320, 210}, {300, 240}};
    kinds.push_back({"select band", arm(FODragState::Select, 0), {200, 120}, away, FOToolState::Banding});
    kinds.push_back({"rectangle band",
                     arm(FOToolState::RectReady, FOShapeType::Rect),
                     {200, 120},
                     away,
                     FOToolState::RectReady + 2});
    kinds.push_back(
        {"line band", arm(FOToolState::LineReady, FOShapeType::Line), {200, 120}, away, FOToolState::LineReady + 2});
    kinds.push_back(
        {"pen stroke", arm(FOToolState::PenReady, FOShapeType::FreeLine), {200, 120}, away, FOToolState::PenStroking});
    return kinds;
}

TEST(GestureEnd, ACancelledDragLeavesNothingOfItsFeedbackOnTheWindowOrInTheBuffer) {
    for (const bool live : {false, true}) {
        for (const DragKind& kind : FeedbackDrags()) {
            SCOPED_TRACE(std::string(live ? "live picture, " : "") + kind.name);
            ViewFixture f;
            TestView& v = *f.view;
            v.m_liveBackground = live;
            kind.setUp(f);
            v.InvalidateAll(false, false);
            v.PaintNow();
            const QImage window = v.GetFrontImage()->copy();
            const QImage buffer = v.GetPaintBuffer().copy();

            PointerGesture g(v);
            g.Press(kind.press);
            for (const QPoint& p : kind.moves)
                g.Move(p);
            ASSERT_EQ(v.m_dragState, kind.stateAfterPress);
            v.PaintNow();
            ASSERT_NE(*v.GetFrontImage(), window) << "the feedback shows";

            v.CancelGesture();
            v.PaintNow();
            EXPECT_EQ(*v.GetFrontImage(), window);
            EXPECT_EQ(v.GetPaintBuffer(), buffer);
            // The picture composed again after it (a live picture's next frame) shows nothing of the drag either,
            // nor does the release that follows.
            if (live)
                v.InvalidateBackgroundRect(Rect(0, 0, 400, 300));
            g.Release(kind.moves.back());
            v.PaintNow();
            EXPECT_EQ(*v.GetFrontImage(), window);
            EXPECT_EQ(v.GetPaintBuffer(), buffer);
        }
    }
}

} // namespace
