// The drawing view's core: model and manager links, constraints, scale factors, cursors and hover cursors, activation.
#include "PointerGesture.h"
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOMultiPageView.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Folders.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

CFORectShape* AddRect(CFODataModel& model, const Rect& r) {
    return Add<CFORectShape>(model, r);
}

TEST(Constraints, DiagonalAndAxis) {
    ViewFixture f;
    CFODrawView& v = *f.view;
    v.m_pressPoint = Point(100, 100);
    struct Case {
        Point in, out;
    };
    for (const Case c : {Case{{110, 103}, {110, 110}}, Case{{110, 100}, {110, 90}}, Case{{100, 100}, {100, 100}},
                         Case{{97, 120}, {80, 120}}, Case{{90, 95}, {90, 90}}, Case{{105, 105}, {105, 105}}}) {
        Point p = c.in;
        v.ConstrainToDiagonal(p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
    for (const Case c : {Case{{20, 13}, {20, 10}}, Case{{13, 20}, {10, 20}}, Case{{15, 15}, {10, 15}}}) {
        Point p = c.in;
        v.ConstrainToAxis(Point(10, 10), p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST(ScaleFactors, StartAtOneAndGuardTinyOrInvalidFactors) {
    ViewFixture f;
    CFODrawView& v = *f.view;
    double sx = 0.0, sy = 0.001;
    v.NormalizeScaleFactors(sx, sy); // before any resize drag: the last factors are 1.0
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 1.0);
    v.m_resizeScaleX = 1.5;
    v.m_resizeScaleY = 0.5;
    sx = -0.0019;
    sy = std::numeric_limits<double>::infinity();
    v.NormalizeScaleFactors(sx, sy);
    EXPECT_EQ(sx, 1.5);
    EXPECT_EQ(sy, 1.0);
    sx = std::nan("");
    sy = -0.002;
    v.NormalizeScaleFactors(sx, sy);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, -0.002);
}

TEST(Cursors, NoneBeforeOneIsChosen) {
    ViewFixture f;
    EXPECT_FALSE(f.view->OnSetCursor());
    f.view->SetSystemCursor(FOCursorId::SizeNS);
    EXPECT_TRUE(f.view->OnSetCursor());
    EXPECT_EQ(f.view->viewport()->cursor().shape(), Qt::SizeVerCursor);
    f.view->SetToolCursor(FOCursorId::Stroke);
    EXPECT_EQ(f.view->GetDrawingCursor(), FOCursorId::Stroke);
    EXPECT_EQ(f.view->GetCursorId(), FOCursorId::Stroke);
    const int expected[8] = {32642, 32645, 32643, 32644, 32642, 32645, 32643, 32644};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CFODrawView::HandleCursorId(i), expected[i]);
    EXPECT_EQ(CFODrawView::HandleCursorId(8), 0);
    // Every canvas cursor has its own picture in the resource folder.
    for (int id : {28177, 28178, 28225, 28230, 28251, 28285, 28313, 28356, 28357, 29000})
        EXPECT_FALSE(QPixmap(platform::ResourceFolder() + QStringLiteral("cursors/%1.png").arg(id)).isNull()) << id;
}

TEST(HoverCursor, HandleLineAndShapeInThatOrder) {
    ViewFixture f(400, 300);
    CFODrawView& v = *f.view;
    v.ZoomTo(200, false);
    CFORectShape* a = AddRect(*f.model, Rect(20, 20, 80, 60));
    CFORectShape* b = AddRect(*f.model, Rect(100, 20, 140, 60));
    const Point topRight = v.LogicalToDevice(Point(80, 20));
    const Point inside = v.LogicalToDevice(Point(50, 40));

    // Nothing selected: over a shape the move cursor, elsewhere nothing.
    EXPECT_TRUE(v.UpdateHoverCursor(0, inside));
    EXPECT_EQ(v.GetCursorId(), FOCursorId::MoveShape);
    EXPECT_EQ(v.m_hitShape, a);
    EXPECT_FALSE(v.UpdateHoverCursor(0, v.LogicalToDevice(Point(300, 300))));

    // One shape selected: its handle gives the resize cursor of the handle, 2 pixels off still hits.
    v.AddToSelection(a);
    EXPECT_TRUE(v.UpdateHoverCursor(0, topRight + Point(2, -2)));
    EXPECT_EQ(v.m_hoverHandle, 2);
    EXPECT_EQ(v.GetCursorId(), FOCursorId::SizeNESW);

    // Two selected: no resize cursor over the handle (the shape's move cursor instead).
    v.AddToSelection(b);
    v.SetSystemCursor(FOCursorId::Arrow);
    v.UpdateHoverCursor(0, topRight);
    EXPECT_NE(v.GetCursorId(), FOCursorId::SizeNESW);

    // Locked or resize-protected: the cursor stays as it was.
    v.ClearSelection();
    v.AddToSelection(a);
    SetFlag(a, FOProp::Locked);
    v.SetSystemCursor(FOCursorId::Arrow);
    EXPECT_TRUE(v.UpdateHoverCursor(0, topRight));
    EXPECT_EQ(v.GetCursorId(), FOCursorId::Arrow);
    v.ClearSelection();
}

// The hover cursors of shapes of points: lines take point handles always, polygons and closed curves only while
// points are edited (else the bound handles' resize cursors); a Bezier line's and a closed curve's point handle shows
// the point cursor even with Ctrl; a segment shows the insertion cursor under Ctrl for lines always, for polygons only
// while points are edited.
TEST(HoverCursor, ShapesOfPointsByKindAndPointEditing) {
    enum Kind { Polyline, Polygon, Bezier, ClosedCurve };
    struct Case {
        const char* name;
        Kind kind;
        bool editPoints;
        int handle, ctrlHandle; // at the first point, or at the bounds' top-left corner for bound handles
        int ctrlSegment;        // under Ctrl by the first segment's middle; 0 for no insertion cursor
    };
    constexpr int LinePt = FOCursorId::LinePoint, Remove = FOCursorId::RemovePoint, Resize = FOCursorId::SizeNWSE;
    const Case cases[] = {
        {"polyline", Polyline, false, LinePt, Remove, LinePt},
        {"polyline, points edited", Polyline, true, LinePt, Remove, LinePt},
        {"polygon", Polygon, false, Resize, Resize, 0},
        {"polygon, points edited", Polygon, true, LinePt, Remove, LinePt},
        {"Bezier line", Bezier, false, LinePt, LinePt, 0},
        {"Bezier line, points edited", Bezier, true, LinePt, LinePt, 0},
        {"closed curve", ClosedCurve, false, Resize, Resize, 0},
        {"closed curve, points edited", ClosedCurve, true, LinePt, LinePt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f(400, 300);
        TestView& v = *f.view;
        CFODrawShape* shape = nullptr;
        switch (c.kind) {
        case Polyline:
            shape = AddLine(*f.model, {{40, 40}, {200, 80}, {120, 160}});
            break;
        case Polygon:
            shape = AddLine<CFOPolygonShape>(*f.model, {{40, 40}, {200, 80}, {120, 160}});
            break;
        case Bezier:
            shape = AddLine<CFOBezierLineShape>(*f.model, {{40, 40}, {200, 40}, {200, 160}, {40, 160}});
            break;
        case ClosedCurve:
            shape = AddLine<CFOCloseBezierShape>(*f.model, {{40, 40}, {200, 40}, {200, 160}, {40, 160}});
            break;
        }
        ASSERT_TRUE(v.AddToSelection(shape));
        v.m_editPoints = c.editPoints;
        Rect bounds = shape->GetBoundRect();
        bounds.NormalizeRect();
        const Point handle = c.handle == Resize ? bounds.TopLeft() : Point(40, 40);
        for (const bool ctrl : {false, true}) {
            v.SetSystemCursor(FOCursorId::Arrow);
            EXPECT_TRUE(v.UpdateHoverCursor(ctrl ? FOMouseFlag::Control : 0, v.LogicalToDevice(handle))) << ctrl;
            EXPECT_EQ(v.GetCursorId(), ctrl ? c.ctrlHandle : c.handle) << ctrl;
        }
        if (c.kind == Polyline || c.kind == Polygon) {
            v.SetSystemCursor(FOCursorId::Arrow);
            // 4 units below the first segment, inside the polygon.
            v.UpdateHoverCursor(FOMouseFlag::Control, v.LogicalToDevice(Point(120, 64)));
            if (c.ctrlSegment)
                EXPECT_EQ(v.GetCursorId(), c.ctrlSegment);
            else
                EXPECT_NE(v.GetCursorId(), FOCursorId::LinePoint);
        }
        // A press on the handle arms what the cursor showed: a point drag or a resize.
        PointerGesture g(v);
        const Point at = v.LogicalToDevice(handle);
        g.Press(QPoint(at.x, at.y));
        EXPECT_EQ(v.m_dragState, c.handle == Resize ? FOToolState::ResizePressed : FOToolState::PointPressed);
        g.Release(QPoint(at.x, at.y));
        v.ClearSelection();
    }
}

TEST(Activation, RepaintsTheCornerSquareWithoutASelection) {
    ViewFixture f(400, 300);
    f.view->OnActivateView(false);
    f.view->repaints.clear();
    f.view->OnActivateView(true);
    ASSERT_EQ(f.view->repaints.size(), 1u);
    // The logical square (-3, -3)-(103, 103) grown by 2 pixels; at 100 % and no scrolling, in pixels.
    EXPECT_EQ(f.view->repaints[0], Rect(-5, -5, 105, 105));
    EXPECT_EQ(FOGetActiveView(), f.view.get());
    f.view->OnActivateView(true); // no change: no repaint
    EXPECT_EQ(f.view->repaints.size(), 1u);
}

TEST(Observer, LeavingTheModelDetachesTheView) {
    ViewFixture f;
    EXPECT_TRUE(f.model->HasObserver(f.view.get()));
    f.view->OnObserverUpdate(f.model.get(), FOHint::LeaveModel, nullptr);
    EXPECT_EQ(f.view->GetCurrentModel(), nullptr);
    EXPECT_FALSE(f.model->HasObserver(f.view.get()));
    f.view->PaintNow();
    f.view->InvalidateAll(false, false); // without a model nothing is invalidated
    f.view->RepaintRect(Rect(0, 0, 50, 50));
    EXPECT_TRUE(f.view->GetInvalidRegion().isEmpty());
    f.view->SetCurrentModel(nullptr); // ignored
    EXPECT_EQ(f.view->GetCurrentModel(), nullptr);
}

// Counts the repaints after an action that the view's update makes.
class ActionCountingView : public CFOMultiPageView {
public:
    void RepaintAfterAction(void* pAction) override {
        ++actionRepaints;
        CFOMultiPageView::RepaintAfterAction(pAction);
    }
    int actionRepaints = 0;
};

TEST(MultiPageView, ThePageChangeNoticeIsNoActionToRepaintAfter) {
    RegisterModelClasses();
    CFOMultiPageModelManager manager;
    manager.AddFirstModel();
    ActionCountingView view;
    view.resize(200, 100);
    view.SetModelManager(&manager);
    // The manager's hint 0 carries the new page model; handled as an action it would be read as one (the sanitised
    // build reports that).
    CFOMultiPageModel* second = manager.AddNewModel(QString());
    ASSERT_EQ(view.GetCurrentModel(), second);
    manager.SetCurrentModel(manager.GetModelAt(0));
    EXPECT_EQ(view.actionRepaints, 0);

    // The model's own hint 0 still repaints after its action.
    CFODataModel* page = view.GetCurrentModel();
    ASSERT_TRUE(page->CreateShape(FOShapeType::Rect, Rect(10, 10, 60, 60), QString()));
    EXPECT_EQ(view.actionRepaints, 1);
}

TEST(MultiPageView, FollowsTheManagerAndForgetsItWhenItGoesFirst) {
    RegisterModelClasses();
    auto manager = std::make_unique<CFOMultiPageModelManager>();
    CFOMultiPageModel* first = manager->AddFirstModel();
    auto view = std::make_unique<CFOMultiPageView>();
    view->resize(200, 100);
    view->SetModelManager(manager.get());
    EXPECT_EQ(view->GetCurrentModel(), first);
    EXPECT_TRUE(first->HasObserver(view.get()));

    CFOMultiPageModel* second = manager->AddNewModel(QString()); // selected: the view follows
    EXPECT_EQ(view->GetCurrentModel(), second);
    EXPECT_FALSE(first->HasObserver(view.get()));

    // The frame deletes the manager before its child view: the view lets go of both.
    manager.reset();
    EXPECT_EQ(view->GetModelManager(), nullptr);
    EXPECT_EQ(view->GetCurrentModel(), nullptr);
    view.reset(); // no use of the deleted manager (the sanitised build checks)
}

} // namespace
