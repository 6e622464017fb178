/*
 * Registers the numbered marker for serialization with the round-rect shape as its base, and
 * builds, copies and clones it with its kit type, draw style and label.
 */
#include "viewer/CRectNumberShape.h"

#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Archive.h"

ORV_IMPLEMENT_SERIAL(CRectNumberShape, &CFORoundRectShape::classInfo, FOIUnknown::Schema)

CRectNumberShape::CRectNumberShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    ApplyDefaultDrawStyle();
}

CRectNumberShape::CRectNumberShape(const CRectNumberShape& source) : CRectNumberShape() {
    Copy(source);
    m_label.SetText(source.m_label.GetText());
}

CRectNumberShape::~CRectNumberShape() = default;

CFODrawShape* CRectNumberShape::Clone() const {
    return new CRectNumberShape(*this);
}
