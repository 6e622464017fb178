/*
 * Builds pen and brush values from creation arguments, bringing styles, widths and colours into
 * the ranges the drawing code expects, so that requests that draw alike also compare equal.
 * HatchBits gives the 8x8 bit rows of each hatch style, laid out row by row as Pattern takes them,
 * with bit 7 as the left pixel.
 */
#include "platform/GdiObjects.h"

#include <algorithm>

namespace platform {

Pen Pen::Create(int style, int width, COLORREF color) {
    Pen pen;
    // Only the low four bits count; a style above PS_INSIDEFRAME, including PS_USERSTYLE, becomes
    // solid because CreatePen takes no dash list.
    pen.m_style = style & PS_STYLE_MASK;
    if (pen.m_style > PS_INSIDEFRAME)
        pen.m_style = PS_SOLID;
    pen.m_width = width < 0 ? 0 : width;
    // The top byte is cleared, so colours that differ only there make equal pens.
    pen.m_color = color & 0xFFFFFF;
    // Width 1 stays cosmetic; width 2 or more is geometric.
    pen.m_geometric = pen.m_width > 1;
    return pen;
}

Pen Pen::CreateExt(int style, int width, COLORREF color, const std::vector<uint32_t>& userDashes) {
    Pen pen;
    pen.m_extended = true;
    pen.m_style = style & PS_STYLE_MASK;
    if (pen.m_style > PS_USERSTYLE)
        pen.m_style = PS_SOLID;
    pen.m_geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A cosmetic pen keeps width 0, whatever width was passed.
    pen.m_width = pen.m_geometric ? (width < 0 ? 0 : width) : 0;
    pen.m_color = color & 0xFFFFFF;
    switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        pen.m_cap = Cap::Square;
        break;
    case PS_ENDCAP_FLAT:
        pen.m_cap = Cap::Flat;
        break;
    // This covers PS_ENDCAP_ROUND and any unknown cap bits.
    default:
        pen.m_cap = Cap::Round;
        break;
    }
    switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        pen.m_join = Join::Bevel;
        break;
    case PS_JOIN_MITER:
        pen.m_join = Join::Miter;
        break;
    default:
        pen.m_join = Join::Round;
        break;
    }
    if (pen.m_style == PS_USERSTYLE) {
        // At most 16 entries, as the platform accepts; an empty or all-zero list draws solid.
        pen.m_dashes.assign(userDashes.begin(), userDashes.begin() + std::min<size_t>(userDashes.size(), 16));
        bool any = false;
        for (uint32_t d : pen.m_dashes)
            any = any || d != 0;
        // If no entry is nonzero, the dashes are cleared and the pen falls back to solid, so it
        // compares equal to a plain solid pen.
        if (!any) {
            pen.m_dashes.clear();
            pen.m_style = PS_SOLID;
        }
    }
    return pen;
}

Brush Brush::Solid(COLORREF color) {
    Brush b;
    b.m_kind = Kind::Solid;
    b.m_color = color & 0xFFFFFF;
    return b;
}

Brush Brush::Null() {
    Brush b;
    b.m_kind = Kind::Null;
    b.m_color = 0;
    return b;
}

Brush Brush::Hatch(int hatchStyle, COLORREF color) {
    Brush b;
    b.m_kind = Kind::Hatch;
    b.m_color = color & 0xFFFFFF;
    // A style out of range becomes HS_HORIZONTAL, so the stored value always lies within
    // HS_HORIZONTAL to HS_DIAGCROSS.
    b.m_hatch = hatchStyle >= HS_HORIZONTAL && hatchStyle <= HS_DIAGCROSS ? hatchStyle : HS_HORIZONTAL;
    return b;
}

Brush Brush::Pattern(const std::array<uint8_t, 8>& rows) {
    QImage image(8, 8, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        *image.scanLine(y) = rows[static_cast<size_t>(y)]; // Format_Mono: bit 7 of the first byte is pixel 0
    return Pattern(image);
}

Brush Brush::Pattern(const QImage& image) {
    // An empty or null image gives the hollow brush rather than a pattern brush.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return Null();
    Brush b;
    b.m_kind = Kind::Pattern;
    b.m_color = 0;
    // MonoLSB is converted so that every 1-bit pattern is stored with the Format_Mono bit order;
    // other formats are kept as given.
    b.m_image = image.format() == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono) : image;
    return b;
}

std::array<uint8_t, 8> Brush::HatchBits(int hatchStyle) {
    std::array<uint8_t, 8> horizontal{}, vertical{}, forward{}, backward{};
    // The horizontal hatch sets only the bottom row of the tile.
    horizontal[7] = 0xFF;
    for (size_t y = 0; y < 8; ++y) {
        vertical[y] = 0x01;                            // right column of the tile
        // The bit moves one column right for each row: row 0 is 0x80, the left pixel, and row 7 is
        // 0x01.
        forward[y] = static_cast<uint8_t>(0x80 >> y);  // top-left to bottom-right
        backward[y] = static_cast<uint8_t>(0x01 << y); // bottom-left to top-right
    }
    std::array<uint8_t, 8> out{};
    for (size_t y = 0; y < 8; ++y) {
        switch (hatchStyle) {
        case HS_VERTICAL:
            out[y] = vertical[y];
            break;
        case HS_FDIAGONAL:
            out[y] = forward[y];
            break;
        case HS_BDIAGONAL:
            out[y] = backward[y];
            break;
        case HS_CROSS:
            out[y] = horizontal[y] | vertical[y];
            break;
        case HS_DIAGCROSS:
            out[y] = forward[y] | backward[y];
            break;
        // This covers HS_HORIZONTAL and any unknown style.
        default:
            out[y] = horizontal[y];
            break;
        }
    }
    return out;
}

} // namespace platform
