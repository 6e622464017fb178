// Strokes decoded from bytes, drawn by the device context on a small device and by the painter as one stroke of each
// whole figure on a surface that holds it all, and the two compared over the device. The stroke fuzz target and the
// stroke comparison benchmark share it.
#pragma once

#include "platform/DeviceContext.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz::stroke {

// One call of the device context: the points of a Polyline, Polygon, PolyBezier or PolyDraw, or the box of a
// Rectangle or Ellipse, in logical units (the device's pixels: the mapping is the identity).
struct Figure {
    enum class Kind { Polyline, Polygon, PolyBezier, PolyDraw, Rectangle, Ellipse };
    Kind kind = Kind::Polyline;
    std::vector<platform::Point> points;
    std::vector<uint8_t> types; // PolyDraw only
    platform::Rect box;         // Rectangle and Ellipse
};

struct Case {
    int deviceWidth = 0, deviceHeight = 0;
    platform::Pen pen;
    int rop2 = platform::R2_COPYPEN;
    int bkMode = platform::TRANSPARENT;
    std::vector<Figure> figures;
};

// The case the bytes describe; false when they describe none worth drawing or one past the bounds of the comparison:
// figures whose reference surface would hold more than MaxReferencePixels (or be more than 16,384 pixels either way),
// more than MaxElements path elements in all, or a dashed figure longer than 9,000 dash periods (near where the
// painter and the context draw a longer one solid; that choice is not what is compared here). So the painter's work
// for an input is bounded: a few million pixels of surface and a few thousand elements.
bool Decode(const uint8_t* data, size_t size, Case* out);

// The bytes that Decode reads as the case: figures of free points (up to 2,000 points or segments a figure, within
// a few thousand pixels of the device), pens and modes that Decode makes. False for a case it cannot make.
bool Encode(const Case& c, std::string* out);

constexpr int MaxElements = 2400;
constexpr int64_t MaxReferencePixels = 4 << 20;

// The device as the context draws the case on it.
QImage DrawnByContext(const Case& c);
// The device's area of the painter's one stroke of every whole figure, each on a surface that holds all of it. A
// pen one pixel wide follows the platform's pixel rules, which are not the painter's: its reference is the context's
// own line on that surface.
QImage PaintedWhole(const Case& c);
// The painter's stroke of the whole figures as it also lays it (none for a one-pixel pen): with the figures' long
// lines split where they come near the device (the pixels of a line thousands of pixels long move by up to a tenth of
// a pixel with where its far end lies: its raster steps along an edge from the edge's start by a rounded slope, a
// column of pixels beside a long steep line), and on surfaces 100 and 512 pixels larger up and to the left (pixels on
// dashes' round ends move with the size of the surface that holds the figures: 12-19 of them for pens 2 wide as its
// top edge moves 100 or 500 pixels, and back as it moves on), and, for figures within a few thousand pixels, laid
// straight onto the device from the stroker's outline of each whole figure (round dots 2 wide on a pixel edge flip
// between 3 and 4 pixels with where their surface lies). The figures are the same: a pixel laid as any of these lays
// it is theirs.
std::vector<QImage> PaintedAlternatives(const Case& c);
// The painter's stroke of every whole figure straight onto the device: what the context would cost were it to hand
// the painter the whole path (the timing's peer; its dashes are not compared).
QImage PaintedOnDevice(const Case& c);

struct Verdict {
    int differing = 0;      // pixels that differ
    int largestCluster = 0; // the most of them touching one another (8-connected), but for lines of one pixel across
    bool fails = false;
    std::string where; // the first few differing pixels
};
// Whether the two differ beyond what cutting a stroke may (see the comment in Compare).
// A pixel differs when it differs from the whole stroke's and from each of `alternatives` (see PaintedAlternatives).
Verdict Compare(const Case& c, const QImage& ours, const QImage& whole, const std::vector<QImage>& alternatives = {});

// The case in words: the device, the pen, the mode and every figure's points.
std::string Describe(const Case& c);

} // namespace fuzz::stroke
