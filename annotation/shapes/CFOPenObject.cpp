#include "annotation/shapes/CFOPenObject.h"

#include <algorithm>
#include <vector>

using namespace platform;

CFOPenObject::CFOPenObject(int style, int width, COLORREF color) : m_nStyle(style), m_nWidth(width), m_crColor(color) {}

CFOPenObject::~CFOPenObject() = default;

const std::shared_ptr<const Pen>& CFOPenObject::GetPen() {
    if (!m_pPen)
        m_pPen = std::make_shared<const Pen>(MakePen());
    return m_pPen;
}

Pen CFOPenObject::MakePen() const {
    // Keys come from style records, which may have been read from outside and take any line width: a style the
    // drawing cannot honour, or a negative width, draws nothing; a width past the bound draws at the bound rather than
    // as an unbounded stroke.
    if (m_nStyle < PS_SOLID || m_nStyle > PS_NULL || m_nWidth < -1)
        return Pen::Null();
    const int width = m_nWidth == -1 ? 1 : std::min(m_nWidth, MaxPenWidth);
    // Width 0 is the one-pixel pen whatever the mapping: its dashes are the plain pen's (a geometric dash pattern
    // scaled by 0 would have no length).
    if (m_nStyle == PS_NULL || m_nStyle == PS_SOLID || width <= 1)
        return Pen::Create(m_nStyle, width, m_crColor);

    const uint32_t w = static_cast<uint32_t>(width);
    std::vector<uint32_t> dashes;
    switch (m_nStyle) {
    case PS_DASH:
        dashes = {2 * w, 4 * w};
        break;
    case PS_DOT:
        dashes = {1, 3 * w};
        break;
    case PS_DASHDOT:
        dashes = {2 * w, 4 * w, 1, 4 * w};
        break;
    default: // PS_DASHDOTDOT
        dashes = {2 * w, 3 * w, 1, 3 * w, 1, 3 * w};
        break;
    }
    return Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER, width, m_crColor, dashes);
}
