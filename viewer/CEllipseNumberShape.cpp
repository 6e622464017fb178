/*
 * Makes the ellipse marker: construction sets kit type 6600 and the draw style, and Clone copies
 * through the copy constructor.
 */
#include "viewer/CEllipseNumberShape.h"

#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Archive.h"

ORV_IMPLEMENT_SERIAL(CEllipseNumberShape, &CFOEllipseShape::classInfo, FOIUnknown::Schema)

CEllipseNumberShape::CEllipseNumberShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    ApplyDefaultDrawStyle();
}

CEllipseNumberShape::CEllipseNumberShape(const CEllipseNumberShape& source) : CEllipseNumberShape() {
    Copy(source);
    // Copy takes the base's state; the label is set from the source on its own.
    m_label.SetText(source.m_label.GetText());
}

CEllipseNumberShape::~CEllipseNumberShape() = default;

CFODrawShape* CEllipseNumberShape::Clone() const {
    return new CEllipseNumberShape(*this);
}
