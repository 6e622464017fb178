// The model's edit primitives on real shapes (moves, point and handle moves, scaling about the anchor codes,
// rotation, canvas resize), unique names and captions, the default font and the paste offset.
#include "ModelTestSupport.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// A model whose type stems do not depend on the language texts.
class NamingModel : public CFODataModel {
public:
    // Every type code gets the same stem and caption, so the naming test can expect fixed strings
    // whatever type number it asks for.
    QString GetTypeNamePrefix(int) const override { return QStringLiteral("LINE"); }
    QString GetTypeCaption(int) const override { return QStringLiteral("Line"); }
};

// Records which control handle the model moved.
class HandleShape : public TestShape {
public:
    HandleShape() : TestShape(Rect(0, 0, 10, 10)) {}
    // Each override records its own number and reports success, so the order in moved shows which
    // model method reached which handle.
    bool OffsetHandle1(int, int) override { return Note(1); }
    bool OffsetHandle2(int, int) override { return Note(2); }
    bool OffsetHandle3(int, int) override { return Note(3); }
    bool OffsetHandle4(int, int) override { return Note(4); }
    bool OffsetHandle5(int, int) override { return Note(5); }
    std::vector<int> moved;

private:
    bool Note(int k) {
        moved.push_back(k);
        return true;
    }
};

// Each test gets a fresh NamingModel, because the fixture holds it by value.
class ModelEditTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }

    // A rectangle added to the model (the model holds the only reference).
    CFODrawShape* AddRect(const Rect& rect) {
        auto* pShape = new CFORectShape;
        pShape->Create(rect, QString());
        // EXPECT rather than ASSERT, so a refused add is reported but the helper still returns the
        // pointer.
        EXPECT_TRUE(model.AddShape(pShape));
        return pShape;
    }
    CFODrawShape* AddLine(const Rect& rect) {
        auto* pShape = new CFOLineShape;
        pShape->Create(rect, QString());
        EXPECT_TRUE(model.AddShape(pShape));
        return pShape;
    }
    static QString Text(CFODrawShape* pShape, int nPropId) {
        FO_VALUE value;
        pShape->GetPropValue(value, nPropId);
        return value.m_strValue;
    }
    // The value is marked as a string, so the property takes m_strValue.
    static void SetText(CFODrawShape* pShape, int nPropId, const QString& text) {
        FO_VALUE value;
        value.m_nType = FOValueKind::String;
        value.m_strValue = text;
        pShape->SetPropValue(nPropId, value);
    }

    NamingModel model;
};

TEST_F(ModelEditTest, OffsetMovesListedShapesAndRefusesOthers) {
    CFODrawShape* pRect = AddRect(Rect(10, 20, 110, 70));
    CFODrawShape* pLine = AddLine(Rect(0, 0, 40, 30));
    // The flag is cleared first, so the IsModified check below can only pass if the offset set it.
    model.SetModifiedFlag(false);

    EXPECT_TRUE(model.OffsetShape(pRect, 5, -3));
    // Worked numbers: (10, 20, 110, 70) moved by (5, -3) gives (15, 17, 115, 67).
    EXPECT_EQ(pRect->GetBoundRect(), Rect(15, 17, 115, 67));
    EXPECT_TRUE(model.IsModified());

    // A shape of no model: the single move refuses it, the list move (no membership test) moves it.
    auto* pOutside = new CFORectShape;
    // The model never holds this shape, so the test keeps it alive with its own reference and
    // drops it at the end.
    pOutside->AddRef(); // the test's reference
    pOutside->Create(Rect(0, 0, 10, 10), QString());
    EXPECT_FALSE(model.OffsetShape(pOutside, 1, 1));
    EXPECT_EQ(pOutside->GetBoundRect(), Rect(0, 0, 10, 10));

    CFOCompList list;
    list.AddTail(pLine);
    list.AddTail(pOutside);
    model.SetModifiedFlag(false);
    // A zero offset moves nothing, returns 0 and leaves the modified flag clear.
    EXPECT_EQ(model.OffsetShapes(list, 0, 0), 0);
    EXPECT_FALSE(model.IsModified());
    // The count is 2 because the list move also moves the shape that belongs to no model.
    EXPECT_EQ(model.OffsetShapes(list, 2, 4), 2);
    EXPECT_TRUE(model.IsModified());
    // The line's points (0, 0) and (40, 30) each move by (2, 4).
    EXPECT_EQ(pLine->GetPoint(0), Point(2, 4));
    EXPECT_EQ(pLine->GetPoint(1), Point(42, 34));
    EXPECT_EQ(pOutside->GetBoundRect(), Rect(2, 4, 12, 14));
    list.RemoveAll();
    pOutside->Release();
}

TEST_F(ModelEditTest, MovePointAndCrossedHandleRouting) {
    CFODrawShape* pLine = AddLine(Rect(0, 0, 40, 30));
    // Only point 1 moves, from (40, 30) by (4, 6) to (44, 36); point 0 stays where it was.
    EXPECT_TRUE(model.MoveShapePoint(pLine, 1, 4, 6));
    EXPECT_EQ(pLine->GetPoint(1), Point(44, 36));
    EXPECT_EQ(pLine->GetPoint(0), Point(0, 0));

    auto* pShape = new HandleShape;
    ASSERT_TRUE(model.AddShape(pShape));
    EXPECT_TRUE(model.OffsetShapeHandle1(pShape, 1, 1));
    EXPECT_TRUE(model.OffsetShapeHandle2(pShape, 1, 1));
    EXPECT_TRUE(model.OffsetShapeHandle3(pShape, 1, 1));
    // Handle 5 is called before handle 4, so the expected order {1, 2, 3, 5, 4} proves each call
    // is routed to its own override, which a simple count of calls could not show.
    EXPECT_TRUE(model.OffsetShapeHandle5(pShape, 1, 1));
    EXPECT_TRUE(model.OffsetShapeHandle4(pShape, 1, 1));
    EXPECT_EQ(pShape->moved, (std::vector<int>{1, 2, 3, 5, 4}));

    // This shape lives on the stack and is never added, so each refusal must happen before any
    // handle or point is touched, which leaves moved empty.
    HandleShape outside;
    EXPECT_FALSE(model.OffsetShapeHandle4(&outside, 1, 1));
    EXPECT_FALSE(model.MoveShapePoint(&outside, 0, 1, 1));
    EXPECT_TRUE(outside.moved.empty());
}

TEST_F(ModelEditTest, ScaleKeepsTheAnchorOfEachCode) {
    struct Case {
        unsigned anchor;
        Rect expected;
    };
    // A rectangle (10, 20)-(110, 70) doubled in both directions.
    const Case cases[] = {
        {0, Rect(10, 20, 210, 120)},    {1, Rect(-40, 20, 160, 120)}, {2, Rect(-90, 20, 110, 120)},
        {3, Rect(-90, -5, 110, 95)},    {4, Rect(-90, -30, 110, 70)}, {5, Rect(-40, -30, 160, 70)},
        {6, Rect(10, -30, 210, 70)},    {7, Rect(10, -5, 210, 95)},   {8, Rect(-40, -5, 160, 95)},
        {1000, Rect(-40, -5, 160, 95)},
    };
    // Each case uses a fresh rectangle and removes it afterwards. The 100x50 rectangle becomes
    // 200x100. Code 0 keeps the top-left corner (10, 20), code 4 keeps the bottom-right corner
    // (110, 70), and code 8 and the out-of-range 1000 keep the centre (60, 45), giving (-40, -5,
    // 160, 95).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        CFODrawShape* pRect = AddRect(Rect(10, 20, 110, 70));
        EXPECT_TRUE(model.ScaleShape(pRect, 2.0, 2.0, c.anchor));
        EXPECT_EQ(pRect->GetBoundRect(), c.expected);
        model.RemoveShape(pRect);
    }

    CFODrawShape* pRect = AddRect(Rect(10, 20, 110, 70));
    CFODrawShape* pLine = AddLine(Rect(0, 0, 40, 30));
    CFOCompList list;
    list.AddTail(pRect);
    list.AddTail(pLine);
    model.SetModifiedFlag(false);
    // A unit scale is refused and does not mark the model modified.
    EXPECT_FALSE(model.ScaleShapes(list, 1.0, 1.0, 0));
    EXPECT_FALSE(model.IsModified());
    // Each shape about its own anchor.
    EXPECT_TRUE(model.ScaleShapes(list, 0.5, 2.0, 4));
    // Code 4 keeps each shape's own bottom-right corner. The rectangle keeps (110, 70) and gets
    // width 50 and height 100. The line's bounds (0, 0, 40, 30) keep (40, 30), so point 0 goes to
    // (40 - 20, 30 - 60).
    EXPECT_EQ(pRect->GetBoundRect(), Rect(60, -30, 110, 70));
    EXPECT_EQ(pLine->GetPoint(0), Point(20, -30));
    EXPECT_EQ(pLine->GetPoint(1), Point(40, 30));
}

TEST_F(ModelEditTest, RotationKeepsTheCentre) {
    CFODrawShape* pRect = AddRect(Rect(10, 20, 110, 70));
    CFOCompList list;
    list.AddTail(pRect);
    model.SetModifiedFlag(false);
    // A zero angle is refused and does not mark the model modified.
    EXPECT_FALSE(model.RotateShapes(list, 0));
    EXPECT_FALSE(model.IsModified());
    // The 100x50 rectangle turns a quarter turn about its centre (60, 45) and becomes 50x100: (35,
    // -5, 85, 95).
    EXPECT_TRUE(model.RotateShapes(list, 900));
    EXPECT_EQ(pRect->GetBoundRect(), Rect(35, -5, 85, 95));

    // About a far point, then moved back so that the centre stays.
    CFODrawShape* pLine = AddLine(Rect(0, 0, 40, 0));
    // A zero angle is refused here too, even with a distant centre.
    EXPECT_FALSE(model.RotateShape(pLine, 500.0, 500.0, 0));
    EXPECT_TRUE(model.RotateShape(pLine, 500.0, 500.0, 900));
    EXPECT_EQ(pLine->GetCenterPoint(), Point(20, 0));
    // These are bounds rather than exact values, so rounding in the turn may leave a width of 1 or
    // a height of 39.
    EXPECT_LE(pLine->GetBoundRect().Width(), 1); // now upright
    EXPECT_GE(pLine->GetBoundRect().Height(), 39);
}

TEST_F(ModelEditTest, ResizeFormMovesTheOutlineAndColoursReachShapeAndCanvas) {
    CFODrawShape* pRect = AddRect(Rect(10, 20, 110, 70));
    EXPECT_TRUE(model.ResizeFormAndCaption(pRect, QStringLiteral("Board"), Rect(0, 0, 300, 200)));
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 300, 200));
    CFODrawShape* pOutline = model.GetFormShape();
    // The outline's corners are stored as point 1 top-right, point 2 bottom-right and point 3
    // bottom-left.
    EXPECT_EQ(pOutline->GetPoint(1), Point(300, 0));
    EXPECT_EQ(pOutline->GetPoint(3), Point(0, 200));
    // The outline pointer fetched earlier still shows the new size, so ResizeForm reshapes the
    // same outline shape.
    EXPECT_TRUE(model.ResizeForm(pRect, Rect(0, 0, 640, 480)));
    EXPECT_EQ(pOutline->GetPoint(2), Point(640, 480));

    // The first colour goes to the shape's fill and the canvas back colour, and the second to both
    // font colours.
    EXPECT_TRUE(model.SetShapeAndCanvasColours(pRect, 0x00FF00, 0x0000FF));
    EXPECT_EQ(model.GetShapeValue(pRect, FOProp::FillColor).m_crValue, 0x00FF00u);
    EXPECT_EQ(model.GetShapeValue(pRect, FOProp::FontColor).m_crValue, 0x0000FFu);
    FO_VALUE value;
    ASSERT_TRUE(model.GetPropertyValue(value, FOFormProp::BackColor));
    EXPECT_EQ(value.m_crValue, 0x00FF00u);
    ASSERT_TRUE(model.GetPropertyValue(value, FOFormProp::FontColor));
    EXPECT_EQ(value.m_crValue, 0x0000FFu);
}

TEST_F(ModelEditTest, ShapePropertyChangeIsOneUndoableStep) {
    CFODrawShape* pA = AddRect(Rect(0, 0, 10, 10));
    CFODrawShape* pB = AddRect(Rect(20, 0, 30, 10));
    model.SetShapeValueDirect(pB, FOProp::FillColor, model.GetShapeValue(pB, FOProp::FillColor));
    // Only pA's old colour is read, and pB is later compared against it too, so both rectangles
    // start with the same fill.
    const platform::COLORREF crOld = model.GetShapeValue(pA, FOProp::FillColor).m_crValue;
    CFOCompList list;
    list.AddTail(pA);
    list.AddTail(pB);
    ASSERT_NE(model.SetShapesColorProperty(list, 0x123456, FOProp::FillColor), nullptr);
    EXPECT_EQ(model.GetShapeValue(pA, FOProp::FillColor).m_crValue, 0x123456u);
    EXPECT_EQ(model.GetShapeValue(pB, FOProp::FillColor).m_crValue, 0x123456u);
    // Already there: one empty step, which undoes to nothing.
    ASSERT_NE(model.SetShapesColorProperty(list, 0x123456, FOProp::FillColor), nullptr);
    // This first undo reverts the empty second step, so the colour stays. The next undo restores
    // both shapes at once, which shows the change was one step.
    model.Undo();
    EXPECT_EQ(model.GetShapeValue(pA, FOProp::FillColor).m_crValue, 0x123456u);
    model.Undo();
    EXPECT_EQ(model.GetShapeValue(pA, FOProp::FillColor).m_crValue, crOld);
    EXPECT_EQ(model.GetShapeValue(pB, FOProp::FillColor).m_crValue, crOld);
    EXPECT_FALSE(model.CanUndo());
    // A null shape yields a default-typed value rather than a lookup.
    EXPECT_EQ(model.GetShapeValue(nullptr, FOProp::FillColor).m_nType, FO_VALUE().m_nType);
}

TEST_F(ModelEditTest, UniqueNamesTakeTheSmallestFreeNumber) {
    EXPECT_EQ(model.GetUniqueName(4), QStringLiteral("LINE")); // numbering off
    model.SetNameNumbering(true);
    model.SetCaptionNumbering(true);
    // With numbering on and no shapes, the first number is 1.
    EXPECT_EQ(model.GetUniqueName(4), QStringLiteral("LINE1"));

    // The walk restarts after a clash: stored in the order 2, 1, the next is 3.
    CFODrawShape* pA = AddLine(Rect(0, 0, 5, 5));
    CFODrawShape* pB = AddLine(Rect(0, 0, 5, 5));
    // The walk meets LINE2 before LINE1. After the clash on LINE1 it must restart from the head,
    // or it would miss that LINE2 is taken and return LINE2 instead of LINE3.
    SetText(pA, FOProp::ObjectName, QStringLiteral("LINE2"));
    SetText(pB, FOProp::ObjectName, QStringLiteral("LINE1"));
    EXPECT_EQ(model.GetUniqueName(4), QStringLiteral("LINE3"));
    // After this rename, no name matches LINE1 exactly, so LINE1 is free again.
    SetText(pB, FOProp::ObjectName, QStringLiteral("line1")); // names compare exactly
    EXPECT_EQ(model.GetUniqueName(4), QStringLiteral("LINE1"));

    SetText(pA, FOProp::Caption, QStringLiteral("Line1"));
    // Caption Line1 is taken, so the next free caption is Line2.
    EXPECT_EQ(model.GetUniqueCaption(4), QStringLiteral("Line2"));
    EXPECT_EQ(model.GetUniqueCaption(7), QStringLiteral("Line"));
}

TEST_F(ModelEditTest, DefaultFontIgnoresOutOfRangeValuesAndDropsItsCache) {
    const platform::Font before = model.GetFont(nullptr);
    EXPECT_EQ(before.height, -13); // 10 points on the 96-dpi screen
    // A size of 1 and a weight of 1001 are ignored, so the defaults of 10 and 400 remain and the
    // cached font is unchanged.
    model.SetFontPointSize(1, nullptr);
    model.SetFontWeight(1001);
    EXPECT_EQ(model.GetFontPointSize(), 10);
    EXPECT_EQ(model.GetFontWeight(), 400);
    EXPECT_EQ(model.GetFont(nullptr), before);

    model.SetFontPointSize(24, nullptr);
    model.SetFontWeight(700);
    // A null face is accepted and changes nothing, as the face check below shows.
    model.SetFontFace(nullptr);
    const QString face = QStringLiteral("Serif");
    model.SetFontFace(&face);
    const platform::Font after = model.GetFont(nullptr);
    // At 96 dpi, 24 points is 24 * 96 / 72 = 32 pixels, stored as a negative height.
    EXPECT_EQ(after.height, -32);
    EXPECT_EQ(after.weight, 700);
    EXPECT_EQ(after.faceName, face);
}

TEST_F(ModelEditTest, PasteOffsetKeepsShapesInsideTheCanvas) {
    model.SetFormRect(Rect(0, 0, 200, 100));
    CFODrawShape* pRect = AddRect(Rect(150, 50, 190, 90));
    CFOCompList list;
    list.AddTail(pRect);

    int dx = 30, dy = 20;
    EXPECT_TRUE(model.AdjustPasteOffset(list, dx, dy)); // keep-inside off: nothing changes
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(dy, 20);

    model.SetKeepInside(true);
    // The rectangle (150, 50, 190, 90) moved by (30, 20) would reach 220 and 110, so the offset is
    // cut to (10, 10), which puts its edges at 200 and 100.
    EXPECT_TRUE(model.AdjustPasteOffset(list, dx, dy));
    EXPECT_EQ(dx, 10); // right edge at 200
    EXPECT_EQ(dy, 10); // bottom edge at 100
    dx = -200, dy = -100;
    // Moved by (-200, -100), its top-left would reach (-50, -50), so the offset is cut to (-150,
    // -50), which brings it to (0, 0).
    EXPECT_TRUE(model.AdjustPasteOffset(list, dx, dy));
    EXPECT_EQ(dx, -150);
    EXPECT_EQ(dy, -50);
}

} // namespace
