// A list that a record fills is a list of one class, and its record gives it no object of another. A group's member
// list is one of draw shapes: a group whose member list holds other objects of the shape family (line ends, areas,
// the shape root itself) is a damaged record wherever the group comes (a shape record of its own, a composite's
// member file, a page, a document), refused as any damaged record is: the holder keeps what it had, and whatever the
// record made is deleted (the sanitised run checks that nothing leaks). Before, the read took them and the group
// used them as shapes at once (reading its members' areas).
#include "ModelTestSupport.h"

#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOSmallArea.h"
#include "annotation/shapes/CFOSolidArrowObject.h"
#include "platform/Archive.h"
#include "support/ForeignMembersGroup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::Archive;
using platform::ArchiveException;
using platform::Rect;

// Objects of the shape family that are no draw shapes, two of each (the second written with a back-reference to its
// class).
struct Foreign {
    const char* name;
    std::function<FOIUnknown*()> make;
};

const Foreign kForeign[] = {
    {"line ends", [] { return new CFOBaseEndObject; }}, {"arrow ends", [] { return new CFOSolidArrowObject; }},
    {"shape bases", [] { return new CFOBaseShape; }},   {"areas", [] { return new CFOArea; }},
    {"small areas", [] { return new CFOSmallArea; }},   {"shape roots", [] { return new FOIUnknown; }},
};

CFORectShape* NewRect(int x) {
    auto* pRect = new CFORectShape;
    pRect->Create(Rect(x, 10, x + 30, 40), QString());
    return pRect;
}

template <class Fn> QByteArray Written(Fn write) {
    Archive ar;
    write(ar);
    return ar.Bytes();
}

// Each holder writes a record in which the group comes with its own writer, then reads it into a holder that has
// content of its own: true when the read was refused and the holder is as it was.
struct Holder {
    const char* name;
    std::function<QByteArray(ForeignMembersGroup*)> write;
    std::function<testing::AssertionResult(const QByteArray&)> refusedKeeping;
};

testing::AssertionResult Refused(const std::function<void()>& read) {
    try {
        read();
    } catch (const ArchiveException&) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the record was read";
}

const Holder kHolders[] = {
    {"shape record",
     [](ForeignMembersGroup* pGroup) {
         const QByteArray bytes = Written([&](Archive& ar) { ar.WriteObject(pGroup); });
         delete pGroup;
         return bytes;
     },
     [](const QByteArray& bytes) {
         return Refused([&] {
             Archive ar(bytes);
             delete ar.ReadObjectAs<CFODrawShape>();
         });
     }},
    {"member file",
     [](ForeignMembersGroup* pGroup) {
         const QByteArray bytes = pGroup->MemberListRecord();
         delete pGroup;
         return bytes;
     },
     [](const QByteArray& bytes) {
         CFOGroupShape group;
         CFORectShape* pKept = NewRect(0);
         group.AddMember(pKept);
         if (group.LoadMembers(bytes))
             return testing::AssertionFailure() << "the record was read";
         if (group.GetMemberCount() != 1 || group.GetMembers().GetHead() != pKept)
             return testing::AssertionFailure() << "the members changed";
         return testing::AssertionSuccess();
     }},
    {"page",
     [](ForeignMembersGroup* pGroup) {
         CFODataModel page;
         page.AddShape(NewRect(100));
         page.AddShape(pGroup);
         return Written([&](Archive& ar) { page.Serialize(ar); });
     },
     [](const QByteArray& bytes) {
         CFODataModel page;
         page.AddShape(NewRect(0));
         const QByteArray before = Written([&](Archive& ar) { page.Serialize(ar); });
         testing::AssertionResult refused = Refused([&] {
             Archive ar(bytes);
             page.Serialize(ar);
         });
         if (refused && Written([&](Archive& ar) { page.Serialize(ar); }) != before)
             return testing::AssertionFailure() << "the page changed";
         return refused;
     }},
    {"document",
     [](ForeignMembersGroup* pGroup) {
         CFOMultiPageModelManager document;
         document.AddFirstModel()->AddShape(NewRect(100));
         document.AddNewModel(QString())->AddShape(pGroup);
         return Written([&](Archive& ar) { document.Serialize(ar); });
     },
     [](const QByteArray& bytes) {
         CFOMultiPageModelManager document;
         document.AddFirstModel()->AddShape(NewRect(0));
         const QByteArray before = Written([&](Archive& ar) { document.Serialize(ar); });
         testing::AssertionResult refused = Refused([&] {
             Archive ar(bytes);
             document.Serialize(ar);
         });
         if (refused && Written([&](Archive& ar) { document.Serialize(ar); }) != before)
             return testing::AssertionFailure() << "the document changed";
         return refused;
     }},
};

class RecordListClass : public ::testing::TestWithParam<Holder> {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

TEST_P(RecordListClass, GroupMembersThatAreNoShapesFailTheReadLeavingTheHolderAsItWas) {
    const Holder& holder = GetParam();
    for (const Foreign& foreign : kForeign) {
        // A shape first, so that the read has made one before it meets the first object of another class.
        const QByteArray bytes = holder.write(new ForeignMembersGroup({NewRect(50), foreign.make(), foreign.make()}));
        EXPECT_TRUE(holder.refusedKeeping(bytes)) << foreign.name;
    }
    // The same record with shapes as members reads.
    const QByteArray shapes = holder.write(new ForeignMembersGroup({NewRect(50), NewRect(90)}));
    EXPECT_FALSE(holder.refusedKeeping(shapes));
}

INSTANTIATE_TEST_SUITE_P(Holders, RecordListClass, ::testing::ValuesIn(kHolders),
                         [](const testing::TestParamInfo<Holder>& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace
