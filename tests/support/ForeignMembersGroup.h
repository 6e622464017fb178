// A stand-in that writes the record of a group whose member list holds any objects of the shape family, as another
// program's writer may: the group's own record (class CFOGroupShape, its ports-shape part), then the record of a plain
// shape list holding the objects. Its real member list stays empty, so it can be put on a page, into a document or
// into a clipboard list and written by their own writers without anything treating the objects as shapes. Read back,
// the record makes a plain CFOGroupShape. Test and seed-maker use only.
#pragma once

#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "platform/Archive.h"

#include <initializer_list>

class ForeignMembersGroup : public CFOGroupShape {
public:
    // The objects are written as the member list, in order; the list takes a reference on each.
    explicit ForeignMembersGroup(std::initializer_list<FOIUnknown*> members) {
        Create(platform::Rect(10, 10, 60, 40), QString());
        for (FOIUnknown* pMember : members)
            m_written.AddTail(pMember);
    }

    const platform::RuntimeClass* GetRuntimeClass() const override { return &CFOGroupShape::classInfo; }
    void Serialize(platform::Archive& ar) override {
        if (!ar.IsStoring())
            throw platform::ArchiveException(platform::ArchiveException::Generic);
        CFODrawPortsShape::Serialize(ar);
        m_written.Serialize(ar);
    }

    // The member list alone, as a composite's member file holds it.
    QByteArray MemberListRecord() {
        platform::Archive ar;
        m_written.Serialize(ar);
        return ar.Bytes();
    }

private:
    CFOCompList m_written;
};
