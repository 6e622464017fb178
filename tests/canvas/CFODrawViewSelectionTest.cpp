// The selection rules of the drawing view and the drag tracking with its NOTXOR outlines.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOShapeActorManager.h"
#include "annotation/canvas/CFOWndDC.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// The cases run in order against one view, so each expected count includes earlier adds; the
// duplicate case passes only because the plain case has already selected that shape.
TEST(Selection, AddRules) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* plain = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    auto* hidden = Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    auto* guarded = Add<CFORectShape>(*f.model, Rect(110, 10, 150, 50));
    SetFlag(hidden, FOProp::Visible, false);
    SetFlag(guarded, FOProp::ProtectSelect);
    struct Case {
        const char* name;
        CFODrawShape* shape;
        bool added;
        int count; // selection count afterwards
    };
    const Case cases[] = {
        {"null", nullptr, false, 0}, {"hidden", hidden, false, 0},   {"protected", guarded, false, 0},
        {"plain", plain, true, 1},   {"duplicate", plain, false, 1},
    };
    // Adding shapes to the model may queue repaints; clearing here means the check after the loop
    // sees only what the add calls produced.
    v.repaints.clear();
    for (const Case& c : cases) {
        EXPECT_EQ(v.AddToSelection(c.shape), c.added) << c.name;
        EXPECT_EQ(v.GetSelection().GetCount(), c.count) << c.name;
    }
    EXPECT_TRUE(v.repaints.empty()); // adding never repaints
    EXPECT_EQ(v.GetFirstSelectedShape(), plain);
    // A count of 2 shows the selection takes its own reference; clearing the selection must drop
    // it back to 1, as checked below.
    EXPECT_EQ(plain->GetRefCount(), 2); // the model's and the selection's

    v.ClearSelection(); // repaints what was selected
    EXPECT_EQ(v.repaints.size(), 1u);
    EXPECT_EQ(plain->GetRefCount(), 1);
    EXPECT_EQ(v.GetFirstSelectedShape(), nullptr);
    v.repaints.clear();
    v.ClearSelection(); // nothing selected: nothing repainted
    EXPECT_TRUE(v.repaints.empty());
}

TEST(Selection, SelectAllSkipsHiddenAndProtectedAndReturnsToTheSelectTool) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    auto* hidden = Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    auto* guarded = Add<CFORectShape>(*f.model, Rect(300, 200, 340, 240));
    auto* b = Add<CFORectShape>(*f.model, Rect(110, 10, 150, 50));
    SetFlag(hidden, FOProp::Visible, false);
    SetFlag(guarded, FOProp::ProtectSelect);
    SetFlag(a, FOProp::AnchorMark);
    SetFlag(b, FOProp::AnchorMark);
    // A rectangle tool, a nonzero shape type and the constrain flag are set beforehand so that the
    // reset done by SelectAll shows in the checks at the end.
    v.m_dragState = FODragState::RectangleReady;
    v.m_shapeType = 15;
    v.m_constrain = true;
    v.repaints.clear();

    v.SelectAll();
    ASSERT_EQ(v.GetSelection().GetCount(), 2);
    EXPECT_EQ(v.GetFirstSelectedShape(), a);
    // The sum of 1 expects the anchor mark to survive on just one of the two selected shapes;
    // GetPrimarySelection then names a.
    EXPECT_EQ(CFODrawView::GetShapeStyle(a, FOProp::AnchorMark) + CFODrawView::GetShapeStyle(b, FOProp::AnchorMark), 1);
    EXPECT_EQ(v.GetPrimarySelection(), a);
    // The repaint covers the protected shape too (it is visible), not the hidden one.
    ASSERT_EQ(v.repaints.size(), 1u);
    const int m = a->GetExtraMargin();
    // The visible shapes span 10..340 across and 10..240 down (a to guarded). The expected
    // rectangle grows that by 5 plus the shape's extra margin m on every side, so it runs from 5 -
    // m to 345 + m across.
    EXPECT_EQ(v.repaints[0], Rect(5 - m, 5 - m, 345 + m, 245 + m));
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_EQ(v.m_shapeType, 0);
    EXPECT_FALSE(v.m_constrain);
    EXPECT_EQ(v.GetCursorId(), FOCursorId::Arrow);
}

// The band of the "beside it" case starts at 201, one past the shape's right edge of 200, so
// touching edges count but a one-pixel gap does not. Reversed corners must behave like the
// normalized band.
TEST(Selection, RectangleQueryInsideAndOverlap) {
    ViewFixture f;
    auto* shape = Add<CFORectShape>(*f.model, Rect(100, 100, 200, 150));
    struct Case {
        const char* name;
        Rect band;
        bool inside, overlap;
    };
    const Case cases[] = {
        {"holds it", Rect(90, 90, 210, 160), true, true},
        {"edges on its edges", Rect(100, 100, 200, 150), true, true},
        {"cuts through it", Rect(150, 90, 250, 160), false, true},
        {"inside it", Rect(120, 110, 130, 120), false, true},
        {"beside it", Rect(201, 90, 260, 160), false, false},
        {"reversed corners", Rect(210, 160, 90, 90), true, true},
    };
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            // A fresh list for each query keeps the count and head from depending on earlier
            // calls.
            CFOCompList out(10);
            const int n = f.view->CollectShapesInRect(&out, c.band, inside);
            EXPECT_EQ(n, (inside ? c.inside : c.overlap) ? 1 : 0) << c.name << (inside ? " inside" : " overlap");
            EXPECT_TRUE(n == 0 || out.GetHead() == shape);
        }
    }
}

// Drag tracking: outlines are drawn with NOTXOR on the front image (the screen), or into the paint buffer as the
// viewer's live feedback does; each step erases the previous ones.
class Tracking : public ::testing::Test {
protected:
    // The 400 by 300 fixture is painted once, so the front image and the paint buffer hold a
    // settled picture before any outline is drawn.
    Tracking() : f(400, 300) {
        a = Add<CFORectShape>(*f.model, Rect(20, 20, 80, 60));
        b = Add<CFORectShape>(*f.model, Rect(120, 90, 200, 150));
        f.view->InvalidateAll(false, false);
        f.view->PaintNow();
        list.AddTail(a);
        list.AddTail(b);
    }
    ViewFixture f;
    CFORectShape* a = nullptr;
    CFORectShape* b = nullptr;
    CFOCompList list{10};
};

TEST_F(Tracking, TwoHundredStepsLeaveNoTrace) {
    TestView& v = *f.view;
    const QImage screen = *v.GetFrontImage();
    const QImage buffer = v.GetPaintBuffer();
    const Rect bounds = a->GetBoundRect();
    v.BeginTracking(&list);
    bool shown = false;
    for (int step = 1; step <= 200; ++step) {
        // Offsets wander over -30..59 across and -20..49 down; step 1 gives dx = -23 and dy = -7,
        // so moves go both ways and often overlap the previous outline.
        const int dx = (step * 7) % 90 - 30;
        const int dy = (step * 13) % 70 - 20;
        {
            // The inner scope ends this DC before the paint buffer is drawn into below.
            CFOWndDC dc(&v, true);
            v.EraseTracking(&dc);
            v.GetTracker().MoveTracking(&dc, dx, dy);
        }
        // The same step drawn into the buffer, as the live feedback does.
        platform::DeviceContext dc(const_cast<QImage*>(&v.GetPaintBuffer()));
        v.OnPrepareDC(&dc);
        // The first draw shows the outlines in the buffer; the second, with the same NOTXOR pen,
        // cancels them, so the buffer is back to its start after each step.
        v.GetTracker().DrawActors(&dc);
        // The front image is compared while the screen outlines from MoveTracking are still up.
        // This proves at least one step really drew something, so the final equality is not
        // trivially true.
        shown = shown || *v.GetFrontImage() != screen;
        v.GetTracker().DrawActors(&dc);
    }
    EXPECT_TRUE(shown);
    // After the last step both shapes' outlines are still on screen until the closing erase.
    EXPECT_EQ(v.GetTracker().GetDrawnCount(), 2);
    {
        CFOWndDC dc(&v, true);
        v.EraseTracking(&dc);
    }
    EXPECT_EQ(v.GetTracker().GetDrawnCount(), 0);
    EXPECT_EQ(*v.GetFrontImage(), screen);
    // The buffer is unchanged because every buffer draw was paired with a cancelling one.
    EXPECT_EQ(v.GetPaintBuffer(), buffer);
    v.EndTracking();
    EXPECT_EQ(a->GetBoundRect(), bounds); // the shapes themselves never moved
}

TEST_F(Tracking, NullStepDrawsNothingAndReplacingTheActorsForgetsTheOutlines) {
    TestView& v = *f.view;
    CFOShapeActorManager& t = v.GetTracker();
    const QImage screen = *v.GetFrontImage();
    t.SetShapes(&list);
    {
        CFOWndDC dc(&v, true);
        // A zero move and a unit scale with zero offsets are both expected to draw nothing and
        // record no outline.
        t.MoveTracking(&dc, 0, 0);
        t.ScaleTracking(&dc, 0, 0, 1.0, 1.0, 0);
    }
    EXPECT_EQ(t.GetDrawnCount(), 0);
    EXPECT_EQ(*v.GetFrontImage(), screen);
    {
        CFOWndDC dc(&v, true);
        t.MoveTracking(&dc, 10, 10);
    }
    ASSERT_EQ(t.GetDrawnCount(), 2);
    CFOCompList one(10);
    one.AddTail(a);
    t.SetShapes(&one); // the old actors are gone: so is the memory of their outlines
    EXPECT_EQ(t.GetDrawnCount(), 0);
    EXPECT_EQ(t.GetActorCount(), 1);
    {
        CFOWndDC dc(&v, true);
        // With the drawn count reset, erasing must not touch the screen using the replaced actors.
        t.EraseActors(&dc); // nothing left to erase (no use of the old actors)
    }
    // The view's own start of a drag erases what is still shown before it replaces the actors.
    {
        CFOWndDC dc(&v, true);
        t.MoveTracking(&dc, 5, 5);
    }
    v.BeginTracking(&list);
    EXPECT_EQ(t.GetActorCount(), 2);
    EXPECT_NE(*v.GetFrontImage(), screen); // the outline of the previous replaced actors stays until repainted
    // Only a full repaint removes the leftover outline and brings the screen back to its first
    // picture.
    v.InvalidateAll(false, false);
    v.PaintNow();
    EXPECT_EQ(*v.GetFrontImage(), screen);
    v.EndTracking();
}

TEST_F(Tracking, PointAndAnchorStepsWithoutActorsDoNothing) {
    TestView& v = *f.view;
    const QImage screen = *v.GetFrontImage();
    // Ending tracking first leaves the tracker with no actors. The point drag and every anchor
    // from 1 to 5 must then leave the screen and drawn count untouched.
    v.EndTracking();
    v.m_pressLogical = Point(20, 20);
    v.m_hitHandle = 0;
    v.TrackPointDrag(0, 60, 70);
    for (int anchor = 1; anchor <= 5; ++anchor)
        v.TrackAnchorDrag(anchor, 0, 60, 70);
    EXPECT_EQ(v.GetTracker().GetDrawnCount(), 0);
    EXPECT_EQ(*v.GetFrontImage(), screen);
}

TEST_F(Tracking, ShiftPointDragKeepsTheDominantAxis) {
    TestView& v = *f.view;
    auto* line = Add<CFOLineShape>(*f.model, Rect(250, 200, 350, 260));
    CFOCompList one(10);
    one.AddTail(line);
    v.BeginTracking(&one);
    v.m_hitHandle = 1;
    v.m_pressLogical = Point(350, 260);
    struct Case {
        Point client, offset;
    };
    // The press is at (350, 260). (370, 270) gives a raw offset of (20, 10), so x wins: (20, 0).
    // (355, 285) gives (5, 25), so y wins: (0, 25). (362, 272) gives a tie of (12, 12), and the
    // test expects the vertical axis: (0, 12).
    for (const Case c : {Case{{370, 270}, {20, 0}}, Case{{355, 285}, {0, 25}}, Case{{362, 272}, {0, 12}}}) {
        v.TrackPointDrag(FOMouseFlag::Shift, c.client.x, c.client.y);
        EXPECT_EQ(v.m_trackOffset, c.offset);
        // Handle 1 is the grabbed end, so its track point moves by the constrained offset, not by
        // the raw mouse delta.
        EXPECT_EQ(line->GetTrackPoint(1), Point(350, 260) + c.offset);
        EXPECT_EQ(v.GetTracker().GetDrawnCount(), 1);
    }
    EXPECT_EQ(v.GetCursorId(), FOCursorId::Drawing);
    // Erasing before EndTracking leaves no outline on the screen after the test.
    CFOWndDC dc(&v, true);
    v.EraseTracking(&dc);
    v.EndTracking();
}

TEST_F(Tracking, EachShapeScalesAboutItsOwnCorner) {
    TestView& v = *f.view;
    v.BeginTracking(&list);
    {
        CFOWndDC dc(&v, true);
        v.GetTracker().ScaleTracking(&dc, 0, 0, 1.5, 2.0, 0); // the top-left corner stays
    }
    // Shape a (20, 20, 80, 60) keeps its corner: width 60 * 1.5 = 90 gives right 110, and height
    // 40 * 2 = 80 gives bottom 100. Shape b grows the same way to 240 and 210.
    EXPECT_EQ(a->GetTrackBoundRect(), Rect(20, 20, 110, 100));
    EXPECT_EQ(b->GetTrackBoundRect(), Rect(120, 90, 240, 210));
    EXPECT_EQ(v.GetTracker().GetTrackingBounds(), Rect(20, 20, 240, 210));
    // GetBounds still reports the union of the untouched shapes, while the tracking bounds cover
    // the scaled outlines.
    EXPECT_EQ(v.GetTracker().GetBounds(), Rect(20, 20, 200, 150));
    // For the rectangle (-5, 0, 10, 7), handle 3 is expected at the right edge's middle, (10, 3),
    // with 7 / 2 rounded down. Index 42 is expected at the centre, (2, 3).
    EXPECT_EQ(CFOShapeActorManager::GetHandlePoint(Rect(-5, 0, 10, 7), 3), Point(10, 3));
    EXPECT_EQ(CFOShapeActorManager::GetHandlePoint(Rect(-5, 0, 10, 7), 42), Point(2, 3));
    CFOWndDC dc(&v, true);
    v.EraseTracking(&dc);
    v.EndTracking();
}

} // namespace
