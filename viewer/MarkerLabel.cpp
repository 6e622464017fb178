/*
 * Draws a marker's label with a cached font. The font is built on the first draw from the shape's
 * weight and face and from the bounds' size, which is kept as its key. It is rebuilt only when
 * that size changes. The device context's background mode, text colour and font are restored after
 * drawing.
 */
#include "viewer/MarkerLabel.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODrawShape.h"
#include "platform/DeviceContext.h"
#include "viewer/CCoreAssist.h"

void MarkerLabel::Draw(const CFODrawShape& shape, platform::DeviceContext* pDC, const QString& text,
                       const platform::Rect& rect, unsigned nFormat, const platform::Rect& bounds, bool bNarrow) {
    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    const platform::COLORREF oldColor = pDC->SetTextColor(LabelColor);
    // A bounds size other than the key drops the font, so bounds growing from 20x20 to 30x30
    // rebuild it at the new height.
    if (bounds.Width() != m_sizeKey.cx || bounds.Height() != m_sizeKey.cy)
        m_font.reset();
    if (!m_font) {
        platform::Font font;
        font.height = CCoreAssist::GetMarkerFontHeight(pDC, bounds);
        if (const CFOCompProperties* pProps = shape.GetCompProperties()) {
            font.weight = pProps->GetFontWeight();
            font.faceName = pProps->GetFaceName();
        }
        // For bounds 30 wide and a two-character label, the font is 10 wide and its height value
        // drops by 2.
        if (bNarrow && text.size() > 1) {
            font.width = bounds.Width() / 3;
            font.height -= 2;
        }
        m_font = font;
        m_sizeKey = platform::Size(bounds.Width(), bounds.Height());
    }
    const platform::Font oldFont = pDC->SelectFont(*m_font);
    // A copy is passed, so the caller's rectangle is untouched by DrawText.
    platform::Rect r = rect;
    pDC->DrawText(text, &r, nFormat);
    pDC->SelectFont(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}
