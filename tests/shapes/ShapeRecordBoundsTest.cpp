// Every shape kind writes only what its reader accepts: a shape made at the coordinate bound, with every length that
// reaches past its points (line ends, extension lines, brush width) set as far as its setters let it, and its area
// rebuilt, stores a record that reads back and stores again to the same bytes. The lengths that a record carries are
// refused beyond their bounds.
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFOEMFShape.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "annotation/shapes/CFOWMFShape.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using platform::Point;
using platform::Rect;

namespace {

struct ShapeDeleter {
    void operator()(CFODrawShape* p) const { delete p; }
};
using Owned = std::unique_ptr<CFODrawShape, ShapeDeleter>;

struct Kind {
    const char* name;
    std::function<CFODrawShape*()> make;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"DrawShape", [] { return new CFODrawShape; }},
        {"DrawPortsShape", [] { return new CFODrawPortsShape; }},
        {"Port", [] { return new CFOPortShape; }},
        {"Rect", [] { return new CFORectShape; }},
        {"RoundRect", [] { return new CFORoundRectShape; }},
        {"Ellipse", [] { return new CFOEllipseShape; }},
        {"Line", [] { return new CFOLineShape; }},
        {"Polygon", [] { return new CFOPolygonShape; }},
        {"BezierLine", [] { return new CFOBezierLineShape; }},
        {"CloseBezier", [] { return new CFOCloseBezierShape; }},
        {"DimLine", [] { return new CFODimLineShape; }},
        {"FreeLine", [] { return new CFOFreeLineShape; }},
        {"PaintLine", [] { return new CFOPaintLineShape; }},
        {"Static", [] { return new CFOStaticShape; }},
        {"Image", [] { return new CFOImageShape; }},
        {"WMF", [] { return new CFOWMFShape; }},
        {"EMF", [] { return new CFOEMFShape; }},
        {"Tab", [] { return new CFOTabShape; }},
        {"Group", [] { return new CFOGroupShape; }},
        {"Composite", [] { return new CFOCompositeShape; }},
        {"Grid", [] { return new CFOGridShape; }},
        {"Link", [] { return new CFOLinkShape; }},
        {"UpRightLink", [] { return new CFOUpRightLinkShape; }},
        {"CornerLink", [] { return new CFOCornerLinkShape; }},
        {"BezierLink", [] { return new CFOBezierLinkShape; }},
    };
    return kinds;
}

QByteArray Stored(const CFODrawShape& shape) {
    Archive ar;
    ar.WriteObject(&shape);
    return ar.Bytes();
}

Owned Read(const QByteArray& bytes) {
    Archive ar(bytes);
    return Owned(ar.ReadObjectAs<CFODrawShape>());
}

// The shape's record reads back; the shape read, its area rebuilt as a reader of the record does, stores a record
// that reads back to the same bytes.
void ExpectReadsBack(CFODrawShape& shape, const std::string& what) {
    shape.UpdateArea();
    const QByteArray first = Stored(shape);
    Owned read;
    try {
        read = Read(first);
    } catch (const ArchiveException& e) {
        ADD_FAILURE() << what << ": its record is refused (cause " << e.cause() << ")";
        return;
    }
    read->UpdateArea();
    const QByteArray second = Stored(*read);
    try {
        Owned again = Read(second);
        EXPECT_EQ(Stored(*again), second) << what;
    } catch (const ArchiveException& e) {
        ADD_FAILURE() << what << ": the record of the shape read is refused (cause " << e.cause() << ")";
    }
}

// Every length that reaches past the points, as far as the setters let it (the sign given by the value).
void Stretch(CFODrawShape& shape, int value, int nEndKind) {
    if (auto* pLine = dynamic_cast<FOLineShapeCore*>(&shape)) {
        pLine->SetStartArrowKind(nEndKind);
        pLine->SetEndArrowKind(nEndKind);
        for (CFOBaseEndObject* pEnd : {pLine->GetStartEndObject(), pLine->GetEndEndObject()}) {
            if (pEnd) {
                pEnd->SetLength(value);
                pEnd->SetWidth(value);
            }
        }
    }
    if (auto* pDim = dynamic_cast<CFODimLineShape*>(&shape))
        pDim->SetExtensionLength(value);
    if (auto* pPaint = dynamic_cast<CFOPaintLineShape*>(&shape))
        pPaint->SetBrushHalfWidth(value);
    if (auto* pGroup = dynamic_cast<CFOGroupShape*>(&shape)) {
        auto* pMember = new CFOLineShape;
        pMember->Create(shape.GetBoundRect(), QString());
        Stretch(*pMember, value, nEndKind);
        pGroup->AddMember(pMember);
    }
}

class ShapeRecordBoundsTest : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

TEST_P(ShapeRecordBoundsTest, ShapesAtTheBoundWithTheirLongestReachReadBack) {
    const int m = platform::MaxCoordinate;
    const std::vector<std::pair<const char*, Rect>> places = {
        {"whole range", Rect(-m, -m, m, m)},
        {"far corner", Rect(m - 10, m - 10, m, m)},
        {"near corner", Rect(-m, -m, -m + 10, -m + 10)},
        {"across the far edge", Rect(-m, m - 10, m, m)},
        {"down the far edge", Rect(m - 10, -m, m, m)},
    };
    for (const auto& [placeName, rect] : places) {
        for (const int value : {INT_MAX, INT_MIN, 0}) {
            for (int nEndKind = 1; nEndKind <= FOEndObjectKindCount; ++nEndKind) {
                const std::string what = std::string(placeName) + ", reach " + std::to_string(value) + ", end kind " +
                                         std::to_string(nEndKind);
                Owned shape(GetParam().make());
                shape->Create(rect, QStringLiteral("text"));
                Stretch(*shape, value, nEndKind);
                ExpectReadsBack(*shape, what);
                // Turned about its centre (made only when its points stay within the bound).
                const Point centre = shape->GetBoundRect().CenterPoint();
                shape->Rotate(450, centre.x, centre.y);
                ExpectReadsBack(*shape, what + ", turned");
                // Only the line family has line ends: one kind is enough for the others.
                if (!dynamic_cast<FOLineShapeCore*>(shape.get()) && !dynamic_cast<CFOGroupShape*>(shape.get()))
                    break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShapeRecordBoundsTest, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// The dimension line's extension length is a coordinate-sized length: at the bound it reads, past it the record
// fails and the line stays as it was.
TEST(DimLineRecord, ExtensionLengthPastTheBoundIsRefused) {
    RegisterShapeClasses();
    CFODimLineShape source;
    source.Create(Rect(0, 0, 100, 50), QString());
    source.SetExtensionLength(INT_MAX);
    EXPECT_EQ(source.GetExtensionLength(), platform::MaxCoordinate);
    Archive out;
    source.Serialize(out);
    const QByteArray atBound = out.Bytes();

    CFODimLineShape target;
    target.Create(Rect(5, 5, 20, 20), QString());
    target.SetExtensionLength(7);
    Archive before;
    target.Serialize(before);
    for (const int32_t value : {platform::MaxCoordinate + 1, -platform::MaxCoordinate - 1, INT_MAX, INT_MIN}) {
        QByteArray bad = atBound;
        qToLittleEndian(value, bad.data() + bad.size() - 4); // the extension length ends the record
        Archive in(bad);
        EXPECT_THROW(target.Serialize(in), ArchiveException) << value;
        Archive after;
        target.Serialize(after);
        EXPECT_EQ(after.Bytes(), before.Bytes()) << value;
    }
    Archive in(atBound);
    target.Serialize(in);
    EXPECT_EQ(target.GetExtensionLength(), platform::MaxCoordinate);
}

// Records made elsewhere can hold what no setter makes. Each one here is made at the bound and past it by patching a
// marker value in a record the shapes wrote: a record that reads, once its area is rebuilt (as a paste does) and the
// edit it invites is made, stores a record that reads again; a record past the bound is refused.
namespace {

// The record with every little-endian int32 equal to the marker replaced by the value.
QByteArray Patched(QByteArray bytes, int32_t marker, int32_t value) {
    int found = 0;
    for (qsizetype i = 0; i + 4 <= bytes.size(); ++i) {
        if (qFromLittleEndian<int32_t>(bytes.constData() + i) == marker) {
            qToLittleEndian(value, bytes.data() + i);
            ++found;
        }
    }
    EXPECT_GT(found, 0) << "marker not in the record";
    return bytes;
}

// Reads the record: refused when past the bound, else read back after the edit through ExpectReadsBack.
void ExpectRefusedOrReadsBack(const QByteArray& record, bool bPast, const std::function<void(CFODrawShape&)>& edit,
                              const std::string& what) {
    Owned read;
    try {
        read = Read(record);
    } catch (const ArchiveException&) {
        EXPECT_TRUE(bPast) << what << ": a record at the bound is refused";
        return;
    }
    EXPECT_FALSE(bPast) << what << ": a record past the bound reads";
    read->UpdateArea();
    edit(*read);
    ExpectReadsBack(*read, what);
}

constexpr int32_t Marker = 0x00ABCDEF; // inside every bound, and in no record by chance

} // namespace

// A line end read as the base class keeps the outline it was given: the outline joins the line's area, and so its
// position rectangle, when the area is rebuilt.
TEST(ForeignRecordBounds, BaseLineEndOutlineAtAndPastTheBound) {
    RegisterShapeClasses();
    RegisterEndObjectClasses();
    const int32_t bound = CFOBaseEndObject::MaxOutline;
    ASSERT_LT(Marker, bound);
    CFOLineShape line;
    line.Create(Rect(0, 0, 100, 100), QString());
    auto* pEnd = new CFOBaseEndObject;
    const Point outline[] = {{Marker, 0}, {0, Marker}, {-Marker, -Marker}};
    pEnd->SetPointsPtr(outline, 3);
    line.SetEndEndObject(pEnd);
    const QByteArray record = Stored(line);
    for (const auto& [value, bPast] : {std::pair{bound, false},
                                       {-bound, false},
                                       {platform::MaxCoordinate, false},
                                       {bound + 1, true},
                                       {-bound - 1, true},
                                       {INT_MAX, true},
                                       {INT_MIN, true}}) {
        ExpectRefusedOrReadsBack(
            Patched(record, Marker, value), bPast, [](CFODrawShape&) {}, "outline at " + std::to_string(value));
    }

    // The setters hold the outline, and the end and previous points, within the same bounds.
    const Point far[] = {{INT_MAX, INT_MIN}, {bound + 1, -bound - 1}};
    pEnd->SetPointsPtr(far, 2);
    EXPECT_EQ(pEnd->GetPointsPtr()[0], Point(bound, -bound));
    EXPECT_EQ(pEnd->GetPointsPtr()[1], Point(bound, -bound));
    pEnd->SetEndPoints(Point(INT_MAX, 0), Point(0, INT_MIN));
    Point ptEnd, ptPrev;
    pEnd->GetEndPoints(ptEnd, ptPrev);
    EXPECT_EQ(ptEnd, Point(platform::MaxCoordinate, 0));
    EXPECT_EQ(ptPrev, Point(0, -platform::MaxCoordinate));
    ExpectReadsBack(line, "outline set past the bound");
}

// A line end's own record (a file of one end): an end point past the coordinate bound is refused, so that no kind
// computes an outline past the outline bound from it.
TEST(ForeignRecordBounds, LineEndPointsAtAndPastTheBound) {
    RegisterEndObjectClasses();
    for (int nKind = 1; nKind <= FOEndObjectKindCount; ++nKind) {
        std::unique_ptr<CFOBaseEndObject> end(FOCreateEndObject(nKind));
        end->SetLength(CFOBaseEndObject::MaxSize);
        end->SetWidth(CFOBaseEndObject::MaxSize);
        end->SetEndPoints(Point(Marker, Marker), Point(-Marker, Marker));
        end->AllocPoints(0); // the outline is computed below from the points read
        Archive out;
        out.WriteObject(end.get());
        for (const auto& [value, bPast] : {std::pair{platform::MaxCoordinate, false},
                                           {-platform::MaxCoordinate, false},
                                           {platform::MaxCoordinate + 1, true},
                                           {INT_MIN, true}}) {
            const std::string what = "kind " + std::to_string(nKind) + ", end point at " + std::to_string(value);
            std::unique_ptr<CFOBaseEndObject> read;
            try {
                Archive in(Patched(out.Bytes(), Marker, value));
                read.reset(in.ReadObjectAs<CFOBaseEndObject>());
            } catch (const ArchiveException&) {
                EXPECT_TRUE(bPast) << what << ": refused";
                continue;
            }
            EXPECT_FALSE(bPast) << what << ": read";
            read->ComputeOutline();
            Archive again;
            again.WriteObject(read.get());
            try {
                Archive in(again.Bytes());
                std::unique_ptr<CFOBaseEndObject> back(in.ReadObjectAs<CFOBaseEndObject>());
            } catch (const ArchiveException& e) {
                ADD_FAILURE() << what << ": its outline's record is refused (cause " << e.cause() << ")";
            }
        }
    }
}

// The rounded rectangle rebuilds its outline from the corner rectangle when its corner handle is dragged. The drag
// is also tried through a transform that enlarges four times, under which a corner rectangle within the bound gives
// an outline past it: that drag is not made.
TEST(ForeignRecordBounds, RoundRectCornerRectangleAtAndPastTheBound) {
    RegisterShapeClasses();
    const int32_t m = platform::MaxCoordinate;
    for (const bool bEnlarged : {false, true}) {
        CFORoundRectShape shape;
        shape.Create(Rect(-1000, -1000, 1000, 1000), QString());
        if (bEnlarged)
            shape.Scale(4, 4, 0, 0);
        // The corner rectangle ends the record: made (-marker, -marker, marker, marker).
        QByteArray record = Stored(shape);
        for (int i = 0; i < 4; ++i)
            qToLittleEndian(i < 2 ? -Marker : Marker, record.data() + record.size() - 16 + 4 * i);
        for (const auto& [value, bPast] :
             {std::pair{m, false}, {m - 1, false}, {m + 1, true}, {INT_MAX, true}, {INT_MIN, true}}) {
            QByteArray patched = Patched(record, Marker, value);
            patched = Patched(patched, -Marker, value == INT_MIN ? INT_MIN : -value);
            const std::string what =
                std::string(bEnlarged ? "enlarged, " : "") + "corner rectangle to " + std::to_string(value);
            ExpectRefusedOrReadsBack(
                patched, bPast,
                [&](CFODrawShape& read) {
                    const bool bMade = read.OffsetHandle1(INT_MAX / 2, INT_MAX / 2);
                    EXPECT_EQ(bMade, !bEnlarged) << what;
                },
                what);
        }
    }
}

// A point moved on a line (a point drag of the view) stops at the coordinate bound, and so do the neighbours that
// the right-angle rules move with it; through a transform that shrinks, a move that would take a stored point past
// the bound is not made.
TEST(ForeignRecordBounds, LinePointMovesStopAtTheBound) {
    RegisterShapeClasses();
    const int32_t m = platform::MaxCoordinate;
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool bRightAngle;
        bool bShrunk;
        int index, dx, dy;
    };
    const Case cases[] = {
        {"end point outward", {{0, 0}, {m, m}}, false, false, 1, INT_MAX, INT_MAX},
        {"end point outward, the other way", {{0, 0}, {-m, -m}}, false, false, 1, INT_MIN, INT_MIN},
        {"neighbour nearer the bound", {{0, 0}, {m - 5, 0}, {m - 50, 100}, {0, 100}}, true, false, 2, 1000, 0},
        {"shrunk", {{0, 0}, {100, 100}}, false, true, 1, m, m},
    };
    for (const Case& c : cases) {
        CFOLineShape line;
        line.Create(Rect(0, 0, 100, 100), QString());
        line.SetPointsPtr(c.points.data(), int(c.points.size()));
        line.SetRightAngle(c.bRightAngle);
        if (c.bShrunk)
            line.Scale(0.5, 0.5, 0, 0);
        ExpectRefusedOrReadsBack(
            Stored(line), false,
            [&](CFODrawShape& read) {
                read.MovePoint(c.index, c.dx, c.dy);
                for (int i = 0; i < read.GetPointCount(); ++i)
                    EXPECT_TRUE(platform::IsPointInRange(read.GetPoints()[i])) << c.name << ", point " << i;
            },
            c.name);
    }
}

// A paste moves the shapes read by its offset, which stops at the coordinate bound. Through a transform that leaves a
// point at a half, rounded away from zero, the move to the bound would land that point one unit past it.
TEST(ForeignRecordBounds, PasteOffsetThroughATransformStopsAtTheBound) {
    RegisterShapeClasses();
    for (const auto& [dx, dy] : {std::pair{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}}) {
        CFOLineShape line;
        line.Create(Rect(0, 0, 100, 100), QString());
        const Point points[] = {{1, 1}, {3, 3}};
        line.SetPointsPtr(points, 2);
        line.Scale(1.5, 1.5, 0, 0); // the first point at (1.5, 1.5)
        const std::string what = "offset " + std::to_string(dx) + ", " + std::to_string(dy);
        ExpectRefusedOrReadsBack(
            Stored(line), false,
            [&](CFODrawShape& read) {
                read.Offset(dx, dy);
                for (int i = 0; i < read.GetPointCount(); ++i)
                    EXPECT_TRUE(platform::IsPointInRange(read.GetPoints()[i])) << what << ", point " << i;
            },
            what);
    }
}
