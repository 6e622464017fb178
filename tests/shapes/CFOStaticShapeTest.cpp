// The text shape: line breaking, the lines drawn being the lines auto-size made room for, alignment, auto-size,
// editing with rotation, the record (byte-exact round trip, the editor's text stored, hostile records). The editor's
// font and style on the real editor: tests/canvas/CFOStaticShapeEditTest.cpp.
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"
#include "shapes/TextViewDouble.h"

#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Rect;

namespace {

constexpr int kLineWidth = 10;

// A text shape that records every line breaking it does.
class CRecordingTextShape : public CFOStaticShape {
public:
    int SplitText(DeviceContext* pDC, const QString& text, const Rect& rect, QStringList& lines) override {
        const int n = CFOStaticShape::SplitText(pDC, text, rect, lines);
        splits.push_back(lines);
        return n;
    }
    std::vector<QStringList> splits;
};

void Style(CFOStaticShape& shape, int lineWidth = kLineWidth) {
    CFOCompProperties* props = shape.GetCompProperties();
    props->SetFaceName(QStringLiteral("DejaVu Sans"));
    props->SetFontPointSize(12);
    props->SetPenWidth(lineWidth);
    props->SetFontColor(0);
}

// The width the shape's measuring gives a text: word by word, each with the spaces before it, as lines are built.
int MeasuredWidth(CFOStaticShape& shape, const QString& text) {
    DeviceContext dc(1, 1);
    dc.SelectFont(*shape.GetCompProperties()->GetFont(&dc));
    int width = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype i = from;
        while (i < text.size() && text[i] == QChar(' '))
            ++i;
        while (i < text.size() && text[i] != QChar(' '))
            ++i;
        width += dc.GetTextExtent(text.mid(from, i - from)).cx;
        from = i;
    }
    return width;
}

// A box width whose wrap width is exactly the measured width of the text (+1).
int BoxWidthFitting(CFOStaticShape& shape, const QString& text) {
    const Rect m = shape.GetTextMargins(nullptr);
    return MeasuredWidth(shape, text) + 2 * kLineWidth + m.left + m.right;
}

QStringList Split(CFOStaticShape& shape, const QString& text, int boxWidth) {
    QStringList lines;
    shape.SplitText(nullptr, text, Rect(0, 0, boxWidth, 200), lines);
    return lines;
}

} // namespace

// ---- Line breaking ----

struct SplitCase {
    const char* name;
    QString text;
    QString fits; // the box is made just wide enough for this text; empty: a wide box
    QStringList expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, BreaksAsTheBoxAllows) {
    CFOStaticShape shape;
    Style(shape);
    const SplitCase& c = GetParam();
    const int width = c.fits.isEmpty() ? 2000 : BoxWidthFitting(shape, c.fits);
    EXPECT_EQ(Split(shape, c.text, width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(TextShape, SplitTextTest,
                         ::testing::Values(
                             // Only the first two of three words fit: the first line keeps the space after the second.
                             SplitCase{"TwoOfThreeFit", "alpha beta gamma", "alpha beta", {"alpha beta ", "gamma"}},
                             SplitCase{"AllFitExactly", "alpha beta gamma", "alpha beta gamma", {"alpha beta gamma"}},
                             // A word wider than the box stands alone on its line.
                             SplitCase{"WideWordAlone", "a extraordinarily b", "a b", {"a ", "extraordinarily ", "b"}},
                             SplitCase{"CrLfBetweenLetters", "a\r\nb", "", {"a", "b"}},
                             SplitCase{"TrailingBreakGivesEmptyLine", "ab\r\n", "", {"ab", ""}},
                             SplitCase{"LoneCrAndLf", "a\rb\nc", "", {"a", "b", "c"}},
                             SplitCase{"EmptyTextIsOneEmptyLine", "", "", {""}},
                             SplitCase{"LeadingSpacesStay", "  indented", "", {"  indented"}}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(TextShape, WithoutWrapTheWholeTextIsOneLine) {
    CFOStaticShape shape;
    Style(shape);
    shape.GetCompProperties()->SetValue(FOProp::WordWrap, FOIntValue(0));
    EXPECT_EQ(Split(shape, QStringLiteral("alpha beta\r\ngamma"), 10), QStringList{"alpha beta\r\ngamma"});
    EXPECT_TRUE(shape.GetDrawTextFlags() & platform::DT_SINGLELINE);
}

TEST(TextShape, DrawTextFlagsFollowAlignmentAndWrap) {
    struct Row {
        int h, v, wrap;
        unsigned flags;
    };
    const Row rows[] = {{0, 0, 1, 16}, {1, 2, 1, 17}, {2, 1, 1, 18}, {0, 1, 0, 36}, {1, 2, 0, 41}, {2, 0, 0, 34}};
    for (const Row& r : rows) {
        CFOStaticShape shape;
        CFOCompProperties* props = shape.GetCompProperties();
        props->SetValue(FOProp::HorzAlign, FOIntValue(r.h));
        props->SetValue(FOProp::VertAlign, FOIntValue(r.v));
        props->SetValue(FOProp::WordWrap, FOIntValue(r.wrap));
        EXPECT_EQ(shape.GetDrawTextFlags(), r.flags) << r.h << " " << r.v << " " << r.wrap;
    }
}

// ---- Drawing and auto-size agree ----

struct WrapCase {
    const char* name;
    int width; // 0: just wide enough for "fits"
    QString text;
    QString fits;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapTableTest : public ::testing::TestWithParam<WrapCase> {};

// The box is fitted to its text; drawing then breaks the text into exactly the lines the fitting measured, and they
// fit the box's text area (the last line is not clipped).
TEST_P(WrapTableTest, DrawsTheLinesAutoSizeMeasured) {
    const WrapCase& c = GetParam();
    auto* shape = new CRecordingTextShape;
    shape->AddRef();
    Style(*shape);
    const int width = c.width ? c.width : BoxWidthFitting(*shape, c.fits);
    shape->Create(Rect(10, 10, 10 + width, 30), c.text);

    shape->AutoSize(nullptr);
    ASSERT_FALSE(shape->splits.empty());
    const QStringList measured = shape->splits.back();
    shape->splits.clear();

    TextViewDouble view;
    view.Paint(shape);
    ASSERT_EQ(shape->splits.size(), 1u);
    const QStringList drawn = shape->splits.front();
    EXPECT_EQ(drawn, measured);

    // The lines fit the text area: the box less the line width and the margins, taken once.
    DeviceContext dc(1, 1);
    dc.SelectFont(*shape->GetCompProperties()->GetFont(&dc));
    const Rect m = shape->GetTextMargins(&dc);
    const Rect box = shape->GetBoundRect();
    const int areaWidth = box.Width() - 2 * kLineWidth - m.left - m.right;
    const int areaHeight = box.Height() - 2 * kLineWidth - m.top - m.bottom;
    int total = 0;
    std::printf("  %-14s box %3d x %3d:", c.name, box.Width(), box.Height());
    for (const QString& line : drawn) {
        const int w = MeasuredWidth(*shape, line.trimmed());
        std::printf(" [%d \"%s\"]", w, qPrintable(line));
        if (line.trimmed().contains(QChar(' '))) {
            EXPECT_LE(w, areaWidth + 1) << qPrintable(line);
        }
        total += dc.GetTextExtent(line.isEmpty() ? QStringLiteral(" ") : line).cy;
    }
    std::printf("\n");
    EXPECT_LE(total, areaHeight);
    shape->Release();
}

INSTANTIATE_TEST_SUITE_P(
    TextShape, WrapTableTest,
    ::testing::Values(
        WrapCase{"Narrow", 110, "The quick brown fox jumps over the lazy dog and runs on through the long grass", {}},
        WrapCase{"Medium", 200, "The quick brown fox jumps over the lazy dog and runs on through the long grass", {}},
        // The first line fills the wrap width to the unit: taking the line width and margins off twice would push
        // its last word onto a line the box has no room for.
        WrapCase{"ExactFit", 0, "alpha beta gamma delta", "alpha beta gamma"},
        WrapCase{"Paragraphs", 90, "one two three\r\nfour five six seven\r\n", {}},
        WrapCase{"WideWord", 40, "a incomprehensibilities b", {}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextShape, AutoSizeKeepsAMinimumAndNeverShrinks) {
    CFOStaticShape empty;
    Style(empty, 0);
    empty.Create(Rect(0, 0, 2, 2), QString());
    empty.AutoSize(nullptr);
    EXPECT_GE(empty.GetBoundRect().Width(), 20);
    EXPECT_GE(empty.GetBoundRect().Height(), 20);

    CFOStaticShape large;
    Style(large);
    large.Create(Rect(0, 0, 400, 300), QStringLiteral("short"));
    large.AutoSize(nullptr);
    EXPECT_EQ(large.GetBoundRect(), Rect(0, 0, 400, 300));

    CFOStaticShape off;
    Style(off);
    off.SetAutoSize(0);
    off.Create(Rect(0, 0, 5, 5), QStringLiteral("a long text that does not fit"));
    off.AutoSize(nullptr);
    EXPECT_EQ(off.GetBoundRect(), Rect(0, 0, 5, 5));
}

// A turned box sizes itself upright and is turned back; near the coordinate bound a turn that would take a point past
// it is not made, as no transform is: the box stays as it was and its record reads back. Away from the bound it grows.
TEST(TextShape, TurnedAutoSizeKeepsThePointsWithinTheBound) {
    RegisterShapeClasses();
    const int m = platform::MaxCoordinate;
    const QString text = QStringLiteral("a text far wider than the box that holds it, on one line");
    // 200 by 60, turned by 45 degrees: it reaches 92 units above and below its centre, grown to about 420 wide some
    // 170. The box near the bound has room for the first and not for the second.
    for (const bool bNearBound : {true, false}) {
        const int top = bNearBound ? m - 160 : 1000;
        CFOStaticShape shape;
        Style(shape, 0);
        shape.GetCompProperties()->SetValue(FOProp::WordWrap, FOIntValue(0));
        shape.Create(Rect(1000, top, 1200, top + 60), text);
        const platform::Point centre = shape.GetBoundRect().CenterPoint();
        shape.Rotate(450, centre.x, centre.y);
        ASSERT_EQ(shape.GetRotateAngle(), 450) << bNearBound;
        const Rect upright = shape.GetUnrotatedRect();
        std::vector<platform::Point> before;
        shape.GetPointsArray(before);

        shape.AutoSize(nullptr);
        std::vector<platform::Point> points;
        shape.GetPointsArray(points);
        for (const platform::Point& p : points)
            EXPECT_TRUE(platform::IsPointInRange(p)) << bNearBound << " " << p.x << "," << p.y;
        EXPECT_NEAR(shape.GetRotateAngle(), 450, 1) << bNearBound;
        Archive out;
        out.WriteObject(&shape);
        Archive in(out.Bytes());
        std::unique_ptr<CFODrawShape> read(in.ReadObjectAs<CFODrawShape>());
        EXPECT_NE(read, nullptr);
        if (bNearBound) {
            EXPECT_EQ(points, before);
        } else {
            EXPECT_GT(shape.GetUnrotatedRect().Width(), upright.Width() + 100);
        }
    }
}

TEST(TextShape, SingleLineMiddleAlignmentCentresTheLine) {
    CFOStaticShape shape;
    Style(shape, 0);
    CFOCompProperties* props = shape.GetCompProperties();
    props->SetValue(FOProp::WordWrap, FOIntValue(0));
    props->SetValue(FOProp::VertAlign, FOIntValue(1));
    shape.Create(Rect(100, 100, 300, 300), QStringLiteral("HHHH"));
    TextViewDouble view;
    const QImage image = view.Paint(&shape);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 200.0, 4.0);
}

namespace {

// The bounding box of the pixels that are not white (empty when there are none).
QRect InkBounds(const QImage& image, QRgb only = 0, bool any = true) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF && (any || p == (only & 0xFFFFFF)))
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

TEST(TextShape, AWordWiderThanTheBoxIsClippedAtTheOutline) {
    CFOStaticShape shape;
    Style(shape, 0);
    shape.SetAutoSize(0);
    shape.Create(Rect(100, 100, 140, 160), QStringLiteral("incomprehensibilities"));
    TextViewDouble view;
    const QRect ink = InkBounds(view.Paint(&shape));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 139);
}

TEST(TextShape, BulletsDrawInTheBulletColour) {
    for (int style = 1; style <= 8; ++style) {
        CFOStaticShape shape;
        Style(shape, 0);
        shape.GetCompProperties()->SetValue(FOProp::BulletColor, FOColorValue(0x0000FF));
        shape.GetCompProperties()->SetValue(FOProp::BulletType, FOIntValue(style));
        shape.Create(Rect(100, 100, 400, 200), QStringLiteral("first\r\nsecond"));
        TextViewDouble view;
        const QRect marks = InkBounds(view.Paint(&shape), qRgb(255, 0, 0), false);
        // Style 8 needs a text of its own, which text lines never pass.
        EXPECT_EQ(marks.isEmpty(), style == 8) << style;
        if (!marks.isEmpty()) {
            EXPECT_GE(marks.left(), 100) << style;
            EXPECT_LT(marks.right(), 100 + shape.GetTextMargins(nullptr).left) << style;
        }
    }
}

// ---- Editing ----

TEST(TextShape, RotatedShapeIsUprightWhileEditedAndTurnedBackAfter) {
    auto* shape = new CFOStaticShape;
    Style(*shape);
    shape->Create(Rect(100, 100, 300, 160), QStringLiteral("turned"));
    shape->Rotate(450, 200, 130);
    ASSERT_EQ(shape->GetRotateAngle(), 450);
    const Rect turned = shape->GetBoundRect();

    TextViewDouble view;
    ASSERT_TRUE(view.BeginEdit(shape));
    EXPECT_EQ(shape->GetRotateAngle(), 0);
    EXPECT_EQ(shape->GetSavedAngle(), 450);
    const Rect upright = shape->GetBoundRect();
    EXPECT_NEAR(upright.Width(), 200, 1);
    EXPECT_NEAR(upright.Height(), 60, 1);

    shape->AddRef(); // keep it past the view's end of the edit
    view.EndTextEdit();
    EXPECT_EQ(shape->GetRotateAngle(), 450);
    EXPECT_EQ(shape->GetSavedAngle(), 0);
    EXPECT_NEAR(shape->GetBoundRect().CenterPoint().x, turned.CenterPoint().x, 1);
    EXPECT_NEAR(shape->GetBoundRect().CenterPoint().y, turned.CenterPoint().y, 1);
    shape->Release();
    TextViewDouble::Settle();
}

TEST(TextShape, StartEditWithoutAWindowFailsAndChangesNothing) {
    struct NoWindowView : TextViewDouble {
        QWidget* GetViewWindow() const override { return nullptr; }
    } view;
    CFOStaticShape shape;
    shape.Create(Rect(0, 0, 100, 40), QStringLiteral("x"));
    EXPECT_FALSE(shape.StartEdit(&view));
    EXPECT_FALSE(shape.IsEditing());
    EXPECT_EQ(shape.GetEditor(), nullptr);
    EXPECT_FALSE(shape.StartEdit(nullptr));
}

// ---- Record ----

namespace {

QByteArray Store(const CFODrawShape* shape) {
    Archive ar;
    ar.WriteObject(shape);
    return ar.Bytes();
}

CFOStaticShape* Load(const QByteArray& bytes) {
    Archive ar(bytes);
    return ar.ReadObjectAs<CFOStaticShape>();
}

} // namespace

TEST(TextShapeRecord, RoundTripsByteExactly) {
    RegisterShapeClasses();
    CFOStaticShape shape;
    Style(shape);
    shape.Create(Rect(5, 6, 180, 90), QStringLiteral("line one\r\nline two \u00e9\u4e2d"));
    shape.Rotate(300, 90, 48);
    shape.SetAutoSize(0);
    const QByteArray bytes = Store(&shape);

    std::unique_ptr<CFOStaticShape> copy(Load(bytes));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCaption(), shape.GetCaption());
    EXPECT_EQ(copy->GetAutoSize(), 0);
    EXPECT_EQ(copy->GetRotateAngle(), shape.GetRotateAngle());
    FO_VALUE type;
    ASSERT_TRUE(copy->GetPropValue(type, FOProp::ShapeType));
    EXPECT_EQ(type.m_nValue, CFOStaticShape::KitType);
    EXPECT_EQ(Store(copy.get()), bytes);

    std::unique_ptr<CFODrawShape> clone(shape.Clone());
    EXPECT_EQ(Store(clone.get()), bytes);
}

TEST(TextShapeRecord, WritingWithTheEditorOpenStoresTheTypedText) {
    RegisterShapeClasses();
    CFOStaticShape shape;
    shape.Create(Rect(0, 0, 200, 50), QStringLiteral("before"));
    TextViewDouble view;
    ASSERT_TRUE(shape.StartEdit(&view));
    shape.GetEditor()->SetWindowText(QStringLiteral("typed\r\ntext"));
    std::unique_ptr<CFOStaticShape> copy(Load(Store(&shape)));
    EXPECT_EQ(copy->GetCaption(), QStringLiteral("typed\r\ntext"));
    shape.EndEdit();
    TextViewDouble::Settle();
}

TEST(TextShapeRecord, DamagedRecordsFailCleanlyAndLeaveTheShapeAsItWas) {
    RegisterShapeClasses();
    CFOStaticShape source;
    source.Create(Rect(1, 2, 80, 40), QStringLiteral("source"));
    Archive body;
    source.Serialize(body);
    const QByteArray record = body.Bytes();

    // Every truncation of the record fails; the receiving shape keeps its own text and flag.
    for (qsizetype n = 0; n < record.size(); ++n) {
        CFOStaticShape target;
        target.Create(Rect(0, 0, 10, 10), QStringLiteral("kept"));
        target.SetAutoSize(7);
        Archive ar(record.left(n));
        EXPECT_THROW(target.Serialize(ar), ArchiveException) << n;
        EXPECT_EQ(target.GetCaption(), QStringLiteral("kept")) << n;
        EXPECT_EQ(target.GetAutoSize(), 7) << n;
    }

    // A record of another shape class is refused where a text shape is expected.
    CFORectShape rect;
    rect.Create(Rect(0, 0, 10, 10), QString());
    EXPECT_THROW(Load(Store(&rect)), ArchiveException);

    // Random damage inside the whole object record: no crash, and whatever loads is a text shape.
    const QByteArray whole = Store(&source);
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = whole;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            damaged[qsizetype((seed >> 8) % uint32_t(damaged.size()))] = char(seed >> 24);
        }
        try {
            std::unique_ptr<CFOStaticShape> loaded(Load(damaged));
            if (loaded) {
                TextViewDouble view;
                loaded->AutoSize(nullptr);
                view.Paint(loaded.get());
            }
        } catch (const ArchiveException&) {
        }
    }
}
