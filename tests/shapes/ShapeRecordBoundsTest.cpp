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
