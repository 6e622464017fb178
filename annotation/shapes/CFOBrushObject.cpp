/*
 * Makes an entry's brush lazily from its fill type and colour, taking the global pattern bitmaps
 * for the pattern types.
 */
#include "annotation/shapes/CFOBrushObject.h"

#include "annotation/shapes/FOGlobalData.h"

using namespace platform;

CFOBrushObject::CFOBrushObject(int fillType, COLORREF color) : m_nFillType(fillType), m_crColor(color) {}

CFOBrushObject::~CFOBrushObject() = default;

const Brush* CFOBrushObject::GetBrush() {
    if (!m_pBrush)
        m_pBrush = std::make_unique<Brush>(MakeBrush());
    return m_pBrush.get();
}

Brush CFOBrushObject::MakeBrush() const {
    const int t = m_nFillType;
    if (t == 1 || t == 2)
        return Brush::Solid(m_crColor);
    if (t >= 3 && t <= 35)
        return Brush::Pattern(FOGlobalData::GetInstance().GetSmallPatternBitmap(t - 3));
    if (t >= 36 && t <= 41)
        return Brush::Hatch(t - 36, m_crColor);
    if (t >= 100 && t <= 111)
        return Brush::Pattern(FOGlobalData::GetInstance().GetPatternBitmap(t));
    return Brush::Null();
}
