// A step over many selected shapes laid over each other redraws the paint buffer a few times, however many shapes it
// changes, and at least where it changed them: the view gathers the repaints of the step and draws once. And a pane
// pick on a selected group restyles the shapes the group holds at any depth, and fits the groups to their new pens;
// a pick on a shape of the widest pen repaints it. An undo after a step or a pick gives the page back as the view
// drew it.
#include "annotation/canvas/FOGroupMembers.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOViewServices.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "support/ShownViewTest.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Rect;

// Counts the redraws of its paint buffer.
class CountingView : public CZephraView {
public:
    using CZephraView::CZephraView;
    void DrawContents(platform::DeviceContext* pDC) override {
        ++redraws;
        CZephraView::DrawContents(pDC);
    }
    int redraws = 0;
};

// The pixels in which two pictures of the same size differ.
int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

CFODrawShape* StackedShape(int i) {
    CFODrawShape* shape = i % 2 ? static_cast<CFODrawShape*>(new CFOEllipseShape) : new CFORectShape;
    shape->Create(Rect(60 + i % 4, 50 + i % 3, 200 + i % 4, 150 + i % 3), QString());
    return shape;
}

class SelectionStepTest : public test::ShownViewTest {
public:
    using ShownViewTest::options;
    using ShownViewTest::view;
    static constexpr int kShapes = 40;
    void SetUp() override {
        ShownViewTest::SetUp();
        options.m_crDrawing = 0x00FF00;
        options.m_nLineWidth = 3;
        options.m_nDashStyle = 0;
        ASSERT_NO_FATAL_FAILURE(ShowView());
        view->OnInitialUpdate();
        model = view->GetCurrentModel();
        target = std::make_unique<CViewDrawToolsTarget>(view.get());
    }
    std::unique_ptr<CZephraView> MakeView(ZephraViewServices services) override {
        auto made = std::make_unique<CountingView>(std::move(services));
        counting = made.get();
        return made;
    }
    void TearDown() override {
        target.reset();
        ShownViewTest::TearDown();
    }
    // kShapes shapes laid over each other, pasted as one record.
    void PasteStack() {
        CFOCompList list;
        for (int i = 0; i < kShapes; ++i)
            list.AddTail(StackedShape(i));
        Paste(list);
    }
    // The shapes offered as a private shape record, then pasted.
    void Paste(const CFOCompList& list) {
        auto* data = new QMimeData;
        data->setData(FOGetShapeClipFormat(), FOWriteShapeRecord(list));
        QApplication::clipboard()->setMimeData(data);
        view->OnEditPaste();
    }

    // A group pasted and selected: a hollow rectangle and a group holding an ellipse with a highlighter-wide pen (and,
    // when asked, a filled rectangle). Returns the pasted group.
    CFOGroupShape* PasteNestedGroup(bool withFilled) {
        auto* outer = new CFOGroupShape;
        auto* hollow = new CFORectShape;
        hollow->Create(Rect(40, 40, 140, 120), QString());
        auto* inner = new CFOGroupShape;
        auto* wide = new CFOEllipseShape;
        wide->Create(Rect(160, 60, 260, 140), QString());
        wide->GetCompProperties()->SetPenWidth(12);
        inner->AddMember(wide);
        if (withFilled) {
            auto* filled = new CFORectShape;
            filled->Create(Rect(200, 150, 280, 200), QString());
            filled->GetCompProperties()->SetBrushType(1);
            inner->AddMember(filled);
        }
        outer->AddMember(hollow);
        outer->AddMember(inner);
        CFOCompList list;
        list.AddTail(outer);
        Paste(list);
        if (model->GetShapeCount() != 1)
            return nullptr;
        auto* group = dynamic_cast<CFOGroupShape*>(model->GetShapes().GetHead());
        view->ClearSelection();
        if (group && !view->AddToSelection(group))
            return nullptr;
        return group;
    }

    // Four rectangles joined in a ring by links with heads as the link maker lays them (narrower than the style
    // makes them), pasted as one record and selected.
    void PasteLinkedRing() {
        CFODataModel made;
        const Rect places[] = {Rect(30, 30, 130, 100), Rect(330, 40, 440, 110), Rect(320, 250, 430, 320),
                               Rect(40, 240, 140, 310)};
        std::vector<CFORectShape*> rects;
        for (const Rect& r : places) {
            auto* rect = new CFORectShape;
            rect->Create(r, QString());
            made.AddShape(rect);
            rects.push_back(rect);
        }
        for (int i = 0; i < 4; ++i)
            made.CreateLink(CFOLinkShape::ShapeType, {platform::Point(0, 0), platform::Point(0, 0)},
                            rects[i]->GetPortAt(0), rects[(i + 1) % 4]->GetPortAt(0), 1 + i % 2);
        Paste(made.GetShapes());
    }
    // The page as the view shows it, without the selection's handles.
    QImage Page() {
        view->ClearSelection();
        QApplication::processEvents();
        return ClientPart();
    }
    void SelectEverything() {
        for (auto pos = model->GetShapes().GetHeadPosition(); pos;)
            view->AddToSelection(model->GetShapes().GetNext(pos));
    }

    QImage ClientPart() const {
        const platform::Size client = view->GetClientSize();
        return view->GetPaintBuffer().copy(0, 0, client.cx, client.cy);
    }

    Rect StackBounds() const {
        Rect all;
        for (auto pos = model->GetShapes().GetHeadPosition(); pos;)
            all.UnionRect(all, model->GetShapes().GetNext(pos)->GetBoundRect());
        return all;
    }

    CountingView* counting = nullptr; // the view
    std::unique_ptr<CViewDrawToolsTarget> target;
    CFODataModel* model = nullptr;
};

TEST_F(SelectionStepTest, AStepOverManyShapesRedrawsTheBufferAFewTimes) {
    using Step = std::function<void(SelectionStepTest&)>;
    // A press beside the stack, a move that takes its top shape, a release that takes the rest.
    const auto eraseAcross = [](SelectionStepTest& t) {
        t.view->m_shapeType = 0;
        t.view->m_dragState = ViewerToolArm::Eraser;
        const Rect across = t.view->LogicalToDeviceRect(t.StackBounds());
        t.view->OnLButtonDown(FOMouseFlag::LButton, platform::Point(across.left - 10, across.top - 10));
        t.view->OnMouseMove(FOMouseFlag::LButton, across.CenterPoint());
        t.view->OnLButtonUp(0, platform::Point(across.right + 10, across.bottom + 10));
    };
    struct Case {
        const char* name;
        Step before; // not counted
        Step step;
    };
    const Step none = [](SelectionStepTest&) {};
    const Step bold = [](SelectionStepTest& t) { t.view->OnTextFormat(ViewerCmd::Bold); };
    const Step nudge = [](SelectionStepTest& t) { t.view->OnKeyDown(Qt::Key_Right, 1, Qt::NoModifier); };
    const Step del = [](SelectionStepTest& t) { t.view->OnEditDelete(); };
    const Step undo = [](SelectionStepTest& t) { t.view->OnEditUndo(); };
    const Step redo = [](SelectionStepTest& t) { t.view->OnEditRedo(); };
    const auto then = [](Step a, Step b) {
        return [a, b](SelectionStepTest& t) {
            a(t);
            b(t);
        };
    };
    const Case cases[] = {
        {"pen colour", none, [](SelectionStepTest& t) { t.target->OnColorPicked(0x0000FF); }},
        {"line width", none,
         [](SelectionStepTest& t) {
             t.options.m_nLineWidth = 8;
             t.target->OnLineWidthPicked();
         }},
        {"line type", none,
         [](SelectionStepTest& t) {
             t.options.m_nDashStyle = 2;
             t.target->OnDashPicked();
         }},
        {"brush kind", none,
         [](SelectionStepTest& t) { t.target->OnDrawToolsCommand(ViewerToolCommand::UpwardDiagonal); }},
        {"number style", none,
         [](SelectionStepTest& t) { t.target->OnDrawToolsCommand(ViewerToolCommand::FirstMarkerStyle + 2); }},
        {"font bar", none, bold},
        {"font bar undone", bold, undo},
        {"font bar redone", then(bold, undo), redo},
        {"nudge", none, nudge},
        {"nudge undone", nudge, undo},
        {"nudge redone", then(nudge, undo), redo},
        {"delete", none, del},
        {"delete undone", del, undo},
        {"delete redone", then(del, undo), redo},
        {"eraser", none, eraseAcross},
        {"eraser undone", eraseAcross, undo},
        {"select all", none, [](SelectionStepTest& t) { t.view->OnEditSelectAll(); }},
        {"clear all", none, [](SelectionStepTest& t) { t.view->ClearAllAnnotation(); }},
        {"paste", none, [](SelectionStepTest& t) { t.PasteStack(); }},
        {"paste undone", none, undo},
        {"paste redone", undo, redo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PasteStack();
        ASSERT_EQ(model->GetShapeCount(), kShapes);
        view->OnEditSelectAll();
        c.before(*this);
        counting->redraws = 0;
        c.step(*this);
        EXPECT_LE(counting->redraws, 2);
        // And what the step changed shows: the buffer is what drawing it anew gives.
        const QImage stepped = ClientPart();
        view->InvalidateAll(false, false);
        EXPECT_TRUE(stepped == ClientPart()) << "the step left the buffer as it was";
    }
}

// The eraser's moves come faster than a deep stack redraws: moves handled one after another before the event loop
// turns share one drawing of the buffer, however many shapes they erase, each still its own undo step; what shows
// once the loop has turned is what drawing the page anew gives. The release draws what waits with its own area, and
// a release that erases nothing leaves it to the next turn of the loop.
TEST_F(SelectionStepTest, TheEraserDraggedAcrossAStackDrawsItOnce) {
    struct Case {
        const char* name;
        bool releaseTakesTheRest; // the press and the release span the stack
    };
    for (const Case c : {Case{"release over the stack", true}, Case{"release beside it", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PasteStack();
        ASSERT_EQ(model->GetShapeCount(), kShapes);
        const int undoBefore = model->GetUndoCount();
        view->m_shapeType = 0;
        view->m_dragState = ViewerToolArm::Eraser;
        const Rect across = view->LogicalToDeviceRect(StackBounds());
        const platform::Point press = c.releaseTakesTheRest ? platform::Point(across.left - 10, across.top - 10)
                                                            : platform::Point(across.right + 10, across.top);
        const platform::Point release = c.releaseTakesTheRest ? platform::Point(across.right + 10, across.bottom + 10)
                                                              : platform::Point(across.right + 20, across.top + 5);
        counting->redraws = 0;
        view->OnLButtonDown(FOMouseFlag::LButton, press);
        int moves = 0;
        for (int x = across.left; x <= across.right; x += 4, ++moves)
            view->OnMouseMove(FOMouseFlag::LButton, platform::Point(x, across.CenterPoint().y));
        view->OnLButtonUp(0, release);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const int erasedByMoves = kShapes - model->GetShapeCount();
        if (c.releaseTakesTheRest) {
            EXPECT_EQ(model->GetShapeCount(), 0);
        } else {
            EXPECT_GE(erasedByMoves, 10);
            EXPECT_EQ(model->GetUndoCount(), undoBefore + erasedByMoves); // one step a move
        }
        EXPECT_GE(moves, 30);
        EXPECT_LE(counting->redraws, 2);
        const QImage erased = ClientPart();
        view->InvalidateAll(false, false);
        EXPECT_TRUE(erased == ClientPart()) << "the erased shapes' area was not drawn again";
    }
}

// What shows of a group is its members: a pick on the group restyles each of them by its own rule, at any depth.
TEST_F(SelectionStepTest, APickOnAGroupRestylesTheShapesItHoldsAtAnyDepth) {
    CFOGroupShape* group = PasteNestedGroup(true);
    ASSERT_TRUE(group);
    // The pasted copies, in the order they were built: the hollow rectangle, the wide ellipse, the filled rectangle.
    std::vector<CFODrawShape*> members;
    ForEachHeld(*group, [&](CFODrawShape* shape) {
        if (!dynamic_cast<CFOGroupShape*>(shape))
            members.push_back(shape);
    });
    ASSERT_EQ(members.size(), 3u);
    CFODrawShape* pastedHollow = members[0];
    CFODrawShape* pastedWide = members[1];
    CFODrawShape* pastedFilled = members[2];

    target->OnColorPicked(0x0000FF);
    for (CFODrawShape* shape : members) {
        EXPECT_EQ(shape->GetCompProperties()->GetLineColor(), 0x0000FFu);
        EXPECT_EQ(shape->GetCompProperties()->GetFillColor(), 0x0000FFu);
    }
    // The picked colour shows on the hollow member's edge, in the paint buffer.
    const Rect edge = view->LogicalToDeviceRect(pastedHollow->GetBoundRect());
    EXPECT_EQ(view->GetPaintBuffer().pixel(edge.left, edge.CenterPoint().y) & 0xFFFFFF, 0xFF0000u);

    options.m_nLineWidth = 5;
    target->OnLineWidthPicked();
    EXPECT_EQ(pastedHollow->GetCompProperties()->GetPenWidth(), 5);
    EXPECT_EQ(pastedWide->GetCompProperties()->GetPenWidth(), 13); // a highlighter-wide pen stays wider
    EXPECT_EQ(pastedFilled->GetCompProperties()->GetPenWidth(), 5);

    options.m_nDashStyle = 2;
    target->OnDashPicked();
    EXPECT_EQ(pastedHollow->GetCompProperties()->GetPenStyle(), 2);
    EXPECT_EQ(pastedWide->GetCompProperties()->GetPenStyle(), 2);
    EXPECT_EQ(pastedFilled->GetCompProperties()->GetPenStyle(), 0); // a filled shape stays solid
}

// After a Line Width pick on a selected group, each group it holds and the group itself reach as far as their members
// now draw (a highlighter-wide member takes the width and 8 more, wider than the group's own), as a fit of the
// members gives.
TEST_F(SelectionStepTest, ALineWidthPickOnAGroupFitsTheGroupsToTheMembersNewPens) {
    CFOGroupShape* group = PasteNestedGroup(false);
    ASSERT_TRUE(group);
    std::vector<CFOGroupShape*> groups{group};
    ForEachHeld(*group, [&](CFODrawShape* shape) {
        if (auto* held = dynamic_cast<CFOGroupShape*>(shape))
            groups.push_back(held);
    });
    ASSERT_EQ(groups.size(), 2u);

    for (const int width : {20, 3, 30}) {
        SCOPED_TRACE("width " + std::to_string(width));
        options.m_nLineWidth = width;
        target->OnLineWidthPicked();
        for (CFOGroupShape* held : groups) {
            const std::unique_ptr<CFODrawShape> fitted(held->Clone());
            EXPECT_EQ(held->GetExtraMargin(), fitted->GetExtraMargin());
            EXPECT_GE(held->GetExtraMargin(), width + 8);
        }
    }
}

// A pasted shape whose pen is as wide as an int: a pick over it repaints where it lies (its margin plus the pixel a
// level line takes stays inside the int range), so the new colour shows on its edge.
TEST_F(SelectionStepTest, APickOnAShapeOfTheWidestPenRepaintsIt) {
    auto* rect = new CFORectShape;
    rect->Create(Rect(60, 50, 200, 150), QString());
    rect->SetPropValue(FOProp::LineWidth, FOIntValue(INT32_MAX));
    CFOCompList list;
    list.AddTail(rect);
    Paste(list);
    ASSERT_EQ(model->GetShapeCount(), 1);
    CFODrawShape* pasted = model->GetShapes().GetHead();
    ASSERT_EQ(pasted->GetCompProperties()->GetPenWidth(), INT32_MAX);
    view->ClearSelection();
    ASSERT_TRUE(view->AddToSelection(pasted));
    target->OnColorPicked(0x0000FF);
    // On the edge, between the handles.
    const Rect edge = view->LogicalToDeviceRect(pasted->GetBoundRect());
    EXPECT_EQ(view->GetPaintBuffer().pixel(edge.left, edge.top + edge.Height() / 4) & 0xFFFFFF, 0xFF0000u);
}

// A Font bar step over links whose heads a record holds rebuilds the heads from the style; its undo gives the page
// back as it was, and so do a redo and the undo after it.
TEST_F(SelectionStepTest, AnUndoOfAStepOverPastedLinksGivesThePageBack) {
    PasteLinkedRing();
    const QImage before = Page();
    SelectEverything();
    // Through the model's own step (the Font bar), then its undo, a redo and an undo again.
    ASSERT_TRUE(view->GetCommandRouter().Dispatch(ViewerCmd::Bold));
    const QImage bold = Page();
    EXPECT_GT(DifferingPixels(bold, before), 0); // the step rebuilt the heads from the style
    view->OnEditUndo();
    EXPECT_EQ(DifferingPixels(Page(), before), 0);
    view->OnEditRedo();
    EXPECT_EQ(DifferingPixels(Page(), bold), 0);
    view->OnEditUndo();
    EXPECT_EQ(DifferingPixels(Page(), before), 0);
}

// The pane's Line Width changes the selection outside the undo rings: Ctrl+Z then takes back the step before it (the
// paste), and Ctrl+Y brings the pasted shapes back as the pick left them. After a Font bar step, the pick and the
// step's undo leave the heads as the pick made them, sized by the new width.
TEST_F(SelectionStepTest, AnUndoAfterALineWidthPickGivesThePageBack) {
    const QImage empty = Page();
    PasteLinkedRing();
    SelectEverything();
    options.m_nLineWidth = 8;
    target->OnLineWidthPicked();
    const QImage wide = Page();
    EXPECT_GT(DifferingPixels(wide, empty), 0);
    view->OnEditUndo();
    EXPECT_EQ(DifferingPixels(Page(), empty), 0);
    view->OnEditRedo();
    EXPECT_EQ(DifferingPixels(Page(), wide), 0);

    SelectEverything();
    options.m_nLineWidth = 1;
    target->OnLineWidthPicked();
    const QImage narrow = Page();
    SelectEverything();
    ASSERT_TRUE(view->GetCommandRouter().Dispatch(ViewerCmd::Bold));
    SelectEverything();
    options.m_nLineWidth = 8;
    target->OnLineWidthPicked();
    EXPECT_EQ(DifferingPixels(Page(), wide), 0); // bold shows nowhere on rectangles and links without text
    view->OnEditUndo();
    EXPECT_EQ(DifferingPixels(Page(), wide), 0);
    SelectEverything();
    options.m_nLineWidth = 1;
    target->OnLineWidthPicked();
    EXPECT_EQ(DifferingPixels(Page(), narrow), 0);
}

// A member selected alone (a plain press picks the member) and given a wider pen from the pane: each group holding it
// reaches as far as the member now draws, as a fit of the members gives, so that a repaint beside the group draws the
// member's edge there and a move of the group repaints all of the member where it was and where it went.
TEST_F(SelectionStepTest, ALineWidthPickOnAMemberAloneFitsTheGroupsHoldingIt) {
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "a member of a member group" : "a member of the group");
        TearDown();
        SetUp();
        // Thin rectangles: a group of two, or a group of one and a group holding the other.
        const auto thin = [](const Rect& r) {
            auto* rect = new CFORectShape;
            rect->Create(r, QString());
            rect->GetCompProperties()->SetPenWidth(1);
            return rect;
        };
        auto* made = new CFOGroupShape;
        made->AddMember(thin(Rect(40, 40, 140, 120)));
        CFODrawShape* second = thin(Rect(160, 60, 260, 140));
        if (deep) {
            auto* inner = new CFOGroupShape;
            inner->AddMember(second);
            second = inner;
        }
        made->AddMember(second);
        CFOCompList list;
        list.AddTail(made);
        Paste(list);
        ASSERT_EQ(model->GetShapeCount(), 1);
        auto* group = dynamic_cast<CFOGroupShape*>(model->GetShapes().GetHead());
        ASSERT_TRUE(group);
        std::vector<CFOGroupShape*> holders{group};
        std::vector<CFODrawShape*> leaves;
        ForEachHeld(*group, [&](CFODrawShape* shape) {
            if (auto* held = dynamic_cast<CFOGroupShape*>(shape))
                holders.push_back(held);
            else
                leaves.push_back(shape);
        });
        ASSERT_EQ(leaves.size(), 2u);
        view->ClearSelection();
        ASSERT_TRUE(view->AddToSelection(leaves[1]));
        options.m_nLineWidth = 30;
        target->OnLineWidthPicked();
        ASSERT_EQ(leaves[1]->GetCompProperties()->GetPenWidth(), 30);
        for (CFOGroupShape* held : holders) {
            const std::unique_ptr<CFODrawShape> fitted(held->Clone());
            EXPECT_EQ(held->GetExtraMargin(), fitted->GetExtraMargin());
        }
        // A repaint of a strip beside the group, where only the member's new edge lies, draws that edge.
        const QImage picked = ClientPart();
        Rect strip = view->LogicalToDeviceRect(leaves[1]->GetBoundRect());
        strip = Rect(strip.right + 6, strip.top + 10, strip.right + 12, strip.bottom - 10);
        view->InvalidateDeviceRect(strip, false, false);
        EXPECT_TRUE(picked == ClientPart()) << "a repaint beside the group cut the member's wide edge";
        // The group moved: what shows is what drawing the page anew gives.
        view->ClearSelection();
        ASSERT_TRUE(view->AddToSelection(group));
        CFOCompList moved;
        moved.AddTail(group);
        view->MoveShapes(moved, 60, 50);
        const QImage stepped = ClientPart();
        view->InvalidateAll(false, false);
        EXPECT_TRUE(stepped == ClientPart()) << "the move left or cut the member's wide edge";
    }
}

} // namespace
