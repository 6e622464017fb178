/*
 * Converts font sizes between points and a context's logical units, and builds a logical font from
 * a record's font properties. Both conversions scale by the context's resolution, then pass a
 * vector from the origin through its mapping, so the result is a distance. 64-bit intermediates
 * are saturated back into the int range.
 */
#include "annotation/shapes/FOFontUnits.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The resolution of the screen, which a memory context compatible with it shares (its mapping is one logical unit
// a pixel).
constexpr int kScreenPixelsPerInch = 96;

int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

} // namespace

int FOPointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical) {
    const int dpiX = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSX) : kScreenPixelsPerInch;
    const int dpiY = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSY) : kScreenPixelsPerInch;
    // Example: 12 points at 96 pixels an inch gives 96 * 12 / 72 = 16 device units.
    const int px = Saturate(int64_t(dpiX) * nPoints / 72);
    const int py = Saturate(int64_t(dpiY) * nPoints / 72);
    if (!pDC)
        return Saturate(Abs64(bVertical ? py : px));
    // Subtracting the mapped origin removes the mapping's offset, and the absolute value drops a
    // flipped axis's sign.
    platform::Point pts[2] = {platform::Point(px, py), platform::Point(0, 0)};
    pDC->DPtoLP(pts, 2);
    return Saturate(bVertical ? Abs64(int64_t(pts[0].y) - pts[1].y) : Abs64(int64_t(pts[0].x) - pts[1].x));
}

int FOLogicalToPoints(int nLogical, platform::DeviceContext* pDC, bool bVertical) {
    const int dpi =
        pDC ? pDC->GetDeviceCaps(bVertical ? platform::LOGPIXELSY : platform::LOGPIXELSX) : kScreenPixelsPerInch;
    if (dpi <= 0)
        return 0;
    int64_t d = Abs64(nLogical);
    if (pDC) {
        platform::Point pts[2] = {platform::Point(nLogical, nLogical), platform::Point(0, 0)};
        pDC->LPtoDP(pts, 2);
        d = bVertical ? Abs64(int64_t(pts[0].y) - pts[1].y) : Abs64(int64_t(pts[0].x) - pts[1].x);
    }
    // Example: 16 device units at 96 pixels an inch gives 16 * 72 / 96 = 12 points.
    return Saturate(d * 72 / dpi);
}

platform::Font FOMakeLogicalFont(const FOFontSpec& fontSpec) {
    platform::Font font;
    // Negating INT_MIN would overflow, so it maps to INT_MAX.
    font.height = fontSpec.height == INT_MIN ? INT_MAX : -fontSpec.height;
    font.weight = fontSpec.weight;
    font.italic = fontSpec.italic;
    font.underline = fontSpec.underline;
    font.strikeOut = fontSpec.strikeOut;
    font.faceName = fontSpec.faceName.left(kFOMaxFaceNameLength);
    font.charSet = 1;
    return font;
}
