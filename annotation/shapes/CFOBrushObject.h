// One entry of the brush cache: the key (fill type, colour) and the brush made from it on first request.
#pragma once

#include "platform/GdiObjects.h"

#include <memory>

class CFOBrushObject {
public:
    CFOBrushObject(int fillType, platform::COLORREF color);
    ~CFOBrushObject();
    CFOBrushObject(const CFOBrushObject&) = delete;
    CFOBrushObject& operator=(const CFOBrushObject&) = delete;

    // The entry's brush, made on the first call and kept; it lives as long as the entry.
    const platform::Brush* GetBrush();
    // The brush of the entry's key: 0 hollow; 1 and 2 solid; 3..35 the 8x8 pattern of entry type - 3; 36..41 a hatch
    // of style type - 36; 100..111 the grid-line pattern of the type. Every other type (the painted fills 42..99 and
    // anything out of range) gives the hollow brush. Pattern brushes take the context's text and background colours
    // when they are used.
    platform::Brush MakeBrush() const;

    bool Matches(int fillType, platform::COLORREF color) const { return m_nFillType == fillType && m_crColor == color; }
    int GetFillType() const { return m_nFillType; }
    platform::COLORREF GetColor() const { return m_crColor; }

private:
    std::unique_ptr<platform::Brush> m_pBrush;
    int m_nFillType;
    platform::COLORREF m_crColor;
};
