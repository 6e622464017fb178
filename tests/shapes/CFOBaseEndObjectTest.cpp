// The line-end base: pen and brush values and their caches, drawing through the context, the record (byte layout,
// round trip, hostile and truncated records), positioning on a line, ownership by reference, clone and file.
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so 0x0000FF is pure red and
// 0x00FF00 pure green; the draw test compares the red against QColor(Qt::red).
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;

// Deletes through the base pointer, so EndPtr can own whatever kind FOCreateEndObject or Clone
// hands back; the base destructor is virtual, as ProbeEnd's override shows.
struct EndDeleter {
    void operator()(CFOBaseEndObject* p) const { delete p; }
};
using EndPtr = std::unique_ptr<CFOBaseEndObject, EndDeleter>;

// Writes the end's own data into a fresh archive; the tests compare these bytes to decide whether
// two ends hold the same values or whether a failed read left an end untouched.
QByteArray RecordOf(CFOBaseEndObject& end) {
    Archive ar;
    end.Serialize(ar);
    return ar.Bytes();
}

// Appends v as four bytes, lowest first; the unsigned cast gives negatives their two's-complement
// bytes, so -1 becomes four 0xFF bytes. Expected records are built from it, so they assume 32-bit
// little-endian fields.
void PutInt(QByteArray& bytes, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        bytes.append(char((u >> (8 * i)) & 0xFF));
}

// A line end whose every value differs from the defaults, with a three-point outline of its own.
void FillDistinct(CFOBaseEndObject& end) {
    // Each value differs from the default (length 16, width 8, line width 1, colour 0, solid
    // style), and the width is negative, so a field that is lost, swapped or read unsigned changes
    // the record.
    end.SetLength(21);
    end.SetWidth(-7);
    end.SetBackColor(0x123456);
    // Both flags are written as 1 in the record, as the expected bytes in the layout test show.
    end.SetTransparent(true);
    end.SetLineWidth(3);
    end.SetLineColor(0xABCDEF);
    end.SetNullPen(true);
    end.SetLineStyle(PS_DASHDOT);
    end.SetBrushType(2);
    end.SetHatchStyle(HS_CROSS);
    end.SetHatchColor(0x00FF00);
    // The outline at its bound, either sign.
    const Point points[] = {{1, -2}, {CFOBaseEndObject::MaxOutline, -CFOBaseEndObject::MaxOutline}, {0, 65536}};
    // Three points, with the count given explicitly; the record carries the count followed by each
    // point's x and y.
    end.SetPointsPtr(points, 3);
    Point e(100, -100), p(-5, 7);
    // Stored without recomputing: the base computes nothing.
    end.SetEndPoints(e, p);
}

// A line end that says when it is deleted.
class ProbeEnd : public CFOBaseEndObject {
public:
    // Keeps the caller's flag, which must outlive the object; the destructor sets it, so the test
    // can see exactly when Assign deletes.
    explicit ProbeEnd(bool* deleted) : m_deleted(deleted) {}
    ~ProbeEnd() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Registers the shape classes once for the suite, before any test creates an end by kind or reads
// one as an object from an archive.
class CFOBaseEndObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

// A fresh end has no outline, so its point pointer is null rather than an empty array, and no
// holder, so its reference count starts at 0.
TEST_F(CFOBaseEndObjectTest, DefaultsAndTheKindsOwnSize) {
    CFOBaseEndObject base;
    EXPECT_EQ(16, base.GetLength());
    EXPECT_EQ(8, base.GetWidth());
    EXPECT_EQ(0, base.GetPointCount());
    EXPECT_EQ(nullptr, base.GetPointsPtr());
    EXPECT_EQ(1, base.GetLineWidth());
    EXPECT_EQ(0u, base.GetLineColor());
    EXPECT_EQ(PS_SOLID, base.GetLineStyle());
    EXPECT_EQ(HS_BDIAGONAL, base.GetHatchStyle());
    EXPECT_EQ(0xFFFFFFu, base.GetHatchColor());
    EXPECT_EQ(0, base.GetRefCount());
}

TEST_F(CFOBaseEndObjectTest, PenFollowsStyleWidthColourAndNoPenFlag) {
    CFOBaseEndObject end;
    // The pen is asked for before any setter runs, so it is built from the defaults: solid and
    // black.
    EXPECT_EQ(PS_SOLID, end.GetPen()->Style());
    EXPECT_EQ(0u, end.GetPen()->Color());

    end.SetLineStyle(PS_DOT);
    end.SetLineColor(kRed);
    EXPECT_EQ(PS_DOT, end.GetPen()->Style());
    EXPECT_EQ(kRed, end.GetPen()->Color());

    // Out of range: the style stays, the pen is still asked for again.
    for (int bad : {5, -1}) {
        // The values -1 and 5 lie just outside 0..4; the setter ignores them, and a pen asked for
        // afterwards still carries PS_DOT.
        end.SetLineStyle(bad);
        EXPECT_EQ(PS_DOT, end.GetLineStyle());
        EXPECT_EQ(PS_DOT, end.GetPen()->Style());
    }

    // The no-pen flag wins over style and width; once it is cleared, the pen is rebuilt with the
    // width set in between, 4.
    end.SetNullPen(true);
    EXPECT_TRUE(end.GetPen()->IsNull());
    end.SetNullPen(false);
    end.SetLineWidth(4);
    EXPECT_FALSE(end.GetPen()->IsNull());
    EXPECT_EQ(4, end.GetPen()->Width());
}

TEST_F(CFOBaseEndObjectTest, BrushByTypeAndRebuiltOnlyByTheBrushSetters) {
    struct Case {
        int type;
        Brush expected;
    };
    // Type 0 fills solid in the line colour, 1 gives no brush, and 2 and 3 hatch in the hatch
    // style and colour. Any other value, such as 7 or -4, falls back to the solid line colour.
    const Case cases[] = {
        {0, Brush::Solid(kRed)},
        {1, Brush::Null()},
        {2, Brush::Hatch(HS_CROSS, kGreen)},
        {3, Brush::Hatch(HS_CROSS, kGreen)},
        {7, Brush::Solid(kRed)},
        {-4, Brush::Solid(kRed)},
    };
    for (const Case& c : cases) {
        // A fresh end for each case, so no brush made for an earlier case can be returned.
        CFOBaseEndObject end;
        end.SetLineColor(kRed);
        end.SetHatchColor(kGreen);
        end.SetHatchStyle(HS_CROSS);
        end.SetBrushType(c.type);
        EXPECT_EQ(c.expected, *end.GetBrush()) << "brush type " << c.type;
    }

    CFOBaseEndObject end;
    // With the defaults the brush is solid in the default line colour, 0. The line width leaves it
    // alone, while the line colour, which the solid brush uses, rebuilds it.
    EXPECT_EQ(Brush::Solid(0), *end.GetBrush());
    end.SetLineWidth(5); // only the pen
    EXPECT_EQ(Brush::Solid(0), *end.GetBrush());
    end.SetLineColor(kRed);
    EXPECT_EQ(Brush::Solid(kRed), *end.GetBrush());
}

TEST_F(CFOBaseEndObjectTest, DrawUsesItsOwnPenAndBrushAndRestoresTheContext) {
    // The context starts with a green pen, no brush and a grey back colour. All of these, and the
    // OPAQUE mode, must be back after Draw, even though the end asks to be transparent and has a
    // back colour of its own.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    DeviceContext dc(&image);
    dc.SelectPen(Pen::Create(PS_SOLID, 1, kGreen));
    dc.SelectBrush(Brush::Null());
    dc.SetBkColor(0x777777);

    CFOBaseEndObject end;
    end.SetLineColor(kRed);
    end.SetBackColor(0x112233);
    end.SetTransparent(true);
    const Point square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    // A 20-unit square from (10,10) to (30,30).
    end.SetPointsPtr(square, 4);
    // Point (20,20) is the middle of the square. Brush type 0 fills in the line colour, so it
    // comes out red, not in the back colour 0x112233.
    end.Draw(&dc);

    // Filled in the line colour (the base draws its outline as one polygon).
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixel(20, 20));
    EXPECT_EQ(Pen::Create(PS_SOLID, 1, kGreen), dc.GetPen());
    EXPECT_EQ(Brush::Null(), dc.GetBrush());
    EXPECT_EQ(0x777777u, dc.GetBkColor());
    EXPECT_EQ(OPAQUE, dc.GetBkMode());
}

TEST_F(CFOBaseEndObjectTest, FewerThanTwoPointsDrawNothingAndGiveNoPosition) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    DeviceContext dc(&image);

    CFOBaseEndObject end;
    const Point one(5, 5);
    // One point cannot make a polygon, so Draw paints nothing.
    end.SetPointsPtr(&one, 1);
    end.Draw(&dc);
    // A negative count with a null pointer leaves the end with no outline at all.
    end.SetPointsPtr(nullptr, -3);
    EXPECT_EQ(0, end.GetPointCount());
    end.Draw(&dc);
    // The image is compared with its untouched copy, so not a single pixel may change.
    EXPECT_EQ(blank, image);

    // A line of one point has no direction: the end is not positioned.
    EndPtr arrow(FOCreateEndObject(1));
    // Places the kind's outline and keeps a copy of it, taken by the lambda that is called at
    // once, to prove the failed calls below change nothing.
    arrow->SetEndPoints(Point(10, 10), Point(0, 10));
    const std::vector<Point> before = [&] {
        std::vector<Point> v;
        arrow->GetPointsArray(v);
        return v;
    }();
    const Point line[] = {{50, 50}};
    // One point, or a null array with any count, gives no direction, so both calls return false.
    EXPECT_FALSE(arrow->SetEndPointsFromLine(line, 1, true));
    EXPECT_FALSE(arrow->SetEndPointsFromLine(nullptr, 4, false));
    std::vector<Point> after;
    arrow->GetPointsArray(after);
    EXPECT_EQ(before, after);

    // Two or more: the first two for the start, the last two (reversed) for the end.
    const Point poly[] = {{0, 0}, {10, 0}, {10, 20}};
    // Trace: at the start, e is poly[0] (0,0) and p is poly[1] (10,0). At the end, e is the last
    // point (10,20) and p is the one before it (10,0), and the outline's first point sits at e.
    Point e, p;
    ASSERT_TRUE(arrow->SetEndPointsFromLine(poly, 3, true));
    arrow->GetEndPoints(e, p);
    EXPECT_EQ(Point(0, 0), e);
    EXPECT_EQ(Point(10, 0), p);
    ASSERT_TRUE(arrow->SetEndPointsFromLine(poly, 3, false));
    arrow->GetEndPoints(e, p);
    EXPECT_EQ(Point(10, 20), e);
    EXPECT_EQ(Point(10, 0), p);
    EXPECT_EQ(Point(10, 20), arrow->GetPointsPtr()[0]);
}

TEST_F(CFOBaseEndObjectTest, RecordHasTheFieldsInOrderAndRoundTripsByteForByte) {
    CFOBaseEndObject end;
    FillDistinct(end);

    // Twenty-two fields in order: length, width, e (x, y), p (x, y), back colour, transparent,
    // line width, line colour, no-pen flag, style, brush type, hatch style, hatch colour, point
    // count, then each point's x and y.
    QByteArray expected;
    const int32_t far = CFOBaseEndObject::MaxOutline;
    for (int32_t v : {21,         -7, 100,      -100,     -5, 7, 0x123456, 1,   3,    0xABCDEF, 1,
                      PS_DASHDOT, 2,  HS_CROSS, 0x00FF00, 3,  1, -2,       far, -far, 0,        65536})
        PutInt(expected, v);
    const QByteArray bytes = RecordOf(end);
    EXPECT_EQ(expected, bytes);

    CFOBaseEndObject back;
    Archive in(bytes);
    back.Serialize(in);
    // Nothing is left over: the reader takes exactly the bytes the writer produced.
    EXPECT_EQ(0, in.Remaining());
    EXPECT_EQ(bytes, RecordOf(back));

    // A record without points reads back with an empty outline, recomputed when the end is next positioned.
    EndPtr arrow(FOCreateEndObject(5));
    // AllocPoints(0) empties the kind's outline, so the record ends with a count of 0 and no
    // points.
    arrow->AllocPoints(0);
    const QByteArray empty = RecordOf(*arrow);
    EndPtr read(FOCreateEndObject(5));
    // The reader already has an outline, which the empty record must replace with none.
    read->SetEndPoints(Point(9, 9), Point(0, 9));
    Archive emptyIn(empty);
    read->Serialize(emptyIn);
    EXPECT_EQ(0, read->GetPointCount());
    // Placing the end again computes the kind's three-point outline anew.
    read->SetEndPoints(Point(9, 9), Point(0, 9));
    EXPECT_EQ(3, read->GetPointCount());
}

TEST_F(CFOBaseEndObjectTest, ReadingARecordDropsPenAndBrushMadeFromTheOldValues) {
    CFOBaseEndObject source;
    source.SetLineColor(kRed);
    source.SetLineWidth(6);
    const QByteArray bytes = RecordOf(source);

    CFOBaseEndObject end;
    // Builds the pen and brush from the defaults, black and width 1, before the read; the checks
    // below fail if the read leaves them in place.
    end.GetPen();
    end.GetBrush();
    Archive in(bytes);
    end.Serialize(in);
    EXPECT_EQ(kRed, end.GetPen()->Color());
    EXPECT_EQ(6, end.GetPen()->Width());
    EXPECT_EQ(Brush::Solid(kRed), *end.GetBrush());
}

TEST_F(CFOBaseEndObjectTest, HostileRecordsFailAndLeaveTheObjectAsItWas) {
    CFOBaseEndObject source;
    FillDistinct(source);
    const QByteArray good = RecordOf(source);

    CFOBaseEndObject target;
    // The target's own values differ from the record's, so any field that a failing read assigns
    // shows in its record.
    target.SetLength(3);
    target.SetEndPoints(Point(1, 2), Point(3, 4));
    const QByteArray before = RecordOf(target);

    // Every truncation, including inside a point block.
    for (qsizetype size = 0; size < good.size(); ++size) {
        // Every prefix, from empty to one byte short, must throw and leave the target's record as
        // it was.
        Archive in(good.left(size));
        EXPECT_THROW(target.Serialize(in), ArchiveException) << "truncated at " << size;
        EXPECT_EQ(before, RecordOf(target));
    }

    // Point counts that are negative or larger than what is left.
    const qsizetype countAt = 15 * 4;
    // The count is the sixteenth field, at byte 60. A negative count, a count of 4 where only
    // three points follow, and counts too large to hold must all fail.
    for (int32_t count : {-1, INT_MIN, 4, 0x10000000, INT_MAX}) {
        QByteArray bad = good;
        QByteArray field;
        PutInt(field, count);
        bad.replace(countAt, 4, field);
        Archive in(bad);
        try {
            target.Serialize(in);
            ADD_FAILURE() << "count " << count << " was accepted";
        } catch (const ArchiveException& e) {
            // Either cause is accepted: a count may be refused as a length or may run into the end
            // of the data.
            EXPECT_TRUE(e.cause() == ArchiveException::BadLength || e.cause() == ArchiveException::EndOfFile);
        }
        EXPECT_EQ(before, RecordOf(target));
    }

    // A pen style outside 0..4 keeps the style the object has.
    QByteArray oddStyle = good;
    QByteArray style;
    PutInt(style, 99);
    // The style is the twelfth field, at byte 44. Style 99 is not an error: the read finishes, the
    // style stays PS_DOT, and the other fields, such as length 21, come from the record.
    oddStyle.replace(11 * 4, 4, style);
    target.SetLineStyle(PS_DOT);
    Archive in(oddStyle);
    target.Serialize(in);
    EXPECT_EQ(PS_DOT, target.GetLineStyle());
    EXPECT_EQ(21, target.GetLength());

    // Read as an object: another class where a line end is expected fails as a bad class.
    Archive out;
    CFOMatrix matrix;
    out.WriteObject(&matrix);
    Archive objIn(out.Bytes());
    try {
        // A matrix written as an object must throw BadClass, not come back typed as a line end.
        objIn.ReadObjectAs<CFOBaseEndObject>();
        ADD_FAILURE() << "a matrix was read as a line end";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(ArchiveException::BadClass, e.cause());
    }
}

// Length and width are held to the size bound: the setters clamp, a record at the bound reads, one past it fails.
TEST_F(CFOBaseEndObjectTest, SizesAreHeldToTheBoundOnSetAndRead) {
    const int m = CFOBaseEndObject::MaxSize;
    CFOBaseEndObject end;
    // The setters clamp rather than refuse: an INT_MAX length becomes MaxSize, and an INT_MIN
    // width becomes -MaxSize.
    end.SetLength(INT_MAX);
    end.SetWidth(INT_MIN);
    EXPECT_EQ(m, end.GetLength());
    EXPECT_EQ(-m, end.GetWidth());
    const QByteArray atBound = RecordOf(end);
    CFOBaseEndObject back;
    Archive in(atBound);
    back.Serialize(in);
    EXPECT_EQ(atBound, RecordOf(back));

    const QByteArray before = RecordOf(back);
    // Fields 0 and 1 are length and width, at bytes 0 and 4. Each value one past the bound, or at
    // the integer extremes, must throw and leave the end unchanged.
    for (const int field : {0, 1}) {
        for (const int32_t value : {m + 1, -m - 1, INT_MAX, INT_MIN}) {
            QByteArray bad = atBound;
            QByteArray v;
            PutInt(v, value);
            bad.replace(field * 4, 4, v);
            Archive badIn(bad);
            EXPECT_THROW(back.Serialize(badIn), ArchiveException) << field << " " << value;
            EXPECT_EQ(before, RecordOf(back));
        }
    }
}

TEST_F(CFOBaseEndObjectTest, AssignKeepsAnEndReplacedByItselfAndSharedByTwoHolders) {
    bool deleted = false;
    CFOBaseEndObject* slot = nullptr;
    // Assign takes a reference on the new end, so a probe held only by slot has a count of 1.
    CFOBaseEndObject::Assign(slot, new ProbeEnd(&deleted));
    EXPECT_EQ(1, slot->GetRefCount());
    // Assigning the held end to its own slot must not drop it: the probe survives with a count of
    // 1.
    CFOBaseEndObject::Assign(slot, slot);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(1, slot->GetRefCount());
    // Assigning null drops the last reference, deletes the probe and clears the slot.
    CFOBaseEndObject::Assign(slot, nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, slot);

    // A record naming one end twice (a back-reference) gives both holders the same object, each with a reference.
    EndPtr written(FOCreateEndObject(13));
    Archive out;
    // The second write of the same object goes out as a back-reference to the first.
    out.WriteObject(written.get());
    out.WriteObject(written.get());
    Archive in(out.Bytes());
    // created2 starts true, so the check below proves that ReadObjectAs sets it to false for the
    // back-reference.
    bool created1 = false, created2 = true;
    CFOBaseEndObject* start = nullptr;
    CFOBaseEndObject* end = nullptr;
    CFOBaseEndObject::Assign(start, in.ReadObjectAs<CFOBaseEndObject>(&created1));
    CFOBaseEndObject::Assign(end, in.ReadObjectAs<CFOBaseEndObject>(&created2));
    EXPECT_TRUE(created1);
    EXPECT_FALSE(created2);
    ASSERT_EQ(start, end);
    // Each Assign adds one reference to the shared object, so it has two; dropping one holder
    // leaves 1 for the other.
    EXPECT_EQ(2, start->GetRefCount());
    CFOBaseEndObject::Assign(start, nullptr);
    EXPECT_EQ(1, end->GetRefCount());
    CFOBaseEndObject::Assign(end, nullptr);
}

TEST_F(CFOBaseEndObjectTest, CloneIsTheSameKindWithEveryValueAndFollowsItsLine) {
    EndPtr arrow(FOCreateEndObject(1));
    FillDistinct(*arrow);
    arrow->SetEndPoints(Point(100, 100), Point(0, 100));
    // The original holds one reference; the clone must start with none of its own.
    arrow->AddRef();

    EndPtr copy(arrow->Clone());
    EXPECT_EQ(arrow->GetRuntimeClass(), copy->GetRuntimeClass());
    EXPECT_EQ(0, copy->GetRefCount());
    EXPECT_EQ(RecordOf(*arrow), RecordOf(*copy));

    // The clone recomputes its kind's outline from new end points, so its first point is the new
    // e, (0,50).
    copy->SetEndPoints(Point(0, 50), Point(0, 0));
    std::vector<Point> moved;
    copy->GetPointsArray(moved);
    ASSERT_EQ(3u, moved.size());
    EXPECT_EQ(Point(0, 50), moved[0]);

    CFOBaseEndObject base;
    FillDistinct(base);
    EndPtr baseCopy(base.Clone());
    // Cloning a plain base gives a plain base, not a derived kind.
    EXPECT_EQ(&CFOBaseEndObject::classInfo, baseCopy->GetRuntimeClass());
    EXPECT_EQ(RecordOf(base), RecordOf(*baseCopy));
    EXPECT_EQ(0, arrow.release()->Release()); // its one reference was the last
}

TEST_F(CFOBaseEndObjectTest, AreaIsTheClosedOutlineOfTheFigure) {
    // Trace: with the tip at (100,100) and the line coming from the left, length 20 reaches back
    // to x 80, and the expected bounds put the width of 10 on each side, so y runs from 90 to 110.
    // Point (90,100) is inside; (70,100) is 10 units behind the base.
    EndPtr tri(FOCreateEndObject(5));
    tri->SetLength(20);
    tri->SetWidth(10);
    tri->SetEndPoints(Point(100, 100), Point(0, 100));
    CFOArea area;
    tri->AddOutlineToArea(&area);
    EXPECT_TRUE(area.HitTest(90, 100, 0));
    EXPECT_FALSE(area.HitTest(70, 100, 0));
    EXPECT_EQ(Rect(80, 90, 100, 110), area.GetBoundRect());
    tri->AddOutlineToArea(nullptr); // no area: nothing to build
}

TEST_F(CFOBaseEndObjectTest, FileRoundTripAndADamagedFileLeavesTheEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("end.dat");

    // Kind 25 with distinct values is saved to a temporary file and read into a fresh end of the
    // same kind.
    EndPtr saved(FOCreateEndObject(25));
    FillDistinct(*saved);
    saved->SetEndPoints(Point(40, 30), Point(0, 0));
    ASSERT_TRUE(saved->SaveToFile(path));

    EndPtr loaded(FOCreateEndObject(25));
    ASSERT_TRUE(loaded->LoadFromFile(path));
    EXPECT_EQ(RecordOf(*saved), RecordOf(*loaded));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Thirty bytes stop inside the fixed fields, well before the point count at byte 60.
    file.write(RecordOf(*saved).left(30));
    file.close();
    EndPtr kept(FOCreateEndObject(25));
    const QByteArray before = RecordOf(*kept);
    // The failed load returns false and leaves the fresh end's record as it was before.
    EXPECT_FALSE(kept->LoadFromFile(path));
    EXPECT_EQ(before, RecordOf(*kept));
}
