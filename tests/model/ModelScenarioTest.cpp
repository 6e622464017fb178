// A drawing session over the whole model, one undoable step per action family: shapes made by the tools' type numbers
// and from drawn points, a move, a resize, point edits, a drawing-order change, an align and a restyle of several
// shapes at once. Every step is undone back to the empty model and redone, and the model record must be the same,
// byte for byte, as it was at each point of the session.
#include "ModelTestSupport.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFOAlignAction.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFOOrderAction.h"
#include "annotation/model/CFOOrderSingleAction.h"
#include "annotation/model/CFOScaleAction.h"
#include "annotation/model/CFOSizeSpotAction.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "platform/Archive.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

QByteArray Record(CFODataModel& model) {
    platform::Archive out;
    model.Serialize(out);
    return out.Bytes();
}

// Empty when the records are equal; otherwise their sizes and the first byte where they part.
std::string Difference(const QByteArray& actual, const QByteArray& expected) {
    if (actual == expected)
        return {};
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return "record of " + std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size()) +
           "; first difference at byte " + std::to_string(i);
}

// The list is not copyable: it is filled in place.
const CFOCompList& ListOf(CFOCompList&& list, std::initializer_list<CFODrawShape*> shapes) {
    for (CFODrawShape* p : shapes)
        list.AddTail(p);
    return list;
}

class ModelScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    CFODrawShape* Top() const { return model->GetShapes().GetTail(); }

    // Runs one step of the session: it must succeed, be recorded as exactly one undo entry and change the record.
    void Step(const char* name, const std::function<bool()>& run) {
        SCOPED_TRACE(name);
        const int nUndo = model->GetUndoCount();
        ASSERT_TRUE(run());
        ASSERT_EQ(model->GetUndoCount(), nUndo + 1);
        records.push_back(Record(*model));
        names.push_back(name);
        EXPECT_NE(records.back(), records[records.size() - 2]) << "the step left the record as it was";
    }

    bool Run(CFOBaseAction* pAction) { return model->Execute(pAction); }

    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
    std::vector<QByteArray> records; // [0] the empty model, [i] after step i
    std::vector<const char*> names{"(empty model)"};
};

TEST_F(ModelScenario, EveryStepUndoesToTheRecordBeforeItAndRedoesToTheRecordAfterIt) {
    records.push_back(Record(*model));

    CFODrawShape* rect = nullptr;
    CFODrawShape* ellipse = nullptr;
    CFODrawShape* text = nullptr;
    CFODrawShape* line = nullptr;
    CFODrawShape* pen = nullptr;
    CFODrawShape* brush = nullptr;
    const auto created = [&](CFODrawShape*& pShape, bool bDone) {
        pShape = bDone ? Top() : nullptr;
        return bDone && pShape != nullptr;
    };

    // The tools' type numbers: a drawn box, a click (default box), a text and a line.
    Step("create rectangle",
         [&] { return created(rect, model->CreateShape(FOShapeType::Rect, Rect(40, 40, 200, 120), QString())); });
    Step("create ellipse",
         [&] { return created(ellipse, model->CreateShape(FOShapeType::Ellipse, Rect(300, 60, 300, 60), QString())); });
    Step("create text",
         [&] { return created(text, model->CreateShape(FOShapeType::Static, Rect(200, 200, 200, 200), QString())); });
    Step("create line",
         [&] { return created(line, model->CreateShape(FOShapeType::Line, Rect(20, 300, 220, 340), QString())); });
    // Strokes from drawn points.
    Step("pen stroke", [&] {
        return created(
            pen, model->CreateFreeLine(FOShapeType::FreeLine, {{5, 5}, {9, 14}, {20, 18}, {33, 30}, {41, 29}}, false));
    });
    Step("brush stroke", [&] {
        return created(brush, model->CreatePaintLine(FOShapeType::PaintLine, CFOPaintLineShape::FlatTip,
                                                     {{100, 400}, {160, 420}, {240, 405}}, 7));
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(model->GetShapeCount(), 6);

    Step("move two", [&] {
        return Run(new CFOMoveCompsAction(model.get(), ListOf(CFOCompList(), {rect, ellipse}), 15, -4));
    });
    Step("resize one", [&] {
        auto* pScale = new CFOScaleAction(model.get());
        pScale->AddShapes(ListOf(CFOCompList(), {ellipse}), 2.0, 0.5, 4);
        return Run(pScale);
    });
    Step("move a point of the pen stroke", [&] { return Run(new CFOSizeSpotAction(model.get(), pen, 2, 5, -6)); });
    Step("insert a point into the pen stroke", [&] {
        auto* pInsert = new CFOAddSpotAction(model.get(), pen);
        pInsert->SetIndex(3);
        pInsert->SetPoint(Point(60, 50));
        return Run(pInsert);
    });
    Step("bring to front", [&] {
        auto* pOrder = new CFOOrderAction(model.get());
        pOrder->AddShape(rect, CFOOrderSingleAction::BringToFront);
        return Run(pOrder);
    });
    ASSERT_EQ(Top(), rect);
    Step("align two", [&] {
        auto* pAlign = new CFOAlignAction(model.get());
        pAlign->SetAlignKind(CFOAlignAction::Left);
        pAlign->SetShapes(ListOf(CFOCompList(), {text, line}));
        pAlign->SetAnchorShape(text);
        return Run(pAlign);
    });
    Step("restyle several", [&] {
        return model->SetShapesColorProperty(ListOf(CFOCompList(), {rect, ellipse, line, pen, brush}), 0x123456,
                                             FOProp::LineColor) != nullptr;
    });
    ASSERT_FALSE(HasFatalFailure());
    const size_t nSteps = records.size() - 1;

    // The modified flag and the undo rings are not part of the record: the records compare as they stand.
    for (size_t i = nSteps; i > 0; --i) {
        ASSERT_NE(model->Undo(), nullptr) << "undoing " << names[i];
        EXPECT_EQ(Difference(Record(*model), records[i - 1]), "") << "after undoing " << names[i];
    }
    EXPECT_FALSE(model->CanUndo());
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_EQ(Difference(Record(*model), records[0]), "") << "the empty model";

    for (size_t i = 1; i <= nSteps; ++i) {
        ASSERT_NE(model->Redo(), nullptr) << "redoing " << names[i];
        EXPECT_EQ(Difference(Record(*model), records[i]), "") << "after redoing " << names[i];
    }
    EXPECT_FALSE(model->CanRedo());
    EXPECT_EQ(model->GetShapeCount(), 6);
}

} // namespace
