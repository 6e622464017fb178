// A shape pointer that holds one reference on the shape it points at: taking a shape adds a reference (before the old
// one is dropped), letting go or destruction releases it. It reads as a plain shape pointer, so that code which only
// looks at the shape needs no change; a shape removed from its model in the meantime stays a valid object until the
// holder lets it go. User-interface thread only, like the shapes.
#pragma once

#include "annotation/shapes/CFODrawShape.h"

#include <utility>

class FOHeldShape {
public:
    FOHeldShape() = default;
    ~FOHeldShape() { Reset(nullptr); }
    FOHeldShape(const FOHeldShape&) = delete;
    FOHeldShape& operator=(const FOHeldShape&) = delete;

    FOHeldShape& operator=(CFODrawShape* pShape) {
        Reset(pShape);
        return *this;
    }
    operator CFODrawShape*() const { return m_pShape; }
    CFODrawShape* operator->() const { return m_pShape; }
    CFODrawShape* Get() const { return m_pShape; }

private:
    void Reset(CFODrawShape* pShape) {
        if (pShape == m_pShape)
            return;
        if (pShape)
            pShape->AddRef();
        if (CFODrawShape* old = std::exchange(m_pShape, pShape))
            old->Release();
    }

    CFODrawShape* m_pShape = nullptr;
};
