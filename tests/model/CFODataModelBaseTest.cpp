// The undo core: recording, undo and redo through the two rings of 256, refusals, and failing inverses and copies
// (the rings keep the truth).
#include "ModelTestSupport.h"

#include "annotation/model/CFOCustomDataModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A core that counts its hooks and collects the status texts.
class CountingCore : public CFOCustomDataModel {
public:
    void ActionDone(CFOBaseAction* pAction) override { done.push_back(pAction->GetDescription().toStdString()); }
    void OnUndoChanged() override { ++changes; }
    std::vector<std::string> done;
    int changes = 0;
};

class UndoCore : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = CFOCustomDataModel::SetMessageTextHandler(
            [this](const QString& text) { status.push_back(text.toStdString()); });
    }
    void TearDown() override {
        CFOCustomDataModel::SetMessageTextHandler(m_previous);
        EXPECT_EQ(JournalAction::Live(), 0);
    }
    JournalAction* Make(const std::string& text, bool bFails = false, bool bInverseFails = false,
                        bool bCopyFails = false) {
        return new JournalAction(&journal, text, bFails, bInverseFails, bCopyFails);
    }

    std::vector<std::string> journal;
    std::vector<std::string> status;

private:
    CFOCustomDataModel::MessageTextHandler m_previous;
};

TEST_F(UndoCore, ExecuteRecordsAndReportsUndoRunsTheInverseRedoTheCopy) {
    CountingCore core;
    EXPECT_FALSE(core.Execute(nullptr));
    ASSERT_TRUE(core.Execute(Make("a")));
    ASSERT_TRUE(core.Execute(Make("b")));
    EXPECT_EQ(status, (std::vector<std::string>{"a", "b"}));

    CFOBaseAction* pB = core.PeekUndo();
    EXPECT_EQ(core.Undo(), pB);
    EXPECT_EQ(core.PeekRedo(), pB);
    EXPECT_EQ(core.Redo(), pB);
    EXPECT_EQ(core.PeekUndo(), pB);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "undo b", "b"}));
    // The status shows the action's text, the inverse's, the copy's; the model hears of each.
    EXPECT_EQ(status, (std::vector<std::string>{"a", "b", "undo b", "b"}));
    EXPECT_EQ(core.done, status);
    EXPECT_EQ(core.GetUndoCount(), 2);
    EXPECT_EQ(core.GetRedoCount(), 0);
}

TEST_F(UndoCore, RefusedActionIsNotRecordedAndRedoSurvives) {
    CountingCore core;
    ASSERT_TRUE(core.Execute(Make("a")));
    ASSERT_TRUE(core.Undo());
    const int nChanges = core.changes;
    JournalAction* pRefused = Make("x", true);
    EXPECT_FALSE(core.Execute(pRefused));
    delete pRefused; // still the caller's
    EXPECT_FALSE(core.CanUndo());
    EXPECT_TRUE(core.CanRedo());
    EXPECT_EQ(core.changes, nChanges);
    EXPECT_EQ(status, (std::vector<std::string>{"a", "undo a"}));

    // A new action empties the redo ring.
    ASSERT_TRUE(core.Execute(Make("c")));
    EXPECT_FALSE(core.CanRedo());
    EXPECT_EQ(core.GetRedoCount(), 0);
}

TEST_F(UndoCore, ThreeHundredStepsKeepTheNewest256) {
    CountingCore core;
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(core.Execute(Make(std::to_string(i))));
    EXPECT_EQ(JournalAction::Live(), 256); // the 44 oldest were deleted as they fell off
    EXPECT_EQ(core.GetUndoCount(), 256);

    journal.clear();
    int nUndone = 0;
    while (core.Undo())
        ++nUndone;
    EXPECT_EQ(nUndone, 256);
    EXPECT_EQ(journal.front(), "undo 299");
    EXPECT_EQ(journal.back(), "undo 44");
    EXPECT_EQ(core.GetRedoCount(), 256);
    EXPECT_EQ(JournalAction::Live(), 256); // moving between the rings evicts nothing

    journal.clear();
    core.RedoSteps(1000);
    EXPECT_EQ(journal.size(), 256u);
    EXPECT_EQ(journal.front(), "44");
    EXPECT_EQ(core.GetUndoCount(), 256);
    EXPECT_EQ(core.GetRedoCount(), 0);

    core.UndoSteps(0);
    core.UndoSteps(-3);
    EXPECT_EQ(core.GetUndoCount(), 256);
    core.UndoSteps(5);
    EXPECT_EQ(core.GetRedoCount(), 5);

    core.ClearUndoRedo();
    EXPECT_EQ(JournalAction::Live(), 0);
    EXPECT_FALSE(core.CanUndo());
    EXPECT_FALSE(core.CanRedo());
    EXPECT_EQ(core.Undo(), nullptr);
    core.ClearUndoRedo(); // on empty rings: nothing
}

TEST_F(UndoCore, FailingInverseOrCopyLeavesTheActionWhereItWas) {
    CountingCore core;
    ASSERT_TRUE(core.Execute(Make("ok")));
    ASSERT_TRUE(core.Execute(Make("stuck", false, true)));
    status.clear();
    core.done.clear();

    // The inverse fails: nothing was undone, the action is still the newest recorded one.
    CFOBaseAction* pStuck = core.PeekUndo();
    EXPECT_EQ(core.Undo(), nullptr);
    EXPECT_EQ(core.PeekUndo(), pStuck);
    EXPECT_EQ(core.GetUndoCount(), 2);
    EXPECT_EQ(core.GetRedoCount(), 0);
    EXPECT_TRUE(status.empty());
    EXPECT_TRUE(core.done.empty());

    // UndoSteps stops at the failing step rather than reaching past it.
    core.UndoSteps(2);
    EXPECT_EQ(core.GetUndoCount(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"ok", "stuck"}));
}

TEST_F(UndoCore, FailingCopyKeepsTheActionOnTheRedoRing) {
    CountingCore core;
    ASSERT_TRUE(core.Execute(Make("a", false, false, true)));
    CFOBaseAction* pAction = core.PeekUndo();
    ASSERT_EQ(core.Undo(), pAction);
    status.clear();
    EXPECT_EQ(core.Redo(), nullptr);
    EXPECT_EQ(core.PeekRedo(), pAction);
    EXPECT_FALSE(core.CanUndo());
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "undo a"}));
}

} // namespace
