// Property values, the date-time form they carry, and the version record.
#include "annotation/shapes/FO_VALUE.h"
#include "annotation/shapes/FODateTime.h"
#include "annotation/shapes/FOVERSION.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Builds a value under the given tag and lets the callback set the member that tag selects; every
// other member keeps its default (tag 0, BOOL 1, the current time), which several rows rely on.
FO_VALUE Tagged(int tag, const std::function<void(FO_VALUE&)>& set) {
    FO_VALUE v;
    v.m_nType = tag;
    set(v);
    return v;
}

// One row of the table: receiver.IsEqual(other) must give equal, and name labels the row when it
// fails.
struct EqualCase {
    const char* name;
    FO_VALUE receiver;
    FO_VALUE other;
    bool equal;
};

} // namespace

// Every numeric edge of the comparison in one table: the receiver's tag alone picks the member, numbers compare as
// numbers, and a tag outside 0..7 is equal to nothing.
TEST(FO_VALUE, IsEqualUnderTheReceiversTag) {
    // NaN is unequal to itself as a number, so rows with NaN on both sides expect false.
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    // Both values keep tag 0, so only m_bValue (1 on each) is compared, and the different dates do
    // not matter.
    FO_VALUE otherDate;
    otherDate.m_dtValue = FODateTime(1.5, FODateTime::Valid);

    const EqualCase cases[] = {
        {"defaults, dates ignored under tag 0", FO_VALUE(), otherDate, true},
        {"BOOL 1 and 2 differ", FO_VALUE(), Tagged(0, [](FO_VALUE& v) { v.m_bValue = 2; }), false},
        {"BOOL 0 and 0", Tagged(0, [](FO_VALUE& v) { v.m_bValue = 0; }), Tagged(0, [](FO_VALUE& v) { v.m_bValue = 0; }),
         true},
        {"string case-sensitive", Tagged(1, [](FO_VALUE& v) { v.m_strValue = "Tahoma"; }),
         Tagged(1, [](FO_VALUE& v) { v.m_strValue = "tahoma"; }), false},
        {"string equal", Tagged(1, [](FO_VALUE& v) { v.m_strValue = QString::fromUtf8("Ünï"); }),
         Tagged(1, [](FO_VALUE& v) { v.m_strValue = QString::fromUtf8("Ünï"); }), true},
        {"null and empty string", Tagged(1, [](FO_VALUE& v) { v.m_strValue = QString(); }),
         Tagged(1, [](FO_VALUE& v) { v.m_strValue = QString(""); }), true},
        {"int min", Tagged(2, [](FO_VALUE& v) { v.m_nValue = INT32_MIN; }),
         Tagged(2, [](FO_VALUE& v) { v.m_nValue = INT32_MIN; }), true},
        {"int -1 and dword max", Tagged(2, [](FO_VALUE& v) { v.m_nValue = -1; }),
         Tagged(5, [](FO_VALUE& v) { v.m_dwValue = 0xFFFFFFFFu; }), false},
        {"float -0 equals 0", Tagged(3, [](FO_VALUE& v) { v.m_fValue = -0.0f; }),
         Tagged(3, [](FO_VALUE& v) { v.m_fValue = 0.0f; }), true},
        {"float NaN equals nothing", Tagged(3, [&](FO_VALUE& v) { v.m_fValue = nanF; }),
         Tagged(3, [&](FO_VALUE& v) { v.m_fValue = nanF; }), false},
        {"float 0.02 exactly", Tagged(3, [](FO_VALUE& v) { v.m_fValue = 0.02f; }),
         Tagged(3, [](FO_VALUE& v) { v.m_fValue = float(0.02); }), true},
        {"double compared exactly", Tagged(4, [](FO_VALUE& v) { v.m_dValue = 0.1 + 0.2; }),
         Tagged(4, [](FO_VALUE& v) { v.m_dValue = 0.3; }), false},
        {"double NaN", Tagged(4, [&](FO_VALUE& v) { v.m_dValue = nanD; }),
         Tagged(4, [&](FO_VALUE& v) { v.m_dValue = nanD; }), false},
        {"dword max", Tagged(5, [](FO_VALUE& v) { v.m_dwValue = 0xFFFFFFFFu; }),
         Tagged(5, [](FO_VALUE& v) { v.m_dwValue = 0xFFFFFFFFu; }), true},
        {"date same value, other status",
         Tagged(6, [](FO_VALUE& v) { v.m_dtValue = FODateTime(2.0, FODateTime::Valid); }),
         Tagged(6, [](FO_VALUE& v) { v.m_dtValue = FODateTime(2.0, FODateTime::Invalid); }), false},
        {"date equal", Tagged(6, [](FO_VALUE& v) { v.m_dtValue = FODateTime(-1.25, FODateTime::Valid); }),
         Tagged(6, [](FO_VALUE& v) { v.m_dtValue = FODateTime(-1.25, FODateTime::Valid); }), true},
        {"colour high byte counts", Tagged(7, [](FO_VALUE& v) { v.m_crValue = 0x01000000; }),
         Tagged(7, [](FO_VALUE& v) { v.m_crValue = 0; }), false},
        {"receiver tag int, other tagged colour", Tagged(2, [](FO_VALUE& v) { v.m_nValue = 5; }),
         Tagged(7,
                [](FO_VALUE& v) {
                    // The receiver's tag 2 compares m_nValue (5 and 5), and this value's own tag 7
                    // and colour are ignored, so the row expects equal. In the next row the
                    // receiver's tag 7 compares its colour 9 with this default colour 0.
                    v.m_nValue = 5;
                    v.m_crValue = 9;
                }),
         true},
        {"receiver tag colour, other tagged int", Tagged(7, [](FO_VALUE& v) { v.m_crValue = 9; }),
         Tagged(2, [](FO_VALUE& v) { v.m_nValue = 9; }), false},
        {"tag 8", Tagged(8, [](FO_VALUE&) {}), Tagged(8, [](FO_VALUE&) {}), false},
        {"tag -1", Tagged(-1, [](FO_VALUE&) {}), Tagged(-1, [](FO_VALUE&) {}), false},
    };
    // Each row is reported under its name, so one failing row does not hide the others.
    for (const EqualCase& c : cases)
        EXPECT_EQ(c.receiver.IsEqual(c.other), c.equal) << c.name;

    // A tag outside 0..7 is unequal even to the value itself.
    const FO_VALUE eight = Tagged(8, [](FO_VALUE&) {});
    EXPECT_FALSE(eight.IsEqual(eight));
}

// A default value is tag 0 with BOOL 1, all numbers zero, an empty string, and a date stamped at
// construction without milliseconds.
TEST(FO_VALUE, DefaultIsTrueBoolWithTheCurrentTimeInWholeSeconds) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const FO_VALUE v;
    EXPECT_EQ(v.m_nType, 0);
    EXPECT_EQ(v.m_bValue, 1);
    EXPECT_TRUE(v.m_strValue.isEmpty());
    EXPECT_EQ(v.m_nValue, 0);
    EXPECT_EQ(v.m_fValue, 0.0f);
    EXPECT_EQ(v.m_dValue, 0.0);
    EXPECT_EQ(v.m_dwValue, 0u);
    EXPECT_EQ(v.m_crValue, 0u);
    const QDateTime stamp = v.m_dtValue.ToDateTime();
    ASSERT_TRUE(stamp.isValid());
    EXPECT_EQ(stamp.time().msec(), 0);
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, QDateTime::currentDateTime());
}

TEST(FO_VALUE, CopyTakesEveryMemberAndTheTag) {
    FO_VALUE from;
    from.m_bValue = 0;
    from.m_strValue = "text";
    from.m_nValue = -7;
    from.m_fValue = 1.5f;
    from.m_dValue = -2.25;
    from.m_dwValue = 0xDEADBEEF;
    from.m_dtValue = FODateTime(3.5, FODateTime::Null);
    from.m_crValue = 0x123456;
    from.m_nType = 5;
    FO_VALUE to;
    // Copy returns the receiver itself, so calls can be chained.
    EXPECT_EQ(&to.Copy(from), &to);
    {
        const FO_VALUE* v = &to;
        EXPECT_EQ(v->m_bValue, 0);
        EXPECT_EQ(v->m_strValue, "text");
        EXPECT_EQ(v->m_nValue, -7);
        EXPECT_EQ(v->m_fValue, 1.5f);
        EXPECT_EQ(v->m_dValue, -2.25);
        EXPECT_EQ(v->m_dwValue, 0xDEADBEEFu);
        EXPECT_TRUE(v->m_dtValue == FODateTime(3.5, FODateTime::Null));
        EXPECT_EQ(v->m_crValue, 0x123456u);
        EXPECT_EQ(v->m_nType, 5);
    }
    // Each tag from 0 to 7 selects one member, so copying under every tag checks that IsEqual sees
    // each copied member as equal. This includes tag 6 with a Null-status date.
    for (int tag = 0; tag <= 7; ++tag) {
        FO_VALUE a(from);
        a.m_nType = tag;
        FO_VALUE b;
        b.Copy(a);
        EXPECT_TRUE(b.IsEqual(a)) << tag;
    }
}

// Days since 30 December 1899; before it the integer part counts back while the fraction still adds time of day.
TEST(FODateTime, ConvertsBothWaysAroundTheEpoch) {
    struct Case {
        QDateTime when;
        double dt;
    };
    // Worked cases: 1900-01-01 12:00 is two days past the epoch plus half a day, giving 2.5.
    // 1899-12-29 06:00 gives -1.25, because the integer part -1 goes back one day and the fraction
    // .25 adds six hours. It is not -0.75.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},  {QDateTime(QDate(1899, 12, 30), QTime(18, 0)), 0.75},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},   {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(0, 0)), -2.0},
    };
    for (const Case& c : cases) {
        const FODateTime d = FODateTime::FromDateTime(c.when);
        EXPECT_EQ(d.m_status, FODateTime::Valid);
        EXPECT_DOUBLE_EQ(d.m_dt, c.dt) << c.when.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d.ToDateTime(), c.when) << c.dt;
    }
    // An invalid QDateTime converts to Invalid status rather than to a number.
    EXPECT_EQ(FODateTime::FromDateTime(QDateTime()).m_status, FODateTime::Invalid);
    // Null status yields no date whatever m_dt holds.
    EXPECT_FALSE(FODateTime(1.0, FODateTime::Null).ToDateTime().isValid());
    // Values beyond the representable date range, whether infinite or huge, give an invalid
    // QDateTime instead of a wrapped date.
    EXPECT_FALSE(FODateTime(std::numeric_limits<double>::infinity(), FODateTime::Valid).ToDateTime().isValid());
    EXPECT_FALSE(FODateTime(1e300, FODateTime::Valid).ToDateTime().isValid());
}

// A default FOVERSION holds version 7 and sub-version 0.02f, and the same Serialize call writes or
// reads depending on the archive.
TEST(FOVERSION, StoresEightBytesAndReadsThemBackBitForBit) {
    FOVERSION version;
    platform::Archive out;
    version.Serialize(out);
    const QByteArray expected("\x07\x00\x00\x00\x0A\xD7\xA3\x3C", 8);
    EXPECT_EQ(out.Bytes(), expected);

    FOVERSION read;
    // The members are cleared first, so the values checked afterwards can only have come from the
    // read.
    read.m_nVersion = 0;
    read.m_fSubVersion = 0.0f;
    platform::Archive in(out.Bytes());
    read.Serialize(in);
    EXPECT_EQ(read.m_nVersion, 7);
    uint32_t bits = 0;
    // Comparing raw bits makes the read exact to the bit, not merely numerically close.
    std::memcpy(&bits, &read.m_fSubVersion, sizeof bits);
    EXPECT_EQ(bits, 0x3CA3D70Au);
    // Nothing is left over, so the record is exactly eight bytes long.
    EXPECT_EQ(in.Remaining(), 0);

    FOVERSION copy;
    copy.m_nVersion = 1;
    EXPECT_EQ(&copy.Copy(read), &copy);
    EXPECT_EQ(copy.m_nVersion, 7);
    EXPECT_EQ(copy.m_fSubVersion, 0.02f);
}

// Every prefix shorter than eight bytes must throw and leave both members at their defaults.
TEST(FOVERSION, ShortRecordThrowsAndLeavesTheMembers) {
    // The full record reads as version 8 and sub-version 1.0f.
    const QByteArray full("\x08\x00\x00\x00\x00\x00\x80\x3F", 8);
    for (int length = 0; length < full.size(); ++length) {
        FOVERSION v;
        platform::Archive in(full.left(length));
        EXPECT_THROW(v.Serialize(in), platform::ArchiveException) << length;
        // At length 4 a whole int32 8 is present, yet the version stays 7, so nothing is stored
        // until the entire record has been read.
        EXPECT_EQ(v.m_nVersion, 7) << length;
        EXPECT_EQ(v.m_fSubVersion, 0.02f) << length;
    }
    FOVERSION v;
    platform::Archive in(full);
    v.Serialize(in);
    EXPECT_EQ(v.m_nVersion, 8);
    EXPECT_EQ(v.m_fSubVersion, 1.0f);
}
