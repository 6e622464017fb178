// One entry of the pen cache: the key as it was asked for and the pen made from it on first request.
#pragma once

#include "platform/GdiObjects.h"

#include <memory>

class CFOPenObject {
public:
    CFOPenObject(int style, int width, platform::COLORREF color);
    virtual ~CFOPenObject();
    CFOPenObject(const CFOPenObject&) = delete;
    CFOPenObject& operator=(const CFOPenObject&) = delete;

    // The entry's pen, made on the first call and kept; it lives as long as the entry or its last holder.
    const std::shared_ptr<const platform::Pen>& GetPen();
    // The pen of the entry's key. A width of -1 is made one unit wide; plain pens for the solid and null styles and
    // for widths up to 1; otherwise a geometric pen with square caps, mitre joins and the style's dashes scaled by
    // the width. A width above MaxPenWidth is made MaxPenWidth wide; a style outside 0..5 or a width below -1 gives
    // the null pen.
    platform::Pen MakePen() const;

    bool Matches(int style, int width, platform::COLORREF color) const {
        return m_nStyle == style && m_nWidth == width && m_crColor == color;
    }
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    platform::COLORREF GetColor() const { return m_crColor; }

    static constexpr int MaxPenWidth = 1000;

private:
    std::shared_ptr<const platform::Pen> m_pPen;
    int m_nStyle;
    int m_nWidth;
    platform::COLORREF m_crColor;
};
