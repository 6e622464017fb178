/*
 * Paints shape fills onto a device context: linear, centre, nested-rectangle, elliptic and
 * diagonal gradients made from bands of solid colour, textures that are tiled or stretched, and
 * device-independent bitmap copies of pictures. FODrawFill and FODrawTexture are the entry points
 * that switch the context to device units and a clip through DevicePainting. The painters they
 * call work in whatever units the context already has. Each gradient advances its colour band by
 * band from c1 toward c2 through Channels, with the band width taken from FOGradientStep. On
 * screens under 8 bits per pixel, each gradient falls back to solid c1. Coordinates are widened to
 * 64 bits for arithmetic and clamped back to 32 bits when rectangles are built.
 */
#include "annotation/shapes/FOFillPainters.h"

#include "annotation/shapes/FOGlobalData.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace platform;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Five degrees in radians. Diagonal angles within this distance of 0° or 90° fall back to a
// straight gradient.
constexpr double kFiveDegrees = 0.0872664626;

// Clamps a 64-bit coordinate into the int32 range, so band arithmetic that runs past the rectangle
// cannot wrap around.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

Rect MakeRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    return Rect(Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b));
}

// A screen that can show fewer than 256 colours gets the first colour alone.
bool LowColour(DeviceContext* dc) {
    // Bits per pixel times planes. For example, 4 bits on 1 plane gives 4, which is under 8, so
    // the gradients paint solid c1.
    return dc->GetDeviceCaps(BITSPIXEL) * dc->GetDeviceCaps(PLANES) < 8;
}

// The running red, green and blue of a gradient.
struct Channels {
    double v[3];

    static Channels Of(COLORREF c) { return {{double(GetR(c)), double(GetG(c)), double(GetB(c))}}; }
    // Per-unit change from c1 to c2 over the length.
    static Channels Delta(COLORREF c1, COLORREF c2, double length) {
        // For example, red going from 0 to 200 over 100 units gives 2.0 per unit.
        return {{(double(GetR(c2)) - GetR(c1)) / length, (double(GetG(c2)) - GetG(c1)) / length,
                 (double(GetB(c2)) - GetB(c1)) / length}};
    }
    // The change per unit of the steepest channel; the diagonal painter uses it to decide whether
    // any visible step exists.
    double MaxAbs() const { return std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}); }
    // Each channel truncated toward zero, its low byte kept.
    COLORREF Color() const {
        // The value is clamped before the cast so the conversion stays defined, and then only the
        // low byte is kept: 255.9 gives 255, 256 gives 0, and -1 gives 255.
        auto byte = [](double x) {
            return static_cast<uint8_t>(static_cast<int64_t>(std::clamp(x, -1e15, 1e15)) & 0xFF);
        };
        return MakeRGB(byte(v[0]), byte(v[1]), byte(v[2]));
    }
    // For example, red 10 with a delta of 2, at distance 5, gives 20.
    Channels At(const Channels& delta, double distance) const {
        return {{v[0] + delta.v[0] * distance, v[1] + delta.v[1] * distance, v[2] + delta.v[2] * distance}};
    }
};

// The largest of the three absolute channel differences. For example, (0,0,0) to (30,200,90) gives
// 200.
int MaxChannelDifference(COLORREF c1, COLORREF c2) {
    return std::max(
        {std::abs(int(GetR(c2)) - GetR(c1)), std::abs(int(GetG(c2)) - GetG(c1)), std::abs(int(GetB(c2)) - GetB(c1))});
}

// Puts the context into plain device units for a painter, with the rectangle converted; restores on destruction.
class DevicePainting {
public:
    // Saves the context so the destructor can restore its mapping and clip. On screen, the
    // rectangle is mapped to device units and the mapping is reset to pixels with both origins at
    // 0. A printing context keeps its mapping, and the rectangle stays as given. A non-null clip
    // replaces the current clip region.
    DevicePainting(DeviceContext* dc, const Rect& rect, const Region* clip) : m_dc(dc), m_rect(rect) {
        m_saved = dc->SaveDC();
        if (!dc->IsPrinting()) {
            dc->LPtoDP(&m_rect);
            dc->SetMapMode(MM_TEXT);
            dc->SetWindowOrg(0, 0);
            dc->SetViewportOrg(0, 0);
        }
        if (clip)
            dc->SelectClipRgn(clip, RGN_COPY);
    }
    ~DevicePainting() { m_dc->RestoreDC(m_saved); }
    // Copying is deleted because a copy would restore the same saved state twice.
    DevicePainting(const DevicePainting&) = delete;
    DevicePainting& operator=(const DevicePainting&) = delete;

    const Rect& DeviceRect() const { return m_rect; }

private:
    DeviceContext* m_dc;
    Rect m_rect;
    int m_saved = 0;
};

// Which top corner the diagonal rows start from.
enum class DiagonalStart { TopLeft, TopRight };

// Paints a gradient at an angle as staircase rows of cells. Colour step k covers the cells (j, k -
// j) for j from 0, so each slanted row of cells shares one colour, and the rows spread out from
// the chosen top corner.
void FillDiagonal(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, double angleDegrees,
                  DiagonalStart start) {
    if (!dc || !dc->IsValid())
        return;
    if (LowColour(dc)) {
        FOFillSolidRect(dc, rect, c1);
        return;
    }
    // Folds the angle into [0°, 90°) in radians. For example, 45° and 135° both give pi/4, and
    // -30° gives 30° through the absolute value.
    const double f = std::abs(std::fmod(angleDegrees * kPi / 180.0, kPi / 2));
    // Within five degrees of 0° a top-to-bottom gradient is painted instead, and within five
    // degrees of 90° a left-to-right one.
    if (f < kFiveDegrees) {
        FOFillLinearGradient(dc, rect, c1, c2, true);
        return;
    }
    if (kPi / 2 - f < kFiveDegrees) {
        FOFillLinearGradient(dc, rect, c1, c2, false);
        return;
    }
    // The sides are computed as doubles so very wide rectangles cannot overflow. A zero diagonal,
    // or NaN, paints nothing.
    const double W = double(rect.right) - rect.left;
    const double H = double(rect.bottom) - rect.top;
    const double D = std::sqrt(W * W + H * H);
    if (!(D > 0))
        return;
    // L is the diagonal projected on the gradient's direction, with a 20% margin added. For
    // example, a 100 by 100 square at 45° has D = 141.4 and asin(H/D) = 45°, so L = 141.4 × 1.2 =
    // 169.7.
    const double L = std::cos(f - std::asin(H / D)) * D * 1.2;
    // If the width seen along the angle is under 1.1 units, a left-to-right gradient is painted;
    // if the height is, a top-to-bottom one.
    if (std::cos(f) * W < 1.1) {
        FOFillLinearGradient(dc, rect, c1, c2, false);
        return;
    }
    if (std::sin(f) * H < 1.1) {
        FOFillLinearGradient(dc, rect, c1, c2, true);
        return;
    }
    const Channels delta = Channels::Delta(c1, c2, L);
    const double m = delta.MaxAbs();
    // If the steepest channel moves fewer than two levels over L, the rectangle is filled with c1.
    // The negated test also sends NaN to this path.
    if (!(m >= 2 / L)) {
        FOFillSolidRect(dc, rect, c1);
        return;
    }
    // F is the distance per colour row: at least 2 units, or the distance over which the steepest
    // channel moves two levels. dx and dy are the cell size it gives along x and y, rounded. For
    // the square above, going from black to white, m = 1.50, F = 2 and dx = dy = round(2.83) = 3.
    const double F = 2 * std::max(1.0, 1 / m);
    const int64_t dx = static_cast<int64_t>(F / std::cos(f) + 0.5);
    const int64_t dy = static_cast<int64_t>(F / std::sin(f) + 0.5);
    if (!(L > -F) || dx <= 0 || dy <= 0)
        return;

    const Channels first = Channels::Of(c1);
    // Row k takes the colour at distance k × F. The loop stops after the first row at or past L,
    // so the square above paints rows 0 to 85.
    for (int64_t k = 0;; ++k) {
        const COLORREF color = first.At(delta, double(k) * F).Color();
        for (int64_t j = 0;; ++j) {
            // Cell j of row k sits j cells across from the start corner and j cells up from row
            // k's first cell, so the cells of a row follow the slant. Once a cell lies wholly
            // above the top edge, the row ends.
            const int64_t cellTop = int64_t(rect.top) + k * dy - j * dy;
            const int64_t cellBottom = cellTop + dy;
            if (cellBottom < rect.top)
                break;
            if (start == DiagonalStart::TopLeft) {
                const int64_t cellLeft = int64_t(rect.left) + j * dx;
                if (cellLeft > rect.right && cellTop < rect.bottom)
                    continue;
                FOFillSolidRect(dc, MakeRect(cellLeft, cellTop, cellLeft + dx, cellBottom), color);
            } else {
                const int64_t cellRight = int64_t(rect.right) - j * dx;
                if (cellRight < rect.left && cellTop < rect.bottom)
                    continue;
                FOFillSolidRect(dc, MakeRect(cellRight - dx, cellTop, cellRight, cellBottom), color);
            }
        }
        if (!(double(k) * F < L))
            break;
    }
}

} // namespace

// Band width in units. Spans under 70 use bands 1 unit wide. Otherwise the step is three times the
// base, clamped to at least 3. For example, a 600-unit span from black to red 200 gives base 600 /
// 200 = 3 and step 9; equal colours over 300 units give step 900, so a single band covers the
// span.
int FOGradientStep(int span, COLORREF c1, COLORREF c2) {
    if (span <= 0)
        return 1;
    if (span < 70)
        return 1;
    // The largest per-unit change is maxDiff / span: a level at least every span / maxDiff units (the base step,
    // at least 1); colours less than a level apart change over the whole span. Integer arithmetic keeps the
    // boundary cases exact (one level over 300 units is a base step of 300, not 299.99...).
    const int maxDiff = MaxChannelDifference(c1, c2);
    const int64_t base = maxDiff >= 1 ? std::max<int64_t>(1, span / maxDiff) : span;
    return static_cast<int>(std::clamp<int64_t>(3 * base, 3, INT32_MAX));
}

// Paints bands of width step from the near edge to the far edge, each band in one solid colour
// that starts at c1. When vertical is true, the bands are stacked top to bottom. Rectangles that
// are empty, inverted or wider than INT32_MAX paint nothing. For example, 600 units from black to
// red 200 gives step 9 and 67 bands starting at 0, 9, …, 594, where the last band is red 198.
void FOFillLinearGradient(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, bool vertical) {
    if (!dc || !dc->IsValid())
        return;
    if (LowColour(dc)) {
        FOFillSolidRect(dc, rect, c1);
        return;
    }
    const int64_t from = vertical ? rect.top : rect.left;
    const int64_t to = vertical ? rect.bottom : rect.right;
    const int64_t span = to - from;
    if (span <= 0 || span > INT32_MAX)
        return;
    const int step = FOGradientStep(static_cast<int>(span), c1, c2);
    const Channels delta = Channels::Delta(c1, c2, double(span));
    Channels value = Channels::Of(c1);
    // The increment per band, found by advancing zero by step units of delta. At 1/3 level per
    // unit and a step of 9, this adds 3 levels per band.
    const Channels perBand = Channels::Of(0).At(delta, step);
    for (int64_t pos = from; pos <= to; pos += step) {
        const Rect band = vertical ? MakeRect(rect.left, pos, rect.right, pos + step)
                                   : MakeRect(pos, rect.top, pos + step, rect.bottom);
        FOFillSolidRect(dc, band, value.Color());
        for (int i = 0; i < 3; ++i)
            value.v[i] += perBand.v[i];
    }
}

// Splits the rectangle at its midpoint, computed in 64 bits, into two linear gradients: c1 to c2
// toward the middle, then c2 back to c1, so the middle shows c2. For example, top 0 and bottom 101
// split at 50. Each half applies the low-colour fallback on its own.
void FOFillCentreGradient(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, bool vertical) {
    if (!dc || !dc->IsValid())
        return;
    if (vertical) {
        const int32_t middle = static_cast<int32_t>((int64_t(rect.top) + rect.bottom) / 2);
        FOFillLinearGradient(dc, Rect(rect.left, rect.top, rect.right, middle), c1, c2, true);
        FOFillLinearGradient(dc, Rect(rect.left, middle, rect.right, rect.bottom), c2, c1, true);
    } else {
        const int32_t middle = static_cast<int32_t>((int64_t(rect.left) + rect.right) / 2);
        FOFillLinearGradient(dc, Rect(rect.left, rect.top, middle, rect.bottom), c1, c2, false);
        FOFillLinearGradient(dc, Rect(middle, rect.top, rect.right, rect.bottom), c2, c1, false);
    }
}

// Fills the rectangle with c1, then paints n = span / step nested steps from the outside in, where
// step i takes the colour at distance i × step. Variants 1 to 4 paint pairs of strips forming an L
// that moves in from one corner. Variant 5 paints rectangles shrinking toward the centre, and
// variant 6 paints ellipses shrinking toward the centre. Any other variant leaves the solid c1.
void FOFillRectGradient(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, int variant) {
    if (!dc || !dc->IsValid())
        return;
    if (LowColour(dc)) {
        FOFillSolidRect(dc, rect, c1);
        return;
    }
    FOFillSolidRect(dc, rect, c1);
    const int64_t W = int64_t(rect.right) - rect.left;
    const int64_t H = int64_t(rect.bottom) - rect.top;
    const int64_t span = std::max(W, H);
    if (span <= 0 || span > INT32_MAX)
        return;
    const int step = FOGradientStep(static_cast<int>(span), c1, c2);
    // For example, a 300 by 200 rectangle with colours 100 levels apart gives step 9 and n = 33.
    // Variant 5 then moves each side in by i × W / (2n), which is 145 units at i = 32.
    const int64_t n = span / step;
    // n is 0 when the step exceeds the span, which happens for colours too close to make a band;
    // the solid c1 then stays.
    if (n == 0)
        return;
    const Channels delta = Channels::Delta(c1, c2, double(span));
    const Channels first = Channels::Of(c1);
    const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;

    Pen oldPen;
    // The ellipse variant selects the null pen so the ellipses have no outline, and puts the old
    // pen back after the loop.
    if (variant == 6)
        oldPen = dc->SelectPen(Pen::Null());
    for (int64_t i = 0; i < n; ++i) {
        const COLORREF color = first.At(delta, double(i) * step).Color();
        const int64_t dx = i * W / n, dy = i * H / n;
        const int64_t dx2 = i * W / (2 * n), dy2 = i * H / (2 * n);
        switch (variant) {
        case 1:
            FOFillSolidRect(dc, MakeRect(r - 2 * dx, t, r - dx, b - dy), color);
            FOFillSolidRect(dc, MakeRect(l, b - 2 * dy, r - dx, b - dy), color);
            break;
        case 2:
            FOFillSolidRect(dc, MakeRect(l + dx, t, l + 2 * dx, b - dy), color);
            FOFillSolidRect(dc, MakeRect(l + dx, b - 2 * dy, r, b - dy), color);
            break;
        case 3:
            FOFillSolidRect(dc, MakeRect(l + dx, t + dy, l + 2 * dx, b), color);
            FOFillSolidRect(dc, MakeRect(l + dx, t + dy, r, t + 2 * dy), color);
            break;
        case 4:
            FOFillSolidRect(dc, MakeRect(l, t + dy, r - dx, t + 2 * dy), color);
            FOFillSolidRect(dc, MakeRect(r - 2 * dx, t + dy, r - dx, b), color);
            break;
        case 5:
            FOFillSolidRect(dc, MakeRect(l + dx2, t + dy2, r - dx2, b - dy2), color);
            break;
        case 6: {
            // Each ellipse gets its own solid brush, and the previous brush is selected back at
            // once.
            const Brush oldBrush = dc->SelectBrush(Brush::Solid(color));
            const Rect e = MakeRect(l + dx2, t + dy2, r - dx2, b - dy2);
            dc->Ellipse(e.left, e.top, e.right, e.bottom);
            dc->SelectBrush(oldBrush);
            break;
        }
        default:
            break;
        }
    }
    if (variant == 6)
        dc->SelectPen(oldPen);
}

void FOFillDiagonalFromTopLeft(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, double angleDegrees) {
    FillDiagonal(dc, rect, c1, c2, angleDegrees, DiagonalStart::TopLeft);
}

void FOFillDiagonalFromTopRight(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, double angleDegrees) {
    FillDiagonal(dc, rect, c1, c2, angleDegrees, DiagonalStart::TopRight);
}

// Kinds 0 to 19 choose the gradient and its direction; any other kind paints nothing. In kinds 0
// to 7 and 12 to 15, each odd kind swaps the colours of the even kind before it, and kinds 8 to 11
// become rectangle variants 1 to 4. Kinds 16 to 19 are 45° diagonals from the top-left (16, 18) or
// the top-right (17, 19), with 16 and 19 swapping the colours. On return, DevicePainting restores
// the context.
void FODrawFill(DeviceContext* dc, const Rect& rect, COLORREF c1, COLORREF c2, int kind, const Region* clip) {
    if (!dc || !dc->IsValid() || kind < 0 || kind > 19)
        return;
    DevicePainting painting(dc, rect, clip);
    const Rect& r = painting.DeviceRect();
    switch (kind) {
    case 0:
        FOFillLinearGradient(dc, r, c1, c2, true);
        break;
    case 1:
        FOFillLinearGradient(dc, r, c2, c1, true);
        break;
    case 2:
        FOFillLinearGradient(dc, r, c1, c2, false);
        break;
    case 3:
        FOFillLinearGradient(dc, r, c2, c1, false);
        break;
    case 4:
        FOFillCentreGradient(dc, r, c1, c2, true);
        break;
    case 5:
        FOFillCentreGradient(dc, r, c2, c1, true);
        break;
    case 6:
        FOFillCentreGradient(dc, r, c1, c2, false);
        break;
    case 7:
        FOFillCentreGradient(dc, r, c2, c1, false);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        FOFillRectGradient(dc, r, c1, c2, kind - 7);
        break;
    case 12:
        FOFillRectGradient(dc, r, c1, c2, 5);
        break;
    case 13:
        FOFillRectGradient(dc, r, c2, c1, 5);
        break;
    case 14:
        FOFillRectGradient(dc, r, c1, c2, 6);
        break;
    case 15:
        FOFillRectGradient(dc, r, c2, c1, 6);
        break;
    case 16:
        FOFillDiagonalFromTopLeft(dc, r, c2, c1, 45);
        break;
    case 17:
        FOFillDiagonalFromTopRight(dc, r, c1, c2, 45);
        break;
    case 18:
        FOFillDiagonalFromTopLeft(dc, r, c1, c2, 45);
        break;
    case 19:
        FOFillDiagonalFromTopRight(dc, r, c2, c1, 45);
        break;
    default:
        break;
    }
}

// Switches to device units and the clip, asks FOGlobalData to load its resources, then paints
// texture textureIndex. Returns false for an unusable context or an empty texture.
bool FODrawTexture(DeviceContext* dc, const Rect& rect, bool tile, int textureIndex, const Region* clip) {
    if (!dc || !dc->IsValid())
        return false;
    DevicePainting painting(dc, rect, clip);
    FOGlobalData::GetInstance().LoadResources();
    return FOTileBitmap(dc, painting.DeviceRect(), tile, textureIndex);
}

// Without tiling, the texture is stretched once over the rectangle. With tiling, copies at natural
// size are laid in a grid that starts at the rectangle's top-left corner.
bool FOTileBitmap(DeviceContext* dc, const Rect& rect, bool tile, int textureIndex) {
    if (!dc || !dc->IsValid())
        return false;
    const QImage& texture = FOGlobalData::GetInstance().GetTexture(textureIndex);
    if (texture.isNull())
        return false;
    const int w = texture.width(), h = texture.height();
    if (!tile) {
        dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), texture, 0, 0, w, h, SRCCOPY);
        return true;
    }
    // Copies that would fall wholly outside the clip are skipped: the same picture, without the work of laying
    // copies over a huge rectangle.
    int64_t firstX = rect.left, firstY = rect.top;
    int64_t lastX = rect.right, lastY = rect.bottom;
    Rect box;
    const int kind = dc->GetClipBox(&box);
    if (kind == NULLREGION)
        return true; // nothing visible to paint
    if (kind != RGN_ERROR) {
        // The first copy moves forward in whole texture sizes, so the grid stays aligned to the
        // rectangle's corner. For example, left 0, width 64 and a clip starting at 200 give a
        // first copy at 192.
        if (box.left > firstX)
            firstX += (int64_t(box.left) - firstX) / w * w;
        if (box.top > firstY)
            firstY += (int64_t(box.top) - firstY) / h * h;
        // Copies stop at the clip's far edge. If the clip query fails, the whole rectangle is
        // tiled.
        lastX = std::min<int64_t>(lastX, box.right);
        lastY = std::min<int64_t>(lastY, box.bottom);
    }
    for (int64_t y = firstY; y < lastY; y += h)
        for (int64_t x = firstX; x < lastX; x += w)
            dc->StretchBlt(Clamp32(x), Clamp32(y), w, h, texture, 0, 0, w, h, SRCCOPY);
    return true;
}

namespace {

// Appends the value as little-endian bytes, the byte order of the bitmap headers.
void Put16(QByteArray& out, uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// Packs a picture as a device-independent bitmap: a 40-byte BITMAPINFOHEADER, then a palette of
// 2^bits entries for 1, 4 and 8 bits, then the rows bottom-up, each padded to a multiple of 4
// bytes. An empty picture, an unsupported depth or a failed conversion gives an empty array.
QByteArray FOBitmapToDIB(const QImage& bitmap, int bitsPerPixel) {
    if (bitmap.isNull() ||
        (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return {};
    const int width = bitmap.width(), height = bitmap.height();
    // For example, width 10 at 4 bits gives (40 + 31) / 32 × 4 = 8 bytes per row, and at 24 bits
    // gives (240 + 31) / 32 × 4 = 32.
    const int64_t stride = ((int64_t(width) * bitsPerPixel + 31) / 32) * 4;
    const int64_t imageSize = stride * height;
    const int colours = bitsPerPixel <= 8 ? (1 << bitsPerPixel) : 0;
    // Pixel data larger than INT32_MAX / 2 bytes is refused, which keeps the sizes within int
    // range.
    if (imageSize > INT32_MAX / 2)
        return {};

    // The picture in the copy's depth: an indexed picture with at most 2^bits colours, or true colour.
    QImage source;
    QVector<QRgb> table;
    if (bitsPerPixel == 1) {
        source = bitmap.convertToFormat(QImage::Format_Mono);
        table = source.colorTable();
    } else if (bitsPerPixel == 4) {
        // A fixed 16-colour table. Qt picks an entry of this table for each pixel, and the 4-bit
        // rows keep that entry's index, from 0 to 15.
        static const QVector<QRgb> vga = {
            qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        source = bitmap.convertToFormat(QImage::Format_Indexed8, vga);
        table = vga;
    } else if (bitsPerPixel == 8) {
        source = bitmap.convertToFormat(QImage::Format_Indexed8);
        table = source.colorTable();
    } else {
        // Both 24 and 32 bits read from RGB32. The 32-bit rows leave the fourth byte of each pixel
        // zero.
        source = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    if (source.isNull())
        return {};

    QByteArray out;
    out.reserve(static_cast<qsizetype>(40 + 4 * colours + imageSize));
    // The header fields, in order: size 40, width, height (positive, so the rows run bottom-up), 1
    // plane, bits, no compression, image size, two resolutions of 0, colours used, and colours
    // important 0.
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bitsPerPixel));
    Put32(out, 0); // no compression
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(colours));
    Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        // Each palette entry is blue, green, red, 0. A colour table shorter than 2^bits is padded
        // with black.
        const QRgb c = i < table.size() ? table[i] : 0;
        const char entry[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        out.append(entry, 4);
    }
    QByteArray row(static_cast<qsizetype>(stride), '\0');
    for (int y = height - 1; y >= 0; --y) { // bottom-up
        row.fill('\0');
        auto* dst = reinterpret_cast<uint8_t*>(row.data());
        if (bitsPerPixel == 1) {
            const uchar* src = source.constScanLine(y);
            // Format_Mono rows are copied byte for byte, (width + 7) / 8 bytes, with the first
            // pixel in the top bit.
            std::copy(src, src + (width + 7) / 8, dst);
        } else if (bitsPerPixel == 4 || bitsPerPixel == 8) {
            const uchar* src = source.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 8)
                    dst[x] = src[x];
                else
                    dst[x / 2] |= static_cast<uint8_t>((src[x] & 0x0F) << (x % 2 == 0 ? 4 : 0));
            }
        } else {
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            const int bytes = bitsPerPixel / 8;
            for (int x = 0; x < width; ++x) {
                // Each pixel is stored as blue, green, red, with pixels 3 or 4 bytes apart.
                dst[x * bytes] = static_cast<uint8_t>(qBlue(src[x]));
                dst[x * bytes + 1] = static_cast<uint8_t>(qGreen(src[x]));
                dst[x * bytes + 2] = static_cast<uint8_t>(qRed(src[x]));
            }
        }
        out.append(row);
    }
    return out;
}

// Passes the picture through the packed form at the given depth, loads it back, and stretches it
// into x, y, width, height. An unusable context, an empty copy or a failed load paints nothing.
void FODrawBitmapAsDIB(DeviceContext* dc, const QImage& bitmap, int bitsPerPixel, int x, int y, int width, int height) {
    if (!dc || !dc->IsValid())
        return;
    const QByteArray dib = FOBitmapToDIB(bitmap, bitsPerPixel);
    if (dib.isEmpty())
        return;
    // Read back through a bitmap file: the file header in front of the packed copy.
    const uint32_t colours = qFromLittleEndian<uint32_t>(dib.constData() + 32);
    QByteArray file;
    file.append("BM", 2);
    Put32(file, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, 14 + 40 + 4 * colours);
    file.append(dib);
    QImage copy;
    if (!copy.loadFromData(file, "BMP"))
        return;
    dc->StretchBlt(x, y, width, height, copy, 0, 0, copy.width(), copy.height(), SRCCOPY);
}

void FOFillSolidRect(DeviceContext* dc, const Rect& rect, COLORREF color) {
    if (dc)
        dc->FillSolidRect(rect, color);
}

// The right and bottom edges are left + width and top + height, clamped to int range. The outline
// uses the context's current pen, and the previous brush is selected back afterwards.
void FODrawSolidEllipse(DeviceContext* dc, int left, int top, int width, int height, COLORREF color) {
    if (!dc)
        return;
    const Brush oldBrush = dc->SelectBrush(Brush::Solid(color));
    dc->Ellipse(left, top, Clamp32(int64_t(left) + width), Clamp32(int64_t(top) + height));
    dc->SelectBrush(oldBrush);
}
