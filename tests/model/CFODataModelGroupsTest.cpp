// The model's off-road makers and group operations: shapes moved into a group and back with their drawing unchanged
// and the group's record read back as it was written; a port made at a point as one undoable step; every port shown
// or hidden; the line-end helpers of every shape.
#include "ModelTestSupport.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/CFORemoveSpotAction.h"
#include "annotation/model/CFOSizeSpotAction.h"

#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

void SetFlag(CFODrawShape* pShape, int nPropId, bool bOn = true) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bOn ? 1 : 0;
    pShape->SetPropValue(nPropId, value);
}

class Groups : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    template <class Shape> Shape* AddNew(const Rect& r) {
        auto* pShape = new Shape;
        pShape->Create(r, QString());
        EXPECT_TRUE(model->AddShape(pShape));
        return pShape;
    }
    // A new group of the shapes (listed in the list), made by the model; the caller holds one reference.
    CFOGroupShape* Group(CFOCompList& list, std::initializer_list<CFODrawShape*> shapes) {
        for (CFODrawShape* pShape : shapes)
            list.AddTail(pShape);
        auto* pGroup = new CFOGroupShape;
        pGroup->AddRef();
        if (model->GroupShapes(list, pGroup))
            return pGroup;
        pGroup->Release();
        return nullptr;
    }
    std::vector<CFODrawShape*> Shapes() const {
        std::vector<CFODrawShape*> shapes;
        for (auto pos = model->GetShapes().GetHeadPosition(); pos;)
            shapes.push_back(model->GetShapes().GetNext(pos));
        return shapes;
    }
    QImage Render() const {
        QImage image(200, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::DeviceContext dc(&image);
        model->Draw(&dc, Rect(0, 0, 200, 160));
        return image;
    }
    static int Int(const CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        EXPECT_TRUE(p->GetPropValue(value, nPropId));
        return value.m_nValue;
    }

    static bool Bool(const CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        EXPECT_TRUE(p->GetPropValue(value, nPropId));
        return value.m_bValue != 0;
    }

    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
};

TEST_F(Groups, AHitGroupAnswersItsTopMemberAtThePointUnlessThatMemberIsLocked) {
    auto* pLow = AddNew<CFORectShape>(Rect(10, 10, 60, 50));
    auto* pHigh = AddNew<CFORectShape>(Rect(40, 30, 120, 90)); // over pLow from (40, 30) to (60, 50)
    auto* pSolo = AddNew<CFORectShape>(Rect(150, 10, 190, 50));
    CFOCompList list;
    auto* pGroup = Group(list, {pLow, pHigh});
    ASSERT_NE(pGroup, nullptr);
    // A selection-protected shape over the group, and one alone.
    auto* pGuard = AddNew<CFORectShape>(Rect(0, 0, 30, 30));
    SetFlag(pGuard, FOProp::ProtectSelect);

    const struct {
        const char* where;
        Point at;
        CFODrawShape* found;
        CFODrawShape* topLevel;
    } cases[] = {
        {"the lower member alone", Point(15, 40), pLow, pGroup},
        {"both members: the upper one", Point(50, 40), pHigh, pGroup},
        {"under the protected shape", Point(20, 20), pLow, pGroup},
        {"a shape outside the group", Point(170, 30), pSolo, pSolo},
        {"empty canvas", Point(300, 300), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model->FindShapeAt(c.at.x, c.at.y, 0), c.found) << c.where;
        EXPECT_EQ(model->FindShapeAtTopLevel(c.at.x, c.at.y), c.topLevel) << c.where;
    }
    // Only the plain search, which tests no selection protection, finds the protected shape.
    EXPECT_EQ(model->FindPlainShapeAt(20, 20), pGuard);

    // A locked member leaves the answer to the group; a hidden member is passed over for the one below it.
    SetFlag(pHigh, FOProp::Locked);
    EXPECT_EQ(model->FindShapeAt(50, 40, 0), pGroup);
    SetFlag(pHigh, FOProp::Locked, false);
    SetFlag(pHigh, FOProp::Visible, false);
    EXPECT_EQ(model->FindShapeAt(50, 40, 0), pLow);
    pGroup->Release();
}

// A removal given a group's member beside shapes of the page (a selection may hold both), and a shape twice: it takes
// and keeps only the page's shapes, each once, so that its undo gives back exactly those, where they were, and no
// shape gains a second holder.
TEST_F(Groups, ARemovalKeepsOnlyThePageShapesItTookAndItsUndoGivesThemBack) {
    auto* pLow = AddNew<CFORectShape>(Rect(10, 10, 60, 50));
    auto* pMember = AddNew<CFORectShape>(Rect(70, 10, 120, 50));
    auto* pOther = AddNew<CFORectShape>(Rect(130, 10, 180, 50));
    CFOCompList grouped;
    auto* pGroup = Group(grouped, {pMember, pOther});
    ASSERT_NE(pGroup, nullptr);
    auto* pEllipse = AddNew<CFOEllipseShape>(Rect(10, 100, 60, 150));
    const std::vector<CFODrawShape*> page = Shapes();
    ASSERT_EQ(page, (std::vector<CFODrawShape*>{pLow, pGroup, pEllipse}));
    const auto holders = [&](const CFODrawShape* p) {
        int n = 0;
        for (CFODrawShape* pTop : Shapes())
            n += (pTop == p) + (pTop == pGroup && pGroup->GetMembers().Find(p) != nullptr);
        return n;
    };

    CFOCompList selection;
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pMember), static_cast<CFODrawShape*>(pEllipse),
                            static_cast<CFODrawShape*>(pLow), static_cast<CFODrawShape*>(pEllipse)})
        selection.AddTail(p);
    auto* pRemove = new CFORemoveCompsAction(model.get(), selection);
    ASSERT_TRUE(model->Execute(pRemove));
    ASSERT_EQ(pRemove->GetShapes().GetCount(), 2);
    EXPECT_EQ(pRemove->GetShapes().GetHead(), pEllipse);
    EXPECT_EQ(pRemove->GetShapes().GetTail(), pLow);
    const auto expectPage = [&](const char* when, bool bRemoved) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Shapes(), bRemoved ? std::vector<CFODrawShape*>{pGroup} : page);
        for (CFODrawShape* p : {static_cast<CFODrawShape*>(pMember), static_cast<CFODrawShape*>(pOther),
                                static_cast<CFODrawShape*>(pGroup)})
            EXPECT_EQ(holders(p), 1);
        EXPECT_EQ(holders(pLow), bRemoved ? 0 : 1);
        EXPECT_EQ(holders(pEllipse), bRemoved ? 0 : 1);
    };
    expectPage("removed", true);
    ASSERT_TRUE(model->Undo());
    expectPage("undone", false);
    ASSERT_TRUE(model->Redo());
    expectPage("redone", true);
    ASSERT_TRUE(model->Undo());
    expectPage("undone again", false);
    pGroup->Release();
}

TEST_F(Groups, GroupingAndUngroupingKeepTheMembersDrawingAndOrder) {
    auto* pRect = AddNew<CFORectShape>(Rect(10, 10, 60, 50));
    auto* pEllipse = AddNew<CFOEllipseShape>(Rect(40, 30, 120, 90));
    auto* pTop = AddNew<CFORectShape>(Rect(150, 100, 190, 150));
    const QImage before = Render();

    CFOCompList list;
    auto* pGroup = Group(list, {pRect, pEllipse});
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(Shapes(), (std::vector<CFODrawShape*>{pTop, pGroup}));
    EXPECT_EQ(pGroup->GetMemberCount(), 2);
    EXPECT_EQ(Int(pGroup, FOProp::ShapeType), FOShapeType::Group);
    FO_VALUE name;
    ASSERT_TRUE(pGroup->GetPropValue(name, FOProp::ObjectName));
    EXPECT_TRUE(name.m_strValue.startsWith("GROUP"));
    EXPECT_EQ(Render().pixel(30, 30), before.pixel(30, 30)); // the rectangle's fill, now drawn over the top shape
    // Hit through its members, which answer for it: inside the ellipse, inside the rectangle; not in the frame's
    // empty corner. The top-level search answers the group.
    EXPECT_EQ(model->FindShapeAt(80, 60, 0), pEllipse);
    EXPECT_EQ(model->FindShapeAt(20, 20, 0), pRect);
    EXPECT_EQ(model->FindShapeAtTopLevel(20, 20), pGroup);
    EXPECT_EQ(model->FindShapeAt(115, 15, 0), nullptr);

    // The group's record is its members' records: read back, it writes the same bytes.
    platform::Archive out;
    out.WriteObject(pGroup);
    platform::Archive in(out.Bytes());
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> back(in.ReadObjectAs<CFODrawShape>(),
                                                                [](CFODrawShape* p) { delete p; });
    ASSERT_NE(dynamic_cast<CFOGroupShape*>(back.get()), nullptr);
    EXPECT_EQ(static_cast<CFOGroupShape*>(back.get())->GetMemberCount(), 2);
    platform::Archive again;
    again.WriteObject(back.get());
    EXPECT_EQ(again.Bytes(), out.Bytes());

    // Moving the group moves its members.
    ASSERT_TRUE(model->OffsetShape(pGroup, 5, 7));
    EXPECT_EQ(pRect->GetBoundRect().TopLeft(), Point(15, 17));
    ASSERT_TRUE(model->OffsetShape(pGroup, -5, -7));

    ASSERT_TRUE(model->UngroupShape(pGroup));
    EXPECT_EQ(Shapes(), (std::vector<CFODrawShape*>{pTop, pRect, pEllipse}));
    EXPECT_EQ(pGroup->GetMemberCount(), 0);
    EXPECT_EQ(pGroup->GetRefCount(), 1);      // only ours: the model let it go
    EXPECT_EQ(pRect->GetRefCount(), 2);       // the model's list and the test's list: the group let it go
    EXPECT_TRUE(model->UngroupShape(pGroup)); // no members: nothing to do
    pGroup->Release();

    EXPECT_FALSE(model->GroupShapes(CFOCompList(), pGroup));
    EXPECT_FALSE(model->UngroupShape(nullptr));
}

// A rectangle that counts the questions for its margin (each one a search of its style records).
class MarginCountingRect : public CFORectShape {
public:
    int GetExtraMargin() const override {
        ++s_nQuestions;
        return CFORectShape::GetExtraMargin();
    }
    static inline long s_nQuestions = 0;
};

// Grouping n shapes asks each of them for its margin a few times, not once for every shape that joined before it;
// the group ends with the margin a fit of all its members together gives (each member's pen, wider ones inside,
// the widest at an edge).
TEST_F(Groups, GroupingAsksEachShapeForItsMarginAFewTimes) {
    constexpr int kShapes = 400;
    CFOCompList list;
    for (int i = 0; i < kShapes; ++i) {
        auto* pShape = AddNew<MarginCountingRect>(Rect(i % 50 * 8, i / 50 * 9, i % 50 * 8 + 30, i / 50 * 9 + 20));
        pShape->SetPropValue(FOProp::LineWidth, FOIntValue(i == kShapes / 2 ? 60 : 1 + i % 17));
        list.AddTail(pShape);
    }
    auto* pGroup = new CFOGroupShape;
    pGroup->AddRef();
    MarginCountingRect::s_nQuestions = 0;
    ASSERT_TRUE(model->GroupShapes(list, pGroup));
    EXPECT_EQ(pGroup->GetMemberCount(), kShapes);
    // Asking every member at every join asks n (n + 1) / 2 times.
    EXPECT_LE(MarginCountingRect::s_nQuestions, 4 * kShapes);

    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> fitted(pGroup->Clone(), [](CFODrawShape* p) { delete p; });
    EXPECT_EQ(pGroup->GetExtraMargin(), fitted->GetExtraMargin());
    EXPECT_GE(pGroup->GetExtraMargin(), 30); // the widest pen reaches past the left edge
    // Taken out again, the margin follows the members left.
    std::vector<CFODrawShape*> members;
    for (auto pos = pGroup->GetMembers().GetHeadPosition(); pos;)
        members.push_back(pGroup->GetMembers().GetNext(pos));
    for (size_t i = 0; i < members.size(); i += 3)
        ASSERT_TRUE(pGroup->RemoveMember(members[i]));
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> left(pGroup->Clone(), [](CFODrawShape* p) { delete p; });
    EXPECT_EQ(pGroup->GetExtraMargin(), left->GetExtraMargin());
    pGroup->Release();
}

// Grouping leaves what moving the shapes into the group one by one (each taken off the page, its numbers closed up,
// then joined to the group) left: the page's shapes with the same tab numbers, the group with the same frame, margin
// and members, in the same order with the same numbers; whether the page's numbers are distinct or two share one, and
// whatever the order of the list. And it goes over the page a few times, not once for every shape.
TEST(GroupingInTurn, LeavesWhatMovingTheShapesOneByOneLeft) {
    RegisterModelClasses();
    // Counts the shapes the closing up of the page's numbers goes over.
    class CountingModel : public CFODataModel {
    public:
        void RenumberTabOrder(int n) override {
            nVisits += GetShapeCount();
            CFODataModel::RenumberTabOrder(n);
        }
        int64_t nVisits = 0;
    };
    constexpr int kShapes = 300;
    const auto makePage = [](CFODataModel& model, bool bShared) {
        for (int i = 0; i < kShapes; ++i) {
            CFODrawShape* pShape = i % 3 ? static_cast<CFODrawShape*>(new CFORectShape) : new CFOEllipseShape;
            pShape->Create(Rect(i % 20 * 15, i / 20 * 12, i % 20 * 15 + 40, i / 20 * 12 + 25), QString());
            pShape->SetPropValue(FOProp::LineWidth, FOIntValue(1 + i % 9));
            model.AddShape(pShape);
        }
        if (bShared) // a number given twice, as a record may give it
            model.GetShapes().GetTail()->SetPropValue(FOProp::TabOrder, FOIntValue(kShapes / 2));
    };
    // Every other shape, from the top down, then some from the bottom up.
    const auto pick = [](CFODataModel& model, CFOCompList& list) {
        std::vector<CFODrawShape*> shapes;
        for (auto pos = model.GetShapes().GetHeadPosition(); pos;)
            shapes.push_back(model.GetShapes().GetNext(pos));
        for (int i = kShapes - 1; i >= 0; i -= 2)
            list.AddTail(shapes[size_t(i)]);
        for (int i = 0; i < kShapes; i += 6)
            list.AddTail(shapes[size_t(i)]);
    };
    const auto state = [](CFODataModel& model) {
        std::vector<int> tabs;
        for (auto pos = model.GetShapes().GetHeadPosition(); pos;) {
            FO_VALUE tab;
            model.GetShapes().GetNext(pos)->GetPropValue(tab, FOProp::TabOrder);
            tabs.push_back(tab.m_nValue);
        }
        return tabs;
    };
    // The group's frame (its points and the points it stores), margin and bounds, and each member's number and
    // bounds, in order (a record would differ by the ports' names, which are drawn at random).
    const auto describe = [](CFOGroupShape& group) {
        std::vector<int> d;
        for (int i = 0; i < group.GetPointCount(); ++i)
            d.insert(d.end(), {group.GetPoints()[i].x, group.GetPoints()[i].y, group.GetOriginalPoints()[i].x,
                               group.GetOriginalPoints()[i].y});
        const Rect b = group.GetBoundRect();
        d.insert(d.end(), {group.GetExtraMargin(), b.left, b.top, b.right, b.bottom});
        for (auto pos = group.GetMembers().GetHeadPosition(); pos;) {
            const CFODrawShape* pMember = group.GetMembers().GetNext(pos);
            FO_VALUE tab;
            pMember->GetPropValue(tab, FOProp::TabOrder);
            const Rect m = pMember->GetBoundRect();
            d.insert(d.end(), {tab.m_nValue, m.left, m.top, m.right, m.bottom});
        }
        return d;
    };
    for (const bool bShared : {false, true}) {
        SCOPED_TRACE(bShared ? "two shapes share a number" : "every number its own");
        CountingModel batch;
        CFODataModel single;
        makePage(batch, bShared);
        makePage(single, bShared);
        CFOCompList batchList, singleList;
        pick(batch, batchList);
        pick(single, singleList);

        auto* pBatchGroup = new CFOGroupShape;
        pBatchGroup->AddRef();
        batch.nVisits = 0;
        ASSERT_TRUE(batch.GroupShapes(batchList, pBatchGroup));
        if (!bShared) {
            EXPECT_LE(batch.nVisits, 4 * kShapes);
        }

        auto* pSingleGroup = new CFOGroupShape;
        pSingleGroup->AddRef();
        for (auto pos = singleList.GetHeadPosition(); pos;) {
            auto* pShape = static_cast<CFODrawShape*>(singleList.GetNext(pos));
            pShape->AddRef();
            single.RemoveShape(pShape);
            pSingleGroup->AddMember(pShape);
            pShape->Release();
        }
        pSingleGroup->UpdateArea();
        ASSERT_TRUE(single.AddShape(pSingleGroup));

        EXPECT_EQ(state(batch), state(single));
        EXPECT_EQ(pBatchGroup->GetMemberCount(), pSingleGroup->GetMemberCount());
        EXPECT_EQ(describe(*pBatchGroup), describe(*pSingleGroup));
        pBatchGroup->Release();
        pSingleGroup->Release();
    }
}

TEST_F(Groups, AChangedPropertyOfAGroupReachesItsMembers) {
    auto* pRect = AddNew<CFORectShape>(Rect(10, 10, 60, 50));
    auto* pLine = AddNew<CFOLineShape>(Rect(0, 0, 80, 80));
    CFOCompList list;
    auto* pGroup = Group(list, {pRect, pLine});
    ASSERT_NE(pGroup, nullptr);
    pGroup->Release();
    CFOCompList groups;
    groups.AddTail(pGroup);
    ASSERT_NE(model->SetShapesIntProperty(groups, 7, FOProp::LineWidth), nullptr);
    EXPECT_EQ(Int(pRect, FOProp::LineWidth), 7);
    EXPECT_EQ(Int(pLine, FOProp::LineWidth), 7);
    model->Undo();
    EXPECT_NE(Int(pRect, FOProp::LineWidth), 7);
}

TEST_F(Groups, APortIsMadeAtAPointAsOneStep) {
    model->SetModifiedFlag(false);
    model->CreatePort(FOShapeType::Port, 40, 30);
    ASSERT_EQ(model->GetShapeCount(), 1);
    auto* pPort = dynamic_cast<CFOPortShape*>(model->GetShapes().GetHead());
    ASSERT_NE(pPort, nullptr);
    EXPECT_EQ(pPort->GetPoint(0), Point(40, 30));
    FO_VALUE caption;
    ASSERT_TRUE(pPort->GetPropValue(caption, FOProp::Caption));
    EXPECT_EQ(caption.m_strValue, "Port");
    EXPECT_TRUE(model->IsModified());
    model->Undo();
    EXPECT_EQ(model->GetShapeCount(), 0);
    model->Redo();
    EXPECT_EQ(model->GetShapes().GetHead(), pPort);
}

TEST_F(Groups, ShowAllPortsSetsEveryPortsVisibleFlag) {
    auto* pRect = AddNew<CFORectShape>(Rect(10, 10, 60, 50));
    auto* pEllipse = AddNew<CFOEllipseShape>(Rect(40, 30, 120, 90));
    for (const bool bShow : {false, true}) {
        model->ShowAllPorts(bShow);
        for (const CFODrawPortsShape* pOwner :
             {static_cast<CFODrawPortsShape*>(pRect), static_cast<CFODrawPortsShape*>(pEllipse)}) {
            ASSERT_GT(pOwner->GetPortCount(), 0);
            for (int i = 0; i < pOwner->GetPortCount(); ++i)
                EXPECT_EQ(Bool(pOwner->GetPortAt(i), FOProp::Visible), bShow);
        }
    }
}

TEST_F(Groups, ArrowTypeHelpersStoreTheKindAndMakeTheLineEnd) {
    CFOLineShape line;
    line.Create(Rect(0, 0, 80, 40), QString());
    line.SetStartArrowType(5);
    line.SetEndArrowType(3);
    EXPECT_EQ(Int(&line, FOProp::StartArrowKind), 5);
    EXPECT_EQ(Int(&line, FOProp::EndArrowKind), 3);
    EXPECT_NE(line.GetStartEndObject(), nullptr);
    EXPECT_NE(line.GetEndEndObject(), nullptr);
    line.SetEndArrowType(0);
    EXPECT_EQ(line.GetEndEndObject(), nullptr);
}

TEST_F(Groups, CompositesAreMadeForTheCallerWithMembersFromAFile) {
    std::unique_ptr<CFOGroupShape, void (*)(CFOGroupShape*)> empty(model->CreateEmptyComposite(Rect(10, 20, 110, 80)),
                                                                   [](CFOGroupShape* p) { p->Release(); });
    EXPECT_EQ(empty->GetRefCount(), 1);
    EXPECT_EQ(empty->GetMemberCount(), 0);
    EXPECT_EQ(empty->GetBoundRect(), Rect(10, 20, 110, 80));
    EXPECT_EQ(model->GetShapeCount(), 0);

    // A member-list record in a file; a damaged one loads nothing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CFOCompList members;
    auto* pRect = new CFORectShape;
    pRect->Create(Rect(0, 0, 40, 30), QString());
    members.AddTail(pRect);
    auto* pLine = new CFOLineShape;
    pLine->Create(Rect(50, 0, 90, 30), QString());
    members.AddTail(pLine);
    platform::Archive out;
    members.Serialize(out);
    const QString good = dir.filePath("members");
    const QString damaged = dir.filePath("damaged");
    for (const auto& [path, bytes] : {std::pair{good, out.Bytes()}, std::pair{damaged, out.Bytes().left(9)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const struct {
        QString file;
        int members;
    } cases[] = {{good, 2}, {damaged, 0}, {QString(), 0}, {dir.filePath("missing"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        std::unique_ptr<CFOGroupShape, void (*)(CFOGroupShape*)> group(
            model->CreateComposite(34, Rect(0, 0, 100, 50), c.file, 0), [](CFOGroupShape* p) { p->Release(); });
        EXPECT_EQ(group->GetRefCount(), 1);
        EXPECT_EQ(Int(group.get(), FOProp::ShapeType), 34);
        EXPECT_EQ(group->GetMemberCount(), c.members);
        EXPECT_EQ(model->GetShapeCount(), 0);
    }
}

// The union of the members' bounds: the frame a group fits.
Rect MembersBounds(const CFOGroupShape& group) {
    Rect bounds;
    for (auto pos = group.GetMembers().GetHeadPosition(); pos;) {
        const Rect r = static_cast<CFODrawShape*>(group.GetMembers().GetNext(pos))->GetBoundRect();
        bounds = bounds.IsRectEmpty() ? r : FOUnionRect(bounds, r);
    }
    return bounds;
}

QByteArray RecordOf(CFODataModel& model) {
    platform::Archive out;
    model.Serialize(out);
    return out.Bytes();
}

// A page record may name one shape in several groups (a member list names it again by reference): two groups of the
// page, or a group that holds it through a member group and directly. It reads with the shape in its first holder
// only; every edit of the member, its undo and its redo leave each group on the way to it fitting its members, and
// the group the record named it in again as it was.
TEST_F(Groups, EveryGroupHoldingAMemberFitsItAfterEachEditUndoAndRedo) {
    struct Layout {
        const char* name;
        bool nested; // false: two groups of the page; true: a group holding it through a member group and directly
    };
    struct Edit {
        const char* name;
        std::function<CFOBaseAction*(CFODataModel*, CFODrawShape*)> make;
    };
    const Edit edits[] = {
        {"a point inserted beyond the frame",
         [](CFODataModel* m, CFODrawShape* s) {
             auto* a = new CFOAddSpotAction(m, s);
             a->SetIndex(3);
             a->SetPoint(Point(300, 200));
             return a;
         }},
        {"the last point removed",
         [](CFODataModel* m, CFODrawShape* s) {
             auto* a = new CFORemoveSpotAction(m, s);
             a->SetIndex(2);
             return a;
         }},
        {"a point moved", [](CFODataModel* m, CFODrawShape* s) { return new CFOSizeSpotAction(m, s, 0, -50, -30); }},
        {"the shape moved",
         [](CFODataModel* m, CFODrawShape* s) {
             CFOCompList list;
             list.AddTail(s);
             return new CFOMoveCompsAction(m, list, 40, 250);
         }},
    };
    for (const Layout layout :
         {Layout{"two groups of the page", false}, Layout{"through a group and directly", true}}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(layout.name) + ", " + edit.name);
            // The page as a record: groups built in memory, written, and read into a new model.
            QByteArray record;
            {
                CFODataModel source;
                auto* pLine = new CFOLineShape;
                const Point points[3] = {Point(0, 0), Point(100, 50), Point(200, 0)};
                pLine->Create(Rect(0, 0, 200, 50), QString());
                pLine->SetPoints(points, 3);
                auto* pRect = new CFORectShape;
                pRect->Create(Rect(0, 100, 50, 150), QString());
                auto* pFirst = new CFOGroupShape;
                auto* pSecond = new CFOGroupShape;
                if (layout.nested) {
                    pSecond->AddMember(pLine);
                    pFirst->AddMember(pSecond);
                    pFirst->AddMember(pLine);
                    pFirst->AddMember(pRect);
                    ASSERT_TRUE(source.AddShape(pFirst));
                } else {
                    pFirst->AddMember(pLine);
                    pFirst->AddMember(pRect);
                    pSecond->AddMember(pLine);
                    ASSERT_TRUE(source.AddShape(pFirst));
                    ASSERT_TRUE(source.AddShape(pSecond));
                }
                record = RecordOf(source);
            }
            model = std::make_unique<CFODataModel>();
            platform::Archive in(record);
            model->Serialize(in);
            ASSERT_EQ(model->GetShapeCount(), layout.nested ? 1 : 2);
            auto* pFirst = dynamic_cast<CFOGroupShape*>(model->GetShapes().GetHead());
            ASSERT_NE(pFirst, nullptr);
            auto* pSecond = dynamic_cast<CFOGroupShape*>(layout.nested ? pFirst->GetMembers().GetHead()
                                                                       : model->GetShapes().GetTail());
            ASSERT_NE(pSecond, nullptr);
            auto* pLine = dynamic_cast<CFOLineShape*>((layout.nested ? pSecond : pFirst)->GetMembers().GetHead());
            ASSERT_NE(pLine, nullptr);
            // The line is held once: the group that named it again holds only what else it has.
            EXPECT_EQ(pFirst->GetMemberCount(), 2);
            EXPECT_EQ(pSecond->GetMemberCount(), layout.nested ? 1 : 0);
            // Read from the record, the groups are hit where their members are.
            EXPECT_NE(model->FindShapeAtTopLevel(50, 25), nullptr);

            std::vector<CFOGroupShape*> holders = {pFirst};
            if (layout.nested)
                holders.insert(holders.begin(), pSecond);
            std::vector<Rect> frames;
            for (CFOGroupShape* holder : holders) {
                ASSERT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
                frames.push_back(holder->GetPointsBoundRect());
            }
            const Rect secondFrame = pSecond->GetPointsBoundRect();
            const QByteArray before = RecordOf(*model);
            const Rect was = pLine->GetBoundRect();
            CFOBaseAction* pAction = edit.make(model.get(), pLine);
            if (!model->Execute(pAction)) {
                delete pAction;
                FAIL() << "the edit was refused";
            }
            ASSERT_NE(pLine->GetBoundRect(), was) << "the edit changed the line's bounds";
            for (CFOGroupShape* holder : holders)
                EXPECT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
            if (!layout.nested) {
                EXPECT_EQ(pSecond->GetPointsBoundRect(), secondFrame);
            }
            ASSERT_TRUE(model->Undo());
            for (size_t i = 0; i < holders.size(); ++i)
                EXPECT_EQ(holders[i]->GetPointsBoundRect(), frames[i]);
            EXPECT_EQ(RecordOf(*model), before);
            ASSERT_TRUE(model->Redo());
            for (CFOGroupShape* holder : holders)
                EXPECT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
        }
    }
}

// A moved group fits its frame to where its members went, also when one of them does not go as a plain shift of the
// frame: a shape without points stays where it is, a link of no length draws its heads where their direction puts
// them, and a member that a group holds twice (through a member group and directly) moves twice. The move's undo and
// redo leave every group on the way fitting its members too.
TEST_F(Groups, AMovedGroupFitsItsFrameToItsMembersAfterTheMoveItsUndoAndRedo) {
    struct Case {
        const char* name;
        // Builds the group (its member groups first in the list it returns, the group last).
        std::function<std::vector<CFOGroupShape*>()> make;
    };
    const auto rect = [](const Rect& r) {
        auto* pRect = new CFORectShape;
        pRect->Create(r, QString());
        return pRect;
    };
    const Case cases[] = {
        {"a member without points",
         [&] {
             auto* pGroup = new CFOGroupShape;
             pGroup->AddMember(rect(Rect(60, 50, 120, 100)));
             pGroup->AddMember(new CFORectShape);
             return std::vector<CFOGroupShape*>{pGroup};
         }},
        {"a link of no length with heads",
         [&] {
             auto* pLink = new CFOLineShape;
             const Point points[2] = {Point(100, 80), Point(100, 80)};
             pLink->Create(Rect(100, 80, 100, 80), QString());
             pLink->SetPoints(points, 2);
             pLink->SetStartArrowType(5);
             pLink->SetEndArrowType(3);
             auto* pGroup = new CFOGroupShape;
             pGroup->AddMember(rect(Rect(60, 50, 120, 100)));
             pGroup->AddMember(pLink);
             return std::vector<CFOGroupShape*>{pGroup};
         }},
        {"a member held through a member group and directly",
         [&] {
             CFORectShape* pTwice = rect(Rect(60, 50, 120, 100));
             auto* pInner = new CFOGroupShape;
             pInner->AddMember(pTwice);
             auto* pGroup = new CFOGroupShape;
             pGroup->AddMember(pInner);
             pGroup->AddMember(pTwice);
             pGroup->AddMember(rect(Rect(10, 10, 30, 30)));
             return std::vector<CFOGroupShape*>{pInner, pGroup};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<CFODataModel>();
        const std::vector<CFOGroupShape*> groups = c.make();
        ASSERT_TRUE(model->AddShape(groups.back()));
        const auto expectFitted = [&](const char* when) {
            for (CFOGroupShape* pGroup : groups)
                EXPECT_EQ(pGroup->GetPointsBoundRect(), MembersBounds(*pGroup)) << when;
        };
        expectFitted("before the move");
        CFOCompList list;
        list.AddTail(groups.back());
        auto* pMove = new CFOMoveCompsAction(model.get(), list, 40, 25);
        if (!model->Execute(pMove)) {
            delete pMove;
            FAIL() << "the move was refused";
        }
        expectFitted("after the move");
        ASSERT_TRUE(model->Undo());
        expectFitted("after its undo");
        ASSERT_TRUE(model->Redo());
        expectFitted("after its redo");
    }
}

} // namespace
