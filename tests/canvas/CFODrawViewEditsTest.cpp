// The view's undoable edit operations: what each records (one step, or nothing when its precondition fails), the
// protection filters, delete and align.
#include "PointerGesture.h"

#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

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
    v.m_hitShape = rect;
    EXPECT_EQ(v.ScaleExtend(1.0, 1.0, 0), nullptr);
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    v.AddToSelection(rect);
    v.ResetPrimarySelection(); // the selection a recorded edit leaves
    const QByteArray before = RecordBytes(*f.model);
    ASSERT_NE(v.MoveShapes(list, 0, 1), nullptr);
    EXPECT_EQ(rect->GetBoundRect().TopLeft(), Point(10, 11));
    EXPECT_TRUE(f.model->IsModified());
    ASSERT_NE(v.ScaleExtend(2.0, 1.0, 0), nullptr);
    EXPECT_EQ(f.model->GetUndoCount(), 2);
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
    v.GetDeletableSelection(deletable);
    EXPECT_TRUE(deletable.IsEmpty());
    CFOCompList onlyGuarded(10);
    onlyGuarded.AddTail(guarded);
    v.DeleteShapes(onlyGuarded);
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(v.GetSelection().GetCount(), 1); // kept

    CFOCompList mixed(10);
    mixed.AddTail(a);
    mixed.AddTail(guarded);
    mixed.AddTail(b);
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
    SetFlag(b, FOProp::Locked);
    SetFlag(a, FOProp::AnchorMark);
    v.AlignTop(); // one movable shape
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    SetFlag(b, FOProp::Locked, false);
    SetFlag(a, FOProp::AnchorMark, false);
    v.AlignTop(); // no primary mark
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    v.AddToSelection(c);
    SetFlag(b, FOProp::AnchorMark);
    v.AlignTop();
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    for (CFODrawShape* s : {a, b, c})
        EXPECT_EQ(s->GetBoundRect().top, 30);
    v.AlignRight();
    for (CFODrawShape* s : {a, b, c})
        EXPECT_EQ(s->GetBoundRect().right, 100);
}

} // namespace
