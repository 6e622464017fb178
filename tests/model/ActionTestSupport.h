// What the move, resize, point, order, align and property action tests share: a model with test shapes, the state of
// the model as the user sees it (drawing order, each shape's current points, control handles and style record), and
// a check that runs an action through the undo core and then undoes and redoes it, comparing that state at each end.
#pragma once

#include "ModelTestSupport.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "platform/Archive.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct ShapeState {
    const CFODrawShape* shape;
    std::vector<platform::Point> points;
    std::vector<platform::Point> handles;
    QByteArray style; // the style record's bytes

    bool operator==(const ShapeState&) const = default;
};

inline void PrintTo(const ShapeState& s, std::ostream* os) {
    *os << "shape " << s.shape << " points";
    for (const platform::Point& p : s.points)
        *os << " (" << p.x << "," << p.y << ")";
}

class ActionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A new test shape on top of the model (not through undo).
    TestShape* Add(const platform::Rect& rect) {
        auto* pShape = new TestShape(rect);
        EXPECT_TRUE(model->AddShape(pShape));
        return pShape;
    }

    std::vector<CFODrawShape*> Order() const {
        std::vector<CFODrawShape*> shapes;
        CFOCompList::POSITION pos = model->GetShapes().GetHeadPosition();
        while (pos)
            shapes.push_back(model->GetShapes().GetNext(pos));
        return shapes;
    }

    static ShapeState StateOf(CFODrawShape* pShape) {
        ShapeState state{pShape, {}, {}, {}};
        state.points.assign(pShape->GetPoints(), pShape->GetPoints() + pShape->GetPointCount());
        state.handles = {pShape->GetHandle1(), pShape->GetHandle2(), pShape->GetHandle3(), pShape->GetHandle4(),
                         pShape->GetHandle5()};
        if (CFOBaseProperties* pStyle = pShape->FindProperties(5001)) {
            platform::Archive out;
            pStyle->Serialize(out);
            state.style = out.Bytes();
        }
        return state;
    }

    // Every shape bottom first.
    std::vector<ShapeState> State() const {
        std::vector<ShapeState> states;
        for (CFODrawShape* pShape : Order())
            states.push_back(StateOf(pShape));
        return states;
    }

    // Runs the action through the undo core (which must record it), then undo must bring back the state before and
    // redo the state after. The action belongs to the core from then on.
    void ExpectUndoableStep(CFOBaseAction* pAction) {
        const std::vector<ShapeState> before = State();
        ASSERT_TRUE(model->Execute(pAction));
        ASSERT_EQ(model->PeekUndo(), pAction);
        const std::vector<ShapeState> after = State();
        EXPECT_NE(after, before) << "the step changed nothing";
        ASSERT_EQ(model->Undo(), pAction);
        EXPECT_EQ(State(), before);
        ASSERT_EQ(model->Redo(), pAction);
        EXPECT_EQ(State(), after);
    }

    // The action is refused: nothing recorded, nothing changed; the action stays the caller's (deleted here).
    void ExpectRefused(CFOBaseAction* pAction) {
        std::unique_ptr<CFOBaseAction> pOwned(pAction);
        const std::vector<ShapeState> before = State();
        const bool bCouldUndo = model->CanUndo();
        const CFOBaseAction* pNewest = model->PeekUndo();
        EXPECT_FALSE(model->Execute(pAction));
        EXPECT_EQ(model->CanUndo(), bCouldUndo);
        EXPECT_EQ(model->PeekUndo(), pNewest);
        EXPECT_EQ(State(), before);
    }

    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
};
