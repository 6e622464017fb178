// The pointer tools driven by scripted mouse gestures: each tool creates its shape as one undo step, the edit drags
// (band selection, move, resize, points) record one step that undoes to the former record, strokes keep the points
// the filter keeps, the eraser deletes what it passes, and no band or tracking outline stays on the window.
#include "PointerGesture.h"

#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

CFODrawShape* LastShape(CFODataModel& model) {
    return model.GetShapes().IsEmpty() ? nullptr : static_cast<CFODrawShape*>(model.GetShapes().GetTail());
}

std::vector<Point> PointsOf(CFODrawShape* shape) {
    std::vector<Point> points;
    shape->GetPointsArray(points);
    return points;
}

// A gesture that must record exactly one step; undoing it gives back the former record.
void ExpectOneUndoableStep(CFODataModel& model, const QByteArray& before, const char* what) {
    EXPECT_EQ(model.GetUndoCount(), 1) << what;
    ASSERT_TRUE(model.Undo()) << what;
    EXPECT_EQ(RecordBytes(model), before) << what;
}

TEST(PointerTools, EachToolCreatesItsShapeAsOneUndoStep) {
    struct Case {
        const char* name;
        int ready;
        int type;
        std::initializer_list<QPoint> path;
        int points; // of the created shape; 0 for figures
    };
    const Case cases[] = {
        {"rectangle", FOToolState::RectReady, FOShapeType::Rect, {{20, 20}, {60, 50}, {120, 90}}, 0},
        {"ellipse", FOToolState::EllipseReady, FOShapeType::Ellipse, {{20, 20}, {120, 90}}, 0},
        {"text", FOToolState::RectReady, FOShapeType::Static, {{20, 20}, {120, 90}}, 0},
        {"rectangle click", FOToolState::RectReady, FOShapeType::Rect, {{20, 20}}, 0},
        {"line", FOToolState::LineReady, FOShapeType::Line, {{20, 20}, {80, 50}, {120, 90}}, 2},
        {"arrow line", FOToolState::LineReady, FOShapeType::ArrowLine, {{20, 20}, {120, 90}}, 2},
        {"pen", FOToolState::PenReady, FOShapeType::FreeLine, {{20, 20}, {40, 30}, {60, 20}, {80, 40}}, 4},
        {"brush", FOToolState::BrushReady, FOShapeType::PaintLine, {{20, 20}, {40, 30}, {60, 20}}, 3},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        ASSERT_EQ(v.DeviceToLogical(Point(100, 70)), Point(100, 70));
        v.m_brushHalfWidth = 5;
        const QByteArray before = RecordBytes(*f.model);
        v.m_dragState = c.ready;
        v.m_shapeType = c.type;
        PointerGesture(v).Drag(c.path);
        EXPECT_EQ(v.m_dragState, FODragState::Select) << c.name;
        EXPECT_EQ(v.m_shapeType, 0) << c.name;
        EXPECT_EQ(v.GetCursorId(), FOCursorId::Arrow) << c.name;
        ASSERT_EQ(f.model->GetShapeCount(), 1) << c.name;
        CFODrawShape* shape = LastShape(*f.model);
        if (c.points) {
            EXPECT_EQ(PointsOf(shape).size(), size_t(c.points)) << c.name;
            EXPECT_EQ(PointsOf(shape).front(), Point(20, 20)) << c.name;
        } else if (c.path.size() > 1) { // the ellipse's bounds may round by one unit
            Rect b = shape->GetBoundRect();
            b.NormalizeRect();
            EXPECT_NEAR(b.left, 20, 1) << c.name;
            EXPECT_NEAR(b.top, 20, 1) << c.name;
            EXPECT_NEAR(b.right, 120, 1) << c.name;
            EXPECT_NEAR(b.bottom, 90, 1) << c.name;
        }
        ExpectOneUndoableStep(*f.model, before, c.name);
    }
}

// Before any brush setting reaches the view, a brush stroke is 10 units wide on each side of its line.
TEST(PointerTools, ABrushStrokeStartsWithAHalfWidthOfTen) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::BrushReady;
    v.m_shapeType = FOShapeType::PaintLine;
    PointerGesture(v).Drag({{20, 20}, {40, 30}, {60, 20}});
    auto* stroke = dynamic_cast<CFOPaintLineShape*>(LastShape(*f.model));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->GetBrushHalfWidth(), 10);
}

TEST(PointerTools, ClicksThatMakeNoShapeKeepTheToolArmed) {
    struct Case {
        const char* name;
        int ready;
        int type;
        int after;
    };
    const Case cases[] = {
        {"line", FOToolState::LineReady, FOShapeType::Line, FOToolState::LineReady},
        {"pen", FOToolState::PenReady, FOShapeType::FreeLine, FOToolState::PenReady},
        {"brush", FOToolState::BrushReady, FOShapeType::PaintLine, FOToolState::BrushReady},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        v.m_dragState = c.ready;
        v.m_shapeType = c.type;
        PointerGesture(v).Drag({{50, 50}, {52, 51}, {50, 50}});
        if (c.ready == FOToolState::LineReady) { // a press and release without a move, away from that line
            v.m_dragState = c.ready;
            PointerGesture(v).Drag({{150, 150}});
        }
        EXPECT_EQ(v.m_dragState, c.after) << c.name;
        EXPECT_EQ(f.model->GetShapeCount(), c.ready == FOToolState::LineReady ? 1 : 0) << c.name;
    }
}

TEST(PointerTools, ShiftConstrainsFiguresAndLines) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture(v).Drag({{20, 20}, {120, 60}}, Qt::ShiftModifier);
    Rect b = LastShape(*f.model)->GetBoundRect();
    b.NormalizeRect();
    EXPECT_EQ(b.Width(), b.Height());

    v.m_dragState = FOToolState::LineReady;
    v.m_shapeType = FOShapeType::Line;
    PointerGesture(v).Drag({{200, 100}, {240, 140}}, Qt::ShiftModifier); // equal distances: vertical
    EXPECT_EQ(PointsOf(LastShape(*f.model)), (std::vector<Point>{{200, 100}, {200, 140}}));
}

TEST(PointerTools, ADrawingToolPressingAShapeSelectsAndMovesItUnlessAltIsHeld) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* rect = Add<CFORectShape>(*f.model, Rect(50, 50, 150, 120));
    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture(v).Drag({{100, 80}, {110, 90}, {130, 100}});
    EXPECT_TRUE(v.m_pressTaken);
    EXPECT_EQ(f.model->GetShapeCount(), 1);
    EXPECT_EQ(rect->GetBoundRect().TopLeft(), Point(80, 70));
    EXPECT_EQ(f.model->GetUndoCount(), 1);

    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture(v).Drag({{100, 80}, {160, 140}}, Qt::AltModifier);
    EXPECT_EQ(f.model->GetShapeCount(), 2);
}

TEST(PointerEditing, BandSelectsInsideOrTouchingAndAnEmptyBandKeepsTheSelection) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* inside = Add<CFORectShape>(*f.model, Rect(30, 30, 60, 60));
    auto* across = Add<CFORectShape>(*f.model, Rect(90, 30, 200, 60));
    PointerGesture(v).Drag({{10, 10}, {50, 50}, {120, 100}});
    EXPECT_EQ(v.GetSelection().GetCount(), 1);
    EXPECT_TRUE(v.GetSelection().Find(inside));
    EXPECT_EQ(v.m_dragState, FODragState::Select);

    PointerGesture(v).Drag({{10, 10}, {121, 101}}, Qt::ControlModifier);
    EXPECT_EQ(v.GetSelection().GetCount(), 2);
    EXPECT_TRUE(v.GetSelection().Find(across));

    PointerGesture(v).Drag({{300, 200}, {351, 251}}, Qt::ShiftModifier); // finds nothing, Shift keeps the selection
    EXPECT_EQ(v.GetSelection().GetCount(), 2);
    EXPECT_EQ(f.model->GetUndoCount(), 0);
}

TEST(PointerEditing, MoveDragIsOneStepAndASmallOffsetIsDiscarded) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(30, 30, 60, 60));
    auto* b = Add<CFORectShape>(*f.model, Rect(100, 30, 130, 60));
    PointerGesture(v).Drag({{40, 40}});
    PointerGesture(v).Drag({{110, 40}}, Qt::ShiftModifier);
    ASSERT_EQ(v.GetSelection().GetCount(), 2);
    const QByteArray before = RecordBytes(*f.model);

    PointerGesture(v).Drag({{40, 40}, {41, 41}}); // 1 unit: nothing moves
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    PointerGesture(v).Drag({{40, 40}, {45, 44}, {60, 47}});
    EXPECT_EQ(a->GetBoundRect().TopLeft(), Point(50, 37));
    EXPECT_EQ(b->GetBoundRect().TopLeft(), Point(120, 37));
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    ExpectOneUndoableStep(*f.model, before, "move");

    // A plain click on one of several selected shapes leaves it the only one.
    PointerGesture(v).Drag({{110, 40}});
    EXPECT_EQ(v.GetSelection().GetCount(), 1);
    EXPECT_TRUE(v.GetSelection().Find(b));
}

TEST(PointerEditing, ResizeTakesThePressedHandleAsOneStep) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* rect = Add<CFORectShape>(*f.model, Rect(40, 40, 140, 100));
    PointerGesture(v).Drag({{60, 60}});
    const QByteArray before = RecordBytes(*f.model);
    v.m_hoverHandle = 0; // left by an earlier hover: the pressed handle decides
    PointerGesture(v).Drag({{140, 100}, {160, 110}, {190, 130}});
    Rect r = rect->GetBoundRect();
    r.NormalizeRect();
    EXPECT_EQ(r, Rect(40, 40, 190, 130));
    ExpectOneUndoableStep(*f.model, before, "resize");

    // Shift on a corner keeps the aspect; Ctrl scales about the centre.
    PointerGesture(v).Drag({{140, 100}, {240, 110}}, Qt::ShiftModifier);
    r = rect->GetBoundRect();
    r.NormalizeRect();
    EXPECT_EQ(r, Rect(40, 40, 240, 160));
    ASSERT_TRUE(f.model->Undo());
    PointerGesture(v).Drag({{140, 100}, {190, 100}}, Qt::ControlModifier);
    r = rect->GetBoundRect();
    r.NormalizeRect();
    EXPECT_EQ(r, Rect(-10, 40, 190, 100));
}

// A locked shape takes a point removed or inserted with Ctrl; only the point drag is withheld.
TEST(PointerEditing, PointDragsInsertionAndRemovalHonourTheLock) {
    struct Case {
        const char* name;
        bool locked;
        std::initializer_list<QPoint> path;
        Qt::KeyboardModifiers mods;
        std::vector<Point> after;
        int steps;
    };
    const Case cases[] = {
        {"drag a point", false, {{100, 100}, {110, 120}}, Qt::NoModifier, {{20, 20}, {110, 120}, {200, 20}}, 1},
        {"ctrl removes a point", false, {{100, 100}}, Qt::ControlModifier, {{20, 20}, {200, 20}}, 1},
        {"ctrl inserts the foot (62, 62) and drags it",
         false,
         {{60, 63}, {60, 70}},
         Qt::ControlModifier,
         {{20, 20}, {60, 70}, {100, 100}, {200, 20}},
         2},
        {"locked: no point drag", true, {{100, 100}, {110, 120}}, Qt::NoModifier, {{20, 20}, {100, 100}, {200, 20}}, 0},
        {"locked: ctrl removes a point", true, {{100, 100}}, Qt::ControlModifier, {{20, 20}, {200, 20}}, 1},
        {"locked: ctrl inserts the foot, no drag follows",
         true,
         {{60, 63}, {60, 70}},
         Qt::ControlModifier,
         {{20, 20}, {62, 62}, {100, 100}, {200, 20}},
         1},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        auto* line = AddLine(*f.model, {{20, 20}, {100, 100}, {200, 20}});
        SetFlag(line, FOProp::Locked, c.locked);
        ASSERT_TRUE(v.AddToSelection(line));
        v.ResetPrimarySelection(); // as a click leaves it
        const QByteArray before = RecordBytes(*f.model);
        PointerGesture(v).Drag(c.path, c.mods);
        EXPECT_EQ(PointsOf(line), c.after) << c.name;
        EXPECT_EQ(v.m_dragState, FODragState::Select) << c.name;
        EXPECT_EQ(f.model->GetUndoCount(), c.steps) << c.name;
        while (f.model->GetUndoCount() > 0)
            ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(RecordBytes(*f.model), before) << c.name;
    }
}

namespace {
// Counts the context menus asked of a window.
class MenuCounter : public QObject {
public:
    explicit MenuCounter(QWidget* window) { window->installEventFilter(this); }
    int menus = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ContextMenu)
            ++menus;
        return false;
    }
};
} // namespace

// A Ctrl right press on a segment of a selected line inserts the foot of the perpendicular; the point then follows the
// pointer while the right button is held (the left one is up all along) and the right release drops it there, with no
// menu. A left click meanwhile changes nothing; a right release that never came (a window took it) ends the drag at
// the next move as a cancel, the inserted point left where it was put.
TEST(PointerEditing, CtrlRightPressOnASegmentInsertsAPointWhoseDragFollows) {
    enum Then { Nothing, LeftClick, LoseRelease };
    struct Case {
        const char* name;
        std::vector<QPoint> moves; // right button held, Ctrl still down
        Then then;
        std::vector<Point> after;
        int steps;
    };
    const Point foot(62, 62);
    const Case cases[] = {
        {"dragged", {{60, 70}, {75, 90}}, Nothing, {{20, 20}, {75, 90}, {100, 100}, {200, 20}}, 2},
        {"released at once", {}, Nothing, {{20, 20}, foot, {100, 100}, {200, 20}}, 1},
        {"a left click meanwhile", {{60, 70}, {75, 90}}, LeftClick, {{20, 20}, {75, 90}, {100, 100}, {200, 20}}, 2},
        {"the release lost", {{60, 70}}, LoseRelease, {{20, 20}, foot, {100, 100}, {200, 20}}, 1},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        auto* line = AddLine(*f.model, {{20, 20}, {100, 100}, {200, 20}});
        ASSERT_TRUE(v.AddToSelection(line));
        v.ResetPrimarySelection();
        const QByteArray before = RecordBytes(*f.model);
        MenuCounter counter(v.viewport());
        PointerGesture right(v, Qt::RightButton);
        right.Press({60, 63}, Qt::ControlModifier);
        EXPECT_EQ(PointsOf(line), (std::vector<Point>{{20, 20}, foot, {100, 100}, {200, 20}})) << c.name;
        EXPECT_EQ(f.model->GetUndoCount(), 1) << c.name;
        EXPECT_EQ(v.m_dragState, FOToolState::PointPressed) << c.name;
        for (const QPoint& p : c.moves) {
            right.Move(p, Qt::ControlModifier);
            EXPECT_EQ(v.m_dragState, FOToolState::PointDragging) << c.name << ": the drag goes on";
            EXPECT_EQ(v.m_trackOffset, Point(p.x() - foot.x, p.y() - foot.y)) << c.name << ": the point follows";
        }
        const QPoint last = c.moves.empty() ? QPoint(60, 63) : c.moves.back();
        if (c.then == LeftClick) {
            PointerGesture left(v);
            left.Press(last);
            left.Release(last);
            EXPECT_EQ(v.m_dragState, FOToolState::PointDragging) << c.name;
            EXPECT_EQ(f.model->GetUndoCount(), 1) << c.name;
        }
        if (c.then == LoseRelease) {
            PointerGesture(v).Move(last + QPoint(10, 10)); // no button held
            EXPECT_EQ(v.m_dragState, FODragState::Select) << c.name;
        } else {
            right.Release(last, Qt::ControlModifier);
        }
        EXPECT_EQ(PointsOf(line), c.after) << c.name;
        EXPECT_EQ(v.m_dragState, FODragState::Select) << c.name;
        EXPECT_EQ(f.model->GetUndoCount(), c.steps) << c.name;
        EXPECT_EQ(counter.menus, 0) << c.name << ": the release ends the drag, no menu";
        EXPECT_EQ(v.GetTracker().GetDrawnCount(), 0) << c.name;
        while (f.model->GetUndoCount() > 0)
            ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(RecordBytes(*f.model), before) << c.name;
    }
}

TEST(PointerEditing, InPointEditModeACtrlClickOnAStrokeInsertsAPoint) {
    struct Case {
        const char* name;
        int ready;
        int type;
    };
    const Case cases[] = {
        {"pen stroke", FOToolState::PenReady, FOShapeType::FreeLine},
        {"brush stroke", FOToolState::BrushReady, FOShapeType::PaintLine},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        v.m_brushHalfWidth = 5;
        v.m_dragState = c.ready;
        v.m_shapeType = c.type;
        PointerGesture(v).Drag({{20, 20}, {100, 100}, {180, 20}});
        ASSERT_EQ(f.model->GetShapes().GetCount(), 1) << c.name;
        CFODrawShape* stroke = f.model->GetShapes().GetHead();
        const std::vector<Point> drawn = PointsOf(stroke);
        ASSERT_GE(drawn.size(), 2u) << c.name;
        const int steps = f.model->GetUndoCount();

        // Point editing on (a double-click on the stroke), the stroke selected, then Ctrl+click on its first segment.
        v.ClearSelection();
        ASSERT_TRUE(v.AddToSelection(stroke));
        v.m_editPoints = true;
        const QPoint mid((drawn[0].x + drawn[1].x) / 2, (drawn[0].y + drawn[1].y) / 2);
        PointerGesture(v).Drag({mid}, Qt::ControlModifier);
        const std::vector<Point> edited = PointsOf(stroke);
        ASSERT_EQ(edited.size(), drawn.size() + 1) << c.name << ": the point is inserted";
        EXPECT_NEAR(edited[1].x, mid.x(), 1) << c.name;
        EXPECT_NEAR(edited[1].y, mid.y(), 1) << c.name;
        EXPECT_EQ(f.model->GetUndoCount(), steps + 1) << c.name;
        EXPECT_EQ(v.m_dragState, FODragState::Select) << c.name;
    }
}

// A closed shape's last segment runs back to its first point: a Ctrl+click on it puts the new point after the last
// one, and the drag that follows moves it. An open line has no such segment.
TEST(PointerEditing, CtrlClickOnTheClosingSegmentOfAClosedShapeInsertsAfterTheLastPoint) {
    const std::vector<Point> corners{{40, 40}, {200, 40}, {120, 160}};
    // Inside the polygon, 3 units from (120, 160)-(40, 40): the new point is the foot of the perpendicular, (81, 102).
    const QPoint closing(84, 100);
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "polygon" : "polyline");
        ViewFixture f;
        TestView& v = *f.view;
        CFODrawShape* shape =
            closed
                ? static_cast<CFODrawShape*>(AddLine<CFOPolygonShape>(*f.model, {corners[0], corners[1], corners[2]}))
                : AddLine(*f.model, {corners[0], corners[1], corners[2]});
        ASSERT_TRUE(v.AddToSelection(shape));
        // A polygon takes points only while points are edited; a polyline always.
        if (closed) {
            PointerGesture(v).Drag({closing}, Qt::ControlModifier);
            EXPECT_EQ(PointsOf(shape), corners);
            EXPECT_EQ(f.model->GetUndoCount(), 0);
            v.m_editPoints = true;
        }
        PointerGesture(v).Drag({closing, closing + QPoint(0, 6)}, Qt::ControlModifier);
        if (!closed) {
            EXPECT_EQ(PointsOf(shape), corners);
            EXPECT_EQ(f.model->GetUndoCount(), 0);
            continue;
        }
        const std::vector<Point> edited = PointsOf(shape);
        ASSERT_EQ(edited.size(), 4u);
        EXPECT_EQ(std::vector<Point>(edited.begin(), edited.begin() + 3), corners);
        EXPECT_EQ(edited[3], Point(84, 106)); // then it followed the pointer
        EXPECT_EQ(f.model->GetUndoCount(), 2); // the insertion and the drag
        ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(PointsOf(shape), (std::vector<Point>{corners[0], corners[1], corners[2], {81, 102}}));
        ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(PointsOf(shape), corners);
    }
}

TEST(PointerEditing, CtrlClickOnAZeroLengthLineInsertsNothing) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* line = AddLine(*f.model, {{50, 50}, {50, 50}});
    ASSERT_TRUE(v.AddToSelection(line));
    PointerGesture(v).Drag({{53, 52}}, Qt::ControlModifier);
    EXPECT_EQ(PointsOf(line), (std::vector<Point>{{50, 50}, {50, 50}}));
    EXPECT_EQ(f.model->GetUndoCount(), 0);
}

TEST(PointerEditing, AnAnchorDragIsOneStepAndAPressWithoutAMoveEndsInTheSelectState) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* round = Add<CFORoundRectShape>(*f.model, Rect(40, 40, 200, 160));
    ASSERT_TRUE(v.AddToSelection(round));
    v.ResetPrimarySelection();
    std::vector<Point> anchors;
    round->GetSpecialPoints(anchors);
    ASSERT_FALSE(anchors.empty());
    const QPoint a(anchors[0].x, anchors[0].y);
    PointerGesture g(v);
    g.Press(a);
    EXPECT_EQ(v.m_dragState, FOToolState::AnchorPressed1);
    g.Release(a);
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    const QByteArray before = RecordBytes(*f.model);
    g.Drag({a, a + QPoint(5, 3), a + QPoint(10, 6)});
    std::vector<Point> moved;
    round->GetSpecialPoints(moved);
    EXPECT_NE(moved[0], anchors[0]);
    ExpectOneUndoableStep(*f.model, before, "anchor");
}

TEST(PointerEditing, ShiftClickDeselectsAndTheDragThatFollowsMovesTheRest) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(30, 30, 60, 60));
    auto* b = Add<CFORectShape>(*f.model, Rect(100, 30, 130, 60));
    PointerGesture(v).Drag({{40, 40}});
    PointerGesture(v).Drag({{110, 40}}, Qt::ShiftModifier);
    PointerGesture(v).Drag({{112, 42}}, Qt::ShiftModifier);
    EXPECT_EQ(v.GetSelection().GetCount(), 1);
    EXPECT_TRUE(v.GetSelection().Find(a));
    PointerGesture(v).Drag({{40, 40}, {50, 40}, {60, 40}});
    EXPECT_EQ(a->GetBoundRect().left, 50);
    EXPECT_EQ(b->GetBoundRect().left, 100);
}

// A click selects by the shape's geometry, whatever width its outline is drawn with and at any zoom: a closed outline
// is hit inside it only, so the outer half of a wide band is not; a line is hit up to 8 units to either side.
TEST(PointerEditing, AClickHitsAWideOutlineByItsGeometryNotItsWidth) {
    struct Click {
        const char* where;
        Point logical;
        bool hit;
    };
    struct Case {
        const char* name;
        int kind; // 0 rectangle, 1 ellipse, 2 line
        std::vector<Click> clicks;
    };
    // The rectangle and the ellipse fill (100, 100, 300, 250); the line runs from (100, 175) to (300, 175).
    const Case cases[] = {
        {"rectangle", 0, {{"inside half", {110, 175}, true}, {"outer half", {90, 175}, false},
                          {"past the band", {80, 175}, false}}},
        {"ellipse", 1, {{"inside half", {110, 175}, true}, {"outer half", {90, 175}, false},
                        {"past the band", {80, 175}, false}}},
        {"line", 2, {{"within 8", {200, 182}, true}, {"outer band past 8", {200, 187}, false},
                     {"past the band", {200, 195}, false}}},
    };
    for (const Case& c : cases) {
        for (const int width : {3, 30}) {
            for (const double percent : {100.0, 200.0}) {
                ViewFixture f;
                TestView& v = *f.view;
                v.ZoomTo(percent, false);
                const Rect box(100, 100, 300, 250);
                CFODrawShape* shape = nullptr;
                if (c.kind == 0)
                    shape = Add<CFORectShape>(*f.model, box);
                else if (c.kind == 1)
                    shape = Add<CFOEllipseShape>(*f.model, box);
                else
                    shape = AddLine(*f.model, {Point(100, 175), Point(300, 175)});
                shape->GetCompProperties()->SetPenWidth(width);
                for (const Click& click : c.clicks) {
                    SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width) + ", " +
                                 std::to_string(int(percent)) + " %, " + click.where);
                    v.ClearSelection();
                    const Point device = v.LogicalToDevice(click.logical);
                    PointerGesture(v).Drag({{device.x, device.y}});
                    EXPECT_EQ(v.GetSelection().Find(shape) != nullptr, click.hit);
                }
            }
        }
    }
}

TEST(PointerTools, PanFollowsThePointerAndReturnsToItsReadyState) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::PanReady;
    PointerGesture g(v);
    g.Press({200, 150});
    EXPECT_EQ(v.GetCursorId(), FOCursorId::PanClosed);
    g.Move({150, 120});
    EXPECT_EQ(v.m_dragState, FOToolState::Panning);
    EXPECT_EQ(v.GetScrollPosition(), Point(50, 30));
    g.Release({150, 120});
    EXPECT_EQ(v.m_dragState, FOToolState::PanReady);
    EXPECT_EQ(v.GetCursorId(), FOCursorId::PanOpen);
}

TEST(PointerTools, TabOrderClicksNumberShapesAndEmptyCanvasEndsTheMode) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(30, 30, 60, 60));
    auto* b = Add<CFORectShape>(*f.model, Rect(100, 30, 130, 60));
    auto tabOf = [](CFODrawShape* s) { return CFODrawView::GetShapeStyle(s, FOProp::TabOrder); };
    ASSERT_EQ(tabOf(a), 1);
    v.m_tabOrderMode = true;
    PointerGesture(v).Drag({{110, 40}});
    EXPECT_EQ(tabOf(b), 1);
    EXPECT_EQ(tabOf(a), 2);
    PointerGesture(v).Drag({{40, 40}});
    EXPECT_EQ(tabOf(a), 2);
    EXPECT_TRUE(v.GetSelection().IsEmpty()); // the mode only numbers
    PointerGesture(v).Drag({{300, 200}});
    EXPECT_FALSE(v.m_tabOrderMode);
    EXPECT_EQ(v.m_tabOrderCount, 0);

    // A shape protected against selection is not clicked: the shape under it is numbered.
    auto* guard = Add<CFORectShape>(*f.model, Rect(90, 20, 140, 70));
    SetFlag(guard, FOProp::ProtectSelect);
    v.m_tabOrderMode = true;
    PointerGesture(v).Drag({{110, 40}});
    EXPECT_EQ(tabOf(b), 1);
    EXPECT_EQ(tabOf(guard), 3);
    PointerGesture(v).Drag({{110, 40}});
    EXPECT_EQ(tabOf(b), 2);
    EXPECT_EQ(tabOf(a), 1);
    EXPECT_EQ(tabOf(guard), 3);
}

TEST(PointerTools, AMoveNearTheEdgeStartsAutoPanUntilTheRelease) {
    ViewFixture f;
    TestView& v = *f.view;
    Add<CFORectShape>(*f.model, Rect(150, 100, 200, 150));
    PointerGesture g(v);
    g.Press({170, 120});
    g.Move({200, 140});
    EXPECT_FALSE(v.IsViewTimerRunning(FOTimerId::AutoPan));
    g.Move({380, 140}); // within 40 of the right edge
    EXPECT_TRUE(v.IsViewTimerRunning(FOTimerId::AutoPan));
    g.Move({200, 150}); // back from the edge: the timer stays
    EXPECT_TRUE(v.IsViewTimerRunning(FOTimerId::AutoPan));
    g.Release({380, 140});
    EXPECT_FALSE(v.IsViewTimerRunning(FOTimerId::AutoPan));
}

// The drags that auto-pan, at every zoom and where the view reaches the end of its range and scrolls less than a
// step, or nothing. The view is 400 x 300 over a 1600 x 900 canvas.
struct PanCase {
    const char* name;
    double percent;
    Point scroll; // device pixels, before the drag
    int ticks;
};
const PanCase kPanCases[] = {
    {"50 %", 50, Point(0, 0), 3},
    {"100 %", 100, Point(0, 0), 3},
    {"200 %", 200, Point(300, 200), 3},
    {"300 %", 300, Point(1000, 600), 4},
    {"100 %, 10 pixels from the end of both ranges", 100, Point(1190, 590), 3},
    {"200 %, ranges ending after 50 and 20 pixels", 200, Point(2750, 1480), 3},
    {"300 %, ranges ending after 20 and 10 pixels", 300, Point(4380, 2390), 3},
    {"50 %, the vertical range ending first", 50, Point(300, 100), 4},
};

// Presses at the point, starts the drag with a small move, holds it within the auto-pan margin of the right and bottom
// edges, makes the case's ticks there one by one and releases without another move. Answers the canvas point under
// the pointer at the release.
Point DragHeldWhileTheViewPans(TestView& v, QPoint press, const PanCase& c, Qt::KeyboardModifiers mods) {
    const QPoint held(385, 285);
    PointerGesture g(v);
    g.Press(press, mods);
    g.Move(press + QPoint(10, 10), mods);
    g.Move(held, mods);
    EXPECT_TRUE(v.IsViewTimerRunning(FOTimerId::AutoPan));
    v.KillViewTimer(FOTimerId::AutoPan);
    const Point scrolled = v.GetScrollPosition();
    for (int tick = 0; tick < c.ticks; ++tick)
        v.OnTimer(FOTimerId::AutoPan);
    EXPECT_NE(v.GetScrollPosition(), scrolled) << "the view did not pan";
    const Point under = v.DeviceToLogical(Point(held.x(), held.y()));
    g.Release(held, mods);
    return under;
}

// A shape moved that way lands under the pointer.
TEST(PointerTools, AShapeMovedWhileTheViewPansLandsUnderThePointer) {
    for (const PanCase& c : kPanCases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        TestView& v = *f.view;
        v.ZoomTo(c.percent, false);
        v.ScrollToDevicePosition(c.scroll, false);
        const QPoint press(200, 150);
        const Point grabbed = v.DeviceToLogical(Point(press.x(), press.y()));
        auto* shape = Add<CFORectShape>(*f.model, Rect(grabbed.x - 20, grabbed.y - 20, grabbed.x + 20, grabbed.y + 20));
        const Rect was = shape->GetPointsBoundRect();

        const Point under = DragHeldWhileTheViewPans(v, press, c, Qt::NoModifier);
        const Rect now = shape->GetPointsBoundRect();
        EXPECT_EQ(now.TopLeft() - was.TopLeft(), under - grabbed);
        EXPECT_EQ(now.GetSize(), was.GetSize());
    }
}

// A shape resized that way by its bottom right handle ends with the handle under the pointer; with Ctrl held it keeps
// its centre.
TEST(PointerTools, AShapeResizedWhileTheViewPansEndsUnderThePointer) {
    for (const PanCase& c : kPanCases) {
        for (const Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            const bool ctrl = mods.testFlag(Qt::ControlModifier);
            SCOPED_TRACE(std::string(c.name) + (ctrl ? ", Ctrl" : ""));
            ViewFixture f;
            TestView& v = *f.view;
            v.ZoomTo(c.percent, false);
            v.ScrollToDevicePosition(c.scroll, false);
            const Point corner = v.DeviceToLogical(Point(200, 150));
            const Rect was(corner.x - 60, corner.y - 40, corner.x, corner.y);
            auto* shape = Add<CFORectShape>(*f.model, was);
            const Point centre = was.CenterPoint();
            const Point inside = v.LogicalToDevice(centre);
            PointerGesture(v).Drag({{inside.x, inside.y}}); // selects it
            ASSERT_TRUE(v.GetSelection().Find(shape));

            const Point handle = v.LogicalToDevice(corner);
            const Point under = DragHeldWhileTheViewPans(v, QPoint(handle.x, handle.y), c, mods);
            Rect now = shape->GetPointsBoundRect();
            now.NormalizeRect();
            EXPECT_NEAR(now.right, under.x, 1);
            EXPECT_NEAR(now.bottom, under.y, 1);
            const Point fixed = ctrl ? Point(2 * centre.x - under.x, 2 * centre.y - under.y) : was.TopLeft();
            EXPECT_NEAR(now.left, fixed.x, 1);
            EXPECT_NEAR(now.top, fixed.y, 1);
        }
    }
}

TEST(Strokes, FilterDropsPointsInTheHalfOpenSquareOfAnyKeptPoint) {
    struct Case {
        const char* name;
        QPoint second;
        size_t kept;
    };
    const Case cases[] = {
        {"3 right", {103, 100}, 1}, {"4 right", {104, 100}, 2}, {"4 left", {96, 100}, 1},
        {"4 up", {100, 96}, 1},     {"4 down", {100, 104}, 2},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        v.m_dragState = FOToolState::PenReady;
        v.m_shapeType = FOShapeType::FreeLine;
        PointerGesture g(v);
        g.Press({100, 100});
        g.Move(c.second);
        EXPECT_EQ(v.m_points.size(), c.kept) << c.name;
        g.Release(c.second);
    }
}

TEST(Strokes, APenStrokeOf500PointsKeepsWhatTheFilterKeepsAndRepaintsOnlyItsNewPiece) {
    ViewFixture f;
    TestView& v = *f.view;
    v.PaintNow();
    QRegion painted;
    struct Spy : QObject {
        QRegion* region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    spy.region = &painted;
    v.viewport()->installEventFilter(&spy);

    v.m_dragState = FOToolState::PenReady;
    v.m_shapeType = FOShapeType::FreeLine;
    PointerGesture g(v);
    g.Press({20, 150});
    // 500 points: a line one pixel a step to the right (every fourth kept), then back along it (all dropped).
    for (int i = 1; i <= 350; ++i) {
        if (i == 340) {
            QCoreApplication::processEvents();
            painted = QRegion();
        }
        g.Move({20 + i, 150});
        if (i == 340) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(painted.isEmpty());
            EXPECT_LE(painted.boundingRect().width(), 16); // the newest piece, not the stroke or the page
        }
    }
    for (int i = 1; i <= 150; ++i)
        g.Move({370 - i, 151});
    EXPECT_EQ(v.m_points.size(), 88u); // 20, 24, ... 368
    g.Release({220, 151});
    v.viewport()->removeEventFilter(&spy);
    ASSERT_EQ(f.model->GetShapeCount(), 1);
    const std::vector<Point> points = PointsOf(LastShape(*f.model));
    ASSERT_EQ(points.size(), 88u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i], Point(20 + 4 * int(i), 150));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
}

TEST(Strokes, ShiftKeepsEachPointOnAnAxisOfTheLastKeptOne) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::PenReady;
    v.m_shapeType = FOShapeType::FreeLine;
    PointerGesture(v).Drag({{20, 20}, {60, 25}, {64, 70}}, Qt::ShiftModifier);
    // The release point is one more step: (64, 70) lies level with (60, 70), 4 units away.
    EXPECT_EQ(PointsOf(LastShape(*f.model)), (std::vector<Point>{{20, 20}, {60, 20}, {60, 70}, {64, 70}}));
}

TEST(Eraser, DeletesWhatItPassesOneStepEachAndTheRectangleInOne) {
    ViewFixture f;
    TestView& v = *f.view;
    Add<CFORectShape>(*f.model, Rect(20, 20, 60, 60));
    Add<CFORectShape>(*f.model, Rect(100, 20, 140, 60));
    auto* guarded = Add<CFORectShape>(*f.model, Rect(180, 20, 220, 60));
    SetFlag(guarded, FOProp::ProtectDelete);
    Add<CFORectShape>(*f.model, Rect(250, 150, 270, 170));
    Add<CFORectShape>(*f.model, Rect(280, 150, 300, 170));
    // Named as the model names the shapes it takes back.
    for (auto pos = f.model->GetShapes().GetHeadPosition(); pos;)
        f.model->GetShapes().GetNext(pos)->SetPropValue(FOProp::ObjectName,
                                                        FOStringValue(f.model->GetUniqueName(CFORectShape::KitType)));
    const QByteArray before = RecordBytes(*f.model);
    v.m_dragState = FOToolState::Eraser;
    PointerGesture(v).Drag({{240, 140}, {40, 40}, {120, 40}, {200, 40}, {310, 180}});
    EXPECT_EQ(v.m_dragState, FOToolState::Eraser);
    EXPECT_EQ(f.model->GetShapeCount(), 1); // the protected one
    EXPECT_EQ(f.model->GetUndoCount(), 3);  // two passed shapes, then the rectangle's two together
    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(f.model->GetShapeCount(), 3);
    ASSERT_TRUE(f.model->Undo());
    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(RecordBytes(*f.model), before);

    // A release without a press in the view erases nothing.
    v.OnLButtonUp(0, Point(400, 300));
    EXPECT_EQ(f.model->GetShapeCount(), 5);
}

TEST(Bands, NoBandOrOutlineLeavesATrace) {
    ViewFixture f;
    TestView& v = *f.view;
    Add<CFORectShape>(*f.model, Rect(200, 150, 260, 200));
    v.InvalidateAll(false, false);
    v.PaintNow();
    const QImage window = *v.GetFrontImage();
    const QImage buffer = v.GetPaintBuffer();
    auto expectClean = [&](const char* what) {
        v.PaintNow();
        EXPECT_EQ(*v.GetFrontImage(), window) << what;
        EXPECT_EQ(v.GetPaintBuffer(), buffer) << what;
    };
    // A select band back and forth that finds nothing.
    PointerGesture(v).Drag({{20, 20}, {120, 90}, {60, 40}, {150, 100}, {30, 120}, {90, 60}});
    expectClean("select band");
    // A rectangle band back and forth, the shape undone.
    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture(v).Drag({{20, 20}, {120, 90}, {60, 40}, {150, 100}, {30, 30}});
    ASSERT_TRUE(f.model->Undo());
    v.ClearSelection();
    expectClean("rectangle band");
    // A line band with its ends, pressed and released without a line.
    v.m_dragState = FOToolState::LineReady;
    v.m_shapeType = FOShapeType::Line;
    PointerGesture(v).Drag({{20, 20}, {120, 90}, {20, 20}});
    ASSERT_TRUE(f.model->Undo());
    expectClean("line band");
    // A move drag that comes back to its start.
    PointerGesture(v).Drag({{230, 170}, {260, 190}, {300, 220}, {231, 171}});
    v.ClearSelection();
    expectClean("move outline");
    // A pen stroke the filter reduces to one point is dropped with its band.
    v.m_dragState = FOToolState::PenReady;
    v.m_shapeType = FOShapeType::FreeLine;
    PointerGesture(v).Drag({{50, 250}, {52, 251}, {51, 252}});
    EXPECT_EQ(v.m_dragState, FOToolState::PenReady);
    expectClean("dropped stroke");
}

TEST(Bands, TrackingFeedbackDrawsTheBandOfTheGestureInProgressIntoABuffer) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_liveBackground = true;
    v.PaintNow();
    const QImage window = *v.GetFrontImage();
    v.m_dragState = FOToolState::RectReady;
    v.m_shapeType = FOShapeType::Rect;
    PointerGesture g(v);
    g.Press({20, 20});
    g.Move({80, 60});
    EXPECT_EQ(*v.GetFrontImage(), window); // nothing on the window while the picture is live
    QImage frame(400, 300, QImage::Format_RGB32);
    frame.fill(Qt::white);
    platform::DeviceContext dc(&frame);
    v.DrawTrackingFeedback(&dc);
    EXPECT_EQ(frame.pixel(20, 40), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(80, 40), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(50, 40), qRgb(255, 255, 255));
    g.Release({80, 60});
}

// The band over a live picture is in the buffer the picture's next frame composes; a polyline's from its first point.
// The end of the gesture takes it out of the buffer.
TEST(Bands, PaintBufferUpdateCarriesTheBandOverALivePicture) {
    struct Case {
        const char* name;
        int ready;
        int type;
        std::vector<QPoint> moves;
        std::vector<QPoint> on; // pixels of the band
        QPoint off;             // inside the band's rectangle, not on it
    };
    const Case cases[] = {
        {"rectangle", FOToolState::RectReady, FOShapeType::Rect, {{80, 60}}, {{20, 40}, {80, 40}}, {50, 40}},
        {"polyline's first piece", FOToolState::PolylineReady, FOShapeType::PolyLine, {{50, 20}, {80, 20}},
         {{50, 20}, {70, 20}}, {50, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        TestView& v = *f.view;
        v.m_liveBackground = true;
        v.m_dragState = c.ready;
        v.m_shapeType = c.type;
        PointerGesture g(v);
        g.Press({20, 20});
        for (const QPoint& p : c.moves)
            g.Move(p);
        v.InvalidateAll(false, false); // the picture's next frame
        v.PaintNow();
        const auto black = [&](QPoint p) { return (v.GetPaintBuffer().pixel(p) | 0xFF000000u) == qRgb(0, 0, 0); };
        for (const QPoint& p : c.on)
            EXPECT_TRUE(black(p)) << p.x() << "," << p.y();
        EXPECT_FALSE(black(c.off));
        g.Release(c.moves.back());
        if (v.m_dragState == FOToolState::PolylineAdding)
            v.OnRButtonUp(0, Point(c.moves.back().x(), c.moves.back().y())); // the polyline dropped
        v.InvalidateAll(false, false);
        v.PaintNow();
        if (c.type == FOShapeType::PolyLine) { // the rectangle leaves its shape where the band was
            EXPECT_FALSE(black(c.on.front())) << "the band goes with the gesture";
        }
    }
}

TEST(Bands, BrushCrossesAndLineEndsAsDrawnIntoABuffer) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_liveBackground = true;
    v.m_dragState = FOToolState::BrushStroking;
    v.m_brushStyle = 4;
    v.m_brushHalfWidth = 5;
    v.m_points = {{50, 50}, {100, 50}};
    v.m_bandPoint = Point(150, 50);
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(Qt::white);
    platform::DeviceContext dc(&frame);
    v.DrawTrackingFeedback(&dc);
    for (int x : {50, 100, 150}) { // an X of half size 5 at each kept point and at the pointer, nothing between
        EXPECT_EQ(frame.pixel(x, 50), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(frame.pixel(x - 5, 45), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(frame.pixel(x + 4, 46), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(frame.pixel(x + 25, 50), qRgb(255, 255, 255)) << x;
    }
}

TEST(PointerTools, PolylinePressesAppendTheirPoints) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::PolylineReady;
    v.m_shapeType = FOShapeType::PolyLine;
    PointerGesture g(v);
    g.Drag({{20, 20}, {60, 30}});
    EXPECT_EQ(v.m_dragState, FOToolState::PolylineAdding);
    g.Press({60, 30});
    g.Release({60, 30});
    g.Move({90, 80});
    g.Press({90, 80}, Qt::ShiftModifier); // level or plumb with the last point
    g.Release({90, 80});
    EXPECT_EQ(v.m_points, (std::vector<Point>{{20, 20}, {60, 30}, {60, 80}}));
    EXPECT_EQ(f.model->GetShapeCount(), 0); // a double-click ends it
    v.OnLButtonDblClk(0, Point(90, 80));
    EXPECT_EQ(f.model->GetShapeCount(), 1);
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_TRUE(v.m_points.empty());
}

} // namespace
