// The page properties: properties by number, compare and copy, and the record (byte layout, round trip without the
// marked flag, damaged input).
#include "PropertyValues.h"

#include "annotation/model/CFOPageProperties.h"
#include "annotation/model/ModelClasses.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class PageRecord : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

CFOPageProperties SamplePage() {
    CFOPageProperties page;
    page.SetPageNumber(1000);
    page.SetMarked(true);
    page.SetItemRect(platform::Rect(-5, 10, INT_MAX, INT_MIN));
    page.SetModelID(QString::fromUtf8("Seite ☺"));
    page.SetPageColor(0x80FF8040);
    return page;
}

} // namespace

TEST_F(PageRecord, PropertiesByNumber) {
    CFOPageProperties page;
    EXPECT_EQ(page.GetId(), 5030);
    FO_VALUE v;
    ASSERT_TRUE(page.GetValue(v, FOPageProp::PageNumber));
    EXPECT_EQ(v.m_nType, FOValueKind::Int);
    EXPECT_EQ(v.m_nValue, 0);
    ASSERT_TRUE(page.GetValue(v, FOPageProp::Marked));
    EXPECT_EQ(v.m_nType, FOValueKind::Bool);
    EXPECT_EQ(v.m_bValue, 0);
    ASSERT_TRUE(page.GetValue(v, FOPageProp::ModelId));
    EXPECT_EQ(v.m_nType, FOValueKind::String);
    EXPECT_EQ(v.m_strValue, QString());
    ASSERT_TRUE(page.GetValue(v, FOPageProp::PageColor));
    EXPECT_EQ(v.m_nType, FOValueKind::Color);
    EXPECT_EQ(v.m_crValue, 0xFFFFFFu);
    EXPECT_TRUE(page.GetItemRect().IsRectNull());

    // The setter reads the member of the property's kind, whatever the tag.
    FO_VALUE in = StringValue("Page0");
    in.m_nValue = 1001;
    in.m_bValue = 1;
    in.m_crValue = 0x123456;
    for (int id : {3001, 3002, 3004, 3005})
        EXPECT_TRUE(page.SetValue(id, in)) << id;
    EXPECT_EQ(page.GetPageNumber(), 1001);
    EXPECT_TRUE(page.IsMarked());
    EXPECT_EQ(page.GetModelID(), "Page0");
    EXPECT_EQ(page.GetPageColor(), 0x123456u);

    // 3003 is accepted and ignored both ways; other numbers are not properties of this record.
    const CFOPageProperties before(page);
    FO_VALUE untouched = IntValue(77);
    EXPECT_TRUE(page.SetValue(3003, IntValue(5)));
    EXPECT_TRUE(page.GetValue(untouched, 3003));
    EXPECT_EQ(untouched.m_nType, FOValueKind::Int);
    EXPECT_EQ(untouched.m_nValue, 77);
    EXPECT_TRUE(page.IsEqual(before));
    for (int unknown : {3000, 3006, 2052, 5030}) {
        EXPECT_FALSE(page.SetValue(unknown, in)) << unknown;
        EXPECT_FALSE(page.GetValue(untouched, unknown)) << unknown;
    }
    EXPECT_TRUE(page.IsEqual(before));
}

TEST_F(PageRecord, CompareCopyAndClone) {
    const CFOPageProperties page = SamplePage();
    std::unique_ptr<CFOBaseProperties> clone = page.Clone();
    ASSERT_NE(dynamic_cast<CFOPageProperties*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(page));

    // Every member takes part in the comparison, the marked flag and the item rectangle included.
    using Change = void (*)(CFOPageProperties&);
    const Change changes[] = {
        [](CFOPageProperties& p) { p.SetId(5031); },
        [](CFOPageProperties& p) { p.SetPageNumber(1001); },
        [](CFOPageProperties& p) { p.SetMarked(false); },
        [](CFOPageProperties& p) { p.SetItemRect(platform::Rect(-5, 10, INT_MAX, 0)); },
        [](CFOPageProperties& p) { p.SetModelID("Seite"); },
        [](CFOPageProperties& p) { p.SetPageColor(0); },
    };
    for (Change change : changes) {
        CFOPageProperties other(page);
        change(other);
        EXPECT_FALSE(other.IsEqual(page));
        // Copy brings every member back.
        other.Copy(page);
        EXPECT_TRUE(other.IsEqual(page));
    }
    EXPECT_FALSE(page.IsEqual(CFOBaseProperties(5030)));
    // From another kind of record only the id is copied.
    CFOPageProperties other(page);
    other.Copy(CFOBaseProperties(7));
    EXPECT_EQ(other.GetId(), 7);
    EXPECT_EQ(other.GetModelID(), page.GetModelID());
}

TEST_F(PageRecord, RecordBytesAndRoundTripWithoutTheMarkedFlag) {
    const CFOPageProperties page = SamplePage();
    platform::Archive body;
    const_cast<CFOPageProperties&>(page).Serialize(body);

    platform::Archive expected;
    expected << int32_t(5030) << int32_t(1000) << int32_t(-5) << int32_t(10) << int32_t(INT_MAX) << int32_t(INT_MIN);
    expected << QString::fromUtf8("Seite ☺") << uint32_t(0x80FF8040);
    EXPECT_EQ(body.Bytes(), expected.Bytes());
    // Written out by hand: id 5030, page number 1000, item left -5.
    EXPECT_EQ(body.Bytes().left(12).toHex(), QByteArray("a6130000e8030000fbffffff"));

    platform::Archive out;
    out.WriteObject(&page);
    platform::Archive in(out.Bytes());
    std::unique_ptr<CFOPageProperties> read(in.ReadObjectAs<CFOPageProperties>());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_FALSE(read->IsMarked());
    read->SetMarked(true);
    EXPECT_TRUE(read->IsEqual(page));
    platform::Archive again;
    again.WriteObject(read.get());
    EXPECT_EQ(again.Bytes(), out.Bytes());

    // Read into an existing record, the receiver keeps its own marked flag.
    CFOPageProperties unmarked;
    platform::Archive in2(body.Bytes());
    unmarked.Serialize(in2);
    EXPECT_FALSE(unmarked.IsMarked());
    EXPECT_EQ(unmarked.GetPageNumber(), 1000);
}

TEST_F(PageRecord, TruncatedRecordFailsAtEveryLengthLeavingTheTargetUnchanged) {
    CFOPageProperties page = SamplePage();
    platform::Archive out;
    page.Serialize(out);
    const QByteArray full = out.Bytes();

    CFOPageProperties target;
    target.SetModelID("keep");
    target.SetPageNumber(1002);
    const CFOPageProperties before(target);
    for (int length = 0; length < full.size(); ++length) {
        platform::Archive in(full.left(length));
        EXPECT_THROW(target.Serialize(in), platform::ArchiveException) << length;
        ASSERT_TRUE(target.IsEqual(before)) << length;
    }
    // A model id announcing more characters than the record holds fails the same way.
    QByteArray huge = full.left(24) + QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFE\xFF\xFF\x7F", 10);
    platform::Archive in(huge);
    EXPECT_THROW(target.Serialize(in), platform::ArchiveException);
    EXPECT_TRUE(target.IsEqual(before));
}
