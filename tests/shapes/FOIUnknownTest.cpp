// The shape root: reference counting, and writing one object alone to a file and reading it back (round trip, empty,
// missing, damaged, hostile and oversized files, and a failing write that keeps the earlier file).
#include "annotation/shapes/FOIUnknown.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A small record of its own: an int, a text and a list of numbers, read field by field into the object, so that a
// damaged file would leave it half read if the reading were not guarded.
class CRootFileTestObject : public FOIUnknown {
    ORV_DECLARE_SERIAL(CRootFileTestObject)

public:
    static int s_live;
    CRootFileTestObject() { ++s_live; }
    CRootFileTestObject(const CRootFileTestObject& o)
        : FOIUnknown(o), m_number(o.m_number), m_text(o.m_text), m_values(o.m_values), m_failWrite(o.m_failWrite) {
        ++s_live;
    }
    CRootFileTestObject& operator=(const CRootFileTestObject&) = default;
    ~CRootFileTestObject() override { --s_live; }

    void Serialize(platform::Archive& ar) override {
        if (ar.IsStoring()) {
            if (m_failWrite)
                throw platform::ArchiveException(platform::ArchiveException::WriteFailed);
            ar << m_number << m_text;
            ar.WriteCount(uint32_t(m_values.size()));
            for (int32_t v : m_values)
                ar << v;
            return;
        }
        ar >> m_number >> m_text;
        const uint32_t count = ar.ReadCount(sizeof(int32_t));
        m_values.clear();
        for (uint32_t i = 0; i < count; ++i) {
            int32_t v = 0;
            ar >> v;
            m_values.push_back(v);
        }
    }

    int32_t m_number = 0;
    QString m_text;
    std::vector<int32_t> m_values;
    bool m_failWrite = false;
};
int CRootFileTestObject::s_live = 0;
ORV_IMPLEMENT_SERIAL(CRootFileTestObject, &FOIUnknown::classInfo, FOIUnknown::Schema)

TEST(FOIUnknownTest, TheReleaseOfTheLastReferenceDeletes) {
    const int live = CRootFileTestObject::s_live;
    auto* object = new CRootFileTestObject;
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->AddRef(), 1);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(CRootFileTestObject::s_live, live + 1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(CRootFileTestObject::s_live, live);

    // A count already at 0 goes to -1 and nothing is deleted; the creator deletes it.
    auto* never = new CRootFileTestObject;
    EXPECT_EQ(never->Release(), -1);
    EXPECT_EQ(CRootFileTestObject::s_live, live + 1);
    delete never;

    // A copy is a new object without references; assignment keeps the target's count.
    CRootFileTestObject a;
    a.AddRef();
    CRootFileTestObject b(a);
    EXPECT_EQ(b.GetRefCount(), 0);
    b.AddRef();
    b.AddRef();
    b = a;
    EXPECT_EQ(b.GetRefCount(), 2);
}

TEST(FOIUnknownTest, TypedReadTakesOnlyTheRootFamily) {
    platform::ClassRegistry::Register(&CRootFileTestObject::classInfo);
    CRootFileTestObject saved;
    saved.m_number = 5;
    platform::Archive store;
    store.WriteObject(&saved);
    store.WriteObject(nullptr);

    platform::Archive load(store.Bytes());
    FOIUnknown* read = nullptr;
    load >> read;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CRootFileTestObject*>(read)->m_number, 5);
    EXPECT_EQ(read->GetRefCount(), 0);
    EXPECT_EQ(read->AddRef(), 1);
    EXPECT_EQ(read->Release(), 0); // the reader's reference was the last
    load >> read;
    EXPECT_EQ(read, nullptr);

    // A serialisable object outside the family is refused.
    RegisterShapeClasses();
    platform::Archive wrong(QByteArray::fromHex("ffff03000900") + "CFOMatrix" + QByteArray(48, '\0'));
    EXPECT_THROW(wrong >> read, platform::ArchiveException);
}

class FOIUnknownFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(name); }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static CRootFileTestObject Sample() {
        CRootFileTestObject o;
        o.m_number = 42;
        o.m_text = QStringLiteral("Grüße");
        o.m_values = {7, -8, 9};
        return o;
    }
    static void ExpectSample(const CRootFileTestObject& o) {
        EXPECT_EQ(o.m_number, 42);
        EXPECT_EQ(o.m_text, QStringLiteral("Grüße"));
        EXPECT_EQ(o.m_values, (std::vector<int32_t>{7, -8, 9}));
    }

    QTemporaryDir m_dir;
};

TEST_F(FOIUnknownFileTest, FileHoldsExactlyTheRecordAndReadsBack) {
    CRootFileTestObject saved = Sample();
    ASSERT_TRUE(saved.SaveToFile(Path("one.obj")));

    platform::Archive record;
    saved.Serialize(record);
    EXPECT_EQ(Read(Path("one.obj")), record.Bytes());

    CRootFileTestObject loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path("one.obj")));
    ExpectSample(loaded);
    EXPECT_EQ(loaded.GetRefCount(), 0);

    // The root itself writes nothing: an empty file.
    FOIUnknown root;
    ASSERT_TRUE(root.SaveToFile(Path("root.obj")));
    EXPECT_TRUE(QFile::exists(Path("root.obj")));
    EXPECT_EQ(QFile(Path("root.obj")).size(), 0);
    EXPECT_TRUE(root.LoadFromFile(Path("root.obj")));
}

TEST_F(FOIUnknownFileTest, EmptyFileLoadsWithoutChange) {
    Write(Path("empty.obj"), QByteArray());
    CRootFileTestObject o = Sample();
    EXPECT_TRUE(o.LoadFromFile(Path("empty.obj")));
    ExpectSample(o);
}

TEST_F(FOIUnknownFileTest, MissingDamagedOrHostileFileFailsAndKeepsTheObject) {
    platform::Archive good;
    CRootFileTestObject source = Sample();
    source.Serialize(good);
    const QByteArray bytes = good.Bytes();

    QByteArray hugeCount;
    {
        platform::Archive ar;
        ar << int32_t(1) << QStringLiteral("x");
        ar.WriteCount(0x7FFFFFF0u); // announces far more numbers than the file holds
        hugeCount = ar.Bytes() + QByteArray(8, '\1');
    }
    // A text announcing 32767 characters in a file of a few bytes.
    const QByteArray hugeString = QByteArray::fromHex("05000000") + QByteArray::fromHex("fffeffffff7f");
    const QByteArray cases[] = {
        bytes.left(2),                // ends inside the number
        bytes.left(bytes.size() - 1), // ends inside the last value: the number and text were already read
        hugeCount,
        hugeString,
        QByteArray(1000, '\xff'),
    };
    int i = 0;
    for (const QByteArray& damaged : cases) {
        const QString path = Path("bad.obj");
        Write(path, damaged);
        CRootFileTestObject o;
        o.m_number = 1;
        o.m_text = QStringLiteral("keep");
        o.m_values = {1};
        EXPECT_FALSE(o.LoadFromFile(path)) << "case " << i;
        EXPECT_EQ(o.m_number, 1) << "case " << i;
        EXPECT_EQ(o.m_text, QStringLiteral("keep")) << "case " << i;
        EXPECT_EQ(o.m_values, std::vector<int32_t>{1}) << "case " << i;
        ++i;
    }

    CRootFileTestObject o = Sample();
    EXPECT_FALSE(o.LoadFromFile(Path("missing.obj")));
    ExpectSample(o);
}

TEST_F(FOIUnknownFileTest, OversizedFileIsNotRead) {
    const QString path = Path("big.obj");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(FOIUnknown::MaxFileSize + 1)); // sparse: no real data written
    }
    CRootFileTestObject o = Sample();
    EXPECT_FALSE(o.LoadFromFile(path));
    ExpectSample(o);
}

TEST_F(FOIUnknownFileTest, FailedSaveKeepsTheEarlierFile) {
    CRootFileTestObject first = Sample();
    ASSERT_TRUE(first.SaveToFile(Path("keep.obj")));
    const QByteArray before = Read(Path("keep.obj"));

    CRootFileTestObject failing;
    failing.m_number = 99;
    failing.m_failWrite = true;
    EXPECT_FALSE(failing.SaveToFile(Path("keep.obj")));
    EXPECT_EQ(Read(Path("keep.obj")), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.obj"}); // no temporary left behind

    EXPECT_FALSE(first.SaveToFile(Path("no-such-folder/x.obj")));
}

} // namespace
