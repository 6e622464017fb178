// The view's undoable edit operations: what each records (one step, or nothing when its precondition fails), the
// protection filters, delete and align.
#include "PointerGesture.h"

#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// Each operation below acts on the hit shape or needs a nonzero offset, so with no hit shape or a
// (0, 0) move it returns no action and the undo count stays at 0.
TEST(EditOperations, PreconditionsThatRecordNothing) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* rect = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    CFOCompList list(10);
    list.AddTail(rect);
    v.m_hitShape = nullptr;
    struct Case {
        const char* name;
        std::function<bool()> op; // true when an action came back
    };
    const Case cases[] = {
        {"move by (0, 0)", [&] { return v.MoveShapes(list, 0, 0) != nullptr; }},
        {"point without hit shape", [&] { return v.SizeSpot(0, 5, 5) != nullptr; }},
        {"anchor without hit shape", [&] { return v.MoveAnchor(5, 5) != nullptr; }},
        {"resize without hit shape", [&] { return v.ScaleExtend(2.0, 2.0, 0) != nullptr; }},
        {"remove point without hit shape", [&] { return v.RemoveSpot(rect, 0) != nullptr; }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.op()) << c.name;
    // Even with a hit shape, scale factors of 1.0 and 1.0 change nothing, so no action comes back.
    v.m_hitShape = rect;
    EXPECT_EQ(v.ScaleExtend(1.0, 1.0, 0), nullptr);
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    v.AddToSelection(rect);
    v.ResetPrimarySelection(); // the selection a recorded edit leaves
    // The snapshot is taken only after the selection is in the state a recorded edit leaves, so
    // after the two undos it can be compared byte for byte.
    const QByteArray before = RecordBytes(*f.model);
    ASSERT_NE(v.MoveShapes(list, 0, 1), nullptr);
    // A move by (0, 1) takes the top-left from (10, 10) to (10, 11).
    EXPECT_EQ(rect->GetBoundRect().TopLeft(), Point(10, 11));
    EXPECT_TRUE(f.model->IsModified());
    ASSERT_NE(v.ScaleExtend(2.0, 1.0, 0), nullptr);
    // The move and the scale are recorded as separate steps, one each.
    EXPECT_EQ(f.model->GetUndoCount(), 2);
    // Two undos take back the scale and then the move, in reverse order of recording.
    f.model->Undo();
    f.model->Undo();
    EXPECT_EQ(RecordBytes(*f.model), before);
}

TEST(EditOperations, DeleteSkipsProtectedShapesAndRecordsOneStep) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    auto* b = Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    auto* guarded = Add<CFORectShape>(*f.model, Rect(110, 10, 150, 50));
    SetFlag(guarded, FOProp::ProtectDelete);
    v.AddToSelection(guarded);
    CFOCompList deletable(10);
    // The only selected shape is protected from deletion, so it is filtered out and nothing
    // remains to delete.
    v.GetDeletableSelection(deletable);
    EXPECT_TRUE(deletable.IsEmpty());
    CFOCompList onlyGuarded(10);
    onlyGuarded.AddTail(guarded);
    v.DeleteShapes(onlyGuarded);
    // A list holding only protected shapes records no step and leaves the selection as it was.
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(v.GetSelection().GetCount(), 1); // kept

    CFOCompList mixed(10);
    mixed.AddTail(a);
    mixed.AddTail(guarded);
    mixed.AddTail(b);
    // From the mixed list only a and b go, in one step; the guarded shape stays, so one shape is
    // left.
    v.DeleteShapes(mixed);
    EXPECT_EQ(f.model->GetShapeCount(), 1);
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_TRUE(v.GetSelection().IsEmpty());
    f.model->Undo();
    EXPECT_EQ(f.model->GetShapeCount(), 3);
}

TEST(EditOperations, AlignNeedsTwoMovableShapesAndAPrimaryOne) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    auto* b = Add<CFORectShape>(*f.model, Rect(60, 30, 100, 70));
    auto* c = Add<CFORectShape>(*f.model, Rect(120, 50, 160, 90));
    v.AddToSelection(a);
    v.AddToSelection(b);
    // With b locked, a is the only movable shape, so AlignTop records nothing even though a
    // carries the primary mark.
    SetFlag(b, FOProp::Locked);
    SetFlag(a, FOProp::AnchorMark);
    v.AlignTop(); // one movable shape
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    SetFlag(b, FOProp::Locked, false);
    SetFlag(a, FOProp::AnchorMark, false);
    // Two movable shapes but no shape with AnchorMark: without a primary shape, still no step.
    v.AlignTop(); // no primary mark
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    v.AddToSelection(c);
    SetFlag(b, FOProp::AnchorMark);
    // b is the primary shape, so every top moves to b's top of 30 in one step.
    v.AlignTop();
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    for (CFODrawShape* s : {a, b, c})
        EXPECT_EQ(s->GetBoundRect().top, 30);
    // AlignRight also aligns to b, whose right edge is 100.
    v.AlignRight();
    for (CFODrawShape* s : {a, b, c})
        EXPECT_EQ(s->GetBoundRect().right, 100);
}

// Two rectangles joined by a straight link from the first one's centre port to the second one's; the link is made
// outside the undo rings.
struct LinkedPair {
    explicit LinkedPair(CFODataModel& model) {
        from = Add<CFORectShape>(model, Rect(20, 20, 80, 60));
        to = Add<CFORectShape>(model, Rect(200, 100, 260, 160));
        // The link is created with two (0, 0) points; its ends come from the ports it joins, as
        // the offset check further down shows.
        model.CreateLink(CFOLinkShape::ShapeType, {Point(0, 0), Point(0, 0)}, from->GetPortAt(0), to->GetPortAt(0), 0);
        // The test assumes the new link is the last shape in the model's list.
        link = dynamic_cast<CFOLinkShape*>(model.GetShapes().GetTail());
        // Clearing the rings means each test starts with an undo count of 0.
        model.ClearUndoRedo();
    }
    // StartOn and EndOn check both sides of the join, the link's port and the port's list of
    // links. StartOff and EndOff need both sides cleared, so a join broken on only one side fails
    // both checks.
    bool StartOn() const { return link->GetStartPort() == from->GetPortAt(0) && from->GetPortAt(0)->HasLink(link); }
    bool EndOn() const { return link->GetEndPort() == to->GetPortAt(0) && to->GetPortAt(0)->HasLink(link); }
    bool StartOff() const { return !link->GetStartPort() && !from->GetPortAt(0)->HasLink(link); }
    bool EndOff() const { return !link->GetEndPort() && !to->GetPortAt(0)->HasLink(link); }

    CFORectShape* from = nullptr;
    CFORectShape* to = nullptr;
    CFOLinkShape* link = nullptr;
};

TEST(EditOperations, DeleteBreaksTheLinkEndsOfWhatItRemovesInTheSameStep) {
    enum Which { From, To, Link };
    const struct {
        const char* name;
        std::vector<Which> deleted;
        // The number of BreakLink actions expected. Deleting the link together with the shape at
        // its start still breaks each end only once.
        int breaks;
        bool startOff;
        bool endOff;
    } cases[] = {
        {"the shape at the end", {To}, 1, false, true},
        {"the shape at the start", {From}, 1, true, false},
        {"the link", {Link}, 2, true, true},
        {"the link with the shape at its start: each end once", {From, Link}, 2, true, true},
        {"both shapes", {From, To}, 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        TestView& v = *f.view;
        LinkedPair pair(*f.model);
        ASSERT_NE(pair.link, nullptr);
        CFOCompList list(10);
        // The array is indexed by the Which values From, To and Link.
        CFODrawShape* const shapes[] = {pair.from, pair.to, pair.link};
        for (Which w : c.deleted)
            list.AddTail(shapes[w]);
        v.DeleteShapes(list);

        ASSERT_EQ(f.model->GetUndoCount(), 1);
        auto* macro = dynamic_cast<CFODirectActionMacro*>(f.model->PeekUndo());
        ASSERT_NE(macro, nullptr);
        std::vector<int> types;
        for (CFOBaseAction* child : macro->GetActions())
            types.push_back(child->GetType());
        // The expected step is one macro: the breaks first, then a single RemoveComps.
        std::vector<int> expected(c.breaks, FOActionType::BreakLink);
        expected.push_back(FOActionType::RemoveComps);
        EXPECT_EQ(types, expected); // the ends come off before the shapes go
        EXPECT_EQ(f.model->GetShapeCount(), 3 - int(c.deleted.size()));
        auto expectBroken = [&] {
            EXPECT_EQ(pair.StartOff(), c.startOff);
            EXPECT_EQ(pair.StartOn(), !c.startOff);
            EXPECT_EQ(pair.EndOff(), c.endOff);
            EXPECT_EQ(pair.EndOn(), !c.endOff);
        };
        expectBroken();

        ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(f.model->GetShapeCount(), 3);
        EXPECT_TRUE(pair.StartOn());
        EXPECT_TRUE(pair.EndOn());
        // Joined again, the link follows its ports.
        ASSERT_TRUE(f.model->OffsetShape(pair.to, 10, 0));
        f.model->NotifyPortsChanged(f.model->GetShapes());
        EXPECT_EQ(pair.link->GetPoint(pair.link->GetPointCount() - 1), Point(240, 130));
        // The shape is moved back so that the redo works on the geometry it recorded.
        ASSERT_TRUE(f.model->OffsetShape(pair.to, -10, 0));
        f.model->NotifyPortsChanged(f.model->GetShapes());

        ASSERT_TRUE(f.model->Redo());
        EXPECT_EQ(f.model->GetShapeCount(), 3 - int(c.deleted.size()));
        expectBroken();
    }
}

TEST(EditOperations, DeleteCommandLeavesNoLinkOnARemovedShape) {
    ViewFixture f;
    TestView& v = *f.view;
    LinkedPair pair(*f.model);
    ASSERT_TRUE(v.AddToSelection(pair.to));
    v.OnEditDelete();
    // OnEditDelete takes the selected target off the page and detaches the link's end from it.
    EXPECT_EQ(f.model->GetShapes().Find(pair.to), nullptr);
    EXPECT_TRUE(pair.EndOff());
    // The removed shape, no longer holding the link, moves alone: the link stays where it was.
    ASSERT_TRUE(f.model->Undo());
    ASSERT_TRUE(f.model->Redo());
    pair.to->Offset(50, 50);
    // The link stays where it was, (230, 130), because the removed shape's port no longer holds
    // it.
    pair.to->OnPortsChanged();
    EXPECT_EQ(pair.link->GetPoint(pair.link->GetPointCount() - 1), Point(230, 130));
}

} // namespace
