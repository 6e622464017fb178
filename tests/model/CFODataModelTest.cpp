// The model's core: tab numbers, drawing order, observers and their hints, add and remove with undo through the rings
// (overflow included), clearing as one step, and canvas-property changes with undo.
#include "ModelTestSupport.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOPropertyTable.h"

#include "annotation/model/CFOAddCompsAction.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiModelPropAction.h"
#include "annotation/model/CFORemoveCompAction.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFORectShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Model : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void TearDown() override {
        model.reset();
        EXPECT_TRUE(TestShape::Alive().empty()); // nothing leaks once the model is gone
    }

    // A new shape at (x, y) of size 10 x 10, added through an undoable add action.
    TestShape* Add(int x, int y) {
        // Both corners are offset by the same 10, so Add(5, 5) gives (5, 5, 15, 15). Once added,
        // the shape is referenced by the model's list and by the add action on the undo ring,
        // which is why later tests call ClearUndoRedo before counting references.
        auto* pShape = new TestShape(platform::Rect(x, y, x + 10, y + 10));
        // EXPECT rather than ASSERT, so the pointer is still returned when adding fails and the
        // test goes on to report the later effects.
        EXPECT_TRUE(model->AddShapeWithUndo(pShape));
        return pShape;
    }
    // Walks the list from head to tail, so the result runs from the bottom of the drawing order to
    // the top. BringToFront puts a shape last, and FindShapeAt prefers later shapes.
    std::vector<CFODrawShape*> Order() const {
        std::vector<CFODrawShape*> order;
        CFOCompList::POSITION pos = model->GetShapes().GetHeadPosition();
        // GetNext returns the shape at pos and advances pos; the loop ends when pos comes back
        // null after the tail.
        while (pos)
            order.push_back(model->GetShapes().GetNext(pos));
        return order;
    }
    std::vector<int> Tabs() const {
        std::vector<int> tabs;
        for (CFODrawShape* pShape : Order())
            tabs.push_back(static_cast<TestShape*>(pShape)->TabOrder());
        return tabs;
    }

    // Each test starts from a new, empty model; the tab-number test replaces it once per case.
    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
};

TEST_F(Model, NewModelIsEmptyWithCanvasPropertiesAndUnmodified) {
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_NE(model->GetFormProperties(), nullptr);
    EXPECT_EQ(model->GetMaxTabOrder(), 0);
    EXPECT_FALSE(model->IsModified());
    EXPECT_FALSE(model->CanUndo());
    ASSERT_NE(model->GetFormShape(), nullptr);
    // A new model already has a form shape, and it carries four points.
    EXPECT_EQ(model->GetFormShape()->GetPointCount(), 4);
}

TEST_F(Model, TabNumbersFollowAddsAndCloseUpOnRemoval) {
    TestShape* a = new TestShape(platform::Rect(0, 0, 10, 10));
    TestShape* b = new TestShape(platform::Rect(0, 0, 10, 10));
    TestShape* c = new TestShape(platform::Rect(0, 0, 10, 10));
    for (TestShape* p : {a, b, c})
        ASSERT_TRUE(model->AddShape(p));
    // Each plain AddShape takes the next number, one above the largest, starting from 1.
    EXPECT_EQ(Tabs(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(model->IsModified());
    // A shape already in the list is refused rather than added a second time.
    EXPECT_FALSE(model->AddShape(a)); // listed once only
    EXPECT_FALSE(model->AddShape(nullptr));

    ASSERT_TRUE(model->RemoveShape(b));
    EXPECT_FALSE(TestShape::IsAlive(b)); // the list held its only reference
    // Removing b closes the gap: c moves from 3 down to 2 instead of leaving 2 unused.
    EXPECT_EQ(Tabs(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(model->RemoveShape(nullptr));
    TestShape* d = new TestShape(platform::Rect(0, 0, 10, 10));
    ASSERT_TRUE(model->AddShape(d));
    // With tabs {1, 2} left, the next add takes 2 + 1 = 3.
    EXPECT_EQ(d->TabOrder(), 3);
    EXPECT_EQ(model->GetMaxTabOrder(), 3);

    // Swapping a tab number with the shape that holds it.
    EXPECT_EQ(model->SetTabOrder(1, d), a);
    EXPECT_EQ(Tabs(), (std::vector<int>{3, 2, 1}));
    // No shape holds 9, so there is no one to trade with and null comes back.
    EXPECT_EQ(model->SetTabOrder(9, d), nullptr);
}

// The model keeps its largest tab number between adds; every way a number can change behind its back must still
// give the next add the number one above the true largest.
TEST_F(Model, NextTabNumberFollowsNumbersChangedOutsideTheModel) {
    // One way to disturb the numbering, plus the number the next add must get. Every case starts
    // from three shapes numbered 1 to 3, and top is the one holding 3.
    struct Case {
        const char* name;
        std::function<void(CFODataModel&, TestShape* top)> change;
        int expectedNext;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](CFODataModel&, TestShape*) {}, 4},
        {"number set on a listed shape", [](CFODataModel&, TestShape* top) { top->SetInt(FOProp::TabOrder, 40); },
         41},
        {"largest lowered", [](CFODataModel&, TestShape* top) { top->SetInt(FOProp::TabOrder, 0); }, 3},
        {"style record replaced",
         [](CFODataModel&, TestShape* top) {
             // The new record is built with a hand-filled FO_VALUE and handed over through
             // AddPropertiesTake. Its 9 must still be seen, so the next add gets 10.
             top->RemoveProperties(FORecordId::Style);
             auto props = std::make_unique<CFOCompProperties>();
             FO_VALUE v;
             v.m_nType = FOValueKind::Int;
             v.m_nValue = 9;
             props->SetValue(FOProp::TabOrder, v);
             top->AddPropertiesTake(std::move(props));
         },
         10},
        {"style record replaced in place",
         [](CFODataModel&, TestShape* top) {
             // ReplaceProperties is given a stack record, and the shape ends up with tab 12, so
             // the next add gets 13.
             CFOCompProperties props;
             props.SetValue(FOProp::TabOrder, FOIntValue(12));
             top->ReplaceProperties(props);
         },
         13},
        {"style record assigned",
         [](CFODataModel&, TestShape* top) {
             CFOCompProperties props;
             props.SetValue(FOProp::TabOrder, FOIntValue(20));
             *static_cast<CFOCompProperties*>(top->FindProperties(FORecordId::Style)) = props;
         },
         21},
        {"records made, copied and dropped beside the model",
         [](CFODataModel&, TestShape*) {
             // None of these records or the stack shape ever joins the model, so their 50 and 60
             // must not count; the next add stays at 4. outside is destroyed when the lambda
             // returns, before TearDown checks for leaks.
             CFOCompProperties props;
             props.SetValue(FOProp::TabOrder, FOIntValue(50));
             const CFOCompProperties copy(props);
             TestShape outside(platform::Rect(0, 0, 5, 5));
             outside.SetInt(FOProp::TabOrder, 60);
         },
         4},
        {"top shape taken off the list directly",
         [](CFODataModel& m, TestShape* top) { m.GetShapes().RemoveAt(m.GetShapes().Find(top)); }, 3},
        {"removed through the model", [](CFODataModel& m, TestShape* top) { m.RemoveShape(top); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new model destroys the one from the previous case, releasing every shape
        // still listed there.
        model = std::make_unique<CFODataModel>();
        TestShape* top = nullptr;
        for (int i = 0; i < 3; ++i) {
            top = new TestShape(platform::Rect(0, 0, 10, 10));
            ASSERT_TRUE(model->AddShape(top));
        }
        // Without this extra reference, the two removal cases would delete top inside change(),
        // and the later Release would touch freed memory.
        top->AddRef(); // kept alive through a removal
        ASSERT_EQ(model->GetMaxTabOrder(), 3);
        // The lowered-number case is expected to give 3: the remaining numbers are 1, 2 and 0, so
        // 2 + 1.
        c.change(*model, top);
        auto* pNext = new TestShape(platform::Rect(0, 0, 10, 10));
        ASSERT_TRUE(model->AddShape(pNext));
        EXPECT_EQ(pNext->TabOrder(), c.expectedNext);
        EXPECT_EQ(model->GetMaxTabOrder(), c.expectedNext);
        EXPECT_FALSE(model->AddShape(pNext)); // listed once only, whatever happened before
        // Balances the AddRef above. In the two removal cases this drops the last reference and
        // frees top, so nothing stays alive across cases.
        top->Release();
    }
}

TEST_F(Model, ReorderMovesOneShapeAndKeepsAShapeHeldOnlyByTheList) {
    TestShape* a = Add(0, 0);
    TestShape* b = Add(0, 0);
    TestShape* c = Add(0, 0);
    // Dropping the add actions leaves the list as the only holder, with a reference count of 1.
    // Any move that took a shape off the list for a while, without holding it, would delete it.
    model->ClearUndoRedo(); // now the model's list holds each shape's only reference
    ASSERT_EQ(c->GetRefCount(), 1);

    struct Step {
        // Pointer to one of the four move members, so one loop can drive every kind of move.
        bool (CFODataModel::*move)(CFODrawShape*);
        CFODrawShape* shape;
        std::vector<CFODrawShape*> expected;
    };
    // Trace from {a, b, c}. SendToBack c gives {c, a, b}. BringForward c swaps it with its upper
    // neighbour: {a, c, b}. BringToFront a gives {c, b, a}, and SendBackward a gives {c, a, b}.
    // The last two moves find b already on top and c already at the bottom. Every step, including
    // the ones that change nothing, is expected to return true.
    const Step steps[] = {
        {&CFODataModel::BringForward, c, {a, b, c}}, // already on top
        {&CFODataModel::SendBackward, a, {a, b, c}}, // already at the bottom
        {&CFODataModel::SendToBack, c, {c, a, b}},   {&CFODataModel::BringForward, c, {a, c, b}},
        {&CFODataModel::BringToFront, a, {c, b, a}}, {&CFODataModel::SendBackward, a, {c, a, b}},
        {&CFODataModel::BringToFront, b, {c, a, b}}, {&CFODataModel::SendToBack, c, {c, a, b}},
    };
    for (const Step& step : steps) {
        // The extra parentheses are needed because a call binds tighter than ->*.
        EXPECT_TRUE((model.get()->*step.move)(step.shape));
        EXPECT_EQ(Order(), step.expected);
    }
    for (TestShape* p : {a, b, c}) {
        EXPECT_TRUE(TestShape::IsAlive(p));
        // After all eight moves, each shape is still alive with the same single reference.
        EXPECT_EQ(p->GetRefCount(), 1);
    }
    // A stack shape that was never listed: moving it, or moving null, must fail rather than insert
    // it.
    TestShape outsider(platform::Rect(0, 0, 1, 1));
    EXPECT_FALSE(model->BringToFront(&outsider));
    EXPECT_FALSE(model->SendToBack(nullptr));
    // The index counts from the head starting at 0; the final order is {c, a, b}, so a is at 1.
    EXPECT_EQ(model->GetShapeIndex(a), 1);
    EXPECT_EQ(model->GetShapeIndex(&outsider), -1);
}

TEST_F(Model, ObserversGetTheHintsAlsoWhenOneLeavesDuringItsUpdate) {
    RecordingObserver leaver, second, third;
    leaver.pLeaveFrom = model.get(); // leaves during its first update
    // second is registered twice and null once, yet the count is 3, so duplicates and null are
    // ignored.
    for (RecordingObserver* p : {&leaver, &second, &third, &second})
        model->AddObserver(p);
    model->AddObserver(nullptr);
    EXPECT_EQ(model->GetObserverCount(), 3);

    Add(0, 0);
    ASSERT_EQ(leaver.calls.size(), 1u);
    EXPECT_EQ(leaver.calls[0].hint, FOHint::ActionDone);
    // An undoable add tells each observer ActionDone, with the recorded action as the parameter
    // and the model as the source.
    EXPECT_EQ(leaver.calls[0].param, model->PeekUndo());
    EXPECT_EQ(leaver.calls[0].source, static_cast<platform::SerializableObject*>(model.get()));
    ASSERT_EQ(second.calls.size(), 1u);
    ASSERT_EQ(third.calls.size(), 1u);
    // leaver took itself off during its own update, and second and third were still called once
    // each. Removing an observer mid-round does not skip the one after it.
    EXPECT_FALSE(model->HasObserver(&leaver));

    // Undo and redo tell with hint 0 and the inverse / the copy, which are not the recorded action.
    model->Undo();
    model->Redo();
    // third now has three calls: the add, the undo and the redo.
    ASSERT_EQ(third.calls.size(), 3u);
    EXPECT_EQ(third.calls[1].hint, FOHint::ActionDone);
    EXPECT_NE(third.calls[1].param, nullptr);

    // An observer that makes a later one leave: the later one is not called in that round.
    second.pLeaveFrom = model.get();
    second.pAlsoRemove = &third;
    model->ResetContent();
    EXPECT_EQ(second.calls.back().hint, FOHint::RepaintAll);
    // third was removed before its turn, so it gets nothing from ResetContent and keeps its three
    // earlier calls.
    EXPECT_EQ(third.calls.size(), 3u);
    EXPECT_EQ(model->GetObserverCount(), 1);
    model->RemoveAllObservers(); // the views go before the model
}

// On 3086 the shapes must still be there; the observer leaves the model as a view does.
class LeavingView : public CFOObserver {
public:
    // Only LeaveModel matters: it records how many test shapes are alive at that moment and then
    // detaches. Every hint is answered with 1.
    int OnObserverUpdate(platform::SerializableObject*, int nHint, void*) override {
        if (nHint == FOHint::LeaveModel) {
            shapesAlive = static_cast<int>(TestShape::Alive().size());
            // Removing itself here is a removal during notification, which the model must survive,
            // as the observers test shows.
            model->RemoveObserver(this);
            model = nullptr;
        }
        return 1;
    }
    CFODataModel* model = nullptr;
    // Stays -1 unless LeaveModel is received.
    int shapesAlive = -1;
};

TEST_F(Model, DestructionTellsObserversBeforeAnyShapeIsReleased) {
    LeavingView view, other;
    view.model = other.model = model.get();
    model->AddObserver(&view);
    model->AddObserver(&other);
    Add(0, 0);
    Add(5, 5);
    // Destroying the model is what sends LeaveModel. Both views must see both shapes still alive,
    // so the notice comes before the list and the undo ring let go of them.
    model.reset();
    EXPECT_EQ(view.shapesAlive, 2);
    EXPECT_EQ(other.shapesAlive, 2);
    EXPECT_EQ(view.model, nullptr);
}

TEST_F(Model, ThreeHundredAddsUndoAndRedoThroughTheRings) {
    std::vector<TestShape*> shapes;
    for (int i = 0; i < 300; ++i)
        shapes.push_back(Add(i, i));
    // The undo ring keeps at most 256 actions, so the first 300 - 256 = 44 add actions were
    // dropped.
    EXPECT_EQ(model->GetUndoCount(), 256);
    EXPECT_EQ(shapes[0]->GetRefCount(), 1); // its add action fell off the ring; the model still holds it
    // shapes[299] is held twice: by the list and by its add action still on the ring.
    EXPECT_EQ(shapes[299]->GetRefCount(), 2);

    int nUndone = 0;
    // Undo returns null once the ring is empty, which ends the loop.
    while (model->Undo())
        ++nUndone;
    EXPECT_EQ(nUndone, 256);
    // The 256 undos take back adds 45 to 300, leaving the first 44 shapes, numbered 1 to 44.
    EXPECT_EQ(model->GetShapeCount(), 44);
    EXPECT_EQ(model->GetMaxTabOrder(), 44);
    EXPECT_TRUE(TestShape::IsAlive(shapes[299])); // held by its action on the redo ring

    // The shapes re-added by the redos are numbered again from 45, so the newest ends at 300 and
    // on top.
    model->RedoSteps(256);
    EXPECT_EQ(model->GetShapeCount(), 300);
    EXPECT_EQ(model->GetShapes().GetTail(), shapes[299]);
    EXPECT_EQ(Tabs().back(), 300);
}

TEST_F(Model, RemovedShapeLivesUntilItsActionFallsOffTheRing) {
    TestShape* victim = Add(0, 0);
    model->ClearUndoRedo();
    // unique_ptr frees the action if an ASSERT stops the test before ownership passes. After a
    // successful Execute the model keeps the action, so it is released from the unique_ptr.
    auto pRemove = std::make_unique<CFORemoveCompAction>(model.get(), victim);
    ASSERT_TRUE(model->Execute(pRemove.get()));
    pRemove.release();
    EXPECT_EQ(model->PeekUndo()->GetDescription(), "Remove Shape");
    // The list no longer holds victim, but the recorded removal does.
    EXPECT_TRUE(TestShape::IsAlive(victim));

    {
        // Removing it again finds nothing: not recorded.
        CFORemoveCompAction again(model.get(), victim);
        // A failed Execute records nothing, so a stack action is fine here; it is destroyed at the
        // closing brace.
        EXPECT_FALSE(model->Execute(&again));
        EXPECT_EQ(model->GetUndoCount(), 1);
    }

    // The removal plus 255 adds make 256 actions, which fills the ring without evicting anything.
    for (int i = 0; i < 255; ++i)
        Add(20, 20);
    EXPECT_TRUE(TestShape::IsAlive(victim));
    Add(20, 20); // the 257th recorded action evicts the removal
    EXPECT_FALSE(TestShape::IsAlive(victim));
}

TEST_F(Model, ShapeActionHoldsOneReferenceOnWhicheverShapeItNames) {
    TestShape* a = Add(0, 0);
    TestShape* b = Add(0, 0);
    model->ClearUndoRedo();
    {
        CFORemoveCompAction action(model.get(), a);
        // Creating the action adds one reference to the shape it names, on top of the list's one.
        EXPECT_EQ(a->GetRefCount(), 2);
        action.SetShape(a); // the same shape: unchanged
        EXPECT_EQ(a->GetRefCount(), 2);
        action.SetShape(b);
        // Naming another shape releases the old one and takes a reference on the new one.
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(b->GetRefCount(), 2);
        EXPECT_EQ(action.GetShape(), b);
    }
    // Destroying the action released its reference on b.
    EXPECT_EQ(b->GetRefCount(), 1);
}

TEST_F(Model, ClearAllIsOneStepBroughtBackWhereTheShapesWere) {
    EXPECT_FALSE(model->ClearAll()); // empty: nothing recorded
    EXPECT_FALSE(model->CanUndo());

    TestShape* a = Add(0, 0);
    TestShape* kept = Add(0, 0);
    TestShape* c = Add(0, 0);
    TestShape* d = Add(0, 0);
    // A shape protected from deletion is left in place by ClearAll.
    kept->SetFlag(FOProp::ProtectDelete, true);
    const int nBefore = model->GetUndoCount();

    ASSERT_TRUE(model->ClearAll());
    EXPECT_EQ(Order(), (std::vector<CFODrawShape*>{kept}));
    EXPECT_EQ(model->GetUndoCount(), nBefore + 1);
    // The removal of the three shapes is recorded as a single DirectMacro action, so one Undo puts
    // all three back.
    EXPECT_EQ(model->PeekUndo()->GetType(), FOActionType::DirectMacro);

    ASSERT_TRUE(model->Undo());
    // Each shape comes back at its old place in the drawing order, not appended after kept, and
    // with tabs 1 to 4 again.
    EXPECT_EQ(Order(), (std::vector<CFODrawShape*>{a, kept, c, d}));
    EXPECT_EQ(Tabs(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(Order(), (std::vector<CFODrawShape*>{kept}));

    // Only protected shapes left: nothing to clear, nothing recorded.
    const int nAfter = model->GetUndoCount();
    EXPECT_FALSE(model->ClearAll());
    EXPECT_EQ(model->GetUndoCount(), nAfter);
}

TEST_F(Model, NewActionAfterUndoDropsTheRemovalButNotTheShapesBackInTheModel) {
    TestShape* a = Add(0, 0);
    TestShape* b = Add(0, 0);
    ASSERT_TRUE(model->ClearAll());
    ASSERT_TRUE(model->Undo());
    // Recording a new action empties the redo ring and deletes the undone removal. a and b are
    // back in the list, so they must survive that deletion; the count is 2 + 1 = 3.
    Add(50, 50); // empties the redo ring, deleting the removal
    EXPECT_FALSE(model->CanRedo());
    EXPECT_TRUE(TestShape::IsAlive(a));
    EXPECT_TRUE(TestShape::IsAlive(b));
    EXPECT_EQ(model->GetShapeCount(), 3);
}

TEST_F(Model, ClearingThenEmptyingTheRingsCannotBeUndone) {
    TestShape* a = Add(0, 0);
    RecordingObserver view;
    model->AddObserver(&view);
    // As the viewer clears its annotation.
    ASSERT_TRUE(model->ClearAll());
    model->NotifyObservers(FOHint::RepaintAll, nullptr);
    // a is held only by the recorded clear. Dropping the rings frees it, so the clear can never be
    // undone.
    model->ClearUndoRedo();
    EXPECT_FALSE(model->CanUndo());
    EXPECT_FALSE(model->CanRedo());
    EXPECT_EQ(model->Undo(), nullptr);
    EXPECT_FALSE(TestShape::IsAlive(a));
    EXPECT_EQ(view.calls.back().hint, FOHint::RepaintAll);

    // ResetContent does the same in one call.
    Add(0, 0);
    // ResetContent also empties the list and the rings and sends RepaintAll, so this second shape
    // is freed at once.
    model->ResetContent();
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_FALSE(model->CanUndo());
    EXPECT_EQ(view.calls.back().hint, FOHint::RepaintAll);
    EXPECT_TRUE(TestShape::Alive().empty());
    model->RemoveObserver(&view);
}

TEST_F(Model, ListActionsCoverTheirShapesAndFailWhenNothingChanges) {
    auto* a = new TestShape(platform::Rect(0, 0, 10, 10));
    auto* b = new TestShape(platform::Rect(20, 20, 30, 30));
    a->SetInt(FOProp::LineWidth, 2);
    b->SetInt(FOProp::LineWidth, 2);
    CFODataModel::ShapeList list;
    list.AddTail(a);
    list.AddTail(b);

    auto pAdd = std::make_unique<CFOAddCompsAction>(model.get(), list);
    ASSERT_TRUE(model->Execute(pAdd.get()));
    // The union of (0, 0, 10, 10) and (20, 20, 30, 30) is (0, 0, 30, 30). Widening it by each
    // shape's line width of 2 gives (-2, -2, 32, 32).
    EXPECT_EQ(pAdd->GetInvalidRect(), platform::Rect(-2, -2, 32, 32));
    EXPECT_EQ(pAdd->GetDescription(), "Add Shape");
    pAdd.release();

    // Every listed shape is already present, so the action changes nothing, fails and is not
    // recorded.
    CFOAddCompsAction again(model.get(), list); // all present already
    EXPECT_FALSE(model->Execute(&again));

    auto pRemove = std::make_unique<CFORemoveCompsAction>(model.get(), list);
    ASSERT_TRUE(model->Execute(pRemove.get()));
    pRemove.release();
    CFORemoveCompsAction none(model.get(), list); // none of them is in the model any more
    EXPECT_FALSE(model->Execute(&none));
    // Only the successful add and removal were recorded.
    EXPECT_EQ(model->GetUndoCount(), 2);
}

TEST_F(Model, AddingAListNamesEachNewShapeByItsOwnTypeAndRenumbersThoseAlreadyIn) {
    // With name numbering on, shapes added as a list are given names numbered per shape type.
    model->SetNameNumbering(true);
    auto* pFirst = new CFORectShape;
    pFirst->Create(platform::Rect(0, 0, 10, 10), QString());
    ASSERT_TRUE(model->AddShape(pFirst));
    pFirst->SetPropValue(FOProp::ObjectName, FOStringValue(model->GetUniqueName(FOShapeType::Rect)));
    auto* pSecond = Add(20, 0); // tab 2
    auto* pRect = new CFORectShape;
    pRect->Create(platform::Rect(40, 0, 50, 10), QString());
    pRect->SetPropValue(FOProp::ObjectName, FOStringValue("pasted"));
    auto* pEllipse = new CFOEllipseShape;
    pEllipse->Create(platform::Rect(60, 0, 70, 10), QString());
    CFODataModel::ShapeList list;
    // A shape already in the model is moved to the end of the numbering, not listed twice, and
    // left out of the returned count.
    list.AddTail(pFirst); // already in: renumbered, not listed again, not counted
    list.AddTail(pRect);
    list.AddTail(pEllipse);

    EXPECT_EQ(model->AddShapes(list), 2);
    // pRect and pEllipse are appended in list order. pFirst stays at the head even though it is
    // renumbered.
    EXPECT_EQ(Order(), (std::vector<CFODrawShape*>{pFirst, pSecond, pRect, pEllipse}));
    auto tab = [](const CFODrawShape* p) {
        FO_VALUE value;
        // -1 when the shape has no tab number.
        return p->GetPropValue(value, FOProp::TabOrder) ? value.m_nValue : -1;
    };
    // pSecond keeps 2. The renumbered pFirst takes 3, then the new shapes take 4 and 5, following
    // the list order.
    EXPECT_EQ(tab(pFirst), 3);
    EXPECT_EQ(tab(pRect), 4);
    EXPECT_EQ(tab(pEllipse), 5);
    auto name = [](const CFODrawShape* p) {
        FO_VALUE value;
        return p->GetPropValue(value, FOProp::ObjectName) ? value.m_strValue : QString();
    };
    // Numbered after the rectangle already in the model; the ellipse by its own type.
    EXPECT_EQ(name(pRect), model->GetTypeNamePrefix(FOShapeType::Rect) + "2");
    EXPECT_EQ(name(pEllipse), model->GetTypeNamePrefix(FOShapeType::Ellipse) + "1");
    EXPECT_TRUE(model->IsModified());
}

TEST_F(Model, CanvasPropertyChangeUndoesAndRecordsNoSameValueOrUnknownProperty) {
    CFOFormProperties* pCanvas = model->GetFormProperties();
    const platform::COLORREF crOld = pCanvas->GetBackColor();
    // The color goes first and a property id second; the change is applied at once and returned as
    // the action recorded on the undo ring.
    CFOMultiModelPropAction* pAction = model->SetModelColorProperty(0x123456, 2050);
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->GetType(), FOActionType::MultiModelProp);
    EXPECT_EQ(model->PeekUndo(), pAction);
    EXPECT_EQ(pCanvas->GetBackColor(), 0x123456u);

    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(pCanvas->GetBackColor(), crOld);
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(pCanvas->GetBackColor(), 0x123456u);

    const int nCount = model->GetUndoCount();
    // A change to the value already set, or to an id the canvas does not know, returns null and
    // records nothing, so the count stays nCount.
    EXPECT_EQ(model->SetModelColorProperty(0x123456, 2050), nullptr); // already so
    EXPECT_EQ(model->SetModelIntProperty(1, 9999), nullptr);          // no such property
    EXPECT_EQ(model->GetUndoCount(), nCount);

    // A fill type out of range is ignored by the canvas properties, and the change is still one step that changes
    // nothing, back and forth.
    const int nFillType = pCanvas->GetFillType();
    // Here a step is recorded even though the stored fill type never changes.
    ASSERT_NE(model->SetModelIntProperty(500, 2052), nullptr);
    EXPECT_EQ(model->GetUndoCount(), nCount + 1);
    EXPECT_EQ(pCanvas->GetFillType(), nFillType);
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(pCanvas->GetFillType(), nFillType);
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(pCanvas->GetFillType(), nFillType);
}

TEST_F(Model, DocumentTitleMarksUndoableChanges) {
    QString doc = QStringLiteral("Notes");
    // With nothing to undo, the model takes the given text as its title and reports that the title
    // was not marked.
    EXPECT_FALSE(model->UpdateDocumentTitle(doc));
    EXPECT_EQ(model->GetTitle(), "Notes");
    Add(0, 0);
    EXPECT_TRUE(model->UpdateDocumentTitle(doc));
    // Once there is an undoable change, the title gets " *" added.
    EXPECT_EQ(doc, "Notes *");
    model->SetTitle(QStringLiteral("Draft*"));
    EXPECT_TRUE(model->UpdateDocumentTitle(doc));
    // A title that already ends in '*' gets no second marker.
    EXPECT_EQ(doc, "Draft*");
}

TEST_F(Model, TopMostShapeUnderAPointFollowsTheDrawingOrder) {
    TestShape* a = Add(0, 0);     // (0, 0, 10, 10)
    TestShape* b = Add(5, 5);     // (5, 5, 15, 15), above a
    TestShape* c = Add(100, 100); // apart
    // (7, 7) lies inside both a and b; b was added later and is above, so it wins.
    EXPECT_EQ(model->FindShapeAt(7, 7, 0), b);
    EXPECT_EQ(model->FindShapeAt(105, 105, 0), c);
    EXPECT_EQ(model->FindShapeAt(300, 300, 0), nullptr);
    // Bringing a to the front makes it the one found at (7, 7).
    ASSERT_TRUE(model->BringToFront(a));
    EXPECT_EQ(model->FindShapeAt(7, 7, 0), a);
    // The undo reaches c's add rather than the reorder, so this BringToFront was not recorded as
    // an undo step.
    ASSERT_TRUE(model->Undo()); // removes c, the newest add
    EXPECT_EQ(model->FindShapeAt(105, 105, 0), nullptr);
}

} // namespace
