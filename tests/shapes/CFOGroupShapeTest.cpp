// The group and the composite as containers: a group never contains itself, neither by AddMember nor by a record
// whose member list names the group or a group around it (a damaged record that fails, deleting every object it made
// once), and holds a member named many times once; its area and frame cost what its members do.
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/Archive.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// A group holds each member once: AddMember takes a member only once, and a member list naming one shape many times
// (a back-reference of two bytes each, as an older or a foreign writer may make it) reads with the member held once,
// storing as a list of that one member.
TEST_P(GroupRecordTest, MemberNamedManyTimesIsHeldOnce) {
    OwnedGroup group(Make());
    auto* rect = new CFORectShape;
    rect->Create(Rect(10, 10, 50, 40), QString());
    auto* other = new CFORectShape;
    other->Create(Rect(60, 10, 90, 40), QString());
    group->AddMember(rect);
    group->AddMember(other);
    group->AddMember(rect);
    EXPECT_EQ(group->GetMemberCount(), 2);
    const QByteArray once = Stored(*group);

    // The writer stores what the list holds: a list naming the rectangle 1,000 times more, between and after.
    auto& members = const_cast<CFOGroupShape::MemberList&>(group->GetMembers());
    for (int i = 0; i < 1000; ++i)
        members.InsertBefore(i % 2 ? members.GetTailPosition() : nullptr, rect);
    ASSERT_EQ(group->GetMemberCount(), 1002);
    const QByteArray repeated = Stored(*group);
    ASSERT_GT(repeated.size(), once.size() + 1000);

    Owned read = Read(repeated);
    ASSERT_NE(read, nullptr);
    const auto* pRead = static_cast<CFOGroupShape*>(read.get());
    ASSERT_EQ(pRead->GetMemberCount(), 2);
    const CFOCompList& readMembers = pRead->GetMembers();
    EXPECT_EQ(readMembers.GetHead()->GetRefCount(), 1);
    EXPECT_EQ(static_cast<CFODrawShape*>(readMembers.GetHead())->GetBoundRect(), Rect(10, 10, 50, 40));
    EXPECT_EQ(static_cast<CFODrawShape*>(readMembers.GetTail())->GetBoundRect(), Rect(60, 10, 90, 40));
    EXPECT_EQ(read->GetBoundRect(), Rect(10, 10, 90, 40));
    EXPECT_EQ(Stored(*read), once);

    // The member list of a composite's file, too.
    platform::Archive list;
    members.Serialize(list);
    OwnedGroup loaded(Make());
    ASSERT_TRUE(loaded->LoadMembers(list.Bytes()));
    EXPECT_EQ(loaded->GetMemberCount(), 2);
}

// The work of the bounds (the piece rectangles gone over) of a group of N members grows in step with N whichever way
// the group comes about or changes: members added one at a time, read from a record, one member edited and the group
// refitted, the group moved. Each time its area is asked for too, as a hit-test does. Before, every member appended
// went over every piece so far.
TEST_P(GroupRecordTest, TheAreaIsBuiltInStepWithTheMembers) {
    constexpr int Members = 2000;
    constexpr uint64_t WorkPerMember = 8;
    OwnedGroup group(Make());
    std::vector<CFODrawShape*> members;
    const uint64_t start = CFOArea::GetPiecesBounded();
    for (int i = 0; i < Members; ++i) {
        auto* rect = new CFORectShape;
        rect->Create(Rect(i, 2 * i, i + 30, 2 * i + 20), QString());
        members.push_back(rect);
        group->AddMember(rect);
    }
    ASSERT_EQ(group->GetMemberCount(), Members);
    EXPECT_EQ(group->GetArea(0).GetPieceCount(), Members);
    EXPECT_LE(CFOArea::GetPiecesBounded() - start, WorkPerMember * Members) << "added one at a time";
    const Rect all(0, 0, Members - 1 + 30, 2 * (Members - 1) + 20);
    EXPECT_EQ(group->GetBoundRect(), all);
    EXPECT_EQ(group->GetArea(0).GetBoundRect(), all);

    const struct Step {
        const char* name;
        std::function<void()> run;
        Rect bounds;
    } steps[] = {
        {"read from a record",
         [&] {
             OwnedGroup read(static_cast<CFOGroupShape*>(Read(Stored(*group)).release()));
             ASSERT_EQ(read->GetMemberCount(), Members);
             EXPECT_EQ(read->GetBoundRect(), all);
             EXPECT_EQ(read->GetArea(0).GetPieceCount(), Members);
             EXPECT_TRUE(read->GetArea(0).HitTest(Members / 2 + 1, Members + 1, 0))
                 << read->GetArea(0).GetBoundRect().left << " " << read->GetArea(0).GetBoundRect().bottom;
         },
         all},
        {"a member moved and the group refitted",
         [&] {
             members.back()->Offset(100, 0);
             ASSERT_TRUE(group->FitFrameAround(members.back()));
             EXPECT_TRUE(group->GetArea(0).HitTest(Members - 1 + 110, 2 * (Members - 1) + 1, 0));
         },
         Rect(0, 0, Members - 1 + 130, 2 * (Members - 1) + 20)},
        {"the group moved",
         [&] {
             group->Offset(5, 7);
             EXPECT_TRUE(group->GetArea(0).HitTest(6, 8, 0));
         },
         Rect(5, 7, Members - 1 + 135, 2 * (Members - 1) + 27)},
    };
    for (const Step& step : steps) {
        const uint64_t before = CFOArea::GetPiecesBounded();
        step.run();
        EXPECT_LE(CFOArea::GetPiecesBounded() - before, WorkPerMember * Members) << step.name;
        EXPECT_EQ(group->GetBoundRect(), step.bounds) << step.name;
    }
}

// The frame the group takes without building its area is the one the built area gives, whatever the members' pieces:
// segments, polygons, a nested group, a member with no points.
TEST_P(GroupRecordTest, TheFrameIsTheBoundsOfTheMembersAreas) {
    OwnedGroup group(Make());
    auto* line = new CFOLineShape;
    line->Create(Rect(-40, 5, 10, 90), QString());
    auto* rect = new CFORectShape;
    rect->Create(Rect(20, 30, 70, 60), QString());
    CFOGroupShape* inner = Make();
    auto* far = new CFORectShape;
    far->Create(Rect(200, -15, 230, 0), QString());
    inner->AddMember(far);
    auto* empty = new CFORectShape; // no points, no pieces
    group->AddMember(empty);
    group->AddMember(line);
    group->AddMember(rect);
    group->AddMember(inner);

    const Rect placed = group->GetBoundRect();
    const Rect areaBounds = group->GetArea(0).GetBoundRect();
    EXPECT_EQ(placed, areaBounds);
    EXPECT_EQ(placed, CFOArea::UnionRect(line->GetArea(0).GetBoundRect(), Rect(20, -15, 230, 60)));
    EXPECT_EQ(placed.left, -40);
    EXPECT_EQ(group->GetArea(0).GetPieceCount(), line->GetArea(0).GetPieceCount() + 2);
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
