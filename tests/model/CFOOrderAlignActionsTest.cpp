// Drawing-order and align actions, and the drawing order after undoing a delete: every undo puts the shapes back
// where they were in the drawing order (a highlighter under a text stays under it), redo repeats the step; the align
// offsets by kind; the texts by kind.
#include "ActionTestSupport.h"

#include "annotation/model/CFOAlignAction.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOInsertCompsAction.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFOOrderAction.h"
#include "annotation/model/CFOOrderSingleAction.h"
#include "annotation/model/CFORemoveCompAction.h"
#include "annotation/model/CFORemoveCompsAction.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

using platform::Rect;

class OrderActions : public ActionTest {
protected:
    // Five shapes bottom to top: a highlighter stroke, the text it marks, and three others.
    void SetUp() override {
        highlighter = Add(Rect(0, 0, 50, 10));
        text = Add(Rect(0, 0, 50, 10));
        c = Add(Rect(10, 10, 20, 20));
        d = Add(Rect(30, 30, 40, 40));
        e = Add(Rect(50, 50, 60, 60));
    }
    CFOOrderAction* MakeOrder(std::initializer_list<CFODrawShape*> shapes, int nKind) {
        auto* pMacro = new CFOOrderAction(model.get());
        for (CFODrawShape* p : shapes)
            pMacro->AddShape(p, nKind);
        return pMacro;
    }

    // Tab numbers in drawing order.
    std::vector<int> Tabs() const {
        std::vector<int> tabs;
        for (CFODrawShape* p : Order())
            tabs.push_back(static_cast<TestShape*>(p)->TabOrder());
        return tabs;
    }

    TestShape* highlighter = nullptr;
    TestShape* text = nullptr;
    TestShape* c = nullptr;
    TestShape* d = nullptr;
    TestShape* e = nullptr;
};

TEST_F(OrderActions, UndoPutsEveryShapeBackWhereItWas) {
    const std::vector<CFODrawShape*> start = Order();
    const struct {
        std::vector<CFODrawShape*> shapes;
        int kind;
    } steps[] = {
        {{highlighter}, CFOOrderSingleAction::BringToFront},
        {{text}, CFOOrderSingleAction::BringToFront},
        {{d}, CFOOrderSingleAction::SendToBack},
        {{c}, CFOOrderSingleAction::BringForward},
        {{d}, CFOOrderSingleAction::SendBackward},
        {{highlighter, d}, CFOOrderSingleAction::BringToFront},
        {{e}, CFOOrderSingleAction::BringForward},           // already on top: nothing moves
        {{highlighter}, CFOOrderSingleAction::SendBackward}, // already at the bottom
    };
    const std::vector<std::vector<CFODrawShape*>> expected = {
        {text, c, d, e, highlighter},
        {highlighter, c, d, e, text},
        {d, highlighter, text, c, e},
        {highlighter, text, d, c, e},
        {highlighter, text, d, c, e},
        {text, c, e, highlighter, d},
        start,
        start,
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        auto* pMacro = new CFOOrderAction(model.get());
        for (CFODrawShape* p : steps[i].shapes)
            pMacro->AddShape(p, steps[i].kind);
        ASSERT_TRUE(model->Execute(pMacro));
        EXPECT_EQ(Order(), expected[i]);
        ASSERT_TRUE(model->Undo());
        EXPECT_EQ(Order(), start);
        ASSERT_TRUE(model->Redo());
        EXPECT_EQ(Order(), expected[i]);
        ASSERT_TRUE(model->Undo());
    }
}

TEST_F(OrderActions, KindTurnsIntoItsOppositeAndNamesIt) {
    CFOOrderSingleAction single(model.get(), text);
    single.SetKind(CFOOrderSingleAction::BringToFront);
    EXPECT_EQ(single.GetDescription(), "Bring Shape To Front");
    ASSERT_TRUE(single.Execute());
    EXPECT_EQ(single.GetDescription(), "Send Shapeto Back");
    EXPECT_EQ(single.GetKind(), CFOOrderSingleAction::SendToBack);
    EXPECT_EQ(single.GetExecutedKind(), CFOOrderSingleAction::BringToFront);

    const struct {
        int kind;
        int opposite;
        const char* text;
    } kinds[] = {{0, 0, "None action"},         {1, 2, "Bring Shape To Front"}, {2, 1, "Send Shapeto Back"},
                 {3, 4, "Bring Shape Forward"}, {4, 3, "Send Shape Backward"},  {9, 0, "*Unknown Action"}};
    for (const auto& k : kinds) {
        CFOOrderSingleAction action(model.get(), c);
        action.SetKind(k.kind);
        EXPECT_EQ(action.GetDescription(), k.text);
        ASSERT_TRUE(action.Execute());
        EXPECT_EQ(action.GetKind(), k.opposite);
    }
    // An order macro without children is refused; one step holds its shape while the model moves it.
    ExpectRefused(new CFOOrderAction(model.get()));
    auto* pMacro = MakeOrder({text}, 1);
    EXPECT_EQ(pMacro->GetDescription(), "Order Shape");
    pMacro->AddShape(text, 1); // a shape already listed is ignored
    pMacro->AddShape(nullptr, 1);
    EXPECT_EQ(pMacro->GetActions().size(), 1u);
    delete pMacro;
}

TEST_F(OrderActions, UndoingADeleteRestoresTheDrawingOrderAndTheTabNumbers) {
    const std::vector<CFODrawShape*> start = Order();
    // Tab numbers apart from the drawing order, so that their restoration is seen on its own.
    ASSERT_EQ(model->SetTabOrder(5, highlighter), e);
    const std::vector<int> tabs = Tabs();
    ASSERT_EQ(tabs, (std::vector<int>{5, 2, 3, 4, 1}));

    // One shape: the highlighter at the bottom must not come back over the text.
    auto* pOne = new CFORemoveCompAction(model.get(), highlighter);
    ASSERT_TRUE(model->Execute(pOne));
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Order(), start);
    EXPECT_EQ(Tabs(), tabs);
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(Order(), (std::vector<CFODrawShape*>{text, c, d, e}));
    ASSERT_TRUE(model->Undo());

    // Lists in any order and spread, inside the direct macro the canvas's delete command records.
    const std::vector<std::vector<CFODrawShape*>> deletes = {
        {highlighter, d}, {e, text, highlighter}, {d, c}, {highlighter, text, c, d, e}, {c}};
    for (const auto& list : deletes) {
        SCOPED_TRACE(list.size());
        CFOCompList selection;
        for (CFODrawShape* p : list)
            selection.AddTail(p);
        auto* pMacro = new CFODirectActionMacro(model.get());
        pMacro->AddAction(new CFORemoveCompsAction(model.get(), selection));
        ASSERT_TRUE(model->Execute(pMacro));
        EXPECT_EQ(model->GetShapeCount(), 5 - static_cast<int>(list.size()));
        ASSERT_TRUE(model->Undo());
        EXPECT_EQ(Order(), start);
        EXPECT_EQ(Tabs(), tabs);
        ASSERT_TRUE(model->Redo());
        ASSERT_TRUE(model->Undo());
        EXPECT_EQ(Order(), start);
        EXPECT_EQ(Tabs(), tabs);
    }
}

// Putting shapes back at their places as if each were moved in turn: the lowest position first from the top down to
// it; then the numbers opened up for each, lowest first (every other shape numbered at or above it takes one more).
void PlaceEachInTurn(CFODataModel& model, std::vector<std::pair<CFOInsertCompsAction::Place, CFODrawShape*>> shapes) {
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    for (const auto& [place, pShape] : shapes)
        if (place.index >= 0)
            CFOOrderSingleAction::MoveToIndex(&model, pShape, place.index);
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first.tab < b.first.tab; });
    for (const auto& [place, pShape] : shapes)
        if (place.tab > 0)
            static_cast<TestShape*>(pShape)->SetInt(FOProp::TabOrder, 0);
    for (const auto& [place, pShape] : shapes) {
        if (place.tab <= 0)
            continue;
        for (CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition(); pos;) {
            auto* pOther = static_cast<TestShape*>(model.GetShapes().GetNext(pos));
            if (pOther != pShape && pOther->TabOrder() >= place.tab)
                pOther->SetInt(FOProp::TabOrder, pOther->TabOrder() + 1);
        }
        static_cast<TestShape*>(pShape)->SetInt(FOProp::TabOrder, place.tab);
    }
}

// The undo of a removal puts the shapes back in one walk over the page: the same order and numbers as placing each in
// turn, for shapes listed in any order and spread over the page, and numbers repeated, missing or in gaps (a record
// may hold any).
TEST(RestorePlaces, GivesTheOrderAndNumbersOfPlacingEachInTurn) {
    RegisterModelClasses();
    std::mt19937 random(59);
    const auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int nCase = 0; nCase < 400; ++nCase) {
        SCOPED_TRACE(nCase);
        const int n = draw(1, 12);
        std::vector<int> tabs(n);
        for (int& tab : tabs)
            tab = draw(-1, n + 2);
        std::vector<int> back(n); // the shapes going back, in the order they were added on top
        std::iota(back.begin(), back.end(), 0);
        std::shuffle(back.begin(), back.end(), random);
        back.resize(draw(1, n));
        // Where the removal found them: their positions, and their numbers.
        std::vector<CFOInsertCompsAction::Place> places;
        for (int i : back)
            places.push_back({i, tabs[i]});

        CFODataModel models[2];
        std::vector<CFODrawShape*> shapes[2];
        for (int m = 0; m < 2; ++m) {
            for (int i = 0; i < n; ++i) {
                auto* pShape = new TestShape(Rect(i, i, i + 5, i + 5));
                ASSERT_TRUE(models[m].AddShape(pShape));
                pShape->SetInt(FOProp::TabOrder, tabs[i]);
                shapes[m].push_back(pShape);
            }
            for (int i : back)
                models[m].BringToFront(shapes[m][i]);
        }
        std::vector<std::pair<CFOInsertCompsAction::Place, CFODrawShape*>> expected, restored;
        for (size_t k = 0; k < back.size(); ++k) {
            expected.emplace_back(places[k], shapes[0][back[k]]);
            restored.emplace_back(places[k], shapes[1][back[k]]);
        }
        PlaceEachInTurn(models[0], expected);
        CFOInsertCompsAction::Restore(&models[1], restored);

        // Bottom to top: which shape (by its number of creation) and its tab number.
        std::vector<std::pair<int, int>> pages[2];
        for (int m = 0; m < 2; ++m) {
            for (CFOCompList::POSITION pos = models[m].GetShapes().GetHeadPosition(); pos;) {
                auto* pShape = static_cast<TestShape*>(models[m].GetShapes().GetNext(pos));
                const auto at = std::find(shapes[m].begin(), shapes[m].end(), pShape) - shapes[m].begin();
                pages[m].emplace_back(static_cast<int>(at), pShape->TabOrder());
            }
        }
        ASSERT_EQ(pages[1], pages[0]);
    }
}

// A shape that counts the reads of its tab number.
class TabCountingShape : public TestShape {
public:
    using TestShape::TestShape;
    bool GetPropValue(FO_VALUE& value, int nPropId) const override {
        if (nPropId == FOProp::TabOrder)
            ++s_nTabReads;
        return TestShape::GetPropValue(value, nPropId);
    }
    static inline int64_t s_nTabReads = 0;
};

// Select All and Delete of a page, and of every other shape: the undo reads each shape's number and moves each in the
// drawing order a few times, not once for every shape on the page.
TEST(RestorePlaces, TheUndoOfALargeDeleteVisitsEachShapeAFewTimes) {
    RegisterModelClasses();
    constexpr int n = 3000;
    for (const bool bEveryOther : {false, true}) {
        SCOPED_TRACE(bEveryOther ? "every other shape, top first" : "every shape, bottom first");
        CFODataModel model;
        std::vector<CFODrawShape*> start;
        for (int i = 0; i < n; ++i) {
            auto* pShape = new TabCountingShape(Rect(i % 300, i / 10, i % 300 + 20, i / 10 + 10));
            ASSERT_TRUE(model.AddShape(pShape));
            start.push_back(pShape);
        }
        CFOCompList selection;
        for (int i = 0; i < n; ++i) {
            if (!bEveryOther)
                selection.AddTail(start[i]);
            else if ((n - 1 - i) % 2 == 0)
                selection.AddTail(start[n - 1 - i]);
        }
        auto* pMacro = new CFODirectActionMacro(&model);
        pMacro->AddAction(new CFORemoveCompsAction(&model, selection));
        ASSERT_TRUE(model.Execute(pMacro));
        ASSERT_EQ(model.GetShapeCount(), bEveryOther ? n / 2 : 0);

        TabCountingShape::s_nTabReads = 0;
        const uint64_t nChanges = model.GetShapes().GetChangeCount();
        ASSERT_TRUE(model.Undo());
        EXPECT_LE(TabCountingShape::s_nTabReads, 4 * n);
        EXPECT_LE(model.GetShapes().GetChangeCount() - nChanges, uint64_t(4 * n));

        std::vector<CFODrawShape*> order;
        std::vector<int> tabs;
        for (CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition(); pos;) {
            auto* pShape = static_cast<TestShape*>(model.GetShapes().GetNext(pos));
            order.push_back(pShape);
            tabs.push_back(pShape->TabOrder());
        }
        std::vector<int> numbers(n);
        std::iota(numbers.begin(), numbers.end(), 1);
        EXPECT_EQ(order, start);
        EXPECT_EQ(tabs, numbers);
    }
}

class AlignActions : public ActionTest {};

// Three shapes aligned to the reference (the second): the offset each gets by kind.
struct AlignCase {
    int kind;
    const char* text;
    std::vector<platform::Point> offsets;
};

void PrintTo(const AlignCase& t, std::ostream* os) {
    *os << t.text;
}

class AlignKinds : public AlignActions, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignKinds, LineTheShapesUpAndUndoBack) {
    const AlignCase& t = GetParam();
    TestShape* a = Add(Rect(10, 0, 20, 9));
    TestShape* ref = Add(Rect(40, 10, 60, 30));
    TestShape* b = Add(Rect(25, 35, 35, 55));
    const std::vector<Rect> before = {a->GetBoundRect(), ref->GetBoundRect(), b->GetBoundRect()};
    CFOCompList selection;
    for (TestShape* p : {a, ref, b})
        selection.AddTail(p);
    auto* pAlign = new CFOAlignAction(model.get());
    pAlign->SetAlignKind(t.kind);
    pAlign->SetShapes(selection);
    pAlign->SetAnchorShape(ref);
    EXPECT_EQ(pAlign->GetDescription(), t.text);
    ExpectUndoableStep(pAlign);
    const TestShape* shapes[] = {a, ref, b};
    for (size_t i = 0; i < 3; ++i) {
        Rect moved = before[i];
        moved.OffsetRect(t.offsets[i].x, t.offsets[i].y);
        EXPECT_EQ(shapes[i]->GetBoundRect(), moved) << i;
    }
    // The inverse and the copy replay their offsets and have no kind of their own.
    std::unique_ptr<CFOBaseAction> pInverse(pAlign->GetUndoAction());
    EXPECT_EQ(pInverse->GetDescription(), "*Unknown Action");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AlignKinds,
                         ::testing::Values(AlignCase{1, "Align Top", {{0, 10}, {0, 0}, {0, -25}}},
                                           // ref centre 20; centres 4 and 45
                                           AlignCase{2, "Align Middle", {{0, 16}, {0, 0}, {0, -25}}},
                                           AlignCase{3, "Align Bottom", {{0, 21}, {0, 0}, {0, -25}}},
                                           AlignCase{4, "Align Left", {{30, 0}, {0, 0}, {15, 0}}},
                                           AlignCase{5, "Align Center", {{35, 0}, {0, 0}, {20, 0}}},
                                           AlignCase{6, "Align Right", {{40, 0}, {0, 0}, {25, 0}}}));

TEST_F(AlignActions, RefusesWhatItCannotAlign) {
    TestShape* a = Add(Rect(10, 0, 20, 9));
    // A measuring kind without a reference shape (an align of no shapes is a step: EmptyMacroResultsTest.cpp).
    auto* pNoRef = new CFOAlignAction(model.get());
    pNoRef->SetAlignKind(CFOAlignAction::Left);
    pNoRef->AddShape(a);
    ExpectRefused(pNoRef);
    // A listed shape that has left the model: nothing moves, not even the others.
    TestShape* gone = Add(Rect(50, 50, 60, 60));
    auto* pAlign = new CFOAlignAction(model.get());
    pAlign->SetAlignKind(CFOAlignAction::Left);
    pAlign->AddShape(a);
    pAlign->AddShape(gone);
    pAlign->AddShape(a); // listed once
    pAlign->SetReferenceShape(a);
    EXPECT_EQ(pAlign->GetShapes().GetCount(), 2);
    ASSERT_TRUE(model->RemoveShape(gone)); // the action's reference keeps it
    ExpectRefused(pAlign);
}

// A move child that counts the looks at its shape.
class CountingMove : public CFOMoveCompAction {
public:
    using CFOMoveCompAction::CFOMoveCompAction;
    CFODrawShape* GetShape() const override {
        ++s_nLooks;
        return CFOMoveCompAction::GetShape();
    }
    static inline int64_t s_nLooks = 0;
};

class CountingAlign : public CFOAlignAction {
public:
    using CFOAlignAction::CFOAlignAction;
    void AddShapes(const CFOCompList& shapes) override {
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
            m_actions.push_back(new CountingMove(m_pModel, static_cast<CFODrawShape*>(shapes.GetNext(pos)), 0, 0));
        m_shapes.AddTailList(shapes);
    }
};

// Aligning many shapes finds each shape's child in a look or two, not in a search of the children.
TEST_F(AlignActions, FindsEachShapesChildWithoutASearchOfTheChildren) {
    constexpr int n = 2000;
    CFOCompList selection;
    TestShape* ref = Add(Rect(0, 0, 10, 10));
    selection.AddTail(ref);
    for (int i = 1; i < n; ++i)
        selection.AddTail(Add(Rect(i, i % 50, i + 30, i % 50 + 20)));
    auto* pAlign = new CountingAlign(model.get());
    pAlign->SetAlignKind(CFOAlignAction::Top);
    pAlign->SetShapes(selection);
    pAlign->SetReferenceShape(ref);
    CountingMove::s_nLooks = 0;
    ASSERT_TRUE(model->Execute(pAlign));
    EXPECT_LE(CountingMove::s_nLooks, 2 * n);
    for (CFOCompList::POSITION pos = selection.GetHeadPosition(); pos;)
        EXPECT_EQ(static_cast<CFODrawShape*>(selection.GetNext(pos))->GetBoundRect().top, 0);
}

// A shape listed twice has two children; the one a search from the tail finds carries the offset, so the shape moves
// once, and undo and redo follow.
TEST_F(AlignActions, AShapeListedTwiceMovesOnce) {
    TestShape* ref = Add(Rect(40, 10, 60, 30));
    TestShape* a = Add(Rect(10, 0, 20, 9));
    CFOCompList selection;
    for (TestShape* p : {ref, a, a})
        selection.AddTail(p);
    auto* pAlign = new CFOAlignAction(model.get());
    pAlign->SetAlignKind(CFOAlignAction::Left);
    pAlign->SetShapes(selection);
    pAlign->SetReferenceShape(ref);
    ExpectUndoableStep(pAlign);
    EXPECT_EQ(a->GetBoundRect(), Rect(40, 0, 50, 9));
}

} // namespace
