// The command router: update handlers gate posted commands, direct calls bypass them, unknown ids go down the chain,
// bound Qt actions carry their id and show their command's state.
#include "annotation/canvas/CFOCommandRouter.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CommandRouter, UpdateHandlerGatesPostedCommandsOnly) {
    CFOCommandRouter router;
    int runs = 0;
    bool enabled = false;
    router.Add(
        7, [&]() { ++runs; }, [&](CFOCmdUI& ui) { ui.Enable(enabled); });
    EXPECT_FALSE(router.Dispatch(7)); // disabled: dropped
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(router.Execute(7)); // a direct call bypasses the update handler
    EXPECT_EQ(runs, 1);
    enabled = true;
    EXPECT_TRUE(router.Dispatch(7));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(router.Dispatch(8)); // unknown
    EXPECT_FALSE(router.Query(8).enabled);
    router.Remove(7);
    EXPECT_FALSE(router.Execute(7));
}

TEST(CommandRouter, UnknownIdsGoToTheNextRouter) {
    CFOCommandRouter view, frame;
    int viewRuns = 0, frameRuns = 0;
    view.Add(1, [&]() { ++viewRuns; });
    frame.Add(1, [&]() { ++frameRuns; });
    frame.Add(2, [&]() { ++frameRuns; });
    view.SetNext(&frame);
    frame.SetNext(&view); // a loop ends the search instead of running forever
    EXPECT_TRUE(view.Dispatch(1));
    EXPECT_TRUE(view.Dispatch(2));
    EXPECT_EQ(viewRuns, 1);
    EXPECT_EQ(frameRuns, 1);
    EXPECT_FALSE(view.Handles(3));
}

TEST(CommandRouter, BoundActionsCarryTheirIdAndShowTheirState) {
    auto router = std::make_unique<CFOCommandRouter>();
    int runs = 0;
    bool enabled = true;
    router->Add(
        41133, [&]() { ++runs; },
        [&](CFOCmdUI& ui) {
            ui.Enable(enabled);
            ui.SetCheck(true);
            ui.SetText(QStringLiteral("&Undo Move Shape\tCtrl+Z"));
        });
    QAction action;
    router->Bind(&action, 41133);
    EXPECT_EQ(action.data().toInt(), 41133);
    router->UpdateActions();
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(action.text(), QStringLiteral("&Undo Move Shape\tCtrl+Z"));
    action.trigger();
    EXPECT_EQ(runs, 1);
    enabled = false;
    router->UpdateActions();
    EXPECT_FALSE(action.isEnabled());
    router.reset(); // the action outlives the router
    action.setEnabled(true);
    action.trigger();
    EXPECT_EQ(runs, 1);
}

} // namespace
