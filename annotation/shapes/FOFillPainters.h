// The painted fills: gradients (fill types 42..61, gradient kind = type - 42) and picture textures (fill types
// 62..91, texture index = type - 62), and the small painting helpers around them. The brush fills (hollow, solid,
// patterns, hatches, grid lines) come from the brush cache.
//
// Rectangles are left, top, right, bottom in the context's logical units; colours are 0x00BBGGRR. Every temporary
// brush and image is released before a painter returns, and the context's state (mapping, clip, pen, brush) is as it
// was. Painters that paint in bands may paint beyond the rectangle's far edges; callers clip (or pass a clip region).
#pragma once

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

#include <QByteArray>
#include <QImage>

// Fill-type numbering shared by shapes, shadows and the page.
constexpr int FO_FILL_HOLLOW = 0;
constexpr int FO_FILL_FIRST_PATTERN = 3;
constexpr int FO_FILL_LAST_PATTERN = 35;
constexpr int FO_FILL_FIRST_HATCH = 36;
constexpr int FO_FILL_LAST_HATCH = 41;
constexpr int FO_FILL_FIRST_GRADIENT = 42;
constexpr int FO_FILL_LAST_GRADIENT = 61;
constexpr int FO_FILL_FIRST_TEXTURE = 62;
constexpr int FO_FILL_LAST_TEXTURE = 91;
constexpr int FO_FILL_FIRST_GRID = 100;
constexpr int FO_FILL_LAST_GRID = 111;

// Paints gradient kind 0..19 over the rectangle (any other kind paints nothing). On a screen context the rectangle is
// converted to device units and painted in plain device units; a clip region (device units) replaces the clip for
// the painting. The context's state is restored afterwards.
void FODrawFill(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1, platform::COLORREF c2,
                int kind, const platform::Region* clip);
// Tiles (or stretches) texture 0..29 of the support data over the rectangle, with the same coordinate and clip
// handling; loads the support data's resources first. False when the texture is missing (nothing is painted).
bool FODrawTexture(platform::DeviceContext* dc, const platform::Rect& rect, bool tile, int textureIndex,
                   const platform::Region* clip);
// Draws texture k: with tile, copies at the picture's own size laid from the top-left corner (the last ones may
// stick out); without, stretched over the rectangle. False when the texture is missing.
bool FOTileBitmap(platform::DeviceContext* dc, const platform::Rect& rect, bool tile, int textureIndex);

// A packed device-independent copy of the picture: a 40-byte header, the colour table (2^bits entries for 1, 4 and
// 8 bits), the rows bottom-up, each padded to 4 bytes. Bits per pixel 1, 4, 8, 24 or 32; empty for anything else or
// a null picture.
QByteArray FOBitmapToDIB(const QImage& bitmap, int bitsPerPixel);
// Stretches such a copy of the picture to the given place; nothing when no copy could be made.
void FODrawBitmapAsDIB(platform::DeviceContext* dc, const QImage& bitmap, int bitsPerPixel, int x, int y, int width,
                       int height);

// The gradient painters.
void FOFillLinearGradient(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1,
                          platform::COLORREF c2, bool vertical);
void FOFillCentreGradient(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1,
                          platform::COLORREF c2, bool vertical);
void FOFillRectGradient(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1,
                        platform::COLORREF c2, int variant);
void FOFillDiagonalFromTopLeft(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1,
                               platform::COLORREF c2, double angleDegrees);
void FOFillDiagonalFromTopRight(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF c1,
                                platform::COLORREF c2, double angleDegrees);

// The band step of the linear and rectangle painters over a span (see the .cpp); exposed for the painters' tests.
int FOGradientStep(int span, platform::COLORREF c1, platform::COLORREF c2);

void FOFillSolidRect(platform::DeviceContext* dc, const platform::Rect& rect, platform::COLORREF color);
// An ellipse in (left, top, left + width, top + height) with a temporary solid brush and the current pen.
void FODrawSolidEllipse(platform::DeviceContext* dc, int left, int top, int width, int height,
                        platform::COLORREF color);
