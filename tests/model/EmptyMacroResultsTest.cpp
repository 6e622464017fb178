// What a macro with nothing to do answers: the resize, align and property macros are still one step (recorded, with
// their text, undoing and redoing to nothing); the order and direct macros refuse, and the undo core records nothing.
#include "ActionTestSupport.h"

#include "annotation/model/CFOAlignAction.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/model/CFOOrderAction.h"
#include "annotation/model/CFOScaleAction.h"
#include "annotation/shapes/CFOLinkShape.h"

#include <functional>
#include <memory>

namespace {

using platform::Rect;

class EmptyMacros : public ActionTest {};

// Each case builds a macro that has nothing to change, runs it through the model, and checks
// either the recorded path or the refused path against the shape state taken just before.
TEST_F(EmptyMacros, ResizeAlignAndPropertyMacrosAreStepsWhileOrderAndDirectMacrosRefuse) {
    Add(Rect(0, 0, 10, 10));
    // The link shape is added to the model and then becomes the only member of the list given to
    // the resize macro, which adds no child for it.
    auto* link = new CFOLinkShape;
    ASSERT_TRUE(model->AddShape(link));
    CFOCompList links;
    links.AddTail(link);
    CFODataModel* m = model.get();

    // recorded says whether Execute should succeed and push exactly one undo step; text is the
    // description expected in that case and stays null for refused cases.
    const struct {
        const char* name;
        std::function<CFOBaseAction*()> make;
        bool recorded;
        const char* text;
    } cases[] = {
        {"resize of no shapes", [m] { return new CFOScaleAction(m); }, true, "Resize Shape"},
        {"resize of link shapes only (no child)",
         [m, &links] {
             auto* p = new CFOScaleAction(m);
             p->AddShapes(links, 2.0, 2.0, 0);
             return p;
         },
         true, "Resize Shape"},
        {"align of no shapes",
         [m] {
             auto* p = new CFOAlignAction(m);
             p->SetAlignKind(CFOAlignAction::Left);
             return p;
         },
         true, "Align Left"},
        {"property change of no shapes", [m] { return new CFOMultiShapePropAction(m); }, true, "Change Shape Property"},
        {"order of no shapes", [m] { return new CFOOrderAction(m); }, false, nullptr},
        {"direct macro without children", [m] { return new CFODirectActionMacro(m); }, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOBaseAction* pAction = c.make();
        // The state and step count are taken again for each case, so each case is compared with
        // what the cases before it left.
        const std::vector<ShapeState> before = State();
        const int nSteps = model->GetUndoCount();
        if (!c.recorded) {
            // The model does not take a refused action, so the test owns it and deletes it at the
            // end of this pass.
            std::unique_ptr<CFOBaseAction> owned(pAction);
            EXPECT_FALSE(model->Execute(pAction));
            EXPECT_EQ(model->GetUndoCount(), nSteps);
            EXPECT_EQ(State(), before);
            continue;
        }
        // Once accepted, the action is not deleted by the test; undo and redo must hand back this
        // same pointer.
        ASSERT_TRUE(model->Execute(pAction)); // the core's from now on
        EXPECT_EQ(model->GetUndoCount(), nSteps + 1);
        EXPECT_EQ(model->PeekUndo(), pAction);
        EXPECT_EQ(pAction->GetDescription(), c.text);
        EXPECT_EQ(State(), before);
        ASSERT_EQ(model->Undo(), pAction);
        EXPECT_EQ(State(), before);
        ASSERT_EQ(model->Redo(), pAction);
        EXPECT_EQ(State(), before);
    }
}

} // namespace
