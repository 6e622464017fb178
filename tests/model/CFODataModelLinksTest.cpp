// The model's link, grid and composite-with-ports makers: each made as one undoable step, undone and redone, and
// read back from the model's record as it was written, links tied to their ports again by name.
#include "ModelTestSupport.h"

#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOLinkActions.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

class Makers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    CFORectShape* AddRect(const Rect& r) {
        auto* pShape = new CFORectShape;
        pShape->Create(r, QString());
        EXPECT_TRUE(model->AddShape(pShape));
        return pShape;
    }
    CFODrawShape* Top() const { return model->GetShapes().GetTail(); }
    static QByteArray Record(CFODataModel& m) {
        platform::Archive ar;
        m.Serialize(ar);
        return ar.Bytes();
    }
    // A new model read from the record of ours; its record must be the bytes it was read from.
    std::unique_ptr<CFODataModel> ReadBack() const {
        const QByteArray bytes = Record(*model);
        auto back = std::make_unique<CFODataModel>();
        platform::Archive in(bytes);
        back->Serialize(in);
        EXPECT_EQ(Record(*back), bytes);
        return back;
    }
    static QString Text(const CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        return p->GetPropValue(value, nPropId) ? value.m_strValue : QString();
    }
    static int Int(const CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        return p->GetPropValue(value, nPropId) ? value.m_nValue : -1;
    }

    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
};

TEST_F(Makers, LinksJoinTwoPortsAsOneStepAndFindThemAgainByName) {
    const struct {
        int type;
        const char* className;
        const char* name;
        int mode;
        int startKind;
        int endKind;
        size_t points; // of the route between the centre ports (40, 30) and (240, 130)
    } cases[] = {
        {91, "CFOLinkShape", "LINK", 0, 0, 0, 3},
        {92, "CFOUpRightLinkShape", "UP RIGHT LINK", 1, 0, 3, 0},
        {93, "CFOCornerLinkShape", "CORNER LINK", 2, 3, 3, 3},
        {94, "CFOBezierLinkShape", "BEZIER LINK", 1, 0, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        model = std::make_unique<CFODataModel>();
        CFORectShape* pFrom = AddRect(Rect(0, 0, 80, 60));
        CFORectShape* pTo = AddRect(Rect(200, 100, 280, 160));
        CFOPortShape* pStart = pFrom->GetPortAt(0);
        CFOPortShape* pEnd = pTo->GetPortAt(0);
        // The straight link keeps the route's middle point; the others lay their own between the ports.
        const CFODrawShape::PointArray route = {Point(0, 0), Point(100, 200), Point(0, 0)};
        model->CreateLink(c.type, c.type == 94 ? CFODrawShape::PointArray{} : route, pStart, pEnd, c.mode);

        auto* pLink = dynamic_cast<CFOLinkShape*>(Top());
        ASSERT_NE(pLink, nullptr);
        EXPECT_STREQ(pLink->GetRuntimeClass()->className, c.className);
        EXPECT_EQ(Int(pLink, FOProp::ShapeType), c.type);
        EXPECT_EQ(Text(pLink, FOProp::ObjectName), QString(c.name));
        EXPECT_EQ(Text(pLink, FOProp::Caption), QString());
        EXPECT_EQ(Int(pLink, FOProp::StartArrowKind), c.startKind);
        EXPECT_EQ(Int(pLink, FOProp::EndArrowKind), c.endKind);
        EXPECT_EQ(pLink->GetStartPort(), pStart);
        EXPECT_EQ(pLink->GetEndPort(), pEnd);
        EXPECT_TRUE(pStart->HasLink(pLink));
        EXPECT_TRUE(pEnd->HasLink(pLink));
        EXPECT_EQ(pLink->GetPoint(0), Point(40, 30));
        EXPECT_EQ(pLink->GetPoint(pLink->GetPointCount() - 1), Point(240, 130));
        if (c.points) {
            EXPECT_EQ(size_t(pLink->GetPointCount()), c.points);
        }
        if (c.type == 93) {
            EXPECT_EQ(pLink->GetPoint(1), Point(240, 30));
        }
        if (c.type == 92) {
            EXPECT_TRUE(pLink->IsAxisParallel());
        }
        // The shape at the start knows the link and the shape at its other end.
        CFOCompList links;
        EXPECT_EQ(pFrom->CollectOutLinks(links), 1);
        EXPECT_EQ(pFrom->GetOtherShapeOfLink(pLink), pTo);
        EXPECT_EQ(model->GetLinksBoundRect().IsRectEmpty(), false);

        // The link follows a port that moves.
        ASSERT_TRUE(model->OffsetShape(pTo, 10, 0));
        model->NotifyPortsChanged(model->GetShapes());
        EXPECT_EQ(pLink->GetPoint(pLink->GetPointCount() - 1), Point(250, 130));
        ASSERT_TRUE(model->OffsetShape(pTo, -10, 0));
        model->NotifyPortsChanged(model->GetShapes());

        // Read back: the link is tied to the ports of the same names.
        {
            std::unique_ptr<CFODataModel> back = ReadBack();
            auto* pBack = dynamic_cast<CFOLinkShape*>(back->GetShapes().GetTail());
            ASSERT_NE(pBack, nullptr);
            ASSERT_NE(pBack->GetStartPort(), nullptr);
            ASSERT_NE(pBack->GetEndPort(), nullptr);
            EXPECT_EQ(Text(pBack->GetStartPort(), FOProp::ObjectName), Text(pStart, FOProp::ObjectName));
            EXPECT_EQ(Text(pBack->GetEndPort(), FOProp::ObjectName), Text(pEnd, FOProp::ObjectName));
            EXPECT_TRUE(pBack->GetEndPort()->HasLink(pBack));
        }

        // One step: undone, the link is out and its ports let go of it; redone, tied again.
        EXPECT_EQ(model->GetShapeCount(), 3);
        model->Undo();
        EXPECT_EQ(model->GetShapeCount(), 2);
        EXPECT_FALSE(pStart->HasLink(pLink));
        EXPECT_EQ(pLink->GetEndPort(), nullptr);
        model->Redo();
        EXPECT_EQ(Top(), pLink);
        EXPECT_TRUE(pEnd->HasLink(pLink));
        EXPECT_EQ(pLink->GetStartPort(), pStart);
    }

    // Any other type makes nothing and records nothing.
    model = std::make_unique<CFODataModel>();
    model->CreateLink(95, {Point(0, 0), Point(10, 10)}, nullptr, nullptr, 1);
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_FALSE(model->CanUndo());
}

TEST_F(Makers, ABrokenLinkEndComesOffItsPortAndUndoPutsItBack) {
    CFORectShape* pFrom = AddRect(Rect(0, 0, 80, 60));
    CFORectShape* pTo = AddRect(Rect(200, 100, 280, 160));
    CFOPortShape* pStart = pFrom->GetPortAt(0);
    CFOPortShape* pEnd = pTo->GetPortAt(0);
    model->CreateLink(CFOLinkShape::ShapeType, {Point(0, 0), Point(0, 0)}, pStart, pEnd, 0);
    auto* pLink = dynamic_cast<CFOLinkShape*>(Top());
    ASSERT_NE(pLink, nullptr);
    const QString endName = Text(pEnd, FOProp::ObjectName);
    ASSERT_EQ(pLink->GetEndPortName(), endName);
    const int nSteps = model->GetUndoCount();

    auto pBreak = std::make_unique<CFOBreakLinkAction>(model.get(), pLink, FOLinkEnd::End);
    EXPECT_EQ(pBreak->GetType(), FOActionType::BreakLink);
    ASSERT_TRUE(model->Execute(pBreak.get(), true));
    pBreak.release();
    auto expectOff = [&] {
        EXPECT_EQ(pLink->GetEndPort(), nullptr);
        EXPECT_FALSE(pEnd->HasLink(pLink));
        EXPECT_EQ(pLink->GetEndPortName(), QString()); // a record of the model names no port for it
        EXPECT_EQ(pLink->GetStartPort(), pStart);      // the other end stays
        EXPECT_EQ(model->GetShapeCount(), 3);          // and so does the link
    };
    expectOff();
    // Off its port, the end no longer follows it.
    ASSERT_TRUE(model->OffsetShape(pTo, 10, 0));
    model->NotifyPortsChanged(model->GetShapes());
    EXPECT_EQ(pLink->GetPoint(pLink->GetPointCount() - 1), Point(240, 130));
    ASSERT_TRUE(model->OffsetShape(pTo, -10, 0));

    model->Undo();
    EXPECT_EQ(pLink->GetEndPort(), pEnd);
    EXPECT_TRUE(pEnd->HasLink(pLink));
    EXPECT_EQ(pLink->GetEndPortName(), endName);
    model->Redo();
    expectOff();

    // A free end has nothing to break: refused, nothing recorded.
    CFOBreakLinkAction again(model.get(), pLink, FOLinkEnd::End);
    EXPECT_FALSE(model->Execute(&again, true));
    EXPECT_EQ(model->GetUndoCount(), nSteps + 1);
}

// Many links naming one port: the paste that joins them to it, and the removal of the port's shape (each link's end
// broken first) with its undo and redo, go over the port's link list in step with the links, not their square; the
// port lists its links in the order they joined it.
TEST_F(Makers, LinksNamingOnePortJoinAndLeaveItInStepWithTheirCount) {
    constexpr int kLinks = 2000;
    CFORectShape* pRect = AddRect(Rect(0, 0, 80, 60));
    CFOPortShape* pPort = pRect->GetPortAt(0);
    ASSERT_NE(pPort, nullptr);
    const QString name = Text(pPort, FOProp::ObjectName);
    ASSERT_FALSE(name.isEmpty());
    CFOCompList pasted;
    pasted.AddTail(pRect);
    std::vector<CFOLinkShape*> links;
    for (int i = 0; i < kLinks; ++i) {
        auto* pLink = new CFOLinkShape;
        pLink->SetPointsFromArray({Point(0, 0), Point(10 * i, 200)});
        ASSERT_TRUE(model->AddShape(pLink));
        pasted.AddTail(pLink);
        links.push_back(pLink);
    }
    // As a paste leaves them: each names the port (a shape added records the names of the ports the links are on).
    for (CFOLinkShape* pLink : links)
        pLink->SetStartPortName(name);
    const auto portLinks = [pPort] {
        CFOCompList list;
        pPort->CollectOutLinks(list);
        std::vector<const FOIUnknown*> held;
        for (auto pos = list.GetHeadPosition(); pos;)
            held.push_back(list.GetNext(pos));
        return held;
    };
    const std::vector<const FOIUnknown*> joined(links.begin(), links.end());
    // The list nodes the step's searches go over.
    const auto searched = [](const std::function<void()>& step) {
        const uint64_t before = CFOCompList::GetNodesSearched();
        step();
        return CFOCompList::GetNodesSearched() - before;
    };
    constexpr uint64_t kBound = 4 * kLinks; // every link joining at the end of the list: kLinks squared over 2

    int nRelinked = 0;
    EXPECT_LE(searched([&] { nRelinked = model->RelinkPastedShapes(pasted); }), kBound) << "paste";
    EXPECT_EQ(nRelinked, kLinks + 1);
    EXPECT_EQ(portLinks(), joined);

    auto pMacro = std::make_unique<CFODirectActionMacro>(model.get());
    for (CFOLinkShape* pLink : links)
        pMacro->AddAction(new CFOBreakLinkAction(model.get(), pLink, FOLinkEnd::Start));
    CFOCompList removed;
    removed.AddTail(pRect);
    pMacro->AddAction(new CFORemoveCompsAction(model.get(), removed));
    bool bDone = false;
    EXPECT_LE(searched([&] { bDone = model->Execute(pMacro.release(), true); }), kBound) << "removal";
    ASSERT_TRUE(bDone);
    EXPECT_TRUE(portLinks().empty());
    for (const bool bUndo : {true, false, true}) {
        EXPECT_LE(searched([&] { bDone = bUndo ? model->Undo() : model->Redo(); }), kBound)
            << (bUndo ? "undo" : "redo");
        ASSERT_TRUE(bDone);
        EXPECT_EQ(portLinks().size(), bUndo ? size_t(kLinks) : 0u);
    }
}

TEST_F(Makers, RelinkingAPortConnectsTheLinksThatNameItAndTheyFollowIt) {
    CFORectShape* pFrom = AddRect(Rect(0, 0, 80, 60));
    CFORectShape* pTo = AddRect(Rect(200, 100, 280, 160));
    CFOPortShape* pStart = pFrom->GetPortAt(0);
    CFOPortShape* pEnd = pTo->GetPortAt(0);
    auto* pLink = new CFOLinkShape;
    pLink->SetPointsFromArray({Point(5, 5), Point(100, 100)});
    ASSERT_TRUE(model->AddShape(pLink));
    auto* pOther = new CFOLinkShape; // names no port: stays free
    pOther->SetPointsFromArray({Point(5, 5), Point(100, 100)});
    ASSERT_TRUE(model->AddShape(pOther));
    // The names a record or a copy leaves behind.
    pLink->SetStartPortName(Text(pStart, FOProp::ObjectName));
    pLink->SetEndPortName(Text(pEnd, FOProp::ObjectName));

    model->RelinkToShape(pStart);
    EXPECT_EQ(pLink->GetStartPort(), pStart);
    EXPECT_EQ(pLink->GetEndPort(), nullptr);
    EXPECT_TRUE(pStart->HasLink(pLink));
    EXPECT_EQ(pLink->GetPoint(0), Point(40, 30)); // the new end follows at once
    model->RelinkToShape(pEnd);
    model->RelinkToShape(pEnd); // again: listed once
    EXPECT_EQ(pLink->GetEndPort(), pEnd);
    CFOCompList links;
    EXPECT_EQ(pEnd->CollectLinks(links), 1);
    EXPECT_EQ(pOther->GetStartPort(), nullptr);
    EXPECT_EQ(pOther->GetEndPort(), nullptr);

    // A port without a name is no end a free link names.
    auto* pNameless = new CFOPortShape;
    pNameless->SetPropValue(FOProp::ObjectName, FOStringValue(QString()));
    model->RelinkToShape(pNameless);
    EXPECT_EQ(pOther->GetStartPort(), nullptr);
    CFOCompList none;
    EXPECT_EQ(pNameless->CollectLinks(none), 0);
    delete pNameless;

    ASSERT_TRUE(model->OffsetShape(pTo, 10, 0));
    model->NotifyPortsChanged(model->GetShapes());
    EXPECT_EQ(pLink->GetPoint(pLink->GetPointCount() - 1), Point(250, 130));
}

TEST_F(Makers, AGridIsMadeAsOneStepAndReadBack) {
    model->CreateGrid(FOShapeType::Grid, Rect(300, 200, 305, 205), 3, 4, 7, 8, 9);
    auto* pGrid = dynamic_cast<CFOGridShape*>(Top());
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetBoundRect(), Rect(200, 125, 400, 275)); // too small: 200 x 150 about the left and top
    EXPECT_EQ(pGrid->GetRows(), 3);
    EXPECT_EQ(pGrid->GetColumns(), 4);
    EXPECT_EQ(pGrid->GetLayoutValue(2), 9);
    EXPECT_EQ(Text(pGrid, FOProp::ObjectName), "GRID");
    EXPECT_EQ(Text(pGrid, FOProp::Caption), "Grid");
    model->CreateGrid(FOShapeType::Grid, Rect(10, 10, 110, 60), 2, 2, 0, 0, 0);
    EXPECT_EQ(Top()->GetBoundRect(), Rect(10, 10, 110, 60));

    {
        std::unique_ptr<CFODataModel> back = ReadBack();
        auto* pBack = dynamic_cast<CFOGridShape*>(back->GetShapes().GetHead());
        ASSERT_NE(pBack, nullptr);
        EXPECT_EQ(pBack->GetColumns(), 4);
        EXPECT_EQ(pBack->GetLayoutValue(0), 7);
    }

    model->Undo();
    model->Undo();
    EXPECT_EQ(model->GetShapeCount(), 0);
    model->Redo();
    EXPECT_EQ(Top(), pGrid);
}

TEST_F(Makers, ACompositeGetsItsPortsAndIsFittedAsOneStep) {
    // Members from a member-list file: two rectangles side by side, 90 x 30 together.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("members");
    {
        CFOCompList members;
        for (const Rect& r : {Rect(0, 0, 40, 30), Rect(50, 0, 90, 30)}) {
            auto* pRect = new CFORectShape;
            pRect->Create(r, QString());
            members.AddTail(pRect);
        }
        platform::Archive out;
        members.Serialize(out);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.Bytes());
    }
    const struct {
        Rect given;
        QString file;
        Rect frame;
        Rect firstMember;
    } cases[] = {
        {Rect(20, 40, 220, 140), QString(), Rect(20, 40, 220, 140), Rect()},
        {Rect(220, 140, 20, 40), QString(), Rect(20, 40, 220, 140), Rect()},  // drawn right to left: normalised
        {Rect(0, 0, 180, 60), file, Rect(0, 0, 180, 60), Rect(0, 0, 80, 60)}, // the members scaled with it
        // Too small to draw: the members' own size centred on the left and top.
        {Rect(500, 500, 505, 505), file, Rect(455, 485, 545, 515), Rect(455, 485, 495, 515)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.left);
        model = std::make_unique<CFODataModel>();
        Rect given = c.given;
        model->CreateCompositeWithPorts(FOShapeType::Composite, given, {{0, 0}, {1, 0.5}}, c.file, 0);
        EXPECT_EQ(given.left, std::min(c.given.left, c.given.right)); // the caller's rectangle is normalised
        auto* pComposite = dynamic_cast<CFOCompositeShape*>(Top());
        ASSERT_NE(pComposite, nullptr);
        EXPECT_EQ(Int(pComposite, FOProp::ShapeType), FOShapeType::Composite);
        EXPECT_EQ(Text(pComposite, FOProp::ObjectName), "COMPOSITE SHAPE");
        EXPECT_EQ(pComposite->GetBoundRect(), c.frame);
        if (!c.file.isEmpty()) {
            EXPECT_EQ(static_cast<CFODrawShape*>(pComposite->GetMembers().GetHead())->GetBoundRect(), c.firstMember);
        }
        ASSERT_EQ(pComposite->GetPortCount(), 2);
        EXPECT_EQ(pComposite->GetPortAt(0)->GetLinkPoint(), c.frame.TopLeft());
        EXPECT_EQ(pComposite->GetPortAt(1)->GetLinkPoint(), Point(c.frame.right, (c.frame.top + c.frame.bottom) / 2));

        {
            std::unique_ptr<CFODataModel> back = ReadBack();
            auto* pBack = dynamic_cast<CFOCompositeShape*>(back->GetShapes().GetHead());
            ASSERT_NE(pBack, nullptr);
            EXPECT_EQ(pBack->GetPortCount(), 2);
            EXPECT_EQ(pBack->GetBoundRect(), c.frame);
        }
        model->Undo();
        EXPECT_EQ(model->GetShapeCount(), 0);
        model->Redo();
        EXPECT_EQ(Top(), pComposite);
    }
}

} // namespace

namespace {

// A page of rectangles with ports, links joining some of them and free links, in one order; pages made by the same
// calls are alike shape for shape.
struct LinkPage {
    std::vector<CFODrawShape*> shapes; // in the order made
    std::vector<CFOPortShape*> ports;  // of the rectangles, in the order made

    void Make(CFODataModel& model, int nFree, bool bShareATabNumber) {
        for (int i = 0; i < 4; ++i) {
            auto* pRect = new CFORectShape;
            pRect->Create(Rect(100 * i, 0, 100 * i + 80, 60), QString());
            ASSERT_TRUE(model.AddShape(pRect));
            shapes.push_back(pRect);
            ports.push_back(pRect->GetPortAt(0));
        }
        for (int i = 0; i < nFree; ++i) {
            auto* pLink = new CFOLinkShape;
            pLink->SetPointsFromArray({Point(i, 100), Point(i + 50, 200)});
            ASSERT_TRUE(model.AddShape(pLink));
            shapes.push_back(pLink);
            if (i % 3 == 1) { // rectangles between the links, one of them kept by Clear All
                auto* pRect = new CFORectShape;
                pRect->Create(Rect(i, 300, i + 20, 320), QString());
                ASSERT_TRUE(model.AddShape(pRect));
                shapes.push_back(pRect);
                if (i == 4)
                    SetFlag(pRect, FOProp::ProtectDelete);
            }
        }
        // Two joined links: the first from the first rectangle to the second, the second back.
        model.CreateLink(CFOLinkShape::ShapeType, {Point(0, 0), Point(0, 0)}, ports[0], ports[1], 0);
        shapes.push_back(model.GetShapes().GetTail());
        model.CreateLink(CFOLinkShape::ShapeType, {Point(0, 0), Point(0, 0)}, ports[2], ports[1], 1);
        shapes.push_back(model.GetShapes().GetTail());
        if (bShareATabNumber) {
            FO_VALUE value;
            value.m_nType = FOValueKind::Int;
            value.m_nValue = 3;
            shapes[shapes.size() / 2]->SetPropValue(FOProp::TabOrder, value);
        }
    }
    static void SetFlag(CFODrawShape* p, int nPropId) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Bool;
        value.m_bValue = 1;
        p->SetPropValue(nPropId, value);
    }
    int IndexOf(const CFODrawShape* p) const {
        return p ? int(std::find(shapes.begin(), shapes.end(), p) - shapes.begin()) : -1;
    }
    int PortIndexOf(const CFOPortShape* p) const {
        return p ? int(std::find(ports.begin(), ports.end(), p) - ports.begin()) : -1;
    }
    // The port of the name (port names are unique in the process, not alike from page to page); -1 for none.
    int PortIndexOfName(const QString& name) const {
        for (size_t i = 0; i < ports.size(); ++i) {
            FO_VALUE value;
            if (!name.isEmpty() && ports[i]->GetPropValue(value, FOProp::ObjectName) && value.m_strValue == name)
                return int(i);
        }
        return -1;
    }
    // Bottom to top: each shape by its number of making, its tab number; a link's ports and their recorded names.
    std::vector<std::string> State(const CFODataModel& model) const {
        std::vector<std::string> state;
        for (CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition(); pos;) {
            const CFODrawShape* p = model.GetShapes().GetNext(pos);
            FO_VALUE tab;
            p->GetPropValue(tab, FOProp::TabOrder);
            std::string s = std::to_string(IndexOf(p)) + " tab " + std::to_string(tab.m_nValue);
            state.push_back(s);
        }
        for (const CFODrawShape* p : shapes) {
            if (const auto* pLink = dynamic_cast<const CFOLinkShape*>(p)) {
                state.push_back(std::to_string(IndexOf(p)) + " ports " +
                                std::to_string(PortIndexOf(pLink->GetStartPort())) + " " +
                                std::to_string(PortIndexOf(pLink->GetEndPort())) + " named " +
                                std::to_string(PortIndexOfName(pLink->GetStartPortName())) + " " +
                                std::to_string(PortIndexOfName(pLink->GetEndPortName())));
            }
        }
        return state;
    }
};

// Clear All as it was recorded before: one removal action per link, then the other shapes together.
CFOBaseAction* ClearAllOneLinkAtATime(CFODataModel& model) {
    CFOCompList deletable;
    model.GetDeletableShapes(deletable);
    auto* pMacro = new CFODirectActionMacro(&model);
    CFOCompList others;
    for (CFOCompList::POSITION pos = deletable.GetHeadPosition(); pos;) {
        auto* pShape = static_cast<CFODrawShape*>(deletable.GetNext(pos));
        if (auto* pLink = dynamic_cast<CFOLinkShape*>(pShape)) {
            auto* pRemove = new CFORemoveLinkAction(&model, pLink);
            pRemove->SetEndPort(pLink->GetEndPort());
            pRemove->SetStartPort(pLink->GetStartPort());
            pMacro->AddAction(pRemove);
        } else {
            others.AddTail(pShape);
        }
    }
    pMacro->AddAction(new CFORemoveCompsAction(&model, others));
    return pMacro;
}

// Clear All over links, undone, redone and undone again leaves each page as removing the links one by one did: the
// same shapes in the same drawing order with the same tab numbers, the links on the same ports under the same names.
TEST(ClearAllLinks, LeavesThePageAsRemovingTheLinksOneByOneDid) {
    RegisterModelClasses();
    for (const bool bShared : {false, true}) {
        SCOPED_TRACE(bShared ? "two shapes share a tab number" : "every tab number its own");
        CFODataModel batch;
        CFODataModel single;
        LinkPage pages[2];
        pages[0].Make(batch, 12, bShared);
        pages[1].Make(single, 12, bShared);
        const std::vector<std::string> before = pages[0].State(batch);
        ASSERT_EQ(before, pages[1].State(single));
        // The last link joins the third rectangle to the second, under their names.
        const std::string joined = std::to_string(pages[0].shapes.size() - 1) + " ports 2 1 named 2 1";
        ASSERT_NE(std::find(before.begin(), before.end(), joined), before.end());
        ASSERT_TRUE(batch.ClearAll());
        ASSERT_TRUE(single.Execute(ClearAllOneLinkAtATime(single), true));
        EXPECT_EQ(pages[0].State(batch), pages[1].State(single)) << "cleared";
        for (const bool bUndo : {true, false, true}) {
            ASSERT_TRUE(bUndo ? batch.Undo() : batch.Redo());
            ASSERT_TRUE(bUndo ? single.Undo() : single.Redo());
            EXPECT_EQ(pages[0].State(batch), pages[1].State(single)) << (bUndo ? "undone" : "redone");
        }
        EXPECT_EQ(batch.GetShapeCount(), int(pages[0].shapes.size()));
    }
}

// Counts the shapes each renumbering and each recording of port names goes over.
class VisitCountingModel : public CFODataModel {
public:
    void RenumberTabOrder(int n) override {
        nVisits += GetShapeCount();
        CFODataModel::RenumberTabOrder(n);
    }
    void RecordLinkPortNames(const CFOCompList& list) override {
        nVisits += list.GetCount();
        CFODataModel::RecordLinkPortNames(list);
    }
    int64_t nVisits = 0;
};

// Clear All over n free links, its undo and its redo each go over the page a few times, not once for every link.
TEST(ClearAllLinks, EachStepOverManyLinksGoesOverThePageAFewTimes) {
    RegisterModelClasses();
    constexpr int n = 3000;
    VisitCountingModel model;
    LinkPage page;
    page.Make(model, n, false);
    const int64_t nPage = model.GetShapeCount();
    model.nVisits = 0;
    ASSERT_TRUE(model.ClearAll());
    EXPECT_LE(model.nVisits, 4 * nPage);
    model.nVisits = 0;
    ASSERT_TRUE(model.Undo());
    EXPECT_LE(model.nVisits, 4 * nPage);
    EXPECT_EQ(model.GetShapeCount(), nPage);
    model.nVisits = 0;
    ASSERT_TRUE(model.Redo());
    EXPECT_LE(model.nVisits, 4 * nPage);
}

} // namespace
