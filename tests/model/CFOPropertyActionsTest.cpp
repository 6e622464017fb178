// Property changes of one and of several shapes: one child per shape whose value differs, undo back to the former
// values and redo; a change that changes nothing (same value, a property the shape lacks, a value its style record's
// range rule ignores) is still one step that undoes to nothing; the typed single actions and their texts.
#include "ActionTestSupport.h"

#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/model/CFOShapeValueAction.h"

#include <memory>

namespace {

using platform::Rect;

class PropertyActions : public ActionTest {
protected:
    static platform::COLORREF Color(const CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        EXPECT_TRUE(p->GetPropValue(value, nPropId));
        return value.m_crValue;
    }
    static QString Text(const CFODrawShape* p) {
        FO_VALUE value;
        EXPECT_TRUE(p->GetPropValue(value, FOProp::Caption));
        return value.m_strValue;
    }
    void SetColor(CFODrawShape* p, int nPropId, platform::COLORREF cr) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Color;
        value.m_crValue = cr;
        ASSERT_TRUE(p->SetPropValue(nPropId, value));
    }
};

TEST_F(PropertyActions, RestylingSeveralShapesChangesOnlyThoseThatDiffer) {
    TestShape* a = Add(Rect(0, 0, 10, 10));
    TestShape* b = Add(Rect(20, 0, 30, 10));
    TestShape* c = Add(Rect(40, 0, 50, 10));
    SetColor(a, FOProp::LineColor, 0x0000FF);
    SetColor(b, FOProp::LineColor, 0x00FF00);
    SetColor(c, FOProp::LineColor, 0x123456);
    CFOCompList selection;
    for (TestShape* p : {a, b, c})
        selection.AddTail(p);

    auto* pMacro = new CFOMultiShapePropAction(model.get());
    EXPECT_EQ(pMacro->AddShapesColorProperty(selection, 0x123456, FOProp::LineColor), 2);
    ASSERT_EQ(pMacro->GetActions().size(), 2u);
    EXPECT_EQ(pMacro->GetShapes().GetCount(), 2);
    EXPECT_EQ(pMacro->GetActions().front()->GetType(), FOActionType::ShapeColor);
    EXPECT_EQ(pMacro->GetDescription(), "Change Shape Property");
    ExpectUndoableStep(pMacro);
    const int m = a->GetExtraMargin();
    EXPECT_EQ(pMacro->GetMacroInvalidRect(), Rect(-m, -m, 30 + m, 10 + m)); // the two changed shapes
    model->Undo();
    EXPECT_EQ(Color(a, FOProp::LineColor), 0x0000FFu);
    EXPECT_EQ(Color(b, FOProp::LineColor), 0x00FF00u);
    model->Redo();
    for (TestShape* p : {a, b, c})
        EXPECT_EQ(Color(p, FOProp::LineColor), 0x123456u);

    // Several properties of several kinds in one step.
    auto* pMixed = new CFOMultiShapePropAction(model.get());
    EXPECT_EQ(pMixed->AddShapesIntProperty(selection, 5, FOProp::LineWidth), 3);
    EXPECT_TRUE(pMixed->AddShapeBoolProperty(b, true, FOProp::ShadowOn));
    EXPECT_TRUE(pMixed->AddShapeStringProperty(c, QStringLiteral("Face"), FOProp::FaceName));
    ExpectUndoableStep(pMixed);
}

TEST_F(PropertyActions, CommittingATextRecordsOneStringChange) {
    TestShape* a = Add(Rect(0, 0, 100, 20));
    const QString before = Text(a);
    auto* pMacro = new CFOMultiShapePropAction(model.get());
    ASSERT_TRUE(pMacro->AddStringChange(a, QStringLiteral("Hello"), FOProp::Caption));
    ASSERT_EQ(pMacro->GetActions().front()->GetType(), FOActionType::ShapeString);
    EXPECT_EQ(pMacro->GetActions().front()->GetDescription(), "String Action");
    ExpectUndoableStep(pMacro);
    EXPECT_EQ(Text(a), "Hello");
    model->Undo();
    EXPECT_EQ(Text(a), before);
}

TEST_F(PropertyActions, AChangeThatChangesNothingIsStillOneEmptyStep) {
    TestShape* a = Add(Rect(0, 0, 10, 10));
    TestShape* b = Add(Rect(20, 0, 30, 10));
    SetColor(a, FOProp::FillColor, 0xABCDEF);
    SetColor(b, FOProp::FillColor, 0xABCDEF);
    CFOCompList both;
    both.AddTail(a);
    both.AddTail(b);

    FO_VALUE wrongTag;
    wrongTag.m_nType = 8;
    FO_VALUE unknown; // a property no property object holds
    unknown.m_nType = FOValueKind::Int;
    FO_VALUE outOfRange; // beyond the line-style range
    outOfRange.m_nType = FOValueKind::Int;
    outOfRange.m_nValue = 99;
    FO_VALUE sameAsInt; // the fill colour given as an integer member: the colour member is what the record reads
    sameAsInt.m_nType = FOValueKind::Int;
    sameAsInt.m_nValue = 7;
    sameAsInt.m_crValue = 0xABCDEF;
    FO_VALUE same;
    same.m_nType = FOValueKind::Color;
    same.m_crValue = 0xABCDEF;
    const struct {
        const char* name;
        const FO_VALUE& value;
        int propId;
        int children; // a shape without the property, or whose range rule ignores the value, still gets its child
    } cases[] = {{"same value", same, FOProp::FillColor, 0},
                 {"tag outside 0..7", wrongTag, FOProp::FillColor, 0},
                 {"property not held", unknown, 4999, 2},
                 {"ignored by the range", outOfRange, FOProp::LineStyle, 2},
                 {"another member than the property's", sameAsInt, FOProp::FillColor, 0}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        auto* pMacro = new CFOMultiShapePropAction(model.get());
        EXPECT_EQ(pMacro->AddShapesProperty(both, t.value, t.propId), t.children);
        EXPECT_EQ(int(pMacro->GetActions().size()), t.children);
        // Recorded as one step that shows the macro's text, and undoes and redoes to nothing.
        const std::vector<ShapeState> before = State();
        const int nSteps = model->GetUndoCount();
        ASSERT_TRUE(model->Execute(pMacro));
        EXPECT_EQ(model->GetUndoCount(), nSteps + 1);
        EXPECT_EQ(model->PeekUndo(), pMacro);
        EXPECT_EQ(pMacro->GetDescription(), "Change Shape Property");
        EXPECT_EQ(State(), before);
        model->Undo();
        EXPECT_EQ(State(), before);
        model->Redo();
        EXPECT_EQ(State(), before);
    }
    EXPECT_FALSE(CFOMultiShapePropAction(model.get()).AddShapeColorProperty(nullptr, 1, FOProp::FillColor));
}

TEST_F(PropertyActions, SingleActionsKeepTheOldValueAndAreDoneAlsoWhenTheShapeIgnoresTheValue) {
    TestShape* a = Add(Rect(0, 0, 10, 10));
    a->SetFlag(FOProp::ShadowOn, false);

    CFOShapeBoolAction shadow(model.get(), a);
    EXPECT_TRUE(shadow.GetNewValue()); // TRUE at construction
    shadow.SetPropId(FOProp::ShadowOn);
    ASSERT_TRUE(shadow.Execute()); // TRUE over FALSE
    EXPECT_FALSE(shadow.GetOldValue());
    std::unique_ptr<CFOBaseAction> pInverse(shadow.GetUndoAction());
    ASSERT_TRUE(pInverse->Execute());
    EXPECT_EQ(a->GetInt(FOProp::ShadowOn), 0);

    CFOShapeIntAction style(model.get(), a);
    EXPECT_EQ(style.GetNewValue(), -1);
    style.SetPropId(FOProp::LineStyle);
    EXPECT_TRUE(style.Execute()); // -1 is outside the line-style range: ignored, and the step is done
    EXPECT_EQ(a->GetInt(FOProp::LineStyle), 0);
    EXPECT_EQ(style.GetOldValue(), 0);
    CFOShapeIntAction dash(model.get(), a);
    dash.SetPropId(FOProp::LineStyle);
    dash.SetNewValue(2);
    EXPECT_TRUE(dash.Execute());
    EXPECT_EQ(a->GetInt(FOProp::LineStyle), 2);

    // A shape without the property takes nothing, and the step is still done.
    CFOShapeColorAction unheld(model.get(), a);
    unheld.SetPropId(4999);
    EXPECT_TRUE(unheld.Execute());
    FO_VALUE none;
    EXPECT_FALSE(a->GetPropValue(none, 4999));

    // Each class: its type, its text, its tag and its inverse of the same class.
    const std::unique_ptr<CFOShapePropAction> actions[] = {std::make_unique<CFOShapeBoolAction>(model.get(), a),
                                                           std::make_unique<CFOShapeIntAction>(model.get(), a),
                                                           std::make_unique<CFOShapeStringAction>(model.get(), a),
                                                           std::make_unique<CFOShapeFloatAction>(model.get(), a),
                                                           std::make_unique<CFOShapeDoubleAction>(model.get(), a),
                                                           std::make_unique<CFOShapeDWordAction>(model.get(), a),
                                                           std::make_unique<CFOShapeDateTimeAction>(model.get(), a),
                                                           std::make_unique<CFOShapeColorAction>(model.get(), a)};
    const char* texts[] = {"BOOL Action",   "INT Action",   "String Action",   "float Action",
                           "double Action", "DWord Action", "DateTime Action", "Color Action"};
    const int tags[] = {0, 2, 1, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(actions[i]->GetType(), 38 + i);
        EXPECT_EQ(actions[i]->GetDescription(), texts[i]);
        EXPECT_EQ(actions[i]->GetTag(), tags[i]);
        std::unique_ptr<CFOBaseAction> pCopy(actions[i]->GetRedoAction());
        EXPECT_EQ(pCopy->GetType(), 38 + i);
    }
}

} // namespace
