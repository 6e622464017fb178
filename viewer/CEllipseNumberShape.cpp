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
    m_label.SetText(source.m_label.GetText());
}

CEllipseNumberShape::~CEllipseNumberShape() = default;

void CEllipseNumberShape::Serialize(platform::Archive& ar) {
    CFOEllipseShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_label.GetText();
    } else {
        QString label;
        ar >> label;
        m_label.SetText(label);
    }
}

CFODrawShape* CEllipseNumberShape::Clone() const {
    return new CEllipseNumberShape(*this);
}

void CEllipseNumberShape::DrawBodyAlt(platform::DeviceContext* pDC) {
    CFOEllipseShape::DrawBodyAlt(pDC);
    DrawLabel(pDC);
}

void CEllipseNumberShape::DrawBody(platform::DeviceContext* pDC) {
    CFOEllipseShape::DrawBody(pDC);
    DrawLabel(pDC);
}

void CEllipseNumberShape::DrawLabel(platform::DeviceContext* pDC) {
    platform::Rect bounds = GetBoundRect();
    bounds.NormalizeRect();
    DrawText(pDC, m_label.GetText(), bounds, MarkerLabel::LabelFormat);
}

void CEllipseNumberShape::DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                                   unsigned nFormat) {
    platform::Rect bounds = GetBoundRect();
    m_label.Draw(*this, pDC, text, rect, nFormat, bounds, true);
}
