// Records that name one shape in two holders (two groups, the page and a group, a group and its member group, a page
// and a group of another page, groups level after level holding the same two groups of the level below) read as
// trees: each shape has one holder, so a move moves it once, the record reads back as it was saved, undo gives the
// record back, and the work of a walk or of the hit areas stays in step with what the record holds.
#include "ModelTestSupport.h"

#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

CFORectShape* NewRect(int x, int y) {
    auto* pRect = new CFORectShape;
    pRect->Create(Rect(x, y, x + 30, y + 20), QString());
    return pRect;
}

CFOGroupShape* NewGroup(std::initializer_list<CFODrawShape*> members) {
    auto* pGroup = new CFOGroupShape;
    for (CFODrawShape* pMember : members)
        pGroup->AddMember(pMember);
    return pGroup;
}

// Groups level after level, each of the two groups of a level holding both of the level below; the page holds the
// top two. Written once each, they are named again by back-reference.
void AddChain(CFODataModel& page, CFODrawShape* pLeafA, CFODrawShape* pLeafB, int nLevels) {
    CFODrawShape* pA = pLeafA;
    CFODrawShape* pB = pLeafB;
    for (int i = 0; i < nLevels; ++i) {
        CFOGroupShape* pNextA = NewGroup({pA, pB});
        CFOGroupShape* pNextB = NewGroup({pA, pB});
        pA = pNextA;
        pB = pNextB;
    }
    page.AddShape(pA);
    page.AddShape(pB);
}

struct Layout {
    const char* name;
    int pages;
    std::function<void(const std::vector<CFODataModel*>&)> fill;
};

// Every shape reached from the pages, once per way it is reached, and the distinct ones.
struct Census {
    size_t visits = 0;
    std::set<const CFODrawShape*> shapes;
    std::map<CFODrawShape*, Rect> leaves; // shapes that are no group, with their point bounds

    void Walk(const CFOCompList& list) {
        for (auto pos = list.GetHeadPosition(); pos;) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            ++visits;
            if (!shapes.insert(pShape).second)
                continue;
            if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pShape))
                Walk(pGroup->GetMembers());
            else
                leaves[pShape] = pShape->GetPointsBoundRect();
        }
    }
    static Census Of(const CFOMultiPageModelManager& manager) {
        Census census;
        for (int i = 0; i < manager.GetModelCount(); ++i)
            census.Walk(manager.GetModelAt(i)->GetShapes());
        return census;
    }
};

QByteArray Store(CFOMultiPageModelManager& manager) {
    platform::Archive out;
    manager.Serialize(out);
    return out.Bytes();
}

void Load(CFOMultiPageModelManager& manager, const QByteArray& bytes) {
    platform::Archive in(bytes);
    manager.Serialize(in);
}

class GroupTree : public ::testing::TestWithParam<Layout> {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

TEST_P(GroupTree, EveryShapeHasOneHolderAndMovesOnceSavesAndUndoesInStepWithTheRecord) {
    const Layout& layout = GetParam();
    QByteArray record;
    Census written;
    {
        CFOMultiPageModelManager source;
        std::vector<CFODataModel*> pages{source.AddFirstModel()};
        while (int(pages.size()) < layout.pages)
            pages.push_back(source.AddNewModel(QString()));
        layout.fill(pages);
        written = Census::Of(source);
        ASSERT_GT(written.visits, written.shapes.size()) << "the record names a shape in two holders";
        record = Store(source);
    }

    CFOMultiPageModelManager read;
    Load(read, record);
    ASSERT_EQ(read.GetModelCount(), layout.pages);
    const Census census = Census::Of(read);
    // A tree: every shape is reached one way, and none of those the record gives is lost.
    ASSERT_EQ(census.visits, census.shapes.size());
    ASSERT_EQ(census.shapes.size(), written.shapes.size());
    ASSERT_EQ(census.leaves.size(), written.leaves.size());

    // The hit areas hold each leaf's pieces once, and building them goes over pieces in step with the record.
    const uint64_t workBefore = CFOArea::GetPiecesBounded();
    size_t nPieces = 0;
    size_t nLeafPieces = 0;
    for (const auto& [pLeaf, bounds] : census.leaves)
        nLeafPieces += size_t(pLeaf->GetArea(0).GetPieceCount());
    for (int i = 0; i < read.GetModelCount(); ++i) {
        CFODataModel* pPage = read.GetModelAt(i);
        for (auto pos = pPage->GetShapes().GetHeadPosition(); pos;)
            nPieces += size_t(pPage->GetShapes().GetNext(pos)->GetArea(0).GetPieceCount());
        pPage->FindShapeAt(1, 1, 0);
    }
    EXPECT_EQ(nPieces, nLeafPieces);
    EXPECT_LE(CFOArea::GetPiecesBounded() - workBefore, uint64_t(4 * record.size()));

    // Each page's shapes moved as one step: every leaf moves by the step once.
    const QByteArray before = Store(read);
    constexpr int dx = 37;
    constexpr int dy = -11;
    for (int i = 0; i < read.GetModelCount(); ++i) {
        CFODataModel* pPage = read.GetModelAt(i);
        if (pPage->GetShapeCount() == 0)
            continue;
        ASSERT_TRUE(pPage->Execute(new CFOMoveCompsAction(pPage, pPage->GetShapes(), dx, dy)));
    }
    for (const auto& [pLeaf, bounds] : census.leaves)
        EXPECT_EQ(pLeaf->GetPointsBoundRect(), Rect(bounds.left + dx, bounds.top + dy, bounds.right + dx,
                                                     bounds.bottom + dy));

    // Moved, it is saved and read back equal.
    const QByteArray moved = Store(read);
    {
        CFOMultiPageModelManager again;
        Load(again, moved);
        EXPECT_EQ(Store(again), moved);
    }

    // Undone, the record is what was read.
    for (int i = 0; i < read.GetModelCount(); ++i) {
        CFODataModel* pPage = read.GetModelAt(i);
        if (pPage->GetShapeCount() > 0) {
            ASSERT_NE(pPage->Undo(), nullptr);
        }
    }
    EXPECT_EQ(Store(read), before);
}

CFOLineShape* NewLongLine(int nPoints) {
    std::vector<Point> points;
    for (int i = 0; i < nPoints; ++i)
        points.emplace_back(i, (i % 2) * 40);
    auto* pLine = new CFOLineShape;
    pLine->Create(Rect(0, 0, nPoints - 1, 40), QString());
    pLine->SetPoints(points.data(), nPoints);
    return pLine;
}

INSTANTIATE_TEST_SUITE_P(
    Records, GroupTree,
    ::testing::Values(
        Layout{"TwoGroupsHoldARectangle", 1,
               [](const std::vector<CFODataModel*>& p) {
                   CFORectShape* pShared = NewRect(0, 0);
                   p[0]->AddShape(NewGroup({pShared, NewRect(50, 0)}));
                   p[0]->AddShape(NewGroup({NewRect(100, 0), pShared}));
               }},
        Layout{"ThePageAndAGroupHoldARectangle", 1,
               [](const std::vector<CFODataModel*>& p) {
                   CFORectShape* pShared = NewRect(0, 0);
                   p[0]->AddShape(pShared);
                   p[0]->AddShape(NewGroup({NewRect(50, 0), pShared}));
               }},
        Layout{"AGroupHoldsItDirectlyAndThroughItsMemberGroup", 1,
               [](const std::vector<CFODataModel*>& p) {
                   CFORectShape* pShared = NewRect(0, 0);
                   p[0]->AddShape(NewGroup({NewGroup({pShared}), pShared}));
               }},
        Layout{"AGroupHoldsItBeforeItsMemberGroupDoes", 1,
               [](const std::vector<CFODataModel*>& p) {
                   CFORectShape* pShared = NewRect(0, 0);
                   p[0]->AddShape(NewGroup({pShared, NewGroup({NewRect(50, 50), pShared})}));
               }},
        Layout{"AGroupOfTheSecondPageHoldsAShapeOfTheFirst", 2,
               [](const std::vector<CFODataModel*>& p) {
                   CFORectShape* pShared = NewRect(0, 0);
                   p[0]->AddShape(pShared);
                   p[1]->AddShape(NewGroup({NewRect(50, 0), pShared}));
               }},
        Layout{"ChainOf2Levels", 1,
               [](const std::vector<CFODataModel*>& p) { AddChain(*p[0], NewRect(0, 0), NewRect(40, 40), 2); }},
        Layout{"ChainOf15Levels", 1,
               [](const std::vector<CFODataModel*>& p) { AddChain(*p[0], NewRect(0, 0), NewRect(40, 40), 15); }},
        Layout{"ChainOf12LevelsOverALineOf4000Points", 1,
               [](const std::vector<CFODataModel*>& p) { AddChain(*p[0], NewLongLine(4000), NewRect(0, 60), 12); }}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

} // namespace

