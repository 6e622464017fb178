/*
 * Picture shape of kit type 35 that records nothing of its own; both constructors stamp the kit
 * type into the style, so a copy keeps it too.
 */
#include "annotation/shapes/CFOEMFShape.h"

#include "annotation/shapes/FOPropertyIds.h"

ORV_IMPLEMENT_SERIAL(CFOEMFShape, &CFOImageShape::classInfo, FOIUnknown::Schema)

CFOEMFShape::CFOEMFShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
}

CFOEMFShape::CFOEMFShape(const CFOEMFShape& source) : CFOImageShape(source) {
    SetStyleInt(FOProp::ShapeType, KitType);
}

CFOEMFShape::~CFOEMFShape() = default;

void CFOEMFShape::Serialize(platform::Archive& ar) {
    CFOImageShape::Serialize(ar);
}

CFODrawShape* CFOEMFShape::Clone() const {
    return new CFOEMFShape(*this);
}

bool CFOEMFShape::SetMetaFile(const QImage& picture) {
    // A null picture is what marks the shape as empty; once it holds one, further pictures are
    // refused.
    if (!m_picture.isNull())
        return false;
    // The picture goes in with no transparent colour.
    return SetBitmap(picture, NoTransparentColor);
}
