// What the tests of the property records share: makers of property values, reads by number, a record body written
// by hand from a field order, and the checks every table-driven record passes the same way (kinds and defaults,
// unknown numbers, range rules, clone, round trip, damaged and hostile input).
#pragma once

#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Archive.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>

// ---- values --------------------------------------------------------------------------------------------------------

// A value of one kind: the tag set, every member at its default.
inline FO_VALUE TaggedValue(int kind) {
    FO_VALUE value;
    value.m_nType = kind;
    return value;
}

inline FO_VALUE IntValue(int v) {
    FO_VALUE value = TaggedValue(FOValueKind::Int);
    value.m_nValue = v;
    return value;
}

inline FO_VALUE BoolValue(int v) {
    FO_VALUE value = TaggedValue(FOValueKind::Bool);
    value.m_bValue = v;
    return value;
}

inline FO_VALUE ColorValue(platform::COLORREF c) {
    FO_VALUE value = TaggedValue(FOValueKind::Color);
    value.m_crValue = c;
    return value;
}

inline FO_VALUE StringValue(const QString& s) {
    FO_VALUE value = TaggedValue(FOValueKind::String);
    value.m_strValue = s;
    return value;
}

// The same number in every member, so that a setter finds it whatever kind it reads.
inline FO_VALUE AnyValue(int v) {
    FO_VALUE value = IntValue(v);
    value.m_bValue = v;
    value.m_crValue = platform::COLORREF(v);
    return value;
}

template <class Record> FO_VALUE Get(const Record& record, int id) {
    FO_VALUE value;
    EXPECT_TRUE(record.GetValue(value, id)) << id;
    return value;
}

// The number of an int or Boolean property.
template <class Record> int GetInt(const Record& record, int id) {
    const FO_VALUE v = Get(record, id);
    return v.m_nType == FOValueKind::Bool ? v.m_bValue : v.m_nValue;
}

// ---- records -------------------------------------------------------------------------------------------------------

// A record body written by hand: the id, then each field of the order from the maps (0 or empty where absent), the
// numbers isString names as strings.
inline QByteArray HandWrittenFields(std::span<const int> order, bool (*isString)(int), int32_t id,
                                    const std::map<int, int32_t>& ints, const std::map<int, QString>& strings) {
    platform::Archive ar;
    ar << id;
    for (int field : order) {
        if (isString(field)) {
            const auto it = strings.find(field);
            ar << (it == strings.end() ? QString() : it->second);
        } else {
            const auto it = ints.find(field);
            ar << (it == ints.end() ? int32_t(0) : it->second);
        }
    }
    return ar.Bytes();
}

// A property's kind (FOValueKind) and default: value for Booleans, ints and colours, text for strings.
struct KindAndDefault {
    int id;
    int kind;
    int64_t value;
    const char* text = nullptr;
};

template <class Record> void ExpectKindsAndDefaults(const Record& record, std::span<const KindAndDefault> cases) {
    for (const KindAndDefault& c : cases) {
        const FO_VALUE v = Get(record, c.id);
        EXPECT_EQ(v.m_nType, c.kind) << c.id;
        switch (c.kind) {
        case FOValueKind::Bool:
            EXPECT_EQ(v.m_bValue, c.value) << c.id;
            break;
        case FOValueKind::String:
            EXPECT_EQ(v.m_strValue, QString::fromUtf8(c.text)) << c.id;
            break;
        case FOValueKind::Int:
            EXPECT_EQ(v.m_nValue, c.value) << c.id;
            break;
        default:
            EXPECT_EQ(v.m_crValue, platform::COLORREF(c.value)) << c.id;
            break;
        }
    }
}

// Numbers that are not properties of the record: refused by every entry point, the value and the record untouched.
template <class Record> void ExpectNumbersRefused(std::initializer_list<int> numbers) {
    for (int unknown : numbers) {
        FO_VALUE v = IntValue(77);
        Record r;
        EXPECT_FALSE(r.SetValue(unknown, v)) << unknown;
        EXPECT_FALSE(r.GetValue(v, unknown)) << unknown;
        EXPECT_EQ(v.m_nType, FOValueKind::Int);
        EXPECT_EQ(v.m_nValue, 77);
        EXPECT_TRUE(r.IsEqual(Record())) << unknown;
    }
}

struct RangeCase {
    int id;
    int value;
    bool taken;
};

// Each value is taken (and read back through read) or ignored with the record unchanged; SetValue returns true
// either way, as for every property the record holds.
template <class Record>
void ExpectRangeRules(const Record& start, std::span<const RangeCase> cases, FO_VALUE (*make)(int),
                      int (*read)(const Record&, int)) {
    for (const RangeCase& c : cases) {
        Record record(start);
        const Record before(record);
        EXPECT_TRUE(record.SetValue(c.id, make(c.value))) << c.id << " " << c.value;
        if (c.taken)
            EXPECT_EQ(read(record, c.id), c.value) << c.id;
        else
            EXPECT_TRUE(record.IsEqual(before)) << c.id << " " << c.value;
    }
}

// A clone is a record of the same class, equal both ways.
template <class Record> std::unique_ptr<CFOBaseProperties> ExpectEqualClone(const Record& record) {
    std::unique_ptr<CFOBaseProperties> clone = record.Clone();
    EXPECT_NE(dynamic_cast<Record*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(record));
    EXPECT_TRUE(record.IsEqual(*clone));
    return clone;
}

// Written as an object and read back: equal, every byte used, written again byte for byte; and found by its class tag
// when read as the base class.
template <class Record> void ExpectRoundTripByteForByte(const Record& record) {
    platform::Archive out;
    out.WriteObject(&record);
    platform::Archive in(out.Bytes());
    std::unique_ptr<Record> read(in.ReadObjectAs<Record>());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(read->IsEqual(record));
    platform::Archive again;
    again.WriteObject(read.get());
    EXPECT_EQ(again.Bytes(), out.Bytes());

    platform::Archive asBase(out.Bytes());
    std::unique_ptr<CFOBaseProperties> base(asBase.ReadObjectAs<CFOBaseProperties>());
    ASSERT_NE(dynamic_cast<Record*>(base.get()), nullptr);
    EXPECT_TRUE(base->IsEqual(record));
}

// The source's record cut anywhere before its last byte fails, and the target keeps every value; whole, it reads.
template <class Record> void ExpectTruncatedReadsLeaveTheTarget(const Record& source, Record target) {
    platform::Archive out;
    Record(source).Serialize(out);
    const QByteArray full = out.Bytes();

    const Record before(target);
    for (int length = 0; length < full.size(); ++length) {
        platform::Archive in(full.left(length));
        EXPECT_THROW(target.Serialize(in), platform::ArchiveException) << length;
        ASSERT_TRUE(target.IsEqual(before)) << length;
    }
    platform::Archive in(full);
    target.Serialize(in);
    EXPECT_TRUE(target.IsEqual(source));
}

// A good record whose string at byte stringAt (an empty Unicode string, 4 bytes) is replaced by a length far beyond
// the data, in each of the length forms: the read fails and the target keeps every value.
template <class Record> void ExpectHugeStringLengthsFail(const QByteArray& good, int stringAt, const Record& start) {
    const QByteArray lengths[] = {
        QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFE\xFF\xFF\x7F", 10), // 32-bit length
        QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10), // 64-bit marker
        QByteArray("\xFF\xFE\xFF\xFF\xFD\xFF", 6),                  // 16-bit length
        QByteArray("\xFE", 1),                                      // single-byte length
    };
    for (const QByteArray& length : lengths) {
        const QByteArray bytes = good.left(stringAt) + length + good.mid(stringAt + 4);
        Record record(start);
        platform::Archive in(bytes);
        EXPECT_THROW(record.Serialize(in), platform::ArchiveException) << length.toHex().constData();
        EXPECT_TRUE(record.IsEqual(start)) << length.toHex().constData();
    }
}

// A record of another class where an Expected is asked for is refused by class.
template <class Expected> void ExpectRefusedByClass(const CFOBaseProperties& other) {
    platform::Archive out;
    out.WriteObject(&other);
    platform::Archive in(out.Bytes());
    try {
        in.ReadObjectAs<Expected>();
        ADD_FAILURE() << "read a " << other.GetRuntimeClass()->className << " as " << Expected::classInfo.className;
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.cause(), platform::ArchiveException::BadClass);
    }
}
