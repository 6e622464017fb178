/*
 * Exercises the binary archive that stores primitives, strings, counts and object graphs and reads
 * them back, checking the exact bytes written and how malformed input is refused. Small test
 * classes each count their live instances in one shared counter. They are written through Stored
 * into a fresh archive and read again from its bytes, and class names and objects are entered into
 * tables so that later occurrences become back-references. FailCause turns an expected
 * ArchiveException into its cause. The fixture's TearDown requires the live count to be zero after
 * every test, so a read that leaks or frees a partly built object twice shows up.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::Archive;
using platform::ArchiveException;
using platform::RuntimeClass;
using platform::SerializableObject;

namespace {

int g_alive = 0;  // live test objects, to see that failed reads leave nothing behind

// A node with a value, an owned child (when it was new in the stream) and a reference that it does not own.
class CTestNode : public SerializableObject {
    ORV_DECLARE_SERIAL(CTestNode)
public:
    CTestNode() { ++g_alive; }
    ~CTestNode() override {
        if (m_ownsChild)
            delete m_child;
        --g_alive;
    }
    // Stored and loaded fields must follow the same order (value, then child, then reference),
    // since the reader takes them back in the order they appear in the stream.
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            ar.WriteObject(m_child);
            ar.WriteObject(m_ref);
        } else {
            ar >> m_value;
            bool created = false;
            // created tells whether the child was new in the stream. Only then did this read
            // allocate it, so only then does this node delete it; a child that came as a
            // back-reference is left to the object that first received it.
            m_child = ar.ReadObjectAs<CTestNode>(&created);
            m_ownsChild = created;
            // Passing no class accepts a reference of any registered class.
            m_ref = ar.ReadObject(nullptr);
        }
    }
    int32_t m_value = 0;
    CTestNode* m_child = nullptr;
    bool m_ownsChild = false;
    SerializableObject* m_ref = nullptr;
};
// Schema 1 and no base class; readers compare a stored schema against this one.
ORV_IMPLEMENT_SERIAL(CTestNode, nullptr, 1)

class CTestEmpty : public SerializableObject {
    ORV_DECLARE_SERIAL(CTestEmpty)
public:
    CTestEmpty() { ++g_alive; }
    ~CTestEmpty() override { --g_alive; }
};
ORV_IMPLEMENT_SERIAL(CTestEmpty, nullptr, 1)

class CTestFar : public SerializableObject {
    ORV_DECLARE_SERIAL(CTestFar)
public:
    CTestFar() { ++g_alive; }
    ~CTestFar() override { --g_alive; }
};
ORV_IMPLEMENT_SERIAL(CTestFar, nullptr, 7)

// Versionable: accepts other stored schemas and records the one it was given.
class CTestVersioned : public SerializableObject {
    ORV_DECLARE_SERIAL(CTestVersioned)
public:
    CTestVersioned() { ++g_alive; }
    ~CTestVersioned() override { --g_alive; }
    void Serialize(Archive& ar) override {
        // Storing writes no fields. Loading only captures the schema the stream gave for this
        // class, which GetObjectSchema reports while Serialize runs.
        if (ar.IsLoading())
            m_schema = ar.GetObjectSchema();
    }
    uint32_t m_schema = 0;
};
// With the high bit set the class accepts other stored schemas instead of refusing them; the
// writer stores 2, without that bit.
ORV_IMPLEMENT_SERIAL(CTestVersioned, nullptr, 0x80000002u)

class CTestShape : public SerializableObject {
    ORV_DECLARE_ABSTRACT(CTestShape)
public:
    virtual int Kind() const = 0;
};
ORV_IMPLEMENT_ABSTRACT(CTestShape, nullptr, 3)

class CTestBox : public CTestShape {
    ORV_DECLARE_SERIAL(CTestBox)
public:
    CTestBox() { ++g_alive; }
    ~CTestBox() override { --g_alive; }
    int Kind() const override { return 1; }
};
// Naming CTestShape as the base is what lets ReadObjectAs<CTestShape> accept a stored box.
ORV_IMPLEMENT_SERIAL(CTestBox, &CTestShape::classInfo, 3)

// Defined without the static registration: only a reader asking for it by class registers it.
class CTestLate : public SerializableObject {
    ORV_DECLARE_SERIAL(CTestLate)
};
// Written by hand instead of with the implement macro, so classInfo exists but is not registered
// until a reader asks for this class.
platform::SerializableObject* CTestLate::CreateObject() { return new CTestLate; }
const platform::RuntimeClass CTestLate::classInfo{"CTestLate", 1, nullptr, &CTestLate::CreateObject};

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Writes through a fresh storing archive and returns exactly the bytes it produced.
QByteArray Stored(const std::function<void(Archive&)>& write) {
    Archive ar;
    write(ar);
    return ar.Bytes();
}

// Runs a read that must fail; returns the cause.
ArchiveException::Cause FailCause(const std::function<void()>& read) {
    // A read that returns normally records a test failure, and Generic is returned.
    try {
        read();
    } catch (const ArchiveException& e) {
        return e.cause();
    }
    ADD_FAILURE() << "no exception";
    return ArchiveException::Generic;
}

class ArchiveTest : public ::testing::Test {
protected:
    // Each test must end with every counted object destroyed exactly once.
    void TearDown() override { EXPECT_EQ(g_alive, 0) << "objects leaked or destroyed twice"; }
};

TEST_F(ArchiveTest, StringLengthForms) {
    const struct {
        qsizetype length;
        const char* prefix;
    } cases[] = {
        {0, "fffeff00"},
        {254, "fffefffe"},
        {255, "fffeffffff00"},
        {0xFFFD, "fffeffffFDFF"},
        {0xFFFE, "fffeffffffffFEFF0000"},
        {0x12345, "fffeffffffff45230100"},
    };
    for (const auto& c : cases) {
        // Each U+00E9 is written as two bytes. That is why the size is the prefix plus twice the
        // length, and why the first character after the prefix can be checked on its own.
        const QString s(c.length, QChar(u'\u00e9'));
        const QByteArray bytes = Stored([&](Archive& ar) { ar << s; });
        const QByteArray prefix = Hex(c.prefix);
        ASSERT_EQ(bytes.size(), prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ(bytes.left(prefix.size()), prefix) << c.length;
        if (c.length > 0) {
            EXPECT_EQ(bytes.mid(prefix.size(), 2), Hex("e900"));
        }
        Archive in(bytes);
        QString back;
        in >> back;
        EXPECT_EQ(back, s);
        // Nothing left over shows that the reader took the length form exactly as the writer
        // produced it.
        EXPECT_EQ(in.Remaining(), 0);
    }
}

TEST_F(ArchiveTest, ReadsSingleByteStringsAsWindows1252) {
    const struct {
        const char* bytes;
        QString text;
    } cases[] = {
        {"03806162", QStringLiteral(u"\u20ACab")},
        {"05e99f8199ff", QStringLiteral(u"\u00e9\u0178\u0081\u2122\u00ff")},
        {"00", QString()},
        // Long single-byte form: 0xFF then a uint16 length.
        {"ff0300414243", QStringLiteral("ABC")},
        // Unicode tag, then a length in the uint16 form.
        {"fffeffff0300410042004300", QStringLiteral("ABC")},
    };
    // Every case must be read to its last byte, so each length form is consumed in full.
    for (const auto& c : cases) {
        Archive in(Hex(c.bytes));
        QString s;
        in >> s;
        EXPECT_EQ(s, c.text) << c.bytes;
        EXPECT_EQ(in.Remaining(), 0) << c.bytes;
    }
}

TEST_F(ArchiveTest, CountForms) {
    const struct {
        uint32_t count;
        const char* bytes;
    } cases[] = {
        {0, "0000"},
        {0xFFFE, "feff"},
        {0xFFFF, "ffffffff0000"},
        {0x12345, "ffff45230100"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Stored([&](Archive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, Hex(c.bytes)) << c.count;
        // Padding with count zero bytes keeps the data left at least as large as the count, so the
        // bound on what remains does not reject it.
        Archive in(bytes + QByteArray(qsizetype(c.count), '\0'));
        EXPECT_EQ(in.ReadCount(), c.count);
    }
    // A count is bounded by what is left for its elements.
    Archive in(Hex("0a00") + QByteArray(79, '\0'));
    // Ten elements of 8 bytes need 80 bytes. With 79 left the count is refused; with 80 it is
    // returned.
    EXPECT_EQ(FailCause([&] { in.ReadCount(8); }), ArchiveException::BadLength);
    Archive fits(Hex("0a00") + QByteArray(80, '\0'));
    EXPECT_EQ(fits.ReadCount(8), 10u);
    // The 64-bit form is refused.
    Archive wide(Hex("ffffffffffff") + QByteArray(16, '\0'));
    EXPECT_EQ(FailCause([&] { wide.ReadCount(); }), ArchiveException::BadLength);
}

TEST_F(ArchiveTest, PrimitivesAreLittleEndian) {
    const QByteArray bytes = Stored([](Archive& ar) {
        ar << uint8_t(0x01) << uint16_t(0x0203) << int32_t(-2) << uint64_t(0x0102030405060708ull) << 1.0f << 2.0;
    });
    EXPECT_EQ(bytes, Hex("010302feffffff0807060504030201"
                         "0000803f"
                         "0000000000000040"));
    Archive in(bytes);
    uint8_t a;
    uint16_t b;
    int32_t c;
    uint64_t d;
    float e;
    double f;
    in >> a >> b >> c >> d >> e >> f;
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 0x0102030405060708ull);
    EXPECT_EQ(f, 2.0);
    // Every byte has already been consumed, so even a one-byte read reaches the end.
    EXPECT_EQ(FailCause([&] { in >> a; }), ArchiveException::EndOfFile);
}

// The storing archive keeps room ahead of what it wrote: Bytes shows exactly the bytes written, also when asked
// between writes and after the room grew many times, and a copy taken earlier stays as it was.
TEST_F(ArchiveTest, BytesAreExactlyWhatWasWrittenAtEveryStep) {
    Archive out;
    EXPECT_TRUE(out.Bytes().isEmpty());
    out << uint8_t(0x7F);
    const QByteArray first = out.Bytes();
    EXPECT_EQ(first, Hex("7f"));
    // expected mirrors each write in order and is compared with Bytes midway and at the end.
    QByteArray expected = first;
    const QString text(300, QChar(0x263A));
    out << text;
    // A length of 300 lies in the range that StringLengthForms shows using this prefix form; two
    // bytes per character follow.
    expected += Hex("fffeffff2c01");
    for (int i = 0; i < 300; ++i)
        expected += Hex("3a26");
    for (int32_t i = 0; i < 20000; ++i) {
        out << i;
        const char le[4] = {char(i & 0xFF), char((i >> 8) & 0xFF), char((i >> 16) & 0xFF), char((i >> 24) & 0xFF)};
        expected.append(le, 4);
        if (i == 1000) {
            EXPECT_EQ(out.Bytes(), expected);
        }
    }
    EXPECT_EQ(out.Bytes(), expected);
    // first was taken after one byte and must not change as the archive's room grows.
    EXPECT_EQ(first, Hex("7f"));
    Archive in(out.Bytes());
    uint8_t b = 0;
    QString back;
    in >> b >> back;
    EXPECT_EQ(back, text);
}

// Room made ahead (too little and too much) and runs written straight into it leave the same bytes as single writes,
// and bytes handed out before stay as they were.
TEST_F(ArchiveTest, ReservedRoomAndRunsWriteTheSameBytes) {
    // No reserve, less room than the run needs, and far more room must all give the same bytes.
    for (const qsizetype reserve : {qsizetype(0), qsizetype(10), qsizetype(1 << 16)}) {
        Archive out;
        QByteArray expected;
        out << uint16_t(0xBEEF);
        expected += Hex("efbe");
        const QByteArray handedOut = out.Bytes();
        out.Reserve(reserve);
        for (int32_t i = 0; i < 3000; ++i) {
            // Extend gives 8 bytes of room at the current end, and the test fills them directly.
            unsigned char* p = out.Extend(8);
            qToLittleEndian<int32_t>(i, p);
            qToLittleEndian<int32_t>(-i, p + 4);
            out << uint8_t(i);
            // For i = 1 this is 01 00 00 00, then -1 as ff ff ff ff, then the byte 01. Below 3000
            // the top two bytes of i are zero, and those of -i are 0xFF whenever i is nonzero.
            const char le[9] = {char(i & 0xFF),    char((i >> 8) & 0xFF),  char(0), char(0),
                                char(-i & 0xFF),   char((-i >> 8) & 0xFF), char(i ? 0xFF : 0),
                                char(i ? 0xFF : 0), char(i & 0xFF)};
            expected.append(le, 9);
        }
        EXPECT_EQ(out.Bytes(), expected) << "reserved " << reserve;
        EXPECT_EQ(handedOut, Hex("efbe"));
    }
}

TEST_F(ArchiveTest, ObjectsWithClassAndObjectBackReferences) {
    // a -> child b; b refers back to a; a refers to b. Indices: class 1, a 2, b 3.
    auto a = std::make_unique<CTestNode>();
    auto b = std::make_unique<CTestNode>();
    a->m_value = 0x11;
    a->m_child = b.get();
    a->m_ref = b.get();
    b->m_value = 0x22;
    b->m_ref = a.get();
    const QByteArray bytes = Stored([&](Archive& ar) {
        ar.WriteObject(a.get());
        ar.WriteObject(nullptr);
        ar.WriteObject(b.get());
    });
    EXPECT_EQ(bytes, Hex("ffff" "0100" "0900") + "CTestNode" +
                         Hex("11000000"
                             "0180" "22000000" "0000" "0200"  // b: class back-ref, value, no child, ref a
                             "0300"                           // a's ref: object b
                             "0000"                           // null
                             "0300"));                        // b again

    Archive in(bytes);
    bool created = false;
    // ra owns the root. Its destructor deletes the child because m_ownsChild was set, so TearDown
    // sees both read nodes freed.
    std::unique_ptr<CTestNode> ra(in.ReadObjectAs<CTestNode>(&created));
    EXPECT_TRUE(created);
    ASSERT_TRUE(ra && ra->m_child);
    EXPECT_EQ(ra->m_value, 0x11);
    EXPECT_TRUE(ra->m_ownsChild);
    EXPECT_EQ(ra->m_child->m_value, 0x22);
    EXPECT_EQ(ra->m_child->m_ref, ra.get());
    EXPECT_EQ(ra->m_ref, ra->m_child);
    EXPECT_EQ(in.ReadObject(nullptr), nullptr);
    // The third object is a back-reference to the child already read, so nothing is created and
    // the same pointer comes back.
    EXPECT_EQ(in.ReadObject(&CTestNode::classInfo, &created), ra->m_child);
    EXPECT_FALSE(created);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST_F(ArchiveTest, BigTagsPastTheSmallIndexRange) {
    // Class CTestEmpty takes index 1, its objects 2..0x7FFE; CTestFar then gets index 0x7FFF (first big class tag)
    // and its object 0x8000 (big object tag).
    std::vector<std::unique_ptr<CTestEmpty>> empties(0x7FFD);
    for (auto& e : empties)
        e = std::make_unique<CTestEmpty>();
    CTestFar f1, f2;
    const QByteArray bytes = Stored([&](Archive& ar) {
        for (auto& e : empties)
            ar.WriteObject(e.get());
        ar.WriteObject(&f1);
        ar.WriteObject(&f2);
        ar.WriteObject(&f1);
        ar.WriteObject(empties.back().get());
    });
    const QByteArray tail = Hex("ffff0700" "0800") + "CTestFar" +
                            Hex("ff7f" "ff7f0080"   // f2: big class back-reference to 0x7FFF
                                "ff7f" "00800000"   // f1 again: big object back-reference to 0x8000
                                "fe7f");            // last empty: index 0x7FFE still small
    // Only the tail is compared; the bytes before it repeat the CTestEmpty entries.
    EXPECT_TRUE(bytes.endsWith(tail));

    Archive in(bytes);
    std::vector<std::unique_ptr<SerializableObject>> owned;
    for (size_t i = 0; i < empties.size(); ++i)
        owned.emplace_back(in.ReadObjectAs<CTestEmpty>());
    owned.emplace_back(in.ReadObject(nullptr));
    owned.emplace_back(in.ReadObject(&CTestFar::classInfo));
    // Two distinct CTestFar objects must be created, though the second arrives through a big class
    // back-reference.
    EXPECT_NE(owned[owned.size() - 1], owned[owned.size() - 2]);
    EXPECT_EQ(in.ReadObject(nullptr), owned[owned.size() - 2].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned[empties.size() - 1].get());
    EXPECT_EQ(in.Remaining(), 0);
}

TEST_F(ArchiveTest, ClassChecksOnRead) {
    CTestEmpty empty;
    const QByteArray emptyBytes = Stored([&](Archive& ar) { ar.WriteObject(&empty); });
    // Wrong class for a new object.
    EXPECT_EQ(FailCause([&] {
                  Archive in(emptyBytes);
                  in.ReadObjectAs<CTestNode>();
              }),
              ArchiveException::BadClass);
    // Wrong class for a back-referenced object.
    const QByteArray twice = Stored([&](Archive& ar) {
        ar.WriteObject(&empty);
        ar.WriteObject(&empty);
    });
    EXPECT_EQ(FailCause([&] {
                  Archive in(twice);
                  // The first object is read and kept so that the second arrives as an object
                  // back-reference, whose class is checked as well.
                  std::unique_ptr<SerializableObject> first(in.ReadObject(nullptr));
                  in.ReadObjectAs<CTestNode>();
              }),
              ArchiveException::BadClass);
    // A derived class satisfies an abstract base; the abstract class itself cannot be created by name.
    CTestBox box;
    {
        Archive in(Stored([&](Archive& ar) { ar.WriteObject(&box); }));
        std::unique_ptr<CTestShape> shape(in.ReadObjectAs<CTestShape>());
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->Kind(), 1);
    }
    // Registered so that the name is known and the failure comes from the class being abstract,
    // not from an unknown name.
    platform::ClassRegistry::Register(&CTestShape::classInfo);
    EXPECT_EQ(FailCause([&] {
                  Archive in(Hex("ffff03000a00") + "CTestShape");
                  in.ReadObject(nullptr);
              }),
              ArchiveException::BadClass);
    // Unknown class name.
    EXPECT_EQ(FailCause([&] {
                  Archive in(Hex("ffff01000500") + "CNope");
                  in.ReadObject(nullptr);
              }),
              ArchiveException::BadClass);
    // A schema other than the registered one, for a class that is not versionable.
    EXPECT_EQ(FailCause([&] {
                  Archive in(Hex("ffff02000a00") + "CTestEmpty");
                  in.ReadObject(nullptr);
              }),
              ArchiveException::BadSchema);
}

TEST_F(ArchiveTest, VersionableClassReportsStoredSchema) {
    const QByteArray stored1 = Hex("ffff01000e00") + "CTestVersioned" + Hex("0180");
    Archive in(stored1);
    // Outside any object's Serialize the schema reads as all ones.
    EXPECT_EQ(in.GetObjectSchema(), 0xFFFFFFFFu);
    std::unique_ptr<CTestVersioned> a(in.ReadObjectAs<CTestVersioned>());
    std::unique_ptr<CTestVersioned> b(in.ReadObjectAs<CTestVersioned>());
    EXPECT_EQ(a->m_schema, 1u);
    // The second object comes through a class back-reference, yet it still receives the schema
    // stored with the class.
    EXPECT_EQ(b->m_schema, 1u);  // remembered for the class
    EXPECT_EQ(in.GetObjectSchema(), 0xFFFFFFFFu);

    CTestVersioned v;
    Archive in2(Stored([&](Archive& ar) {
        ar.WriteObject(&v);
        ar.WriteObject(&v);
    }));
    EXPECT_EQ(in2.Bytes().mid(2, 2), Hex("0200"));  // schema written without the versionable bit
    std::unique_ptr<CTestVersioned> c(in2.ReadObjectAs<CTestVersioned>());
    // The loading object sees 2, the stored schema, although the class is registered with the
    // versionable bit set.
    EXPECT_EQ(c->m_schema, 2u);
}

TEST_F(ArchiveTest, ReaderRegistersTheClassItAsksFor) {
    // Absent before any use, which shows that CTestLate is not registered when the program starts.
    EXPECT_EQ(platform::ClassRegistry::Find("CTestLate"), nullptr);
    CTestLate late;
    const QByteArray bytes = Stored([&](Archive& ar) { ar.WriteObject(&late); });
    // Reading with no expected class cannot resolve the name while nothing has registered
    // CTestLate.
    EXPECT_EQ(FailCause([&] {
                  Archive in(bytes);
                  in.ReadObject(nullptr);
              }),
              ArchiveException::BadClass);
    Archive in(bytes);
    // Asking for CTestLate by class registers it before the name is looked up, so the same bytes
    // now read.
    std::unique_ptr<CTestLate> back(in.ReadObjectAs<CTestLate>());
    EXPECT_TRUE(back);
    EXPECT_EQ(platform::ClassRegistry::Find("CTestLate"), &CTestLate::classInfo);
    // Another class under a taken name is refused; the first stays.
    static const RuntimeClass impostor{"CTestLate", 1, nullptr, nullptr};
    EXPECT_FALSE(platform::ClassRegistry::Register(&impostor));
    // Registering the same class again succeeds and changes nothing.
    EXPECT_TRUE(platform::ClassRegistry::Register(&CTestLate::classInfo));
    EXPECT_EQ(platform::ClassRegistry::Find("CTestLate"), &CTestLate::classInfo);
}

// Every prefix of a stream with nested, back-referenced objects fails cleanly and leaves no object behind.
TEST_F(ArchiveTest, TruncatedObjectStreamsFailWithoutLeaks) {
    CTestNode a, b, c;
    a.m_child = &b;
    b.m_child = &c;
    c.m_ref = &a;
    a.m_ref = &c;
    const QByteArray bytes = Stored([&](Archive& ar) { ar.WriteObject(&a); });
    a.m_child = b.m_child = nullptr;
    // Every strict prefix, from empty to one byte short, must fail at the end of the data.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        Archive in(bytes.left(n));
        EXPECT_EQ(FailCause([&] { delete in.ReadObject(nullptr); }), ArchiveException::EndOfFile) << n;
        // Only a, b and c remain alive: whatever a failed read built, nested children included,
        // has been destroyed.
        EXPECT_EQ(g_alive, 3) << n;
    }
    Archive in(bytes);
    delete in.ReadObject(nullptr);
    EXPECT_EQ(g_alive, 3);
}

TEST_F(ArchiveTest, HostileInputsFailCleanly) {
    // One node, then 2000 nodes each nested as the previous one's child through a class
    // back-reference, with none of them ever completed.
    QByteArray deep = Hex("ffff01000900") + "CTestNode" + Hex("00000000");
    for (int i = 0; i < 2000; ++i)
        deep += Hex("0180" "00000000");
    const struct {
        const char* name;
        QByteArray bytes;
        ArchiveException::Cause cause;
    } cases[] = {
        {"empty", QByteArray(), ArchiveException::EndOfFile},
        {"class back-ref with an empty table", Hex("0180"), ArchiveException::BadIndex},
        {"object back-ref never read", Hex("0500"), ArchiveException::BadIndex},
        {"big class index", Hex("ff7fffffffff"), ArchiveException::BadIndex},
        {"big object index", Hex("ff7f00000010"), ArchiveException::BadIndex},
        {"child refers to a class entry", Hex("ffff01000900") + "CTestNode" + Hex("00000000" "0100"),
         ArchiveException::BadIndex},
        {"new object under an object index", Hex("ffff01000900") + "CTestNode" + Hex("00000000" "0280"),
         ArchiveException::BadIndex},
        {"class name of 64 characters", Hex("ffff01004000") + QByteArray(64, 'C'), ArchiveException::BadClass},
        {"class name cut short", Hex("ffff01000900") + "CTest", ArchiveException::EndOfFile},
        {"nesting without end", deep, ArchiveException::BadLength},
        {"node cut after its value", Hex("ffff01000900") + "CTestNode" + Hex("00000000"), ArchiveException::EndOfFile},
    };
    for (const auto& c : cases) {
        Archive in(c.bytes);
        // delete covers a read that succeeds against expectation; after each case no counted
        // object may remain.
        EXPECT_EQ(FailCause([&] { delete in.ReadObject(nullptr); }), c.cause) << c.name;
        EXPECT_EQ(g_alive, 0) << c.name;
    }

    const struct {
        const char* name;
        const char* bytes;
    } strings[] = {
        {"unicode length beyond the data", "fffeffffffffffffff7f4100"},
        {"64-bit length", "ffffffffffffff"},
        {"single-byte length beyond the data", "ff0010414243"},
        {"unicode tag only", "fffe"},
    };
    for (const auto& s : strings) {
        Archive in(Hex(s.bytes));
        QString text;
        // The cause is not compared here, but FailCause still requires an exception, and the
        // target string must stay empty after the failed read.
        FailCause([&] { in >> text; });
        EXPECT_TRUE(text.isEmpty()) << s.name;
    }
}

TEST_F(ArchiveTest, WriterRefusesClassesNoReaderCouldTake) {
    class CTestNameless : public SerializableObject {
    public:
        // The class has a name but no factory, so no reader could create it, and the writer must
        // refuse it.
        const RuntimeClass* GetRuntimeClass() const override { return &cls; }
        const RuntimeClass cls{"CTestNameless", 1, nullptr, nullptr};
    } abstractOnly;
    Archive out;
    EXPECT_EQ(FailCause([&] { out.WriteObject(&abstractOnly); }), ArchiveException::BadClass);
}

}  // namespace
