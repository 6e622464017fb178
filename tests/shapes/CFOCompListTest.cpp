// The shape list: one reference per entry (a shape in two lists lives until both drop it), order of inserts,
// Find past a start position, the node pool with any block size, and the record (round trip, duplicates, and damaged
// or hostile records that leave the list as it was).
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOBaseShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOTypedShapeObList.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A shape with a number as its record, counting its live instances.
class CListTestShape : public CFOBaseShape {
    ORV_DECLARE_SERIAL(CListTestShape)

public:
    static int s_live;
    explicit CListTestShape(int32_t id = 0) : m_id(id) { ++s_live; }
    ~CListTestShape() override { --s_live; }
    void Serialize(platform::Archive& ar) override {
        if (ar.IsStoring())
            ar << m_id;
        else
            ar >> m_id;
    }
    int32_t m_id;
};
int CListTestShape::s_live = 0;
ORV_IMPLEMENT_SERIAL(CListTestShape, &CFOBaseShape::classInfo, FOIUnknown::Schema)

using ShapeList = CFOTypedShapeObList<CListTestShape*>;

std::vector<int> Ids(const ShapeList& list) {
    std::vector<int> ids;
    for (ShapeList::POSITION pos = list.GetHeadPosition(); pos;)
        ids.push_back(list.GetNext(pos)->m_id);
    return ids;
}

std::vector<int> IdsBackwards(const ShapeList& list) {
    std::vector<int> ids;
    for (ShapeList::POSITION pos = list.GetTailPosition(); pos;)
        ids.push_back(list.GetPrev(pos)->m_id);
    return ids;
}

class CFOCompListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterShapeClasses();
        platform::ClassRegistry::Register(&CListTestShape::classInfo);
        m_live = CListTestShape::s_live;
    }
    void TearDown() override { EXPECT_EQ(CListTestShape::s_live, m_live) << "a shape leaked or was deleted twice"; }

    int m_live = 0;
};

TEST_F(CFOCompListTest, EachListHoldsOneReferenceAndTheLastRemovalDeletes) {
    auto* shape = new CListTestShape(1);
    {
        ShapeList first;
        ShapeList second;
        const ShapeList::POSITION inFirst = first.AddTail(shape);
        second.AddTail(shape);
        EXPECT_EQ(shape->GetRefCount(), 2);

        first.RemoveAt(inFirst);
        EXPECT_EQ(shape->GetRefCount(), 1);
        EXPECT_EQ(CListTestShape::s_live, m_live + 1); // still held by the second list

        // Removing and putting back: the caller holds its own reference across the two steps.
        shape->AddRef();
        second.RemoveAt(second.GetHeadPosition());
        EXPECT_EQ(shape->GetRefCount(), 1);
        second.AddHead(shape);
        EXPECT_EQ(shape->Release(), 1);
        EXPECT_EQ(second.GetCount(), 1);
        second.AddTail(shape); // twice in one list: two references
        EXPECT_EQ(shape->GetRefCount(), 2);
    }
    // Both entries of the second list went with it.
    EXPECT_EQ(CListTestShape::s_live, m_live);

    ShapeList only;
    only.AddTail(new CListTestShape(2));
    only.RemoveAt(only.GetHeadPosition()); // the last reference: deleted here
    EXPECT_EQ(CListTestShape::s_live, m_live);
}

TEST_F(CFOCompListTest, InsertsKeepTheirOrderBothWays) {
    ShapeList list;
    EXPECT_EQ(list.GetHead(), nullptr);
    const ShapeList::POSITION two = list.AddTail(new CListTestShape(2));
    list.AddHead(new CListTestShape(1));
    const ShapeList::POSITION four = list.AddTail(new CListTestShape(4));
    list.InsertAfter(two, new CListTestShape(3));
    list.InsertBefore(four, new CListTestShape(35));
    list.InsertBefore(nullptr, new CListTestShape(0));
    list.InsertAfter(nullptr, new CListTestShape(5));
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 35, 4, 5}));
    EXPECT_EQ(IdsBackwards(list), (std::vector<int>{5, 4, 35, 3, 2, 1, 0}));
    EXPECT_EQ(list.GetHead()->m_id, 0);
    EXPECT_EQ(list.GetTail()->m_id, 5);
    EXPECT_EQ(list.GetAt(two)->m_id, 2);

    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    list.RemoveAt(four);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 35}));
    EXPECT_EQ(IdsBackwards(list), (std::vector<int>{35, 3, 2, 1}));

    // A null shape is not inserted.
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
    EXPECT_EQ(list.InsertAfter(two, nullptr), nullptr);
    EXPECT_EQ(list.GetCount(), 4);

    // Adding a list to itself appends its entries once.
    list.AddTailList(list);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 35, 1, 2, 3, 35}));
    EXPECT_EQ(list.GetAt(two)->GetRefCount(), 2);
}

TEST_F(CFOCompListTest, FindSearchesAfterTheStartPosition) {
    auto* a = new CListTestShape(1);
    auto* b = new CListTestShape(2);
    ShapeList list;
    const ShapeList::POSITION firstA = list.AddTail(a);
    list.AddTail(b);
    const ShapeList::POSITION secondA = list.AddTail(a);
    EXPECT_EQ(list.Find(a), firstA);
    EXPECT_EQ(list.Find(a, firstA), secondA); // never the start node itself
    EXPECT_EQ(list.Find(a, secondA), nullptr);
    EXPECT_EQ(list.Find(b, secondA), nullptr);
    CListTestShape absent;
    EXPECT_EQ(list.Find(&absent), nullptr);
}

// An indexed list answers Find from the head as a walk would, through inserts, duplicates and removals.
TEST_F(CFOCompListTest, IndexedFindAgreesWithAWalk) {
    ShapeList indexed;
    ShapeList plain;
    std::vector<CListTestShape*> shapes;
    for (int i = 0; i < 6; ++i) {
        shapes.push_back(new CListTestShape(i));
        shapes.back()->AddRef(); // the test's own, so that no removal deletes one
    }
    const auto agree = [&](const char* step) {
        for (CListTestShape* p : shapes) {
            const ShapeList::POSITION a = indexed.Find(p);
            const ShapeList::POSITION b = plain.Find(p);
            ASSERT_EQ(a == nullptr, b == nullptr) << step << " shape " << p->m_id;
            // The same place: as many nodes before it.
            int before = 0;
            for (ShapeList::POSITION pos = indexed.GetHeadPosition(); pos && pos != a; indexed.GetNext(pos))
                ++before;
            int beforePlain = 0;
            for (ShapeList::POSITION pos = plain.GetHeadPosition(); pos && pos != b; plain.GetNext(pos))
                ++beforePlain;
            EXPECT_EQ(before, beforePlain) << step << " shape " << p->m_id;
            // Each shape knows how often the indexed list holds it; the plain list does not count.
            int listed = 0;
            for (ShapeList::POSITION pos = indexed.GetHeadPosition(); pos;)
                listed += indexed.GetNext(pos) == p ? 1 : 0;
            EXPECT_EQ(p->GetIndexedListings(), listed) << step << " shape " << p->m_id;
        }
    };
    const auto both = [&](const std::function<void(ShapeList&)>& change) {
        change(indexed);
        change(plain);
    };
    for (int i = 0; i < 3; ++i)
        both([&](ShapeList& l) { l.AddTail(shapes[size_t(i)]); });
    indexed.KeepIndex(); // from now on answered by the index
    agree("indexed late");
    both([&](ShapeList& l) { l.AddHead(shapes[3]); });
    both([&](ShapeList& l) { l.InsertAfter(l.Find(shapes[0]), shapes[4]); });
    both([&](ShapeList& l) { l.InsertBefore(l.GetTailPosition(), shapes[0]); }); // listed twice
    agree("inserts and a duplicate");
    both([&](ShapeList& l) { l.RemoveAt(l.Find(shapes[0])); }); // the first of the two goes
    agree("one of the two removed");
    both([&](ShapeList& l) { l.RemoveAt(l.Find(shapes[0])); });
    both([&](ShapeList& l) { l.RemoveAt(l.GetHeadPosition()); });
    agree("removals");
    const uint64_t changes = indexed.GetChangeCount();
    both([](ShapeList& l) { l.RemoveAll(); });
    EXPECT_GT(indexed.GetChangeCount(), changes);
    agree("emptied");
    both([&](ShapeList& l) { l.AddTail(shapes[5]); });
    agree("refilled");
    for (CListTestShape* p : shapes)
        p->Release(); // the test's own; the lists release theirs
}

TEST_F(CFOCompListTest, NodesComeFromBlocksOfAnySize) {
    for (int blockSize : {-3, 0, 1, 3, 10}) {
        ShapeList list(blockSize);
        const int effective = blockSize < 1 ? 1 : blockSize;
        EXPECT_EQ(list.GetBlockSize(), effective);
        EXPECT_EQ(list.GetBlockCount(), 0);
        std::vector<ShapeList::POSITION> positions;
        for (int i = 0; i < 7; ++i)
            positions.push_back(list.AddTail(new CListTestShape(i)));
        EXPECT_EQ(list.GetBlockCount(), (7 + effective - 1) / effective) << "block size " << blockSize;
        EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

        // Freed nodes are reused before a new block is made.
        const int blocks = list.GetBlockCount();
        list.RemoveAt(positions[3]);
        list.AddTail(new CListTestShape(7));
        EXPECT_EQ(list.GetBlockCount(), blocks);

        // Removing every node frees every block; the next insert makes one again.
        while (!list.IsEmpty())
            list.RemoveAt(list.GetHeadPosition());
        EXPECT_EQ(list.GetBlockCount(), 0);
        EXPECT_EQ(list.GetHeadPosition(), nullptr);
        EXPECT_EQ(list.GetTailPosition(), nullptr);
        list.AddTail(new CListTestShape(8));
        EXPECT_EQ(list.GetBlockCount(), 1);
        list.RemoveAll();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetBlockCount(), 0);
    }
}

QByteArray Store(const CFOCompList& list) {
    platform::Archive ar;
    const_cast<CFOCompList&>(list).Serialize(ar);
    return ar.Bytes();
}

TEST_F(CFOCompListTest, RecordReadsBackInOrderWithOneReferenceEach) {
    ShapeList saved;
    for (int id : {10, 20, 30})
        saved.AddTail(new CListTestShape(id));
    const QByteArray bytes = Store(saved);
    // Count, then the first shape with its class, then the others with a back-reference to the class.
    const QByteArray expected = QByteArray::fromHex("0300") + QByteArray::fromHex("ffff03000e00") + "CListTestShape" +
                                QByteArray::fromHex("0a000000") + QByteArray::fromHex("0180") +
                                QByteArray::fromHex("14000000") + QByteArray::fromHex("0180") +
                                QByteArray::fromHex("1e000000");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    ShapeList loaded;
    loaded.AddTail(new CListTestShape(1)); // loading appends
    platform::Archive in(bytes);
    loaded.Serialize(in);
    EXPECT_EQ(Ids(loaded), (std::vector<int>{1, 10, 20, 30}));
    for (ShapeList::POSITION pos = loaded.GetHeadPosition(); pos;)
        EXPECT_EQ(loaded.GetNext(pos)->GetRefCount(), 1);

    // The same shape twice is stored once and a back-reference; read back, the list holds it once, with one
    // reference: a shape the record already gave is not taken again.
    ShapeList twice;
    auto* shape = new CListTestShape(5);
    twice.AddTail(shape);
    twice.AddTail(shape);
    ShapeList twiceLoaded;
    platform::Archive in2(Store(twice));
    twiceLoaded.Serialize(in2);
    EXPECT_EQ(in2.Remaining(), 0);
    ASSERT_EQ(twiceLoaded.GetCount(), 1);
    EXPECT_EQ(Ids(twiceLoaded), (std::vector<int>{5}));
    EXPECT_EQ(twiceLoaded.GetHead()->GetRefCount(), 1);
}

TEST_F(CFOCompListTest, DamagedOrHostileRecordLeavesTheListAsItWas) {
    ShapeList three;
    for (int id : {10, 20, 30})
        three.AddTail(new CListTestShape(id));
    const QByteArray good = Store(three);

    platform::Archive matrixAr;
    matrixAr.WriteCount(1);
    CFOMatrix matrix;
    matrixAr.WriteObject(&matrix);

    platform::Archive nullAr;
    nullAr.WriteCount(1);
    nullAr.WriteObject(nullptr);

    const QByteArray cases[] = {
        good.left(good.size() - 2),                                // ends inside the last shape
        QByteArray::fromHex("e803") + good.mid(2),                 // 1000 shapes announced, three present
        QByteArray::fromHex("ffffffffff7f"),                       // a count far beyond the data
        matrixAr.Bytes(),                                          // an object that is no shape of the list
        nullAr.Bytes(),                                            // a null entry
        QByteArray::fromHex("0100") + QByteArray::fromHex("0500"), // a back-reference to nothing
    };
    int i = 0;
    for (const QByteArray& bytes : cases) {
        ShapeList list;
        list.AddTail(new CListTestShape(1));
        platform::Archive in(bytes);
        EXPECT_THROW(list.Serialize(in), platform::ArchiveException) << "case " << i;
        EXPECT_EQ(Ids(list), std::vector<int>{1}) << "case " << i;
        EXPECT_EQ(list.GetHead()->GetRefCount(), 1);
        ++i;
    }
    // The shapes read before the failure are gone (checked by the fixture's live count).

    // A plain list takes any object of the shape root family, a typed one only its element class.
    CFOCompList plain;
    platform::Archive in(good);
    plain.Serialize(in);
    EXPECT_EQ(plain.GetCount(), 3);
}

} // namespace
