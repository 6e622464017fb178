// The group and the composite as containers: a group never contains itself, neither by AddMember nor by a record
// whose member list names the group or a group around it (a damaged record that fails, deleting every object it made
// once), while a member named twice by a record is still shared as before.
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::Archive;
using platform::ArchiveException;
using platform::Rect;

namespace {

struct ShapeDeleter {
    void operator()(CFODrawShape* p) const { delete p; }
};
using Owned = std::unique_ptr<CFODrawShape, ShapeDeleter>;
using OwnedGroup = std::unique_ptr<CFOGroupShape, ShapeDeleter>;

struct GroupKind {
    const char* name;
    std::function<CFOGroupShape*()> make;
};

class GroupRecordTest : public ::testing::TestWithParam<GroupKind> {
protected:
    static void SetUpTestSuite() { RegisterShapeClasses(); }

    CFOGroupShape* Make() const { return GetParam().make(); }

    static QByteArray Stored(const CFODrawShape& shape) {
        Archive ar;
        ar.WriteObject(&shape);
        return ar.Bytes();
    }

    static Owned Read(const QByteArray& bytes) {
        Archive ar(bytes);
        return Owned(ar.ReadObjectAs<CFODrawShape>());
    }
};

// A stored object ends with the member list of the group stored innermost (an empty one: its count, 0). The new
// ending names the object of the given index instead: in a storing archive, index 1 is the outer group's class and
// index 2 the outer group itself.
QByteArray NamingAtTheEnd(QByteArray bytes, uint16_t objectIndex) {
    EXPECT_EQ(bytes.right(2), QByteArray(2, '\0'));
    bytes.chop(2);
    char tail[4];
    qToLittleEndian<uint16_t>(1, tail);
    qToLittleEndian<uint16_t>(objectIndex, tail + 2);
    return bytes + QByteArray(tail, 4);
}

} // namespace

TEST_P(GroupRecordTest, MemberListNamingItsOwnGroupIsRefused) {
    OwnedGroup group(Make());
    group->Create(Rect(0, 0, 100, 80), QString());
    const QByteArray cycle = NamingAtTheEnd(Stored(*group), 2);
    EXPECT_THROW(Read(cycle), ArchiveException);
    // Inside a record that goes on after the group (a shape list), too: the group is deleted once.
    Archive ar;
    ar.WriteCount(2);
    QByteArray list = ar.Bytes() + cycle;
    EXPECT_THROW(
        {
            Archive in(list);
            CFOCompList members;
            members.Serialize(in);
        },
        ArchiveException);
}

TEST_P(GroupRecordTest, MemberListNamingAGroupAroundItIsRefused) {
    OwnedGroup outer(Make());
    CFOGroupShape* inner = Make();
    inner->Create(Rect(0, 0, 40, 40), QString());
    outer->AddMember(inner);
    // The inner group's member list (the record's end) names the outer group.
    EXPECT_THROW(Read(NamingAtTheEnd(Stored(*outer), 2)), ArchiveException);
}

TEST_P(GroupRecordTest, MemberNamedTwiceIsSharedAndRoundTrips) {
    OwnedGroup group(Make());
    auto* rect = new CFORectShape;
    rect->Create(Rect(10, 10, 50, 40), QString());
    group->AddMember(rect);
    group->AddMember(rect);
    const QByteArray bytes = Stored(*group);
    Owned read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const auto* pRead = static_cast<CFOGroupShape*>(read.get());
    ASSERT_EQ(pRead->GetMemberCount(), 2);
    const CFOCompList& members = pRead->GetMembers();
    EXPECT_EQ(members.GetHead(), members.GetTail());
    EXPECT_EQ(Stored(*read), bytes);
}

TEST_P(GroupRecordTest, AGroupIsNeverAddedToItselfNorToAGroupItHolds) {
    OwnedGroup outer(Make());
    CFOGroupShape* middle = Make();
    CFOGroupShape* inner = Make();
    inner->Create(Rect(0, 0, 10, 10), QString());
    middle->AddMember(inner);
    outer->AddMember(middle);

    outer->AddMember(outer.get());
    middle->AddMember(outer.get());
    inner->AddMember(outer.get());
    inner->AddMember(middle);
    EXPECT_EQ(outer->GetMemberCount(), 1);
    EXPECT_EQ(middle->GetMemberCount(), 1);
    EXPECT_EQ(inner->GetMemberCount(), 0);
    EXPECT_TRUE(outer->Holds(inner));
    EXPECT_FALSE(inner->Holds(outer.get()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GroupRecordTest,
                         ::testing::Values(GroupKind{"Group", [] { return new CFOGroupShape; }},
                                           GroupKind{"Composite", [] { return new CFOCompositeShape; }}),
                         [](const auto& info) { return std::string(info.param.name); });
