// A property change and its undo leave the drawn page as it was, pixel for pixel: the line ends a record holds keep
// the sizes, pens and brushes they were read with, although a change rebuilds them from the style (a link's heads as
// the link maker lays them are narrower than the style would make them). Redo draws the page the change drew.
#include "ModelTestSupport.h"

#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/model/CFOShapeValueAction.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

constexpr int kPageWidth = 480;
constexpr int kPageHeight = 360;

QImage Render(CFODataModel& model) {
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::DeviceContext dc(&image);
    model.Draw(&dc, Rect(0, 0, kPageWidth, kPageHeight));
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}


// How far each shape of the page draws past its points.
std::vector<int> Margins(CFODataModel& model) {
    std::vector<int> margins;
    for (CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition(); pos;)
        margins.push_back(model.GetShapes().GetNext(pos)->GetExtraMargin());
    return margins;
}

// Four rectangles joined in a ring by links of the four kinds, with heads at one or both ends as the link maker lays
// them, read back from the page's record (what a paste or an opened file holds).
std::unique_ptr<CFODataModel> LinkedRecord(bool bGrouped) {
    CFODataModel made;
    const Rect places[] = {Rect(30, 30, 130, 100), Rect(330, 40, 440, 110), Rect(320, 250, 430, 320),
                           Rect(40, 240, 140, 310)};
    std::vector<CFORectShape*> rects;
    for (const Rect& r : places) {
        auto* pRect = new CFORectShape;
        pRect->Create(r, QString());
        EXPECT_TRUE(made.AddShape(pRect));
        rects.push_back(pRect);
    }
    const int types[] = {CFOLinkShape::ShapeType, CFOUpRightLinkShape::ShapeType, CFOCornerLinkShape::ShapeType,
                         CFOBezierLinkShape::ShapeType};
    for (int i = 0; i < 4; ++i) {
        const CFODrawShape::PointArray route = {Point(0, 0), Point(0, 0)};
        made.CreateLink(types[i], types[i] == CFOBezierLinkShape::ShapeType ? CFODrawShape::PointArray{} : route,
                        rects[i]->GetPortAt(0), rects[(i + 1) % 4]->GetPortAt(0), 1 + i % 2);
    }
    if (bGrouped) {
        // Two links and the rectangle between them in a group, which reaches as far as its members draw.
        CFOCompList members(10);
        CFOCompList::POSITION pos = made.GetShapes().GetHeadPosition();
        std::vector<CFODrawShape*> shapes;
        while (pos)
            shapes.push_back(made.GetShapes().GetNext(pos));
        for (CFODrawShape* pShape : {shapes[1], shapes[4], shapes[5]})
            members.AddTail(pShape);
        auto* pGroup = new CFOGroupShape;
        pGroup->AddRef();
        EXPECT_TRUE(made.GroupShapes(members, pGroup));
        pGroup->Release();
    }
    platform::Archive out;
    made.Serialize(out);
    auto read = std::make_unique<CFODataModel>();
    platform::Archive in(out.Bytes());
    read->Serialize(in);
    read->ClearUndoRedo();
    return read;
}

struct Restyle {
    const char* name;
    FO_VALUE value;
    int nPropId;
};

FO_VALUE Int(int v) {
    return FOMakeValue<FOIntKind>(v);
}
FO_VALUE Color(platform::COLORREF cr) {
    return FOMakeValue<FOColorKind>(cr);
}
FO_VALUE Bool(bool b) {
    return FOMakeValue<FOBoolKind>(b);
}

class PropertyUndoPage : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

TEST_P(PropertyUndoPage, AChangeAndItsUndoLeaveThePageAsItWas) {
    const Restyle cases[] = {
        {"line width 1", Int(1), FOProp::LineWidth},
        {"line width 8", Int(8), FOProp::LineWidth},
        {"line width 0", Int(0), FOProp::LineWidth},
        {"line colour", Color(0x0000C0), FOProp::LineColor},
        {"line type dashed", Int(1), FOProp::LineStyle},
        {"fill colour", Color(0x00C000), FOProp::FillColor},
        {"end head width", Int(9), FOProp::EndArrowWidth},
        {"start head length", Int(12), FOProp::StartArrowLength},
        {"font weight", Int(700), FOProp::FontWeight},
        {"no line", Bool(true), FOProp::NoLine},
    };
    for (const Restyle& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFODataModel> model = LinkedRecord(GetParam());
        const QImage before = Render(*model);
        const std::vector<int> margins = Margins(*model);
        ASSERT_NE(model->SetShapesPropertyWithUndo(model->GetShapes(), c.value, c.nPropId), nullptr);
        const QImage changed = Render(*model);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(model->Undo());
            EXPECT_EQ(DifferingPixels(Render(*model), before), 0) << "undo " << round;
            ASSERT_TRUE(model->Redo());
            EXPECT_EQ(DifferingPixels(Render(*model), changed), 0) << "redo " << round;
        }
        ASSERT_TRUE(model->Undo());
        EXPECT_EQ(DifferingPixels(Render(*model), before), 0) << "last undo";
        // How far each shape draws (a group: its members) is as it was, so that repaints cover what it draws.
        EXPECT_EQ(Margins(*model), margins);
    }
}

TEST_P(PropertyUndoPage, TwoChangesInOneStepAndTwoStepsUndoInTurn) {
    std::unique_ptr<CFODataModel> model = LinkedRecord(GetParam());
    const QImage before = Render(*model);
    const CFOCompList& all = model->GetShapes();

    // Width and colour in one step: each child rebuilds the ends, the undo puts back each one's.
    auto* pBoth = model->CreatePropertyAction();
    pBoth->AddShapesIntProperty(all, 6, FOProp::LineWidth);
    pBoth->AddShapesColorProperty(all, 0xC00000, FOProp::LineColor);
    ASSERT_TRUE(model->Execute(pBoth, true));
    const QImage both = Render(*model);
    ASSERT_NE(model->SetShapesIntProperty(all, 2, FOProp::LineWidth), nullptr);
    const QImage second = Render(*model);
    // A step that rebuilds the ends as they were keeps nothing, and the steps before it still undo to their ends.
    ASSERT_NE(model->SetShapesIntProperty(all, 700, FOProp::FontWeight), nullptr);

    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(DifferingPixels(Render(*model), second), 0);
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(DifferingPixels(Render(*model), both), 0);
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(DifferingPixels(Render(*model), before), 0);
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(DifferingPixels(Render(*model), both), 0);
    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(DifferingPixels(Render(*model), second), 0);
    ASSERT_TRUE(model->Redo());
    model->UndoSteps(3);
    EXPECT_EQ(DifferingPixels(Render(*model), before), 0);
}

TEST_P(PropertyUndoPage, AnUndoLeavesEndsThatWereRestyledSinceAsTheStyleMakesThem) {
    // A change made straight on the style records after the step (the viewer's pane restyles so, outside the undo
    // rings) rebuilds the ends from the style: the undo of the step before it then gives the ends the style they
    // have, not the ones the step replaced.
    std::unique_ptr<CFODataModel> model = LinkedRecord(GetParam());
    ASSERT_NE(model->SetShapesIntProperty(model->GetShapes(), 700, FOProp::FontWeight), nullptr);
    auto restyleWidth = [&](int nWidth) {
        for (CFOCompList::POSITION pos = model->GetShapes().GetHeadPosition(); pos;) {
            auto* pLink = dynamic_cast<CFOLinkShape*>(model->GetShapes().GetNext(pos));
            if (!pLink)
                continue;
            pLink->GetCompProperties()->SetPenWidth(nWidth);
            pLink->RestyleEnds();
        }
    };
    restyleWidth(5);
    ASSERT_TRUE(model->Undo());
    for (CFOCompList::POSITION pos = model->GetShapes().GetHeadPosition(); pos;) {
        auto* pLink = dynamic_cast<CFOLinkShape*>(model->GetShapes().GetNext(pos));
        if (!pLink || !pLink->GetEndEndObject())
            continue;
        EXPECT_EQ(pLink->GetEndEndObject()->GetLineWidth(), 5);
        EXPECT_EQ(pLink->GetEndEndObject()->GetWidth(), 5 + 5); // the end width property 5 and the line width
    }
}

INSTANTIATE_TEST_SUITE_P(LooseAndGrouped, PropertyUndoPage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Grouped" : "Loose";
                         });

} // namespace
