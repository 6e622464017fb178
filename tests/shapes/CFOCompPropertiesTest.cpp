// The style record: properties by number with their kinds, defaults and range rules, the caches its setters drop,
// its record (byte layout, round trip, damaged and hostile input) and its file form.
#include "support/PropertyRecordTest.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <map>
#include <vector>

namespace {

using platform::COLORREF;

// The stored field order, written out here independently of the library's table.
const int kOrder[60] = {1002, 1003, 1004, 1005, 1001, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 1013, 1041,
                        1042, 1045, 1033, 1034, 1036, 1035, 1037, 1038, 1039, 1040, 1023, 1024, 1058, 1025, 1043,
                        1044, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1046, 1047, 1048, 1051, 1050, 1052, 1053,
                        1056, 1054, 1057, 1055, 1015, 1016, 1017, 1018, 1019, 1021, 1020, 1022, 1060, 1061, 1062};
bool IsStringId(int id) {
    return id == 1001 || id == 1005 || id == 1033 || id == 1051;
}

// A record body written by hand: the id, then each field in order from the maps (0 or empty where absent).
QByteArray HandWrittenRecord(int32_t id, const std::map<int, int32_t>& ints, const std::map<int, QString>& strings) {
    return HandWrittenFields(kOrder, IsStringId, id, ints, strings);
}

class StyleRecord : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }
};

} // namespace

// ---- properties by number ------------------------------------------------------------------------------------------

TEST_F(StyleRecord, EveryPropertyHasItsKindAndDefault) {
    const FOGlobalData& kit = FOGlobalData::GetInstance();
    const KindAndDefault cases[] = {
        {1001, 1, 0, ""},
        {1002, 2, 1},
        {1003, 2, 1},
        {1004, 0, 0},
        {1005, 1, 0, ""},
        {1006, 2, 0},
        {1007, 0, 1},
        {1008, 0, 0},
        {1009, 2, 0},
        {1010, 0, 0},
        {1011, 0, 0},
        {1012, 0, 1},
        {1013, 0, 1},
        {1014, 0, 0},
        {1015, 0, 0},
        {1016, 0, 0},
        {1017, 0, 0},
        {1018, 0, 0},
        {1019, 0, 0},
        {1020, 0, 0},
        {1021, 0, 0},
        {1022, 0, 0},
        {1023, 2, 1},
        {1024, 7, 0},
        {1025, 2, 0},
        {1026, 7, kit.clrBtnShadow},
        {1027, 7, 0},
        {1028, 2, 4},
        {1029, 2, 4},
        {1030, 2, 1},
        {1031, 2, 3},
        {1032, 0, 0},
        {1033, 1, 0, "Tahoma"},
        {1034, 2, 12},
        {1035, 2, 16},
        {1036, 7, 0},
        {1037, 2, 400},
        {1038, 0, 0},
        {1039, 0, 0},
        {1040, 0, 0},
        {1041, 7, kit.clr3DFace},
        {1042, 0, 1},
        {1043, 2, 1},
        {1044, 2, 3},
        {1045, 7, 0},
        {1046, 7, 0},
        {1047, 2, 0},
        {1048, 2, 0},
        {1050, 2, 0},
        {1051, 1, 0, ""},
        {1052, 2, 0},
        {1053, 2, 0},
        {1054, 2, 5},
        {1055, 2, 5},
        {1056, 2, 6},
        {1057, 2, 6},
        {1058, 0, 0},
        {1060, 2, 8},
        {1061, 2, 8},
        {1062, 2, 0},
    };
    ASSERT_EQ(std::size(cases), 60u);
    const CFOCompProperties record;
    EXPECT_EQ(record.GetId(), 5001);
    ExpectKindsAndDefaults(record, cases);
    ExpectNumbersRefused<CFOCompProperties>({1049, 1059, 1000, 1063, 0, -1, 5001});
}

// A value the range rule refuses leaves the record as it was, and SetValue still returns true for the known number;
// one it takes is read back.
TEST_F(StyleRecord, RangeRulesTakeOrIgnoreWhileSetValueSucceeds) {
    const RangeCase cases[] = {
        {1025, -1, false},      {1025, 0, true},    {1025, 4, true},       {1025, 5, false},      {1043, -1, false},
        {1043, 0, true},        {1043, 91, true},   {1043, 92, false},     {1030, -1, false},     {1030, 0, true},
        {1030, 91, true},       {1030, 92, false},  {1044, -1, false},     {1044, 0, true},       {1044, 5, true},
        {1044, 6, false},       {1031, -1, false},  {1031, 0, true},       {1031, 5, true},       {1031, 6, false},
        {1034, INT_MIN, false}, {1034, 1, false},   {1034, 2, true},       {1034, 72, true},      {1037, -1, false},
        {1037, 0, true},        {1037, 1000, true}, {1037, 1001, false},   {1023, INT_MIN, true}, {1023, -5, true},
        {1023, INT_MAX, true},  {1052, 999, true},  {1028, -100000, true},
    };
    CFOCompProperties start;
    start.SetBrushType(7); // a cached value of the fill group that a refusal must keep
    ExpectRangeRules<CFOCompProperties>(start, cases, IntValue, GetInt);
}

TEST_F(StyleRecord, NamedSettersFollowTheSameRules) {
    CFOCompProperties r;
    EXPECT_FALSE(r.SetBrushType(92));
    EXPECT_FALSE(r.SetShadowBrushType(-1));
    EXPECT_FALSE(r.SetPenStyle(5));
    EXPECT_FALSE(r.SetBrushStyle(6));
    EXPECT_FALSE(r.SetShadowBrushStyle(-1));
    EXPECT_FALSE(r.SetFontWeight(1001));
    EXPECT_FALSE(r.SetFontPointSize(1));
    EXPECT_TRUE(r.IsEqual(CFOCompProperties()));

    EXPECT_TRUE(r.SetPenStyle(3));
    EXPECT_TRUE(r.SetNoLine(true));
    EXPECT_TRUE(r.SetFaceName(QString()));
    EXPECT_TRUE(r.SetFontItalic(true));
    EXPECT_EQ(r.GetPenStyle(), 3);
    EXPECT_TRUE(r.IsNoLine());
    EXPECT_EQ(r.GetFaceName(), QString());
    EXPECT_EQ(GetInt(r, FOProp::FontItalic), 1);
}

// SetValue reads the member of the property's kind and never the value's tag.
TEST_F(StyleRecord, SetValueReadsTheMemberOfThePropertysKind) {
    CFOCompProperties r;
    FO_VALUE v = ColorValue(0x00FF00);
    v.m_nValue = 5;
    v.m_bValue = 0;
    v.m_strValue = "Courier";
    EXPECT_TRUE(r.SetValue(FOProp::FillType, v));
    EXPECT_TRUE(r.SetValue(FOProp::Visible, v));
    EXPECT_TRUE(r.SetValue(FOProp::FaceName, v));
    v.m_nType = FOValueKind::Int;
    EXPECT_TRUE(r.SetValue(FOProp::LineColor, v));
    EXPECT_EQ(r.GetBrushType(), 5);
    EXPECT_EQ(GetInt(r, FOProp::Visible), 0);
    EXPECT_EQ(r.GetFaceName(), "Courier");
    EXPECT_EQ(r.GetLineColor(), 0x00FF00u);

    // GetValue sets the tag and its member only.
    FO_VALUE out = StringValue("keep");
    out.m_nValue = 77;
    EXPECT_TRUE(r.GetValue(out, FOProp::LineColor));
    EXPECT_EQ(out.m_nType, FOValueKind::Color);
    EXPECT_EQ(out.m_crValue, 0x00FF00u);
    EXPECT_EQ(out.m_strValue, "keep");
    EXPECT_EQ(out.m_nValue, 77);
}

// Points and logical units: 12 points are 16 units on the screen; a zoomed context converts through its mapping, and
// sizes beyond the int range saturate instead of overflowing.
TEST_F(StyleRecord, FontSizeAndHeightFollowEachOther) {
    CFOCompProperties r;
    EXPECT_TRUE(r.SetValue(FOProp::FontPointSize, IntValue(24)));
    EXPECT_EQ(r.GetFontHeight(), 32);
    EXPECT_TRUE(r.SetValue(FOProp::FontHeight, IntValue(16)));
    EXPECT_EQ(r.GetFontPointSize(), 12);
    EXPECT_TRUE(r.SetValue(FOProp::FontPointSize, IntValue(1))); // ignored
    EXPECT_EQ(r.GetFontPointSize(), 12);
    EXPECT_EQ(r.GetFontHeight(), 16);
    EXPECT_TRUE(r.SetFontPointSize(INT_MAX));
    EXPECT_EQ(r.GetFontHeight(), INT_MAX);
    EXPECT_TRUE(r.SetFontHeight(INT_MIN));
    EXPECT_EQ(r.GetFontPointSize(), int(int64_t(INT_MAX) * 72 / 96) + 1);

    platform::DeviceContext dc(8, 8);
    dc.SetMapMode(platform::MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_EQ(r.PointsToLogical(12, &dc, true), 8);
    EXPECT_EQ(r.PointsToLogical(-12, &dc, false), 8);
    EXPECT_EQ(r.LogicalToPoints(8, &dc, true), 12);
    EXPECT_TRUE(r.SetFontPointSize(24, &dc));
    EXPECT_EQ(r.GetFontHeight(), 16);
}

TEST_F(StyleRecord, CreateFontUsesTheHeightOrElseThePointSize) {
    CFOCompProperties r;
    r.SetFontWeight(700);
    r.SetFontUnderline(true);
    platform::Font f = r.CreateFont(nullptr);
    EXPECT_EQ(f.height, -16);
    EXPECT_EQ(f.weight, 700);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.italic);
    EXPECT_EQ(f.faceName, "Tahoma");
    EXPECT_EQ(f.charSet, 1);

    r.SetFontHeight(0); // the point size becomes 0 too: the font falls back to it
    r.SetFaceName(QString(40, QChar('x')));
    f = r.CreateFont(nullptr);
    EXPECT_EQ(f.height, 0);
    EXPECT_EQ(f.faceName.size(), CFOCompProperties::MaxFaceNameLength);

    // The cached font lives until a font property drops it.
    EXPECT_EQ(r.GetFont(nullptr)->weight, 700);
    r.SetFontWeight(300);
    EXPECT_EQ(r.GetFont(nullptr)->weight, 300);

    // A height below 1 takes the point size through the context: the kept font is made again for a context that
    // gives another height, and for the first one again after it.
    r.SetFontHeight(-16); // 12 points
    platform::DeviceContext zoomed(8, 8);
    zoomed.SetMapMode(platform::MM_ANISOTROPIC);
    zoomed.SetWindowExt(1, 1);
    zoomed.SetViewportExt(2, 2);
    EXPECT_EQ(r.GetFont(nullptr)->height, -16);
    EXPECT_EQ(r.GetFont(&zoomed)->height, -8);
    EXPECT_EQ(r.GetFont(&zoomed)->height, -8);
    EXPECT_EQ(r.GetFont(nullptr)->height, -16);
}

// ---- caches --------------------------------------------------------------------------------------------------------

namespace {

// A stand-in for the process-wide caches: every lookup makes a new object, so a pointer that changes shows a dropped
// cache, and the keys asked for are recorded.
struct FakeCaches {
    static inline std::deque<std::shared_ptr<const platform::Pen>> pens;
    static inline std::deque<platform::Brush> brushes;
    static inline std::vector<CFOCompProperties::PenKey> penKeys;
    static inline std::vector<CFOCompProperties::BrushKey> brushKeys;
    static inline std::vector<CFOCompProperties::BrushKey> made;

    static CFOCompProperties::CacheLookup Lookup() {
        CFOCompProperties::CacheLookup lookup;
        lookup.getPen = [](int style, int width, COLORREF color) {
            penKeys.push_back({style, width, color});
            return pens.emplace_back(std::make_shared<const platform::Pen>(platform::Pen::Create(0, 1, color)));
        };
        lookup.getBrush = [](int type, COLORREF color) -> const platform::Brush* {
            brushKeys.push_back({type, color});
            return &brushes.emplace_back(platform::Brush::Solid(color));
        };
        lookup.makeBrush = [](int type, COLORREF color) {
            made.push_back({type, color});
            return platform::Brush::Solid(color);
        };
        return lookup;
    }
    static void Clear() {
        penKeys.clear();
        brushKeys.clear();
        made.clear();
    }
};

class StyleRecordCaches : public StyleRecord {
protected:
    void SetUp() override {
        FakeCaches::Clear();
        CFOCompProperties::SetCacheLookup(FakeCaches::Lookup());
    }
    void TearDown() override { CFOCompProperties::SetCacheLookup(CFOCompProperties::DefaultCacheLookup()); }
};

} // namespace

// Which cached objects each setter drops; a value the rule refuses drops nothing.
TEST_F(StyleRecordCaches, SettersDropExactlyTheirCaches) {
    enum { Pen = 1, ShadowPen = 2, Brush = 4, ShadowBrush = 8 };
    struct Case {
        int id;
        FO_VALUE value;
        int drops;
    };
    const Case cases[] = {
        {1023, IntValue(2), Pen | ShadowPen},
        {1024, ColorValue(0xFF), Pen},
        {1025, IntValue(1), Pen | ShadowPen},
        {1025, IntValue(9), 0},
        {1058, BoolValue(1), Pen | ShadowPen},
        {1026, ColorValue(1), ShadowPen | ShadowBrush},
        {1027, ColorValue(1), ShadowPen | ShadowBrush},
        {1030, IntValue(2), ShadowBrush},
        {1030, IntValue(-1), 0},
        {1031, IntValue(1), ShadowBrush},
        {1041, ColorValue(1), Brush},
        {1042, BoolValue(0), Brush},
        {1043, IntValue(3), Brush},
        {1043, IntValue(92), 0},
        {1044, IntValue(1), Brush},
        {1045, ColorValue(1), Brush},
        {1036, ColorValue(1), 0},
        {1009, IntValue(3), 0},
    };
    for (const Case& c : cases) {
        CFOCompProperties r;
        const platform::Pen* pen = r.GetPen();
        const platform::Pen* shadowPen = r.GetShadowPen();
        const platform::Brush* brush = r.GetBrush();
        const platform::Brush* shadowBrush = r.GetShadowBrush();
        r.SetValue(c.id, c.value);
        EXPECT_EQ(r.GetPen() != pen, (c.drops & Pen) != 0) << c.id;
        EXPECT_EQ(r.GetShadowPen() != shadowPen, (c.drops & ShadowPen) != 0) << c.id;
        EXPECT_EQ(r.GetBrush() != brush, (c.drops & Brush) != 0) << c.id;
        EXPECT_EQ(r.GetShadowBrush() != shadowBrush, (c.drops & ShadowBrush) != 0) << c.id;
    }
}

TEST_F(StyleRecordCaches, KeysPickStyleAndColourAsTheFillTypeSays) {
    CFOCompProperties r;
    r.SetLineColor(0x0000FF);
    r.SetPenStyle(2);
    r.SetPenWidth(3);
    r.SetNoLine(true);
    r.GetPen();
    ASSERT_EQ(FakeCaches::penKeys.size(), 1u);
    EXPECT_EQ(FakeCaches::penKeys[0], (CFOCompProperties::PenKey{5, 3, 0x0000FF}));
    r.SetNoLine(false);
    EXPECT_EQ(r.GetPenKey(), (CFOCompProperties::PenKey{2, 3, 0x0000FF}));

    r.SetShadowColor(0x111111);
    r.SetShadowPatternColor(0x222222);
    EXPECT_EQ(r.GetShadowPenKey().crColor, 0x111111u); // shadow fill type 1
    r.SetShadowBrushType(2);
    EXPECT_EQ(r.GetShadowPenKey().crColor, 0x222222u);

    r.SetValue(FOProp::FillColor, ColorValue(0xAAAAAA));
    r.SetPatternColor(0xBBBBBB);
    struct Case {
        int type;
        COLORREF fill;
        COLORREF shadow;
    };
    const Case cases[] = {
        {0, 0xAAAAAA, 0x111111},  {1, 0xAAAAAA, 0x111111},  {2, 0xBBBBBB, 0x222222},  {35, 0xBBBBBB, 0x222222},
        {41, 0xBBBBBB, 0x222222}, {42, 0xAAAAAA, 0x111111}, {91, 0xAAAAAA, 0x111111},
    };
    for (const Case& c : cases) {
        r.SetBrushType(c.type);
        r.SetShadowBrushType(c.type);
        EXPECT_EQ(r.GetBrushKey(), (CFOCompProperties::BrushKey{c.type, c.fill})) << c.type;
        EXPECT_EQ(r.GetShadowBrushKey(), (CFOCompProperties::BrushKey{c.type, c.shadow})) << c.type;
        FakeCaches::Clear();
        r.GetBrush();
        r.CreateBrush();
        r.CreateShadowBrush();
        EXPECT_EQ(FakeCaches::brushKeys.back(), (CFOCompProperties::BrushKey{c.type, c.fill})) << c.type;
        // Shadows from 42 up are the null brush, made without the brush maker.
        EXPECT_EQ(FakeCaches::made.size(), c.type >= 42 ? 1u : 2u) << c.type;
        EXPECT_EQ(r.CreateShadowBrush().IsNull(), c.type >= 42) << c.type;
    }
}

TEST_F(StyleRecord, RealCachesLendOnePenPerKey) {
    CFOCompProperties a;
    CFOCompProperties b;
    ASSERT_NE(a.GetPen(), nullptr);
    EXPECT_EQ(a.GetPen(), b.GetPen());
    EXPECT_EQ(a.GetBrush(), b.GetBrush());
    b.SetLineColor(0x123456);
    EXPECT_NE(a.GetPen(), b.GetPen());
    EXPECT_EQ(b.GetPen()->Color(), 0x123456u);
}

// ---- compare, copy, clone ------------------------------------------------------------------------------------------

TEST_F(StyleRecord, CompareCopyAndClone) {
    CFOCompProperties a;
    a.SetValue(FOProp::Caption, StringValue("hello"));
    a.SetLineColor(0x0102FF);

    std::unique_ptr<CFOBaseProperties> clone = ExpectEqualClone(a);
    clone->SetValue(FOProp::Caption, StringValue("Hello"));
    EXPECT_FALSE(clone->IsEqual(a));
    EXPECT_EQ(Get(a, FOProp::Caption).m_strValue, "hello");

    // Copy takes the id and nothing else.
    CFOCompProperties other(42);
    other.Copy(a);
    EXPECT_EQ(other.GetId(), 5001);
    EXPECT_TRUE(other.IsEqual(CFOCompProperties()));

    CFOCompProperties otherId(a);
    otherId.SetId(5002);
    EXPECT_FALSE(otherId.IsEqual(a));
    EXPECT_FALSE(a.IsEqual(CFOBaseProperties(5001)));
}

// ---- record --------------------------------------------------------------------------------------------------------

TEST_F(StyleRecord, DefaultRecordHasTheExpectedBytes) {
    const CFOCompProperties record;
    platform::Archive out;
    out.WriteObject(&record);
    const QByteArray bytes = out.Bytes();

    QByteArray expected("\xFF\xFF\x03\x00\x11\x00", 6);
    expected += "CFOCompProperties";
    expected += QByteArray("\x89\x13\x00\x00", 4);                 // id 5001
    expected += QByteArray("\x01\x00\x00\x00", 4);                 // 1002
    expected += QByteArray("\x01\x00\x00\x00", 4);                 // 1003
    expected += QByteArray("\x00\x00\x00\x00", 4);                 // 1004
    expected += QByteArray("\xFF\xFE\xFF\x00", 4);                 // 1005, empty Unicode string
    expected += QByteArray("\xFF\xFE\xFF\x00", 4);                 // 1001
    expected += QByteArray("\x00\x00\x00\x00\x01\x00\x00\x00", 8); // 1006, 1007
    EXPECT_EQ(bytes.left(expected.size()), expected);
    // Class tag 23, id 4, 56 int32 fields, three empty strings and "Tahoma".
    EXPECT_EQ(bytes.size(), 23 + 4 + 56 * 4 + 3 * 4 + (4 + 12));
}

// Each property is stored at its place in the field order: a record whose every value is distinct reads back field
// by field in the order written out above.
TEST_F(StyleRecord, FieldsAreStoredInTheRecordOrder) {
    CFOCompProperties record(77);
    std::map<int, int32_t> ints;
    std::map<int, QString> strings;
    const std::map<int, int32_t> ranged = {{1025, 3},  {1030, 90}, {1031, 4},  {1034, 30},
                                           {1043, 61}, {1044, 2},  {1037, 999}};
    for (int id : kOrder) {
        if (IsStringId(id)) {
            strings[id] = QStringLiteral("s%1").arg(id);
            ASSERT_TRUE(record.SetValue(id, StringValue(strings[id])));
        } else if (id == 1034 || id == 1035) {
            continue; // set together below
        } else {
            ints[id] = ranged.count(id) ? ranged.at(id) : id * 3;
            FO_VALUE v = IntValue(ints[id]);
            v.m_bValue = ints[id];
            v.m_crValue = COLORREF(ints[id]);
            ASSERT_TRUE(record.SetValue(id, v)) << id;
        }
    }
    record.SetFontPointSize(30);
    ints[1034] = 30;
    ints[1035] = 40;

    platform::Archive out;
    record.Serialize(out);
    EXPECT_EQ(out.Bytes(), HandWrittenRecord(77, ints, strings));
}

TEST_F(StyleRecord, RecordRoundTripsByteForByte) {
    CFOCompProperties record;
    record.SetValue(FOProp::Caption, StringValue(QString(300, QChar(0x263A)) + "\r\nZeile 2"));
    record.SetValue(FOProp::ObjectName, StringValue("Rectangle 12"));
    record.SetValue(FOProp::LinkTarget, StringValue(QString(70000, QChar('a'))));
    record.SetFaceName(QString::fromUtf8("DejaVu Sans Ünicode"));
    record.SetBrushType(91);
    record.SetShadowBrushType(0);
    record.SetPenStyle(4);
    record.SetPenWidth(-3);
    record.SetFontWeight(1000);
    record.SetValue(FOProp::Visible, BoolValue(2)); // a BOOL other than 1 is kept as it is
    record.SetValue(FOProp::ShadowOffsetY, IntValue(INT_MIN));
    record.SetValue(FOProp::BulletColor, ColorValue(0xFFFFFFFF));

    ExpectRoundTripByteForByte(record);
}

// A record that ends anywhere before its last byte fails, and the record it was read into keeps every value.
TEST_F(StyleRecord, TruncatedRecordFailsAtEveryLengthLeavingTheTargetUnchanged) {
    CFOCompProperties source;
    source.SetValue(FOProp::Caption, StringValue("abc"));
    source.SetBrushType(5);
    CFOCompProperties target(9);
    target.SetLineColor(0x0000FF);
    target.SetValue(FOProp::Caption, StringValue("keep"));
    ExpectTruncatedReadsLeaveTheTarget(source, target);
}

// Out-of-range values in a record are refused as their setters refuse them: the receiver keeps its value. Values
// without a rule load as stored.
TEST_F(StyleRecord, HostileValuesAreRefusedOnLoad) {
    std::map<int, int32_t> ints = {
        {1025, 99},   {1043, 92},      {1030, -1},    {1044, 6},  {1031, INT_MIN},    {1034, 0},
        {1037, 5000}, {1023, INT_MAX}, {1052, 12345}, {1035, -7}, {1041, 0x00C0FFEE}, {1002, 2},
    };
    const QByteArray bytes = HandWrittenRecord(5001, ints, {{1033, "Arial"}});

    CFOCompProperties record;
    record.SetBrushType(7);
    record.SetFontPointSize(20);
    const platform::Pen* pen = record.GetPen();
    platform::Archive in(bytes);
    record.Serialize(in);
    EXPECT_EQ(record.GetPenStyle(), 0);
    EXPECT_EQ(record.GetBrushType(), 7); // the receiver's value, not the default
    EXPECT_EQ(record.GetShadowBrushType(), 1);
    EXPECT_EQ(record.GetBrushStyle(), 3);
    EXPECT_EQ(GetInt(record, FOProp::ShadowFillStyle), 3);
    EXPECT_EQ(record.GetFontPointSize(), 20);
    EXPECT_EQ(record.GetFontWeight(), 400);
    EXPECT_EQ(record.GetPenWidth(), INT_MAX);
    EXPECT_EQ(GetInt(record, FOProp::StartArrowKind), 12345);
    EXPECT_EQ(record.GetFontHeight(), -7);
    EXPECT_EQ(record.GetFillColor(), 0x00C0FFEEu);
    EXPECT_EQ(GetInt(record, FOProp::HorzAlign), 2);
    EXPECT_EQ(record.GetFaceName(), "Arial");
    // The pen was made from the old values: loading dropped it.
    EXPECT_NE(record.GetPen(), pen);
}

TEST_F(StyleRecord, HugeStringLengthsAndWrongClassesFailCleanly) {
    const QByteArray good = HandWrittenRecord(5001, {}, {});
    const int nameAt = 4 + 3 * 4; // the object name, after the id and three ints
    CFOCompProperties record;
    record.SetValue(FOProp::ObjectName, StringValue("kept"));
    ExpectHugeStringLengthsFail(good, nameAt, record);

    // A base record where a style record is expected is refused by class.
    ExpectRefusedByClass<CFOCompProperties>(CFOBaseProperties());
}

// ---- files ---------------------------------------------------------------------------------------------------------

TEST_F(StyleRecord, SavesAndLoadsItsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("style.rec");

    CFOCompProperties record;
    record.SetValue(FOProp::Caption, StringValue("in a file"));
    record.SetFontWeight(600);
    ASSERT_TRUE(record.SaveToFile(path));

    CFOCompProperties read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_TRUE(read.IsEqual(record));

    const CFOCompProperties before(read);
    EXPECT_FALSE(read.LoadFromFile(dir.filePath("missing.rec")));
    QFile damaged(dir.filePath("damaged.rec"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    damaged.write(original.readAll().chopped(3));
    damaged.close();
    EXPECT_FALSE(read.LoadFromFile(damaged.fileName()));
    QFile empty(dir.filePath("empty.rec"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(read.LoadFromFile(empty.fileName()));
    EXPECT_TRUE(read.IsEqual(before));

    // A save that cannot write keeps the old file.
    EXPECT_FALSE(record.SaveToFile(dir.filePath("no/such/folder/style.rec")));
}
