// Pens, brushes and fonts of the drawing context, as plain values (what a GDI object holds, not a handle to one), and
// the numbers the drawing code passes with them. The values are those of the platform the drawing code was written
// for, so records and tables that store them keep their meaning.
//
// A value does not hold Qt drawing objects: the device context turns it into a QPen/QBrush/QFont when it draws,
// because pattern and hatch colours, widths and font heights depend on the context's colours and mapping at that time.
#pragma once

#include "platform/Geometry.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Pen styles (low bits) and the geometric-pen flags of ExtCreatePen.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_USERSTYLE = 7;
constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;

// Hatch styles.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Font weights (LOGFONT lfWeight); 0 is "don't care" and draws as normal.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

class Pen {
public:
    enum class Cap { Round, Square, Flat };
    enum class Join { Round, Bevel, Miter };

    // The default pen of a new context: solid, black, one pixel.
    Pen() = default;

    // CreatePen: width in logical units; 0 is one pixel whatever the mapping. A pen wider than one logical unit is
    // geometric, with round caps and joins. Dashed styles show only where the pen comes out one pixel wide on the
    // device; wider, it draws solid, as the platform draws such pens. A negative width counts as 0.
    static Pen Create(int style, int width, COLORREF color);
    // ExtCreatePen: style carries PS_GEOMETRIC or PS_COSMETIC, the end cap and the join. A geometric pen draws its
    // dashes at any width; PS_USERSTYLE takes the on/off lengths in logical units (a cosmetic pen ignores width).
    static Pen CreateExt(int style, int width, COLORREF color, const std::vector<uint32_t>& userDashes = {});
    static Pen Null() { return Create(PS_NULL, 0, 0); }

    int Style() const { return m_style; } // PS_SOLID ... PS_USERSTYLE
    int Width() const { return m_width; } // logical units; 0 for a one-pixel pen
    COLORREF Color() const { return m_color; }
    bool IsGeometric() const { return m_geometric; }
    bool IsExtended() const { return m_extended; } // made by CreateExt: dashes, caps and joins at any width
    bool IsNull() const { return m_style == PS_NULL; }
    Cap EndCap() const { return m_cap; }
    Join LineJoin() const { return m_join; }
    const std::vector<uint32_t>& UserDashes() const { return m_dashes; }

    bool operator==(const Pen&) const = default;

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = 0;
    bool m_geometric = false;
    bool m_extended = false;
    Cap m_cap = Cap::Round;
    Join m_join = Join::Round;
    std::vector<uint32_t> m_dashes;
};

class Brush {
public:
    enum class Kind { Solid, Null, Hatch, Pattern };

    // The default brush of a new context: solid white.
    Brush() = default;

    static Brush Solid(COLORREF color);
    static Brush Null(); // the hollow brush: fills nothing
    // Hatch lines in the brush's colour; the gaps take the context's background colour in OPAQUE mode and are left
    // untouched in TRANSPARENT mode. Styles outside HS_HORIZONTAL..HS_DIAGCROSS draw as HS_HORIZONTAL.
    static Brush Hatch(int hatchStyle, COLORREF color);
    // An 8x8 monochrome pattern, one byte a row from the top, bit 7 the left pixel: a 1 bit paints the context's
    // background colour, a 0 bit its text colour, both taken when the brush is used.
    static Brush Pattern(const std::array<uint8_t, 8>& rows);
    // A pattern from an image, tiled from the device origin. A monochrome image (Format_Mono/MonoLSB) takes the
    // context's colours as above (colour index 0 is the text colour); any other image paints its own pixels.
    static Brush Pattern(const QImage& image);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    COLORREF Color() const { return m_color; }
    int HatchStyle() const { return m_hatch; }
    const QImage& PatternImage() const { return m_image; }

    // The 8x8 bits of a hatch style, rows as in Pattern(): here a 1 bit is a hatch-line pixel.
    static std::array<uint8_t, 8> HatchBits(int hatchStyle);

    bool operator==(const Brush& o) const {
        return m_kind == o.m_kind && m_color == o.m_color && m_hatch == o.m_hatch && m_image == o.m_image;
    }

private:
    Kind m_kind = Kind::Solid;
    COLORREF m_color = 0xFFFFFF;
    int m_hatch = 0;
    QImage m_image; // pattern brushes: Format_Mono for 1-bit patterns, else the image as given
};

// A logical font (LOGFONT). Height in logical units: negative is the character height (the em size), positive the
// cell height (ascent + descent), 0 a default size. Escapement and orientation in tenths of a degree,
// counter-clockwise.
struct Font {
    QString faceName;
    int height = 0;
    int width = 0; // average character width; 0 = the face's own proportions (other values are not honoured)
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1; // DEFAULT_CHARSET; kept for records, not used in drawing

    bool operator==(const Font&) const = default;
};

} // namespace platform
