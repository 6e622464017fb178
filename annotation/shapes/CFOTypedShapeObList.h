// The typed form of the shape list that every user declares, CFOTypedShapeObList<CFODrawShape*>: the same list and
// record (the same run-time class), with the shapes handed in and out as the element type, and a record that reads
// only objects of the element class.
#pragma once

#include "annotation/shapes/CFOCompList.h"

#include <type_traits>

template <class TYPE> class CFOTypedShapeObList : public CFOCompList {
    using Element = std::remove_pointer_t<TYPE>;
    static_assert(std::is_pointer_v<TYPE>, "the element type is a shape pointer");

public:
    explicit CFOTypedShapeObList(int nBlockSize = DefaultBlockSize) : CFOCompList(nBlockSize, &Element::classInfo) {
        static_assert(std::is_base_of_v<FOIUnknown, Element>, "list elements are reference-counted shapes");
    }

    TYPE GetHead() const { return Cast(CFOCompList::GetHead()); }
    TYPE GetTail() const { return Cast(CFOCompList::GetTail()); }
    TYPE GetNext(POSITION& rPosition) const { return Cast(CFOCompList::GetNext(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return Cast(CFOCompList::GetPrev(rPosition)); }
    TYPE GetAt(POSITION position) const { return Cast(CFOCompList::GetAt(position)); }

    POSITION AddHead(TYPE pShape) { return CFOCompList::AddHead(pShape); }
    POSITION AddTail(TYPE pShape) { return CFOCompList::AddTail(pShape); }
    POSITION InsertBefore(POSITION position, TYPE pShape) { return CFOCompList::InsertBefore(position, pShape); }
    POSITION InsertAfter(POSITION position, TYPE pShape) { return CFOCompList::InsertAfter(position, pShape); }
    POSITION Find(const Element* pShape, POSITION startAfter = nullptr) const {
        return CFOCompList::Find(pShape, startAfter);
    }

private:
    // Every entry of a typed list was inserted as, or read as, the element type.
    static TYPE Cast(FOIUnknown* pShape) { return static_cast<TYPE>(pShape); }
};
