/*
 * Converts pixel lengths into the scaler's unit, dividing by the cached horizontal or vertical
 * pixels per inch.
 */
#include "annotation/shapes/CFOScaleUint.h"

#include "platform/DeviceContext.h"

namespace {

constexpr int kFallbackPixelsPerInch = 96;
constexpr double kMillimetresPerInch = 25.4;

struct PixelsPerInch {
    int x = kFallbackPixelsPerInch;
    int y = kFallbackPixelsPerInch;
};

const PixelsPerInch& ScreenPixelsPerInch() {
    static const PixelsPerInch value = [] {
        PixelsPerInch ppi;
        const platform::DeviceContext dc(1, 1);
        const int x = dc.GetDeviceCaps(platform::LOGPIXELSX);
        const int y = dc.GetDeviceCaps(platform::LOGPIXELSY);
        // A zero or negative report keeps the 96 fallback, so FromPixels never divides by zero.
        if (x > 0)
            ppi.x = x;
        if (y > 0)
            ppi.y = y;
        return ppi;
    }();
    return value;
}

} // namespace

double CFOScaleUint::FromPixelsX(int pixels) const {
    return FromPixels(pixels, GetLogPixelsX());
}

double CFOScaleUint::FromPixelsY(int pixels) const {
    return FromPixels(pixels, GetLogPixelsY());
}

int CFOScaleUint::GetLogPixelsX() {
    return ScreenPixelsPerInch().x;
}

int CFOScaleUint::GetLogPixelsY() {
    return ScreenPixelsPerInch().y;
}

double CFOScaleUint::FromPixels(int pixels, int pixelsPerInch) const {
    if (m_nUnit == UnitMillimetre)
        return double(pixels) / pixelsPerInch * kMillimetresPerInch;
    return pixels;
}
