// Records made to cost far more than they show, read into a page and hit-tested as the viewer does after a paste: the
// pieces of hit areas made and gone over stay in step with the points the record holds, however deep its groups nest
// or far its curves loop, and every hit answers as the shape's own area does.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

struct Record {
    const char* name;
    std::function<CFODrawShape*()> make;
    int points;         // what the record holds
    uint64_t allowance; // pieces that may be made and gone over beyond a few for each point
    std::vector<Point> probes;
};

void PrintTo(const Record& record, std::ostream* os) {
    *os << record.name;
}

CFOLineShape* NewZigzag(int nPoints) {
    std::vector<Point> points;
    for (int i = 0; i < nPoints; ++i)
        points.emplace_back(10 + i, 10 + (i % 2) * 40);
    auto* pLine = new CFOLineShape;
    pLine->SetPoints(points.data(), nPoints);
    return pLine;
}

// The shape inside nLevels groups, each holding the one below.
CFODrawShape* Nest(CFODrawShape* pShape, int nLevels) {
    for (int i = 0; i < nLevels; ++i) {
        auto* pGroup = new CFOGroupShape;
        pGroup->AddMember(pShape);
        pShape = pGroup;
    }
    return pShape;
}

// Cubics each looping from about (x, 100) up and out by nReach and back, far beyond the view.
CFOBezierLineShape* NewFarLoops(int nCurves, int nReach) {
    std::vector<Point> points{Point(100, 100)};
    for (int i = 0; i < nCurves; ++i) {
        const int x = 100 + i % 200;
        points.emplace_back(x + nReach, 100 - nReach);
        points.emplace_back(x - nReach, 100 - nReach);
        points.emplace_back(x + 1, 100);
    }
    auto* pCurve = new CFOBezierLineShape;
    pCurve->SetPoints(points.data(), int(points.size()));
    return pCurve;
}

// Arches 200 units across side by side: a curve of usual size.
CFOBezierLineShape* NewArches(int nCurves) {
    std::vector<Point> points{Point(0, 300)};
    for (int i = 0; i < nCurves; ++i) {
        const int x = 200 * i;
        points.emplace_back(x, 100);
        points.emplace_back(x + 200, 100);
        points.emplace_back(x + 200, 300);
    }
    auto* pCurve = new CFOBezierLineShape;
    pCurve->SetPoints(points.data(), int(points.size()));
    return pCurve;
}

QByteArray Write(CFODrawShape* pShape) {
    platform::Archive out;
    out.WriteObject(pShape);
    delete pShape; // made here, held by nobody
    return out.Bytes();
}

void GatherLeafAreas(CFODrawShape* pShape, CFOArea& area) {
    if (auto* pGroup = dynamic_cast<CFOGroupShape*>(pShape)) {
        for (auto pos = pGroup->GetMembers().GetHeadPosition(); pos;)
            GatherLeafAreas(static_cast<CFODrawShape*>(pGroup->GetMembers().GetNext(pos)), area);
        return;
    }
    area.Append(pShape->GetArea(0));
}

class RecordWork : public ::testing::TestWithParam<Record> {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

TEST_P(RecordWork, ReadAndHitTestCostWhatTheRecordHolds) {
    const Record& record = GetParam();
    const QByteArray bytes = Write(record.make());

    CFOMultiPageModelManager manager;
    CFODataModel* pPage = manager.AddFirstModel();
    const uint64_t before = CFOArea::GetPiecesBounded();
    platform::Archive in(bytes);
    CFODrawShape* pShape = in.ReadObjectAs<CFODrawShape>();
    ASSERT_NE(pShape, nullptr);
    pPage->AddShape(pShape);
    std::vector<bool> hits;
    for (const Point& p : record.probes)
        hits.push_back(pPage->FindShapeAt(p.x, p.y, 0) != nullptr);
    for (const Point& p : record.probes)
        pPage->FindShapeAt(p.x, p.y, 1);
    const uint64_t work = CFOArea::GetPiecesBounded() - before;
    EXPECT_LE(work, 8 * uint64_t(record.points) + record.allowance) << "pieces made and gone over";

    // Each hit is what the areas of the shapes that are no group, gathered whole, answer.
    CFOArea gathered;
    GatherLeafAreas(pShape, gathered);
    for (size_t i = 0; i < record.probes.size(); ++i) {
        const Point& p = record.probes[i];
        EXPECT_EQ(hits[i], gathered.HitTest(p.x, p.y, 8)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(hits.front()) << "the first probe lies on the shape";
    EXPECT_FALSE(hits.back()) << "the last probe lies off it";
}

constexpr int kLinePoints = 2000;
constexpr int kLevels = 100;
constexpr int kFarCurves = 500;
constexpr int kFarReach = platform::MaxCoordinate - 1000;

INSTANTIATE_TEST_SUITE_P(
    Records, RecordWork,
    ::testing::Values(
        Record{"LineInsideNestedGroups", [] { return Nest(NewZigzag(kLinePoints), kLevels); }, kLinePoints,
               uint64_t(kLevels), {Point(10, 10), Point(11, 50), Point(500, 30), Point(10, 200)}},
        Record{"GroupsOfALineAndItsNeighbours",
               [] {
                   auto* pGroup = new CFOGroupShape;
                   pGroup->AddMember(Nest(NewZigzag(kLinePoints), kLevels / 2));
                   pGroup->AddMember(Nest(NewZigzag(50), kLevels / 2));
                   return Nest(pGroup, kLevels / 2);
               },
               kLinePoints + 50, uint64_t(kLevels), {Point(20, 10), Point(12, 50), Point(5000, 30)}},
        // 500 cubics reaching to the coordinate bound, flattened at their own size: about 256,000 pieces.
        Record{"BezierLoopingFarOff", [] { return NewFarLoops(kFarCurves, kFarReach); },
               3 * kFarCurves + 1, 4 * 65536, {Point(100, 100), Point(100, 2000)}},
        Record{"BezierLoopingFarOffNested", [] { return Nest(NewFarLoops(kFarCurves, kFarReach), 20); },
               3 * kFarCurves + 1, 4 * 65536, {Point(100, 100), Point(100, 2000)}}),
    [](const ::testing::TestParamInfo<Record>& info) { return std::string(info.param.name); });

// A group answers hits and bounds from its members as its gathered area does: members of several kinds, an empty
// member group, groups inside groups, and a group without members.
TEST(GroupArea, HitsAndBoundsAreThoseOfTheGatheredArea) {
    auto* pEllipse = new CFOEllipseShape;
    pEllipse->Create(Rect(40, 10, 90, 60), QString());
    auto* pRect = new CFORectShape;
    pRect->Create(Rect(-30, 70, 10, 95), QString());
    auto* pInner = new CFOGroupShape;
    pInner->AddMember(pRect);
    pInner->AddMember(new CFOGroupShape);
    auto* pGroup = new CFOGroupShape;
    pGroup->AddMember(NewZigzag(12));
    pGroup->AddMember(pEllipse);
    pGroup->AddMember(Nest(pInner, 3));
    auto* pEmpty = new CFOGroupShape;
    for (CFOGroupShape* pShape : {pGroup, pEmpty}) {
        const Rect bounds = pShape->GetAreaBoundRect();
        int nHits = 0;
        for (int y = -40; y <= 110; y += 3)
            for (int x = -40; x <= 110; x += 3)
                for (int nArea : {0, 1}) {
                    const bool bHit = pShape->HitTestArea(nArea, x, y, 8);
                    ASSERT_EQ(bHit, pShape->GetArea(nArea).HitTest(x, y, 8)) << x << "," << y << " area " << nArea;
                    nHits += bHit;
                }
        EXPECT_EQ(nHits > 0, pShape == pGroup);
        EXPECT_EQ(bounds, pShape->GetArea(0).GetBoundRect());
        delete pShape;
    }
}

// A curve of usual size flattens as it always has, segment by segment; one looping far afield into a bounded number
// of points, still through its ends.
TEST(CurveFlattening, UsualCurvesKeepTheirPointsFarLoopsAreBounded) {
    const auto segmentBySegment = [](const std::vector<Point>& points) {
        std::vector<Point> out;
        for (size_t s = 0; s + 3 < points.size(); s += 3)
            FOFlattenBezierSegment(out, QPointF(points[s].x, points[s].y), QPointF(points[s + 1].x, points[s + 1].y),
                                   QPointF(points[s + 2].x, points[s + 2].y),
                                   QPointF(points[s + 3].x, points[s + 3].y));
        return out;
    };
    const auto pointsOf = [](CFOBezierLineShape* pCurve) {
        std::vector<Point> points(pCurve->GetPoints(), pCurve->GetPoints() + pCurve->GetPointCount());
        delete pCurve;
        return points;
    };

    const std::vector<Point> arches = pointsOf(NewArches(500));
    std::vector<Point> flat;
    FOFlattenBezier(flat, arches.data(), int(arches.size()));
    EXPECT_EQ(flat, segmentBySegment(arches));
    EXPECT_GT(flat.size(), 8 * 500u);

    const std::vector<Point> far = pointsOf(NewFarLoops(kFarCurves, kFarReach));
    flat.clear();
    FOFlattenBezier(flat, far.data(), int(far.size()));
    EXPECT_LE(flat.size(), 2 * 65536u + 2 * kFarCurves + 1);
    EXPECT_GE(flat.size(), 2 * size_t(kFarCurves));
    EXPECT_EQ(flat.front(), far.front());
    EXPECT_EQ(flat.back(), far.back());
    EXPECT_GT(segmentBySegment(far).size(), 2 * flat.size()) << "the record is one the bound matters for";
}

} // namespace
