// The drawing kit's unit converter: turns screen pixels (logical units of the page) into a measuring unit with the
// screen's logical pixels per inch. The shapes use it for their sizes in millimetres. The pixels-per-inch pair is read
// once, on first use, from a memory device context compatible with the screen, and kept for the life of the process.
#pragma once

class CFOScaleUint {
public:
    // Unit codes. Only millimetres is a measuring unit here; pixels convert to themselves.
    static constexpr int UnitPixel = 0;
    static constexpr int UnitMillimetre = 2;

    explicit CFOScaleUint(int unit = UnitMillimetre) : m_nUnit(unit) {}

    int GetUnit() const { return m_nUnit; }

    // A horizontal length in pixels in the unit (pixels / logical pixels per inch x 25.4 for millimetres).
    double FromPixelsX(int pixels) const;
    // A vertical length, with the vertical pixels per inch.
    double FromPixelsY(int pixels) const;

    // The screen's logical pixels per inch, horizontal and vertical (96 when the screen reports none).
    static int GetLogPixelsX();
    static int GetLogPixelsY();

private:
    double FromPixels(int pixels, int pixelsPerInch) const;

    int m_nUnit;
};
