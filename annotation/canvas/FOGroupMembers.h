// The walk over what a group holds, for the view's steps that act on a selected group's shapes.
#pragma once

#include "annotation/shapes/CFOGroupShape.h"

#include <vector>

// Calls visit with every shape the group holds, at any depth (one walk of its member lists; a member group is
// visited before the shapes it holds are).
template <class Visit> void ForEachHeld(const CFOGroupShape& group, Visit visit) {
    std::vector<const CFOGroupShape::MemberList*> lists{&group.GetMembers()};
    while (!lists.empty()) {
        const CFOGroupShape::MemberList* members = lists.back();
        lists.pop_back();
        for (CFOCompList::POSITION pos = members->GetHeadPosition(); pos;) {
            CFODrawShape* member = members->GetNext(pos);
            visit(member);
            if (const auto* inner = dynamic_cast<const CFOGroupShape*>(member))
                lists.push_back(&inner->GetMembers());
        }
    }
}
