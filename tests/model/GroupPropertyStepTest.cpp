// A property change over groups' members, its undo and its redo: the groups holding the changed shapes end with the
// frames, and the step with the repaint area, that fitting them shape by shape gives; and the fitting costs in step
// with the shapes, not with their square.
#include "ModelTestSupport.h"

#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FOGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

// A shape whose place follows its line width, as a text box follows its font: its rectangle grown by the width on
// every side and moved right by nShift times the width. Counts the questions for its bounds.
class FollowingShape : public TestShape {
public:
    FollowingShape(const Rect& rect, int nShift = 0) : TestShape(rect), m_base(rect), m_nShift(nShift) {
        FollowingShape::UpdateCursorAndEnds();
    }

    void UpdateCursorAndEnds() override {
        TestShape::UpdateCursorAndEnds();
        const int w = GetInt(FOProp::LineWidth);
        Rect r = m_base;
        r.InflateRect(w, w);
        r.OffsetRect(m_nShift * w, 0);
        const Point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        SetPointsPtr(corners, 4);
        UpdateArea();
    }
    Rect GetBoundRect() const override {
        ++BoundQuestions();
        return TestShape::GetBoundRect();
    }
    static long& BoundQuestions() {
        static long s_count = 0;
        return s_count;
    }

private:
    Rect m_base;
    int m_nShift;
};

// A group that counts the questions for its extra margin (asked for its repaint area when it is fitted).
class CountingGroup : public CFOGroupShape {
public:
    int GetExtraMargin() const override {
        ++MarginQuestions();
        return CFOGroupShape::GetExtraMargin();
    }
    static long& MarginQuestions() {
        static long s_count = 0;
        return s_count;
    }
};

CountingGroup* NewGroup(std::initializer_list<CFODrawShape*> members) {
    auto* pGroup = new CountingGroup;
    for (CFODrawShape* pMember : members)
        pGroup->AddMember(pMember);
    return pGroup;
}

// What a group's frame is: its points, the points it stores, its bounds and its area's.
struct Frame {
    std::vector<Point> points, stored;
    Rect bounds, area;
    bool operator==(const Frame&) const = default;
};

void PrintTo(const Frame& f, std::ostream* os) {
    *os << "bounds (" << f.bounds.left << ", " << f.bounds.top << ", " << f.bounds.right << ", " << f.bounds.bottom
        << "), area (" << f.area.left << ", " << f.area.top << ", " << f.area.right << ", " << f.area.bottom
        << "), points";
    for (const Point& p : f.points)
        *os << " (" << p.x << ", " << p.y << ")";
    *os << ", stored";
    for (const Point& p : f.stored)
        *os << " (" << p.x << ", " << p.y << ")";
}

Frame FrameOf(CFOGroupShape& group) {
    Frame f;
    f.points.assign(group.GetPoints(), group.GetPoints() + group.GetPointCount());
    f.stored.assign(group.GetOriginalPoints(), group.GetOriginalPoints() + group.GetPointCount());
    f.bounds = group.GetBoundRect();
    f.area = group.GetAreaBoundRect();
    return f;
}

// The groups of the page, inner ones too, in the order the layout made them.
using Layout = std::function<std::vector<CFOGroupShape*>(CFODataModel&)>;

// The old way, shape by shape: the macro's area, each child run with the groups fitted after each, then the area of
// the groups fitted joined as after any recorded action.
void RunShapeByShape(CFODataModel& model, CFOMultiShapePropAction& macro) {
    macro.SetInvalidRect(GetShapeListRect(macro.GetShapes()));
    for (CFOBaseAction* pChild : macro.GetActions())
        ASSERT_TRUE(pChild->Execute());
    model.ActionDone(&macro);
}

// Keeps the repaint area of the step reported last.
class AreaObserver : public CFOObserver {
public:
    int OnObserverUpdate(platform::SerializableObject*, int nHint, void* pParam) override {
        if (nHint == FOHint::ActionDone)
            if (auto* pMacro = dynamic_cast<CFOActionMacro*>(static_cast<CFOBaseAction*>(pParam)))
                area = pMacro->GetMacroInvalidRect();
        return 1;
    }
    Rect area;
};

CFOMultiShapePropAction* WidthStep(CFODataModel& model, int nWidth) {
    CFOMultiShapePropAction* pAction = model.CreatePropertyAction();
    pAction->AddShapesIntProperty(model.GetShapes(), nWidth, FOProp::LineWidth);
    return pAction;
}

TEST(GroupPropertyStep, GroupsEndWithTheFramesAndAreaOfFittingShapeByShape) {
    const struct {
        const char* name;
        Layout make;
    } layouts[] = {
        {"one group beside a loose shape",
         [](CFODataModel& m) {
             auto* g = NewGroup({new FollowingShape(Rect(10, 10, 40, 30)), new FollowingShape(Rect(50, 20, 90, 60)),
                                 new FollowingShape(Rect(30, 70, 60, 95)), new FollowingShape(Rect(100, 5, 120, 25))});
             m.AddShape(g);
             m.AddShape(new FollowingShape(Rect(200, 200, 230, 220)));
             return std::vector<CFOGroupShape*>{g};
         }},
        {"groups of two",
         [](CFODataModel& m) {
             std::vector<CFOGroupShape*> groups;
             for (int i = 0; i < 4; ++i) {
                 const int x = 40 * i;
                 groups.push_back(NewGroup(
                     {new FollowingShape(Rect(x, 0, x + 20, 15)), new FollowingShape(Rect(x + 5, 20, x + 30, 50))}));
                 m.AddShape(groups.back());
             }
             return groups;
         }},
        {"groups in groups",
         [](CFODataModel& m) {
             auto* inner = NewGroup({new FollowingShape(Rect(0, 0, 20, 20))});
             auto* middle = NewGroup({inner, new FollowingShape(Rect(30, 30, 50, 40))});
             auto* pair = NewGroup({new FollowingShape(Rect(60, 0, 70, 10)), new FollowingShape(Rect(80, 5, 95, 30))});
             auto* outer = NewGroup({new FollowingShape(Rect(-20, 10, -5, 25)), middle, pair});
             m.AddShape(outer);
             return std::vector<CFOGroupShape*>{inner, middle, pair, outer};
         }},
        {"a member moved out of the group's old frame",
         [](CFODataModel& m) {
             auto* inner =
                 NewGroup({new FollowingShape(Rect(0, 0, 20, 20), 30), new FollowingShape(Rect(0, 40, 10, 50))});
             auto* outer = NewGroup({inner, new FollowingShape(Rect(15, 60, 25, 70))});
             m.AddShape(outer);
             return std::vector<CFOGroupShape*>{inner, outer};
         }},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        CFODataModel model, oldWay;
        const std::vector<CFOGroupShape*> groups = layout.make(model);
        const std::vector<CFOGroupShape*> oldGroups = layout.make(oldWay);
        AreaObserver observer;
        model.AddObserver(&observer);
        const auto expectSameFrames = [&](const char* stage) {
            for (size_t i = 0; i < groups.size(); ++i)
                EXPECT_EQ(FrameOf(*groups[i]), FrameOf(*oldGroups[i])) << stage << ", group " << i;
        };
        expectSameFrames("before");
        const Frame outermostBefore = FrameOf(*groups.back());

        CFOMultiShapePropAction* pStep = WidthStep(model, 6);
        ASSERT_TRUE(model.Execute(pStep));
        std::unique_ptr<CFOMultiShapePropAction> pOldStep(WidthStep(oldWay, 6));
        RunShapeByShape(oldWay, *pOldStep);
        ASSERT_NE(FrameOf(*groups.back()), outermostBefore) << "the step moved the members";
        expectSameFrames("the step");
        EXPECT_EQ(pStep->GetMacroInvalidRect(), pOldStep->GetMacroInvalidRect());

        ASSERT_TRUE(model.Undo());
        std::unique_ptr<CFOMultiShapePropAction> pOldUndo(
            static_cast<CFOMultiShapePropAction*>(pOldStep->GetUndoAction()));
        RunShapeByShape(oldWay, *pOldUndo);
        expectSameFrames("its undo");
        EXPECT_EQ(FrameOf(*groups.back()), outermostBefore);
        EXPECT_EQ(observer.area, pOldUndo->GetMacroInvalidRect());

        ASSERT_TRUE(model.Redo());
        std::unique_ptr<CFOMultiShapePropAction> pOldRedo(
            static_cast<CFOMultiShapePropAction*>(pOldStep->GetRedoAction()));
        RunShapeByShape(oldWay, *pOldRedo);
        expectSameFrames("its redo");
        EXPECT_EQ(observer.area, pOldRedo->GetMacroInvalidRect());
        model.RemoveObserver(&observer);
    }
}

// Fitting a group unites its members' bounds, and finding a member's holder asks each group on the page before it
// for its repaint area: done for every changed member, either grows with the square of the members.
TEST(GroupPropertyStep, FittingTheGroupsCostsInStepWithTheMembers) {
    constexpr int kMembers = 400;
    const struct {
        const char* name;
        std::function<void(CFODataModel&)> make;
    } layouts[] = {
        {"one group",
         [](CFODataModel& m) {
             auto* g = new CountingGroup;
             for (int i = 0; i < kMembers; ++i)
                 g->AddMember(new FollowingShape(Rect(i, i % 7, i + 10, i % 7 + 10)));
             m.AddShape(g);
         }},
        {"groups of two",
         [](CFODataModel& m) {
             for (int i = 0; i < kMembers; i += 2)
                 m.AddShape(NewGroup(
                     {new FollowingShape(Rect(i, 0, i + 10, 10)), new FollowingShape(Rect(i, 20, i + 5, 30))}));
         }},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        CFODataModel model;
        layout.make(model);
        FollowingShape::BoundQuestions() = 0;
        CountingGroup::MarginQuestions() = 0;
        ASSERT_TRUE(model.Execute(WidthStep(model, 4)));
        ASSERT_TRUE(model.Undo());
        ASSERT_TRUE(model.Redo());
        // A few questions per member and step; shape by shape asked hundreds.
        EXPECT_LT(FollowingShape::BoundQuestions(), 3 * 8 * kMembers);
        EXPECT_LT(CountingGroup::MarginQuestions(), 3 * 8 * kMembers);
    }
}

} // namespace
