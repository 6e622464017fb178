// The direct macro: children run in order as one step, undone in reverse; duplicates ignored; the geometry test; the
// union of the children's rectangles; and a child that fails part-way.
#include "ModelTestSupport.h"

#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/ModelClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A child that reports itself as a move action by its run-time class, with a rectangle it "touched".
class MoveLikeAction : public JournalAction {
public:
    MoveLikeAction(std::vector<std::string>* journal, const platform::Rect& rect) : JournalAction(journal, "move") {
        m_rcInvalid = rect;
    }
    const platform::RuntimeClass* GetRuntimeClass() const override { return &s_class; }

private:
    static const platform::RuntimeClass s_class;
};
const platform::RuntimeClass MoveLikeAction::s_class{"CFOMoveCompAction", 0, &CFOAction::classInfo, nullptr};

class DirectMacro : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void TearDown() override { EXPECT_EQ(JournalAction::Live(), 0); }
    std::vector<std::string> journal;
};

TEST_F(DirectMacro, UndoesItsChildrenInReverseOrderUnderTheSameText) {
    CFODirectActionMacro macro(nullptr);
    EXPECT_FALSE(macro.Execute()); // no children: refused
    for (const char* text : {"first", "second", "third"})
        ASSERT_TRUE(macro.AddAction(new JournalAction(&journal, text)));
    ASSERT_TRUE(macro.Execute());

    std::unique_ptr<CFOBaseAction> pUndo(macro.GetUndoAction());
    ASSERT_TRUE(pUndo);
    EXPECT_EQ(pUndo->GetType(), FOActionType::DirectMacro);
    ASSERT_TRUE(pUndo->Execute());
    std::unique_ptr<CFOBaseAction> pRedo(macro.GetRedoAction());
    ASSERT_TRUE(pRedo->Execute());
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third", "undo third", "undo second", "undo first",
                                                 "first", "second", "third"}));
    EXPECT_EQ(macro.GetDescription(), "Macro Action");
    EXPECT_EQ(pUndo->GetDescription(), "Macro Action");
}

TEST_F(DirectMacro, AddActionIgnoresNullAndDuplicates) {
    CFODirectActionMacro macro(nullptr);
    auto* pChild = new JournalAction(&journal, "a");
    EXPECT_TRUE(macro.AddAction(pChild));
    EXPECT_FALSE(macro.AddAction(pChild));
    EXPECT_FALSE(macro.AddAction(nullptr));
    EXPECT_EQ(macro.GetActions().size(), 1u);
    // Children that came another way count as children too.
    auto* pListed = new JournalAction(&journal, "b");
    macro.AddActions({pListed});
    EXPECT_FALSE(macro.AddAction(pListed));
    auto* pPushed = new JournalAction(&journal, "c");
    macro.GetActions().push_back(pPushed);
    EXPECT_FALSE(macro.AddAction(pPushed));
    EXPECT_EQ(macro.GetActions().size(), 3u);
    macro.RemoveAllActions();
    EXPECT_TRUE(macro.GetActions().empty());
    auto* pAfter = new JournalAction(&journal, "d");
    EXPECT_TRUE(macro.AddAction(pAfter));
    EXPECT_EQ(macro.GetActions().size(), 1u);
}

TEST_F(DirectMacro, GeometryFlagLatchesAndRectanglesUnite) {
    CFODirectActionMacro macro(nullptr);
    macro.AddAction(new JournalAction(&journal, "remove"));
    EXPECT_FALSE(macro.HasGeometryAction());
    macro.AddAction(new MoveLikeAction(&journal, platform::Rect(10, 10, 20, 20)));
    macro.AddAction(new MoveLikeAction(&journal, platform::Rect(30, 5, 40, 15)));
    EXPECT_TRUE(macro.HasGeometryAction());
    platform::Rect rect;
    macro.GetInvalidRect(rect);
    EXPECT_EQ(rect, platform::Rect(10, 5, 40, 20));
    // Once set, the flag stays even when the geometric children are gone.
    macro.RemoveAllActions();
    EXPECT_TRUE(macro.HasGeometryAction());
}

TEST_F(DirectMacro, ChildFailingPartWayUndoesTheOthersAndFails) {
    CFODirectActionMacro macro(nullptr);
    macro.AddAction(new JournalAction(&journal, "a"));
    macro.AddAction(new JournalAction(&journal, "b"));
    macro.AddAction(new JournalAction(&journal, "c", true));
    EXPECT_FALSE(macro.Execute());
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "undo b", "undo a"}));
}

} // namespace
