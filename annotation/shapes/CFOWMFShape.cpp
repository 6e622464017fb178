/*
 * Picture shape of kit type 33. Both constructors write the type into the ShapeType style, while
 * the record and the clone follow the image shape unchanged.
 */
#include "annotation/shapes/CFOWMFShape.h"

#include "annotation/shapes/FOPropertyIds.h"

ORV_IMPLEMENT_SERIAL(CFOWMFShape, &CFOImageShape::classInfo, FOIUnknown::Schema)

CFOWMFShape::CFOWMFShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
}

CFOWMFShape::CFOWMFShape(const CFOWMFShape& source) : CFOImageShape(source) {
    SetStyleInt(FOProp::ShapeType, KitType);
}

CFOWMFShape::~CFOWMFShape() = default;

void CFOWMFShape::Serialize(platform::Archive& ar) {
    CFOImageShape::Serialize(ar);
}

CFODrawShape* CFOWMFShape::Clone() const {
    return new CFOWMFShape(*this);
}
