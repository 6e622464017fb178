// Move, resize, point and control-handle actions: each one runs through the undo core, undoes back to the state it
// started from and redoes; the offsets, factors and anchors of their inverses; what they refuse (a move that ends
// where it started, factors of 1, a factor of 0, a point that is not there, a shape that left the model).
#include "ActionTestSupport.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFOMoveAnchorAction.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFOMoveExtAnchorAction.h"
#include "annotation/model/CFOMoveFiveAnchorAction.h"
#include "annotation/model/CFOMoveFourAnchorAction.h"
#include "annotation/model/CFOMoveThirdAnchorAction.h"
#include "annotation/model/CFORemoveSpotAction.h"
#include "annotation/model/CFOScaleAction.h"
#include "annotation/model/CFOScaleExtendAction.h"
#include "annotation/model/CFOSizeSpotAction.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "platform/Geometry.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using platform::Point;
using platform::Rect;

class GeometryActions : public ActionTest {
protected:
    static QByteArray RecordBytesOf(CFODataModel& m) {
        platform::Archive out;
        m.Serialize(out);
        return out.Bytes();
    }
};

TEST_F(GeometryActions, MovingThreeShapesUndoesAndRedoes) {
    TestShape* a = Add(Rect(0, 0, 10, 10));
    TestShape* b = Add(Rect(20, 20, 40, 30));
    TestShape* c = Add(Rect(50, 0, 60, 5));
    CFOCompList selection;
    for (TestShape* p : {a, b, c})
        selection.AddTail(p);

    auto* pMove = new CFOMoveCompsAction(model.get(), selection, 15, -4);
    ExpectUndoableStep(pMove);
    EXPECT_EQ(b->GetPointsBoundRect(), Rect(35, 16, 55, 26));
    const int m = a->GetExtraMargin();                                // the line width
    EXPECT_EQ(pMove->GetInvalidRect(), Rect(-m, -m, 60 + m, 30 + m)); // where the shapes were
    EXPECT_EQ(pMove->GetDescription(), "Move Shape");
    std::unique_ptr<CFOBaseAction> pInverse(pMove->GetUndoAction());
    auto* pBack = dynamic_cast<CFOMoveCompsAction*>(pInverse.get());
    ASSERT_TRUE(pBack);
    EXPECT_EQ(pBack->GetOffsetX(), -15);
    EXPECT_EQ(pBack->GetOffsetY(), 4);

    // A drag that ends where it started records nothing.
    ExpectRefused(new CFOMoveCompsAction(model.get(), selection, 0, 0));
    // One shape: the model moves only a shape it holds.
    ExpectUndoableStep(new CFOMoveCompAction(model.get(), c, -5, 7));
    EXPECT_EQ(c->GetPointsBoundRect(), Rect(60, 3, 70, 8));
    auto* pOutside = new TestShape(Rect(0, 0, 5, 5));
    pOutside->AddRef();
    ExpectRefused(new CFOMoveCompAction(model.get(), pOutside, 1, 1));
    pOutside->Release();
}

TEST_F(GeometryActions, ResizingOneShapeAndAListUndoesToTheSameGeometry) {
    TestShape* a = Add(Rect(10, 10, 30, 50));
    TestShape* b = Add(Rect(100, 100, 140, 120));
    auto* pScale = new CFOScaleExtendAction(model.get(), a, 2.0, 0.5, 4);
    ExpectUndoableStep(pScale);
    EXPECT_EQ(a->GetPointsBoundRect(), Rect(-10, 30, 30, 50)); // the bottom-right corner stayed
    EXPECT_EQ(pScale->GetDescription(), "Resize Shape");

    CFOCompList both;
    both.AddTail(a);
    both.AddTail(b);
    auto* pMacro = new CFOScaleAction(model.get());
    pMacro->AddShapes(both, -1.0, 2.0, 0);
    ExpectUndoableStep(pMacro);
    EXPECT_EQ(pMacro->GetMacroInvalidRect(), Rect(-10, 30, 140, 120));
    EXPECT_EQ(pMacro->GetActions().size(), 2u);
    EXPECT_EQ(pMacro->GetShapes().GetCount(), 2);
}

TEST_F(GeometryActions, ScaleOfZeroOrOneIsRefusedAndNeverInverted) {
    TestShape* a = Add(Rect(10, 10, 30, 50));
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double sx, sy;
    } cases[] = {{1.0, 1.0}, {0.0, 1.0}, {2.0, 0.0}, {0.0, 0.0}, {kNaN, 1.0}, {1.0, kInf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy);
        ExpectRefused(new CFOScaleExtendAction(model.get(), a, c.sx, c.sy, 0));
        CFOScaleExtendAction unrun(model.get(), a, c.sx, c.sy, 0);
        if (!CFOScaleExtendAction::IsInvertible(c.sx, c.sy)) {
            EXPECT_EQ(std::unique_ptr<CFOBaseAction>(unrun.GetUndoAction()), nullptr);
        }
        // A list resize with such a factor is refused whole.
        CFOCompList list;
        list.AddTail(a);
        auto* pMacro = new CFOScaleAction(model.get());
        pMacro->AddShapes(list, c.sx, c.sy, 8);
        ExpectRefused(pMacro);
    }
}

// The inverse of a resize: reciprocal factors, the anchor mirrored across each flipped axis.
struct ScaleInverse {
    double sx, sy;
    unsigned anchor;
    double inverseSx, inverseSy;
    unsigned inverseAnchor;
};

void PrintTo(const ScaleInverse& t, std::ostream* os) {
    *os << t.sx << " x " << t.sy << " about " << t.anchor;
}

class ScaleInverses : public GeometryActions, public ::testing::WithParamInterface<ScaleInverse> {};

TEST_P(ScaleInverses, UndoRestoresTheShape) {
    const ScaleInverse& t = GetParam();
    TestShape* a = Add(Rect(10, 20, 50, 40));
    auto* pScale = new CFOScaleExtendAction(model.get(), a, t.sx, t.sy, t.anchor);
    ExpectUndoableStep(pScale);
    std::unique_ptr<CFOBaseAction> pInverse(pScale->GetUndoAction());
    auto* pBack = dynamic_cast<CFOScaleExtendAction*>(pInverse.get());
    ASSERT_TRUE(pBack);
    EXPECT_DOUBLE_EQ(pBack->GetScaleX(), t.inverseSx);
    EXPECT_DOUBLE_EQ(pBack->GetScaleY(), t.inverseSy);
    EXPECT_EQ(pBack->GetAnchor(), t.inverseAnchor);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, ScaleInverses,
    ::testing::Values(ScaleInverse{2.0, 0.5, 4, 0.5, 2.0, 4},   // plain resize
                      ScaleInverse{-1.0, 1.0, 0, -1.0, 1.0, 2}, // horizontal flip
                      ScaleInverse{-1.0, 1.0, 3, -1.0, 1.0, 7}, ScaleInverse{-1.0, 1.0, 1, -1.0, 1.0, 1},
                      ScaleInverse{1.0, -2.0, 0, 1.0, -0.5, 6}, // vertical flip
                      ScaleInverse{1.0, -1.0, 1, 1.0, -1.0, 5}, ScaleInverse{1.0, -1.0, 3, 1.0, -1.0, 3},
                      ScaleInverse{-1.0, -1.0, 0, -1.0, -1.0, 4}, // both
                      ScaleInverse{-1.0, -1.0, 2, -1.0, -1.0, 6},
                      // an edge midpoint flipped both ways lands on the opposite edge
                      ScaleInverse{-1.0, -1.0, 1, -1.0, -1.0, 5}, ScaleInverse{-2.0, -0.5, 7, -0.5, -2.0, 3},
                      ScaleInverse{-1.0, -1.0, 8, -1.0, -1.0, 8})); // the centre

TEST_F(GeometryActions, PointEditsUndoToThePointsTheShapeHad) {
    TestShape* a = Add(Rect(0, 0, 40, 40));
    const std::vector<Point> four = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};

    auto* pInsert = new CFOAddSpotAction(model.get(), a);
    pInsert->SetIndex(2);
    pInsert->SetPoint(Point(60, 20));
    ExpectUndoableStep(pInsert);
    EXPECT_EQ(StateOf(a).points, (std::vector<Point>{{0, 0}, {40, 0}, {60, 20}, {40, 40}, {0, 40}}));
    EXPECT_EQ(pInsert->GetDescription(), "Add New Spot");
    model->Undo();
    EXPECT_EQ(StateOf(a).points, four);

    auto* pRemove = new CFORemoveSpotAction(model.get(), a);
    pRemove->SetIndex(1);
    ExpectUndoableStep(pRemove);
    EXPECT_EQ(pRemove->GetPoint(), Point(40, 0));
    EXPECT_EQ(pRemove->GetDescription(), "Remove Spot");
    model->Undo();
    EXPECT_EQ(StateOf(a).points, four);

    auto* pMovePoint = new CFOSizeSpotAction(model.get(), a, 3, 5, -6);
    ExpectUndoableStep(pMovePoint);
    EXPECT_EQ(StateOf(a).points[3], Point(5, 34));
    EXPECT_EQ(pMovePoint->GetDescription(), "Move Handle Size");
}

TEST_F(GeometryActions, PointEditsOfAPointThatIsNotThereAreRefused) {
    TestShape* a = Add(Rect(0, 0, 40, 40));
    for (int index : {-1, 5}) {
        SCOPED_TRACE(index);
        auto* pInsert = new CFOAddSpotAction(model.get(), a);
        pInsert->SetIndex(index);
        ExpectRefused(pInsert);
        auto* pRemove = new CFORemoveSpotAction(model.get(), a);
        pRemove->SetIndex(index == 5 ? 4 : index);
        ExpectRefused(pRemove);
        ExpectRefused(new CFOSizeSpotAction(model.get(), a, index, 1, 1));
    }
    // A shape that has left the model.
    a->AddRef();
    ASSERT_TRUE(model->RemoveShape(a));
    ExpectRefused(new CFOSizeSpotAction(model.get(), a, 0, 1, 1));
    ExpectRefused(new CFOMoveAnchorAction(model.get(), a, 1, 1));
    a->Release();
}

// A move or point move that the coordinate bound shortens records the step it made: its undo puts the shapes back
// where they were (the page's record as before), and its redo makes the same step again. Every shape of a list takes
// the one step the nearest to the bound allows, a group's members included.
TEST_F(GeometryActions, AMoveStoppedAtTheCoordinateBoundUndoesToTheSameRecord) {
    const int M = platform::MaxCoordinate;
    struct Case {
        const char* name;
        // Adds the shapes to the model and makes the action; the step expected of it.
        std::function<CFOBaseAction*()> make;
        Point step;
    };
    const auto moveList = [&](std::initializer_list<CFODrawShape*> shapes, int dx, int dy) {
        CFOCompList list;
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
        return new CFOMoveCompsAction(model.get(), list, dx, dy);
    };
    const Case cases[] = {
        {"a list, one shape 10 from the bound",
         [&] {
             return moveList({Add(Rect(M - 30, 0, M - 10, 20)), Add(Rect(0, 0, 10, 10))}, 100, 7);
         },
         Point(10, 7)},
        {"a list to the lower bound",
         [&] {
             return moveList({Add(Rect(0, 0, 10, 10)), Add(Rect(-20, -M + 4, 0, -M + 30))}, -3, -100);
         },
         Point(-3, -4)},
        {"a group whose member is near the bound, and a shape",
         [&] {
             auto* pGroup = new CFOGroupShape;
             pGroup->AddMember(new TestShape(Rect(0, M - 50, 10, M - 6)));
             pGroup->AddMember(new TestShape(Rect(20, 0, 30, 10)));
             EXPECT_TRUE(model->AddShape(pGroup));
             return moveList({Add(Rect(40, 40, 50, 50)), pGroup}, 0, 100);
         },
         Point(0, 6)},
        {"one shape", [&] { return new CFOMoveCompAction(model.get(), Add(Rect(M - 30, 0, M - 10, 20)), 100, -5); },
         Point(10, -5)},
        {"a point of a shape",
         [&] { return new CFOSizeSpotAction(model.get(), Add(Rect(M - 30, 0, M - 10, 20)), 1, 100, 3); }, Point(10, 3)},
        {"a point of a line",
         [&] {
             auto* pLine = new CFOLineShape;
             const Point points[2] = {Point(0, 0), Point(-M + 8, 40)};
             pLine->Create(Rect(0, 0, 10, 10), QString());
             pLine->SetPoints(points, 2);
             EXPECT_TRUE(model->AddShape(pLine));
             return new CFOSizeSpotAction(model.get(), pLine, 1, -100, 5);
         },
         Point(-8, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<CFODataModel>();
        CFOBaseAction* pAction = c.make();
        const std::vector<ShapeState> was = State();
        const QByteArray before = RecordBytesOf(*model);
        ASSERT_TRUE(model->Execute(pAction));
        // Every point of every shape moved by the step, or (a point move) the one point did.
        const std::vector<ShapeState> moved = State();
        ASSERT_EQ(moved.size(), was.size());
        bool bAnyMoved = false;
        for (size_t i = 0; i < was.size(); ++i) {
            ASSERT_EQ(moved[i].points.size(), was[i].points.size());
            for (size_t k = 0; k < was[i].points.size(); ++k) {
                const Point d = moved[i].points[k] - was[i].points[k];
                if (d != Point(0, 0)) {
                    EXPECT_EQ(d, c.step) << "shape " << i << " point " << k;
                    bAnyMoved = true;
                }
            }
        }
        EXPECT_TRUE(bAnyMoved);
        const QByteArray after = RecordBytesOf(*model);

        ASSERT_EQ(model->Undo(), pAction);
        EXPECT_EQ(State(), was);
        EXPECT_EQ(RecordBytesOf(*model), before);
        ASSERT_EQ(model->Redo(), pAction);
        EXPECT_EQ(State(), moved);
        EXPECT_EQ(RecordBytesOf(*model), after);
    }
}

// A resize that the coordinate bound refuses is not recorded: the shape stays as it was (its record unchanged) and the
// newest step stays the one before, so each undo puts every point back where it was before its own step, the members'
// of a group included (the transform's factors may differ in their last bits). The steps grow the shape by one unit
// at a time as Shift+Right and Shift+Down do (about the top-left corner), and to the left about the right side as a
// drag of the left handle does, from two units short of the bound; every kind of shape, a group's members at any depth.
TEST_F(GeometryActions, AResizeRefusedAtTheCoordinateBoundIsNotRecorded) {
    const int M = platform::MaxCoordinate;
    const auto shaped = [](CFODrawShape* pShape, const Rect& r) {
        pShape->Create(r, QString());
        return pShape;
    };
    const auto line = [](const Rect& r) {
        auto* pLine = new CFOLineShape;
        const Point points[2] = {r.TopLeft(), r.BottomRight()};
        pLine->Create(r, QString());
        pLine->SetPoints(points, 2);
        return pLine;
    };
    // Two members side by side: the first reaches the left side, the second the right, both the top and bottom.
    const auto group = [](CFODrawShape* pFirst, CFODrawShape* pSecond) {
        auto* pGroup = new CFOGroupShape;
        pGroup->AddMember(pFirst);
        pGroup->AddMember(pSecond);
        return pGroup;
    };
    const struct Kind {
        const char* name;
        std::function<CFODrawShape*(const Rect&)> make;
    } kinds[] = {
        {"rectangle", [&](const Rect& r) { return shaped(new CFORectShape, r); }},
        {"ellipse", [&](const Rect& r) { return shaped(new CFOEllipseShape, r); }},
        {"line", line},
        {"group",
         [&](const Rect& r) {
             return group(shaped(new CFORectShape, Rect(r.left, r.top, r.left + 20, r.bottom)),
                          shaped(new CFOEllipseShape, Rect(r.left + 30, r.top, r.right, r.bottom)));
         }},
        {"group in a group",
         [&](const Rect& r) {
             return group(shaped(new CFORectShape, Rect(r.left, r.top, r.left + 20, r.bottom)),
                          group(line(Rect(r.left + 30, r.top, r.right - 40, r.bottom)),
                                shaped(new CFORectShape, Rect(r.right - 30, r.top, r.right, r.bottom))));
         }},
    };
    const struct Direction {
        const char* name;
        Rect start;
        unsigned anchor;
        bool horizontal;
    } directions[] = {
        {"right", Rect(M - 102, 100, M - 2, 150), 0, true},
        {"down", Rect(100, M - 52, 200, M - 2), 0, false},
        {"left", Rect(-M + 2, 100, -M + 102, 150), 3, true},
    };
    // Every point of every shape, a group's members at any depth after the group.
    std::function<void(const CFODrawShape&, std::vector<Point>&)> collect = [&](const CFODrawShape& shape,
                                                                                std::vector<Point>& points) {
        points.insert(points.end(), shape.GetPoints(), shape.GetPoints() + shape.GetPointCount());
        if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(&shape)) {
            const CFOCompList& members = pGroup->GetMembers();
            for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos;)
                collect(*static_cast<const CFODrawShape*>(members.GetNext(pos)), points);
        }
    };
    const auto pointsOf = [&](const CFODrawShape& shape) {
        std::vector<Point> points;
        collect(shape, points);
        return points;
    };
    for (const Kind& kind : kinds) {
        for (const Direction& d : directions) {
            SCOPED_TRACE(std::string(kind.name) + " growing " + d.name);
            model = std::make_unique<CFODataModel>();
            CFODrawShape* pShape = kind.make(d.start);
            ASSERT_TRUE(model->AddShape(pShape));
            std::vector<std::vector<Point>> steps = {pointsOf(*pShape)};
            int nRefused = 0;
            for (int press = 0; press < 4; ++press) {
                const Rect b = pShape->GetBoundRect();
                const double w = double(b.right) - b.left;
                const double h = double(b.bottom) - b.top;
                const double sx = d.horizontal ? (w + 1) / w : 1.0;
                const double sy = d.horizontal ? 1.0 : (h + 1) / h;
                auto* pAction = new CFOScaleExtendAction(model.get(), pShape, sx, sy, d.anchor);
                const CFOBaseAction* pNewest = model->PeekUndo();
                const QByteArray record = RecordBytesOf(*model);
                if (model->Execute(pAction)) {
                    ASSERT_EQ(model->PeekUndo(), pAction);
                    steps.push_back(pointsOf(*pShape));
                    EXPECT_NE(steps.back(), steps[steps.size() - 2]) << "press " << press << " changed nothing";
                } else {
                    delete pAction;
                    ++nRefused;
                    EXPECT_EQ(model->PeekUndo(), pNewest) << "press " << press;
                    EXPECT_EQ(RecordBytesOf(*model), record) << "press " << press;
                }
            }
            EXPECT_GE(nRefused, 1) << "the bound was never reached";
            for (size_t n = steps.size() - 1; n > 0; --n) {
                ASSERT_NE(model->Undo(), nullptr);
                EXPECT_EQ(pointsOf(*pShape), steps[n - 1]) << "undo back to step " << n - 1;
            }
            EXPECT_FALSE(model->CanUndo());
        }
    }
}

// Each handle action moves its control handle (the fourth and fifth cross over) and undoes by the negated offset.
struct HandleCase {
    const char* name;
    std::function<CFOBaseAction*(CFODataModel*, CFODrawShape*, int, int)> make;
    int type;
    int handle; // 0-based index of the handle that moves
};

void PrintTo(const HandleCase& t, std::ostream* os) {
    *os << t.name;
}

class HandleActions : public GeometryActions, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleActions, MoveTheirHandleAndBack) {
    const HandleCase& t = GetParam();
    TestShape* a = Add(Rect(0, 0, 100, 100));
    a->SetHandle1(Point(10, 10));
    a->SetHandle2(Point(20, 20));
    a->SetHandle3(Point(30, 30));
    a->SetHandle4(Point(40, 40));
    a->SetHandle5(Point(50, 50));
    const std::vector<Point> handles = StateOf(a).handles;

    CFOBaseAction* pAction = t.make(model.get(), a, 1, 2);
    EXPECT_EQ(pAction->GetType(), t.type);
    EXPECT_EQ(pAction->GetDescription(), "Move Handle Size");
    ExpectUndoableStep(pAction);
    std::vector<Point> moved = handles;
    moved[static_cast<size_t>(t.handle)] += Point(1, 2);
    EXPECT_EQ(StateOf(a).handles, moved);
    std::unique_ptr<CFOBaseAction> pInverse(pAction->GetUndoAction());
    EXPECT_EQ(pInverse->GetType(), t.type);
}

template <class T> CFOBaseAction* Make(CFODataModel* m, CFODrawShape* s, int dx, int dy) {
    return new T(m, s, dx, dy);
}

INSTANTIATE_TEST_SUITE_P(Handles, HandleActions,
                         ::testing::Values(HandleCase{"first", Make<CFOMoveAnchorAction>, 36, 0},
                                           HandleCase{"second", Make<CFOMoveExtAnchorAction>, 37, 1},
                                           HandleCase{"third", Make<CFOMoveThirdAnchorAction>, 47, 2},
                                           HandleCase{"fourth", Make<CFOMoveFourAnchorAction>, 48, 4},
                                           HandleCase{"fifth", Make<CFOMoveFiveAnchorAction>, 49, 3}),
                         [](const ::testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

} // namespace
