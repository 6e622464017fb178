/*
 * Implements the rectangle as four corner points built by Create, with a centre port; both body
 * routines fill the current points in the style's fill.
 */
#include "annotation/shapes/CFORectShape.h"

#include "annotation/shapes/FOPropertyIds.h"

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFORectShape, &CFODrawPortsShape::classInfo, FOIUnknown::Schema)

CFORectShape::CFORectShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    SetStyleColor(FOProp::FillColor, 0xFFFFFF);
    SetCanFreeTransform(true);
    ApplyDefaultDrawStyle();
}

// Delegates to the default constructor so the kit type, fill, free transform and draw style are
// set first; Copy then brings in the source's state.
CFORectShape::CFORectShape(const CFORectShape& source) : CFORectShape() {
    Copy(source);
}

CFORectShape::~CFORectShape() = default;

void CFORectShape::Serialize(platform::Archive& ar) {
    CFODrawPortsShape::Serialize(ar);
}

CFODrawShape* CFORectShape::Clone() const {
    return new CFORectShape(*this);
}

void CFORectShape::Create(const Rect& rect, QString caption) {
    // The corners go clockwise in screen order from the top-left and are not normalised, so a
    // rectangle dragged leftwards keeps right < left.
    SetPointCount(4);
    m_points[0] = Point(rect.left, rect.top);
    m_points[1] = Point(rect.right, rect.top);
    m_points[2] = Point(rect.right, rect.bottom);
    m_points[3] = Point(rect.left, rect.bottom);
    SetStyleString(FOProp::Caption, caption);
    CFODrawPortsShape::Create(rect, caption);
    CreatePortAt(0.5, 0.5);
    UpdateArea();
}

void CFORectShape::OnEditChanged() {}

// Both body-drawing operations are this one routine (a derived shape that replaces one keeps the other).
void CFORectShape::DrawBodyAlt(platform::DeviceContext* pDC) {
    CFORectShape::DrawBody(pDC);
}

void CFORectShape::DrawBody(platform::DeviceContext* pDC) {
    FillCurrentPoints(pDC, false);
}
