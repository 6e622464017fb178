// The canvas properties: properties by number with their kinds, defaults and range rules, the canvas brush by fill
// type, the caches the setters drop, the caption font sizes, and the record (byte layout, round trip, damaged and
// hostile input).
#include "support/PropertyRecordTest.h"

#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOGlobalData.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

using platform::Brush;
using platform::COLORREF;

// The stored field order, written out here independently of the library's table.
const int kOrder[36] = {2019, 2020, 2021, 2022, 2023, 2050, 2051, 2033, 2034, 2036, 2035, 2037,
                        2038, 2039, 2040, 2009, 2010, 2011, 2015, 2016, 2017, 2018, 2012, 2008,
                        2002, 2003, 2004, 2005, 2006, 2007, 2001, 2052, 2053, 2024, 2013, 2014};
bool IsStringId(int id) {
    return id == 2019 || id == 2020 || id == 2033;
}

// A record body written by hand: the id, then each field in order from the maps (0 or empty where absent).
QByteArray HandWrittenRecord(int32_t id, const std::map<int, int32_t>& ints, const std::map<int, QString>& strings) {
    return HandWrittenFields(kOrder, IsStringId, id, ints, strings);
}

class CanvasRecord : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

} // namespace

// ---- properties by number ------------------------------------------------------------------------------------------

TEST_F(CanvasRecord, EveryPropertyHasItsKindAndDefault) {
    const FOGlobalData& kit = FOGlobalData::GetInstance();
    const KindAndDefault cases[] = {
        {2001, 0, 0},
        {2002, 0, 0},
        {2003, 0, 0},
        {2004, 0, 0},
        {2005, 0, 0},
        {2006, 0, 0},
        {2007, 0, 0},
        {2008, 0, 1},
        {2009, 2, 10},
        {2010, 2, 10},
        {2011, 7, 0},
        {2012, 0, 0},
        {2013, 0, 1},
        {2014, 2, 1},
        {2015, 2, 14},
        {2016, 2, 14},
        {2017, 2, 14},
        {2018, 2, 14},
        {2019, 1, 0, ""},
        {2020, 1, 0, ""},
        {2021, 2, 102},
        {2022, 0, 1},
        {2023, 0, 0},
        {2024, 0, 0},
        {2033, 1, 0, "Times New Roman"},
        {2034, 2, 10},
        {2035, 2, 13},
        {2036, 7, kit.clrInactiveCaptionText},
        {2037, 2, 400},
        {2038, 0, 0},
        {2039, 0, 0},
        {2040, 0, 0},
        {2050, 7, 0xFFFFFF},
        {2051, 7, kit.clrAppWorkspace},
        {2052, 2, 1},
        {2053, 7, 0},
    };
    ASSERT_EQ(std::size(cases), size_t(CFOFormProperties::PropertyCount));
    const CFOFormProperties record;
    EXPECT_EQ(record.GetId(), 5020);
    ExpectKindsAndDefaults(record, cases);
    // Numbers that are not properties of this record: refused and the value untouched.
    ExpectNumbersRefused<CFOFormProperties>({2000, 2025, 2032, 2041, 2049, 2054, 1043, 3001, 5020, -1});

    // A record made by class name is a canvas record.
    const platform::RuntimeClass* cls = platform::ClassRegistry::Find("CFOFormProperties");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<platform::SerializableObject> made(cls->create());
    EXPECT_EQ(static_cast<CFOFormProperties*>(made.get())->GetId(), 5020);
}

// A value the range rule refuses leaves the record as it was, and SetValue still returns true for the known number;
// one it takes is read back.
TEST_F(CanvasRecord, RangeRulesTakeOrIgnoreWhileSetValueSucceeds) {
    const RangeCase cases[] = {
        {2052, INT_MIN, false}, {2052, -1, false},     {2052, 0, true},        {2052, 111, true},
        {2052, 112, false},     {2052, 113, false},    {2052, INT_MAX, false}, {2034, 1, false},
        {2034, INT_MIN, false}, {2034, 2, true},       {2034, 72, true},       {2037, -1, false},
        {2037, 0, true},        {2037, 1000, true},    {2037, 1001, false},    {2009, -5, true},
        {2014, 99, true},       {2021, INT_MIN, true}, {2022, 0, true},        {2035, -3, true},
        // The margins are lengths on the canvas, within the coordinate bound.
        {2015, INT_MIN, false}, {2015, -platform::MaxCoordinate, true}, {2016, platform::MaxCoordinate, true},
        {2017, platform::MaxCoordinate + 1, false}, {2018, 2000000000, false},
    };
    CFOFormProperties start;
    start.SetFillType(7); // a value of the fill group that a refusal must keep
    ExpectRangeRules<CFOFormProperties>(start, cases, AnyValue,
                                        [](const CFOFormProperties& r, int id) { return int(r.GetIntProperty(id)); });

    CFOFormProperties r;
    EXPECT_FALSE(r.SetFillType(112));
    EXPECT_FALSE(r.SetFontWeight(-1));
    EXPECT_FALSE(r.SetFontPointSize(1));
    EXPECT_FALSE(r.SetIntProperty(FOFormProp::BackColor, 5)); // not an int property
    EXPECT_TRUE(r.IsEqual(CFOFormProperties()));
}

// SetValue reads the member of the property's kind and never the value's tag.
TEST_F(CanvasRecord, SetValueReadsTheMemberOfThePropertysKind) {
    CFOFormProperties r;
    FO_VALUE v = ColorValue(0x00FF00);
    v.m_nValue = 5;
    v.m_bValue = 0;
    v.m_strValue = "Caption";
    EXPECT_TRUE(r.SetValue(FOFormProp::FillType, v));
    EXPECT_TRUE(r.SetValue(FOFormProp::DesignMode, v));
    EXPECT_TRUE(r.SetValue(FOFormProp::Caption, v));
    v.m_nType = FOValueKind::String;
    EXPECT_TRUE(r.SetValue(FOFormProp::BackColor, v));
    EXPECT_EQ(r.GetFillType(), 5);
    EXPECT_FALSE(r.IsDesignMode());
    EXPECT_EQ(r.GetCaption(), "Caption");
    EXPECT_EQ(r.GetBackColor(), 0x00FF00u);
}

// ---- brush, pen and font -------------------------------------------------------------------------------------------

TEST_F(CanvasRecord, EveryFillTypeGetsItsBrushAndOthersNone) {
    FOGlobalData& kit = FOGlobalData::GetInstance();
    const COLORREF back = 0x112233;
    const COLORREF pattern = 0x445566;
    EXPECT_EQ(CFOFormProperties::MakeBrush(1, back, pattern), Brush::Solid(back));
    EXPECT_EQ(CFOFormProperties::MakeBrush(2, back, pattern), Brush::Solid(pattern));
    EXPECT_EQ(CFOFormProperties::MakeBrush(3, back, pattern), Brush::Pattern(kit.GetSmallPatternBitmap(0)));
    EXPECT_EQ(CFOFormProperties::MakeBrush(35, back, pattern), Brush::Pattern(kit.GetSmallPatternBitmap(32)));
    EXPECT_EQ(CFOFormProperties::MakeBrush(36, back, pattern), Brush::Hatch(0, pattern));
    EXPECT_EQ(CFOFormProperties::MakeBrush(41, back, pattern), Brush::Hatch(5, pattern));
    EXPECT_EQ(CFOFormProperties::MakeBrush(100, back, pattern), Brush::Pattern(kit.GetPatternBitmap(100)));
    EXPECT_EQ(CFOFormProperties::MakeBrush(111, back, pattern), Brush::Pattern(kit.GetPatternBitmap(111)));
    EXPECT_FALSE(CFOFormProperties::MakeBrush(111, back, pattern).PatternImage().isNull());
    // Hollow, the painted fills and every type outside the tables: no brush.
    for (int t : {0, 42, 61, 62, 91, 99, 112, 113, 255, -1, INT_MIN, INT_MAX})
        EXPECT_TRUE(CFOFormProperties::MakeBrush(t, back, pattern).IsNull()) << t;

    // The record's own brush follows its fill type and colours; a refused fill type keeps the brush it had.
    CFOFormProperties r;
    r.SetBackColor(back);
    r.SetPatternColor(pattern);
    EXPECT_EQ(*r.GetBrush(), Brush::Solid(back));
    EXPECT_EQ(r.CreateBrush(), Brush::Solid(back));
    EXPECT_TRUE(r.SetValue(FOFormProp::FillType, IntValue(2)));
    EXPECT_EQ(*r.GetBrush(), Brush::Solid(pattern));
    for (int t : {112, -1, INT_MAX}) {
        EXPECT_TRUE(r.SetValue(FOFormProp::FillType, IntValue(t))) << t; // ignored, still a known number
        EXPECT_EQ(r.GetFillType(), 2);
        EXPECT_EQ(*r.GetBrush(), Brush::Solid(pattern)) << t;
    }
    r.SetFillType(50);
    EXPECT_EQ(r.GetBrushColor(), back);
    EXPECT_TRUE(r.GetBrush()->IsNull());
    r.SetFillType(100);
    EXPECT_EQ(r.GetBrushColor(), pattern);
    EXPECT_EQ(*r.GetBrush(), Brush::Pattern(kit.GetPatternBitmap(100)));
}

// Each cached object shows the values of the last setter that changed what it is made from.
TEST_F(CanvasRecord, SettersDropTheCachesMadeFromTheirValues) {
    CFOFormProperties r;
    r.GetBrush();
    EXPECT_TRUE(r.SetValue(FOFormProp::BackColor, ColorValue(0x0000FF)));
    EXPECT_EQ(r.GetBrush()->Color(), 0x0000FFu);
    r.SetFillType(2);
    r.GetBrush();
    EXPECT_TRUE(r.SetValue(FOFormProp::PatternColor, ColorValue(0x00FF00)));
    EXPECT_EQ(r.GetBrush()->Color(), 0x00FF00u);
    r.SetFillType(1);
    EXPECT_EQ(r.GetBrush()->Color(), 0x0000FFu);

    EXPECT_EQ(r.GetPen()->Color(), 0u);
    EXPECT_EQ(r.GetPen()->Width(), 1);
    EXPECT_TRUE(r.SetValue(FOFormProp::GridColor, ColorValue(0xABCDEF)));
    EXPECT_EQ(r.GetPen()->Color(), 0xABCDEFu);
    r.ReleasePen();
    EXPECT_EQ(*r.GetPen(), r.CreatePen());

    struct Case {
        int id;
        FO_VALUE value;
        bool (*check)(const platform::Font&);
    };
    const Case cases[] = {
        {2033, StringValue("Arial"), [](const platform::Font& f) { return f.faceName == "Arial"; }},
        {2034, IntValue(20), [](const platform::Font& f) { return f.height == -26; }},
        {2035, IntValue(40), [](const platform::Font& f) { return f.height == -40; }},
        {2037, IntValue(700), [](const platform::Font& f) { return f.weight == 700; }},
        {2038, BoolValue(1), [](const platform::Font& f) { return f.italic; }},
        {2039, BoolValue(1), [](const platform::Font& f) { return f.underline; }},
        {2040, BoolValue(1), [](const platform::Font& f) { return f.strikeOut; }},
    };
    for (const Case& c : cases) {
        CFOFormProperties record;
        ASSERT_FALSE(c.check(*record.GetFont()));
        EXPECT_TRUE(record.SetValue(c.id, c.value));
        EXPECT_TRUE(c.check(*record.GetFont())) << c.id;
    }
}

// Points and logical units: 10 points are 13 units on the screen and 20 points 26; a zoomed context converts
// through its mapping.
TEST_F(CanvasRecord, FontSizeAndHeightFollowEachOther) {
    CFOFormProperties r;
    EXPECT_EQ(r.GetFontHeight(), 13);
    EXPECT_TRUE(r.SetValue(FOFormProp::FontPointSize, IntValue(1))); // ignored
    EXPECT_EQ(r.GetFontPointSize(), 10);
    EXPECT_EQ(r.GetFontHeight(), 13);
    EXPECT_TRUE(r.SetValue(FOFormProp::FontPointSize, IntValue(20)));
    EXPECT_EQ(r.GetFontHeight(), 26);
    EXPECT_TRUE(r.SetValue(FOFormProp::FontHeight, IntValue(16)));
    EXPECT_EQ(r.GetFontPointSize(), 12);
    EXPECT_TRUE(r.SetFontPointSize(INT_MAX));
    EXPECT_EQ(r.GetFontHeight(), INT_MAX);
    EXPECT_TRUE(r.SetFontHeight(INT_MIN));
    EXPECT_GT(r.GetFontPointSize(), 0);

    platform::DeviceContext dc(8, 8);
    dc.SetMapMode(platform::MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_EQ(r.PointsToLogical(12, &dc, true), 8);
    EXPECT_EQ(r.LogicalToPoints(8, &dc, false), 12);

    // The font takes the stored height, or the point size when the height is below 1; long faces are cut.
    r.SetFontHeight(0);
    r.SetFontPointSize(10);
    r.SetFontHeight(0); // the point size follows to 0 as well
    r.SetFaceName(QString(40, QChar('x')));
    platform::Font f = r.CreateFont(nullptr);
    EXPECT_EQ(f.height, 0);
    EXPECT_EQ(f.faceName.size(), CFOFormProperties::MaxFaceNameLength);
    EXPECT_EQ(f.charSet, 1);
    EXPECT_EQ(CFOFormProperties().CreateFont(nullptr).height, -13);
}

// ---- compare, copy, clone ------------------------------------------------------------------------------------------

TEST_F(CanvasRecord, CompareCopyAndClone) {
    CFOFormProperties a;
    a.SetCaption("Canvas");
    a.GetBrush();
    a.GetFont();

    ExpectEqualClone(a);
    for (int id : {2019, 2020, 2033}) {
        std::unique_ptr<CFOBaseProperties> copy = a.Clone();
        copy->SetValue(id, StringValue("changed"));
        EXPECT_FALSE(copy->IsEqual(a)) << id;
    }
    std::unique_ptr<CFOBaseProperties> colour = a.Clone();
    colour->SetValue(FOFormProp::AroundColor, ColorValue(a.GetAroundColor() ^ 1));
    EXPECT_FALSE(colour->IsEqual(a));

    // Copy takes the id and nothing else.
    CFOFormProperties other(42);
    other.SetCaption("x");
    other.Copy(a);
    EXPECT_EQ(other.GetId(), 5020);
    EXPECT_EQ(other.GetCaption(), "x");

    CFOFormProperties otherId(a);
    otherId.SetId(5021);
    EXPECT_FALSE(otherId.IsEqual(a));
    EXPECT_FALSE(a.IsEqual(CFOBaseProperties(5020)));
    EXPECT_FALSE(a.IsEqual(CFOCompProperties(5020)));
}

// ---- record --------------------------------------------------------------------------------------------------------

TEST_F(CanvasRecord, DefaultRecordHasTheExpectedBytes) {
    const CFOFormProperties record;
    platform::Archive out;
    out.WriteObject(&record);
    const QByteArray bytes = out.Bytes();

    QByteArray expected("\xFF\xFF\x03\x00\x11\x00", 6);
    expected += "CFOFormProperties";
    expected += QByteArray("\x9C\x13\x00\x00", 4); // id 5020
    expected += QByteArray("\xFF\xFE\xFF\x00", 4); // 2019, empty Unicode string
    expected += QByteArray("\xFF\xFE\xFF\x00", 4); // 2020
    expected += QByteArray("\x66\x00\x00\x00", 4); // 2021 = 102
    expected += QByteArray("\x01\x00\x00\x00", 4); // 2022
    expected += QByteArray("\x00\x00\x00\x00", 4); // 2023
    expected += QByteArray("\xFF\xFF\xFF\x00", 4); // 2050 white
    EXPECT_EQ(bytes.left(expected.size()), expected);
    // Class tag 23, id 4, 33 int32 fields, two empty strings and "Times New Roman".
    EXPECT_EQ(bytes.size(), 23 + 4 + 33 * 4 + 2 * 4 + (4 + 30));
}

// Each property is stored at its place in the field order: a record whose every value is distinct reads back field
// by field in the order written out above.
TEST_F(CanvasRecord, FieldsAreStoredInTheRecordOrder) {
    CFOFormProperties record(77);
    std::map<int, int32_t> ints;
    std::map<int, QString> strings;
    const std::map<int, int32_t> ranged = {{2052, 105}, {2037, 999}};
    for (int id : kOrder) {
        if (IsStringId(id)) {
            strings[id] = QStringLiteral("s%1").arg(id);
            ASSERT_TRUE(record.SetValue(id, StringValue(strings[id])));
        } else if (id != 2034 && id != 2035) {
            ints[id] = ranged.count(id) ? ranged.at(id) : id * 3;
            ASSERT_TRUE(record.SetValue(id, AnyValue(ints[id]))) << id;
        }
    }
    record.SetFontPointSize(30);
    ints[2034] = 30;
    ints[2035] = 40;

    platform::Archive out;
    record.Serialize(out);
    EXPECT_EQ(out.Bytes(), HandWrittenRecord(77, ints, strings));

    // And a hand-built record reads into exactly those values.
    CFOFormProperties read;
    platform::Archive in(HandWrittenRecord(77, ints, strings));
    read.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(read.IsEqual(record));
}

TEST_F(CanvasRecord, RecordRoundTripsByteForByte) {
    CFOFormProperties record;
    record.SetCaption(QString(300, QChar(0x263A)) + "\r\nZeile 2");
    record.SetValue(FOFormProp::SpareText, StringValue(QString(70000, QChar('a'))));
    record.SetFaceName(QString::fromUtf8("DejaVu Sans Ünicode"));
    record.SetFillType(111);
    record.SetFontWeight(1000);
    record.SetValue(FOFormProp::GridShown, BoolValue(2)); // a BOOL other than 1 is kept as it is
    record.SetValue(FOFormProp::MarginLeft, IntValue(INT_MIN));
    record.SetValue(FOFormProp::PatternColor, ColorValue(0xFFFFFFFF));

    ExpectRoundTripByteForByte(record);
}

// A record that ends anywhere before its last byte fails, and the record it was read into keeps every value.
TEST_F(CanvasRecord, TruncatedRecordFailsAtEveryLengthLeavingTheTargetUnchanged) {
    CFOFormProperties source;
    source.SetCaption("abc");
    source.SetFillType(5);
    CFOFormProperties target(9);
    target.SetGridColor(0x0000FF);
    target.SetCaption("keep");
    ExpectTruncatedReadsLeaveTheTarget(source, target);
}

// Out-of-range values in a record are refused as their setters refuse them: the receiver keeps its value, so no fill
// type outside the brush tables is ever loaded. Values without a rule load as stored, and the caches made from the
// old values are dropped.
TEST_F(CanvasRecord, HostileValuesLoadWithinTheRanges) {
    for (int32_t fill : {112, 113, -1, INT_MIN, INT_MAX}) {
        const std::map<int, int32_t> ints = {
            {2052, fill}, {2034, 1},  {2035, -7},         {2037, 5000},
            {2009, -100}, {2014, 77}, {2011, 0x00C0FFEE}, {2053, 0x123456},
            {2015, 2000000000}, {2018, INT_MIN}, {2016, -30},
        };
        const QByteArray bytes = HandWrittenRecord(5020, ints, {{2033, "Arial"}});

        CFOFormProperties record;
        record.SetFillType(2);
        record.SetFontPointSize(20);
        record.GetBrush();
        record.GetPen();
        platform::Archive in(bytes);
        record.Serialize(in);
        EXPECT_EQ(record.GetFillType(), 2) << fill; // the receiver's value, not the default
        EXPECT_EQ(record.GetFontPointSize(), 20);
        EXPECT_EQ(record.GetFontWeight(), 400);
        EXPECT_EQ(record.GetFontHeight(), -7);
        EXPECT_EQ(record.GetGridSpacingX(), -100);
        EXPECT_EQ(record.GetGridStyle(), 77);
        EXPECT_EQ(record.GetIntProperty(FOFormProp::MarginLeft), 14); // out of range: the receiver's value
        EXPECT_EQ(record.GetIntProperty(FOFormProp::MarginBottom), 14);
        EXPECT_EQ(record.GetIntProperty(FOFormProp::MarginTop), -30);
        EXPECT_EQ(record.GetFaceName(), "Arial");
        EXPECT_EQ(*record.GetBrush(), Brush::Solid(0x123456));
        EXPECT_EQ(record.GetPen()->Color(), 0x00C0FFEEu);
        EXPECT_EQ(record.CreateBrush(), Brush::Solid(0x123456));
    }
}

TEST_F(CanvasRecord, HugeStringLengthsAndWrongClassesFailCleanly) {
    const QByteArray good = HandWrittenRecord(5020, {}, {});
    const int captionAt = 4 + 4; // the caption, after the id and the spare text
    CFOFormProperties record;
    record.SetCaption("kept");
    ExpectHugeStringLengthsFail(good, captionAt, record);

    // A style record where canvas properties are expected is refused by class.
    ExpectRefusedByClass<CFOFormProperties>(CFOCompProperties());
}
