// The viewer's page model and its manager: creation by type with the viewer's click boxes, unique names compared
// without regard to case, the line with arrow ends from its style, adding and removing lists (locked shapes stay),
// shapes told the active view, a new page's canvas, clones, and records that read back byte for byte.
#include "viewer/CExtDataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOViewServices.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"
#include "shared/COptions.h"
#include "support/NullViewServices.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OBackShape.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::Rect;

namespace {

QString StringOf(CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) ? value.m_strValue : QString();
}

int IntOf(CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) ? value.m_nValue : -1;
}

// Drops the creation reference of a shape made by type.
struct Released {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using ShapeRef = std::unique_ptr<CFODrawShape, Released>;

class ViewerModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void SetUp() override { page = manager.AddFirstModel(); }
    CExtDataModel& Model() { return *static_cast<CExtDataModel*>(page); }

    // A shape of the type created and added as the rectangle tool adds it.
    CFODrawShape* Add(int nType, const Rect& rect) {
        EXPECT_TRUE(Model().CreateShape(nType, rect, QString()));
        return Model().GetShapes().GetTail();
    }

    CExtDataManager manager;
    CFOMultiPageModel* page = nullptr;
};

TEST_F(ViewerModel, ManagerMakesViewerPagesWithTheViewersCanvas) {
    ASSERT_NE(dynamic_cast<CExtDataModel*>(page), nullptr);
    EXPECT_EQ(page->GetPageProperties()->GetPageNumber(), 1000);
    EXPECT_EQ(page->GetFormRect(), Rect(0, 0, 400, 400));
    CFOFormProperties* pProps = page->GetFormProperties();
    ASSERT_NE(pProps, nullptr);
    EXPECT_FALSE(pProps->IsMarginLines());
    EXPECT_EQ(pProps->GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(pProps->GetAroundColor(), CCoreAssist::GetInstance().GetOptions().m_crViewBackground);
    EXPECT_FALSE(page->IsPageShadow());
    EXPECT_FALSE(page->IsTabOrderMarks());
    EXPECT_NE(dynamic_cast<OBackShape*>(page->GetBackShape()), nullptr);
}

TEST_F(ViewerModel, TextClickGetsTheViewersBoxAroundTheClick) {
    struct Case {
        Rect rect;
        Rect expected;
    };
    const Case cases[] = {
        {Rect(100, 50, 100, 50), Rect(75, 40, 125, 61)},  // a plain click
        {Rect(100, 50, 110, 69), Rect(75, 40, 125, 61)},  // 10 by 19 still counts as a click
        {Rect(110, 69, 100, 50), Rect(85, 59, 135, 80)},  // drawn backwards: the given left and top anchor it
        {Rect(100, 50, 111, 55), Rect(100, 50, 111, 55)}, // 11 by 5 keeps the dragged rectangle
        {Rect(100, 50, 105, 70), Rect(100, 50, 105, 70)}, // 20 high keeps it too
    };
    for (const Case& c : cases) {
        ShapeRef shape(Model().DoCreateShapeByType(FOShapeType::Static, c.rect, QString("ignored"), nullptr));
        ASSERT_TRUE(shape);
        EXPECT_NE(dynamic_cast<OTextShape*>(shape.get()), nullptr);
        EXPECT_EQ(shape->GetRefCount(), 1);
        // The box is placed at its left and top and then grows to fit the shape's caption text.
        const Rect box = shape->GetBoundRect();
        EXPECT_EQ(box.TopLeft(), c.expected.TopLeft()) << c.rect.left << "," << c.rect.top;
        EXPECT_GE(box.Width(), c.expected.Width());
        EXPECT_GE(box.Height(), c.expected.Height());
    }
}

TEST_F(ViewerModel, TypeZeroMakesNothing) {
    EXPECT_EQ(Model().DoCreateShapeByType(0, Rect(0, 0, 50, 50), QString(), nullptr), nullptr);
}

// Styles 0 and 2 number 1..99 and start again, 1 and 3 letter A..Z; each style family keeps its own counter, and the
// marker type decides the class, not the style.
TEST_F(ViewerModel, MarkersCountThroughTheShapesAndStartAgain) {
    CCoreAssist& core = CCoreAssist::GetInstance();
    COptions& options = core.GetOptions();
    const int32_t savedStyle = options.m_nMarkerStyle;
    core.ResetMarkerCounters();
    auto labelOf = [&](int nType) {
        ShapeRef shape(Model().DoCreateShapeByType(nType, Rect(10, 10, 10, 10), QString(), nullptr));
        // A click gives the 36 by 36 box around it (the outline lies just inside).
        const Rect box = shape->GetBoundRect();
        EXPECT_EQ(box.left + box.right, 20);
        EXPECT_GE(box.Width(), 34);
        EXPECT_EQ(IntOf(shape.get(), FOProp::ShapeType), nType);
        if (auto* pRect = dynamic_cast<CRectNumberShape*>(shape.get()))
            return nType == CExtDataModel::RectNumberType ? pRect->GetLabel() : QString("wrong class");
        auto* pEllipse = dynamic_cast<CEllipseNumberShape*>(shape.get());
        return pEllipse && nType == CExtDataModel::EllipseNumberType ? pEllipse->GetLabel() : QString("wrong class");
    };
    options.m_nMarkerStyle = 0;
    for (int n = 1; n <= 99; ++n)
        ASSERT_EQ(labelOf(n % 2 ? CExtDataModel::EllipseNumberType : CExtDataModel::RectNumberType),
                  QString::number(n));
    EXPECT_EQ(labelOf(CExtDataModel::EllipseNumberType), "1");
    options.m_nMarkerStyle = 3;
    for (char c = 'A'; c <= 'Z'; ++c)
        ASSERT_EQ(labelOf(CExtDataModel::RectNumberType), QString(QChar(c)));
    EXPECT_EQ(labelOf(CExtDataModel::RectNumberType), "A");
    options.m_nMarkerStyle = 2;
    EXPECT_EQ(labelOf(CExtDataModel::RectNumberType), "2");
    options.m_nMarkerStyle = savedStyle;
    core.ResetMarkerCounters();
}

TEST_F(ViewerModel, KitTypesKeepTheRectangleAsGiven) {
    CFODrawShape* pRect = Add(FOShapeType::Rect, Rect(10, 20, 110, 80));
    EXPECT_EQ(pRect->GetBoundRect(), Rect(10, 20, 110, 80));
    EXPECT_EQ(IntOf(pRect, FOProp::ShapeType), FOShapeType::Rect);
}

TEST_F(ViewerModel, UniqueNamesIgnoreCaseAndCountOn) {
    EXPECT_EQ(Model().GetTypeNamePrefix(CExtDataModel::RectNumberType), "numbers");
    EXPECT_EQ(Model().GetTypeCaption(CExtDataModel::EllipseNumberType), "numbers");
    EXPECT_EQ(Model().GetUniqueName(CExtDataModel::RectNumberType), "numbers");

    CFODrawShape* pFirst = Add(FOShapeType::Rect, Rect(0, 0, 40, 40));
    pFirst->SetPropValue(FOProp::ObjectName, FOStringValue("Numbers"));
    EXPECT_EQ(Model().GetUniqueName(CExtDataModel::RectNumberType), "numbers1");
    CFODrawShape* pSecond = Add(FOShapeType::Rect, Rect(0, 0, 40, 40));
    pSecond->SetPropValue(FOProp::ObjectName, FOStringValue("NUMBERS1"));
    EXPECT_EQ(Model().GetUniqueName(CExtDataModel::EllipseNumberType), "numbers2");
    EXPECT_EQ(Model().GetUniqueCaption(CExtDataModel::EllipseNumberType), "numbers2");

    // Kit types follow the same rule on their own prefix: the first is the bare prefix, then 1, 2, ...
    const QString strPrefix = Model().GetTypeNamePrefix(FOShapeType::Ellipse);
    CFODrawShape* pEllipse = Add(FOShapeType::Ellipse, Rect(0, 0, 30, 30));
    EXPECT_EQ(StringOf(pEllipse, FOProp::ObjectName), strPrefix);
    CFODrawShape* pEllipse2 = Add(FOShapeType::Ellipse, Rect(0, 0, 30, 30));
    EXPECT_EQ(StringOf(pEllipse2, FOProp::ObjectName), strPrefix + "1");
}

TEST_F(ViewerModel, LineTakesItsEndsFromItsStyleAndNeedsTwoPoints) {
    const platform::Point points[2] = {{10, 10}, {120, 60}};
    ASSERT_TRUE(Model().CreateLine(FOShapeType::ArrowLine, points, 2, true));
    CFODrawShape* pLine = Model().GetShapes().GetTail();
    // The arrow kinds are the style's (the view sets them); the kit's fixed arrow head is not forced on.
    EXPECT_EQ(IntOf(pLine, FOProp::EndArrowKind), 0);
    EXPECT_EQ(IntOf(pLine, FOProp::TabOrder), 1);
    EXPECT_TRUE(Model().CanUndo());

    const int nCount = Model().GetShapeCount();
    EXPECT_FALSE(Model().CreateLine(FOShapeType::Line, points, 1, false));
    EXPECT_FALSE(Model().CreateLine(FOShapeType::Line, nullptr, 2, false));
    EXPECT_FALSE(Model().CreateLine(FOShapeType::Line, points, -3, false));
    EXPECT_EQ(Model().GetShapeCount(), nCount);
}

TEST_F(ViewerModel, AddedShapesKnowTheActiveViewButNotTheModel) {
    test::NullViewServices view;
    CExtDataModel::SetActiveView(&view);
    CFODrawShape* pShape = Add(FOShapeType::Rect, Rect(0, 0, 10, 10));
    EXPECT_EQ(pShape->GetView(), &view);
    EXPECT_EQ(pShape->GetModel(), nullptr);
    CExtDataModel::SetActiveView(nullptr);
}

TEST_F(ViewerModel, AddShapesNamesNewShapesAndRepaintsEverything) {
    CFODrawShape* pIn = Add(FOShapeType::Rect, Rect(0, 0, 10, 10));
    ShapeRef pNew(Model().DoCreateShapeByType(FOShapeType::Rect, Rect(5, 5, 50, 50), QString(), nullptr));
    pNew->SetPropValue(FOProp::ObjectName, FOStringValue(StringOf(pIn, FOProp::ObjectName)));
    CFOCompList list;
    list.AddTail(pIn);
    list.AddTail(pNew.get());
    Model().SetModifiedFlag(false);
    EXPECT_EQ(Model().AddShapes(list), 1);
    EXPECT_EQ(Model().GetShapeCount(), 2);
    EXPECT_EQ(Model().GetShapes().GetTail(), pNew.get());
    // The pasted copy no longer has the name of the shape it was copied from.
    EXPECT_NE(StringOf(pNew.get(), FOProp::ObjectName).toLower(), StringOf(pIn, FOProp::ObjectName).toLower());
    EXPECT_TRUE(Model().IsModified());
}

// A pasted batch is named and numbered in one pass over the model; the names and numbers are those that naming
// the shapes one after another against the model gives: the first free counter of the type's base, compared
// without regard to case, gaps filled first; every shape of the list, old or new, the next tab number.
TEST_F(ViewerModel, AddShapesNamesABatchAsOneByOneFillingGapsWithoutRegardToCase) {
    const QString rect = Model().GetTypeNamePrefix(FOShapeType::Rect);
    const QString ellipse = Model().GetTypeNamePrefix(FOShapeType::Ellipse);
    ASSERT_NE(rect.toLower(), ellipse.toLower());
    const auto named = [&](int nType, const QString& name) {
        CFODrawShape* pShape = Add(nType, Rect(0, 0, 10, 10));
        pShape->SetPropValue(FOProp::ObjectName, FOStringValue(name));
        return pShape;
    };
    named(FOShapeType::Rect, rect.toUpper());
    CFODrawShape* pOld = named(FOShapeType::Rect, rect + QStringLiteral("2"));
    named(FOShapeType::Rect, rect.toLower() + QStringLiteral("4"));
    named(FOShapeType::Ellipse, ellipse + QStringLiteral("1"));
    ASSERT_EQ(Model().GetMaxTabOrder(), 4);

    struct Case {
        int nType;
        QString expectedName;
    };
    const Case cases[] = {
        {FOShapeType::Rect, rect + QStringLiteral("1")},  {FOShapeType::Ellipse, ellipse},
        {FOShapeType::Rect, rect + QStringLiteral("3")},  {FOShapeType::Ellipse, ellipse + QStringLiteral("2")},
        {FOShapeType::Rect, rect + QStringLiteral("5")},  {FOShapeType::Rect, rect + QStringLiteral("6")},
        {FOShapeType::Ellipse, ellipse + QStringLiteral("3")},
    };
    CFOCompList list;
    list.AddTail(pOld); // already in the model: renumbered, not renamed
    std::vector<ShapeRef> made;
    for (const Case& c : cases) {
        made.emplace_back(Model().DoCreateShapeByType(c.nType, Rect(5, 5, 50, 50), QString(), nullptr));
        made.back()->SetPropValue(FOProp::ObjectName, FOStringValue(rect)); // as the clipboard brought it
        list.AddTail(made.back().get());
    }
    EXPECT_EQ(Model().AddShapes(list), int(std::size(cases)));
    EXPECT_EQ(StringOf(pOld, FOProp::ObjectName), rect + QStringLiteral("2"));
    EXPECT_EQ(IntOf(pOld, FOProp::TabOrder), 5);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(StringOf(made[i].get(), FOProp::ObjectName), cases[i].expectedName) << i;
        EXPECT_EQ(IntOf(made[i].get(), FOProp::TabOrder), int(6 + i)) << i;
    }
    EXPECT_EQ(Model().GetMaxTabOrder(), int(5 + std::size(cases)));
    // A single name against the model afterwards agrees.
    EXPECT_EQ(Model().MakeUniqueName(rect), rect + QStringLiteral("7"));
    EXPECT_EQ(Model().MakeUniqueName(QStringLiteral("fresh")), QStringLiteral("fresh"));
}

TEST_F(ViewerModel, UniqueNamesLookIntoGroupsWithTheCandidateOfTheMoment) {
    auto* pMember = new CFORectShape;
    pMember->Create(Rect(0, 0, 40, 40), QString());
    pMember->SetPropValue(FOProp::ObjectName, FOStringValue("NUMBERS"));
    auto* pGroup = new CFOGroupShape;
    pGroup->AddMember(pMember);
    ASSERT_TRUE(Model().AddShape(pGroup));
    EXPECT_EQ(Model().GetUniqueName(CExtDataModel::RectNumberType), "numbers1");

    // The members are looked into with the candidate the walk has reached as their base: "numbers" taken on top,
    // "numbers1" by the member, the member's walk answers "numbers11".
    CFODrawShape* pTop = Add(FOShapeType::Rect, Rect(50, 0, 90, 40));
    pTop->SetPropValue(FOProp::ObjectName, FOStringValue("numbers"));
    pMember->SetPropValue(FOProp::ObjectName, FOStringValue("numbers1"));
    EXPECT_EQ(Model().MakeUniqueName("numbers"), "numbers11");

    // Adding a list names by the same walk.
    pMember->SetPropValue(FOProp::ObjectName, FOStringValue(Model().GetTypeNamePrefix(FOShapeType::Rect)));
    pTop->SetPropValue(FOProp::ObjectName, FOStringValue("top"));
    ShapeRef pNew(Model().DoCreateShapeByType(FOShapeType::Rect, Rect(100, 0, 140, 40), QString(), nullptr));
    CFOCompList list;
    list.AddTail(pNew.get());
    EXPECT_EQ(Model().AddShapes(list), 1);
    EXPECT_EQ(StringOf(pNew.get(), FOProp::ObjectName), Model().GetTypeNamePrefix(FOShapeType::Rect) + "1");
}

// The names with groups in play, against the walk as the rule states it: over the shapes in order, a shape with the
// candidate's name (without regard to case) moves the counter on, a group not so named answers the walk over its
// members with the candidate as their base, and every change starts again from the first shape.
QString RestartingWalk(const CFOCompList& shapes, const QString& strBase) {
    unsigned nCounter = 0;
    QString strCandidate = strBase;
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        auto* pShape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
        if (StringOf(pShape, FOProp::ObjectName).compare(strCandidate, Qt::CaseInsensitive) == 0) {
            strCandidate = strBase + QString::number(++nCounter);
            pos = shapes.GetHeadPosition();
        } else if (auto* pGroup = dynamic_cast<CFOGroupShape*>(pShape)) {
            const QString strInner = RestartingWalk(pGroup->GetMembers(), strCandidate);
            if (strInner != strCandidate) {
                strCandidate = strInner;
                pos = shapes.GetHeadPosition();
            }
        }
    }
    return strCandidate;
}

// Pages of top shapes and groups (nested up to three deep) whose names crowd the rectangle's base in every spelling
// the walk can reach: a single name and a pasted batch, groups in it too, are named as the restarting walk names them.
TEST_F(ViewerModel, UniqueNamesWithGroupsAreThoseOfTheRestartingWalk) {
    const QString rect = Model().GetTypeNamePrefix(FOShapeType::Rect);
    const QString pool[] = {rect,        rect.toUpper(), rect + "1",  rect + "11", rect.toLower() + "2",
                            rect + "12", rect + "111",   rect + "21", rect + "3",  rect + "13",
                            rect + "4",  rect + "112",   "other",     QString()};
    unsigned seed = 1;
    const auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const auto shapeOf = [&](const auto& self, int nDepth) -> CFODrawShape* {
        CFODrawShape* pShape = nullptr;
        if (nDepth < 3 && next(3) == 0) {
            auto* pGroup = new CFOGroupShape;
            for (unsigned i = 0, n = 1 + next(4); i < n; ++i)
                pGroup->AddMember(self(self, nDepth + 1));
            pShape = pGroup;
        } else {
            pShape = new CFORectShape;
            pShape->Create(Rect(0, 0, 20, 20), QString());
        }
        pShape->SetPropValue(FOProp::ObjectName, FOStringValue(pool[next(std::size(pool))]));
        return pShape;
    };
    for (int nPage = 0; nPage < 40; ++nPage) {
        CExtDataManager pages;
        auto& model = *static_cast<CExtDataModel*>(pages.AddFirstModel());
        for (unsigned i = 0, n = next(12); i < n; ++i)
            ASSERT_TRUE(model.AddShape(shapeOf(shapeOf, 0)));
        for (const QString& base : {rect, rect + "1", rect.toUpper() + "1", rect + "2"})
            EXPECT_EQ(model.MakeUniqueName(base), RestartingWalk(model.GetShapes(), base))
                << nPage << " " << base.toStdString();

        CFOCompList batch;
        for (unsigned i = 0, n = 1 + next(10); i < n; ++i)
            batch.AddTail(shapeOf(shapeOf, 0));
        const int nBefore = model.GetShapeCount();
        ASSERT_EQ(model.AddShapes(batch), batch.GetCount());
        // Each pasted shape is named against the page as it was before it came.
        CFOCompList before;
        CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition();
        for (int i = 0; pos; ++i) {
            auto* pShape = static_cast<CFODrawShape*>(model.GetShapes().GetNext(pos));
            if (i >= nBefore) {
                const QString strPrefix = model.GetTypeNamePrefix(IntOf(pShape, FOProp::ShapeType));
                EXPECT_EQ(StringOf(pShape, FOProp::ObjectName), RestartingWalk(before, strPrefix)) << nPage << " " << i;
            }
            before.AddTail(pShape);
        }
    }
}

// A rectangle that counts the reads of its object name.
class NameCountingRect : public CFORectShape {
public:
    bool GetPropValue(FO_VALUE& value, int nPropId) const override {
        if (nPropId == FOProp::ObjectName)
            ++s_nReads;
        return CFORectShape::GetPropValue(value, nPropId);
    }
    static inline long s_nReads = 0;
};

// With a group on the page, a paste reads each name a few times, not once for every earlier match: the page holds
// the group and 300 shapes of the base's names (base, base1, ...), 300 more are pasted.
TEST_F(ViewerModel, PasteBesideAGroupReadsTheNamesInStepWithTheShapes) {
    const QString rect = Model().GetTypeNamePrefix(FOShapeType::Rect);
    auto* pMember = new NameCountingRect;
    pMember->Create(Rect(0, 0, 20, 20), QString());
    pMember->SetPropValue(FOProp::ObjectName, FOStringValue("member"));
    auto* pGroup = new CFOGroupShape;
    pGroup->AddMember(pMember);
    ASSERT_TRUE(Model().AddShape(pGroup));
    constexpr int Shapes = 300;
    CFOCompList batch;
    for (int i = 0; i < 2 * Shapes; ++i) {
        auto* pShape = new NameCountingRect;
        pShape->Create(Rect(0, 0, 20, 20), QString());
        batch.AddTail(pShape);
        if (i == Shapes - 1) {
            ASSERT_EQ(Model().AddShapes(batch), Shapes);
            batch.RemoveAll();
        }
    }
    ASSERT_EQ(StringOf(Model().GetShapes().GetTail(), FOProp::ObjectName), rect + QString::number(Shapes - 1));
    NameCountingRect::s_nReads = 0;
    ASSERT_EQ(Model().AddShapes(batch), Shapes);
    EXPECT_EQ(StringOf(Model().GetShapes().GetTail(), FOProp::ObjectName), rect + QString::number(2 * Shapes - 1));
    EXPECT_LE(NameCountingRect::s_nReads, 10 * 2 * Shapes);
}

TEST_F(ViewerModel, RemoveShapesLeavesLockedShapes) {
    CFODrawShape* pA = Add(FOShapeType::Rect, Rect(0, 0, 10, 10));
    CFODrawShape* pLocked = Add(FOShapeType::Rect, Rect(0, 0, 20, 20));
    CFODrawShape* pC = Add(FOShapeType::Ellipse, Rect(0, 0, 30, 30));
    pLocked->SetPropValue(FOProp::Locked, FOIntValue(1));
    CFOCompList list;
    list.AddTail(pA);
    list.AddTail(pLocked);
    list.AddTail(pC);
    EXPECT_EQ(Model().RemoveShapes(list), 2);
    ASSERT_EQ(Model().GetShapeCount(), 1);
    EXPECT_EQ(Model().GetShapes().GetHead(), pLocked);
    EXPECT_EQ(IntOf(pLocked, FOProp::TabOrder), 1);
}

// Removing a batch closes the tab numbers up as removing its shapes one by one does: every remaining number goes down
// by the count of removed numbers below it, also over gaps and a locked shape that stays.
TEST_F(ViewerModel, RemoveShapesClosesTabNumbersUpOverTheWholeBatch) {
    std::vector<CFODrawShape*> shapes;
    for (int i = 0; i < 7; ++i)
        shapes.push_back(Add(FOShapeType::Rect, Rect(0, 0, 10 + i, 10)));
    for (size_t i = 0; i < shapes.size(); ++i)
        ASSERT_EQ(IntOf(shapes[i], FOProp::TabOrder), int(i + 1));
    shapes[3]->SetPropValue(FOProp::Locked, FOIntValue(1));
    CFOCompList list;
    for (size_t i : {5u, 1u, 3u, 4u, 1u}) // out of order, one locked, one twice
        list.AddTail(shapes[i]);
    EXPECT_EQ(Model().RemoveShapes(list), 3);
    ASSERT_EQ(Model().GetShapeCount(), 4);
    const std::pair<size_t, int> expected[] = {{0, 1}, {2, 2}, {3, 3}, {6, 4}};
    for (const auto& [index, tab] : expected)
        EXPECT_EQ(IntOf(shapes[index], FOProp::TabOrder), tab) << index;
    EXPECT_EQ(Model().GetMaxTabOrder(), 4);
}

TEST_F(ViewerModel, CloneIsAViewerPageWithItsOwnBackgroundAndCopiedShapes) {
    Add(FOShapeType::Rect, Rect(0, 0, 10, 10));
    Add(FOShapeType::Static, Rect(30, 30, 30, 30));
    std::unique_ptr<CExtDataModel> pClone(Model().Clone());
    ASSERT_TRUE(pClone);
    EXPECT_EQ(pClone->GetShapeCount(), 2);
    EXPECT_NE(pClone->GetShapes().GetHead(), Model().GetShapes().GetHead());
    EXPECT_NE(dynamic_cast<OBackShape*>(pClone->GetBackShape()), nullptr);
    EXPECT_NE(pClone->GetBackShape(), Model().GetBackShape());
}

TEST_F(ViewerModel, ManagerRecordReadsBackByteForByte) {
    Add(FOShapeType::Rect, Rect(10, 20, 110, 80));
    Add(FOShapeType::Static, Rect(50, 50, 50, 50));
    const platform::Point points[2] = {{0, 0}, {40, 30}};
    Model().CreateLine(FOShapeType::Line, points, 2, false);

    platform::Archive store;
    store.WriteObject(&manager);
    platform::Archive load(store.Bytes());
    std::unique_ptr<CExtDataManager> pLoaded(load.ReadObjectAs<CExtDataManager>());
    ASSERT_TRUE(pLoaded);
    ASSERT_EQ(pLoaded->GetModelCount(), 1);
    auto* pPage = dynamic_cast<CExtDataModel*>(pLoaded->GetModelAt(0));
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetShapeCount(), 3);
    EXPECT_NE(dynamic_cast<OBackShape*>(pPage->GetBackShape()), nullptr);

    platform::Archive again;
    again.WriteObject(pLoaded.get());
    EXPECT_EQ(again.Bytes(), store.Bytes());
}

TEST(OBackShapeRecord, IsTheClassTagAloneAndReadsBack) {
    RegisterViewerClasses();
    OBackShape back;
    platform::Archive store;
    store.WriteObject(&back);
    // The new-class tag, schema 3, the name; no body.
    EXPECT_EQ(store.Bytes(), QByteArray::fromHex("ffff03000a00") + "OBackShape");

    platform::Archive load(store.Bytes());
    std::unique_ptr<platform::SerializableObject> pRead(load.ReadObject(&CFOBackShape::classInfo));
    ASSERT_NE(dynamic_cast<OBackShape*>(pRead.get()), nullptr);
    EXPECT_EQ(load.Remaining(), 0);
    platform::Archive again;
    again.WriteObject(pRead.get());
    EXPECT_EQ(again.Bytes(), store.Bytes());
}

} // namespace
