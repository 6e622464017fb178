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

void CRectNumberShape::Serialize(platform::Archive& ar) {
    CFORoundRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_label.GetText();
    } else {
        QString label;
        ar >> label;
        m_label.SetText(label);
    }
}

CFODrawShape* CRectNumberShape::Clone() const {
    return new CRectNumberShape(*this);
}

void CRectNumberShape::DrawBodyAlt(platform::DeviceContext* pDC) {
    CFORoundRectShape::DrawBodyAlt(pDC);
    DrawLabel(pDC);
}

void CRectNumberShape::DrawBody(platform::DeviceContext* pDC) {
    CFORoundRectShape::DrawBody(pDC);
    DrawLabel(pDC);
}

void CRectNumberShape::DrawLabel(platform::DeviceContext* pDC) {
    platform::Rect bounds = GetBoundRect();
    bounds.NormalizeRect();
    DrawText(pDC, m_label.GetText(), bounds, MarkerLabel::LabelFormat);
}

void CRectNumberShape::DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                                unsigned nFormat) {
    platform::Rect bounds = GetBoundRect();
    m_label.Draw(*this, pDC, text, rect, nFormat, bounds, false);
}
