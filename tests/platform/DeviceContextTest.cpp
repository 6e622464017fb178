// Pixel tests of the drawing context on small images: the raster operations that must undo themselves, brush
// colours taken from the context, pixel extents of figures, exact mapping, saved states and text layout.
#include "platform/DeviceContext.h"
#include "support/EngineSurface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr COLORREF kRed = MakeRGB(255, 0, 0);
constexpr COLORREF kBlue = MakeRGB(0, 0, 255);
constexpr COLORREF kGrey = MakeRGB(128, 128, 128);

// A picture with every pixel different, so that an operation that does not undo itself shows.
QImage Picture(QImage::Format format, int w = 32, int h = 32) {
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 3 + 90) & 0xFF));
    return image;
}

QImage Plain(COLORREF color, int w = 32, int h = 32) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

// The bounding box (right/bottom exclusive) of the pixels that differ from the colour; empty when none do.
Rect Changed(const QImage& image, COLORREF background) {
    const QRgb bg = ToQColor(background).rgb();
    Rect box(1 << 20, 1 << 20, -(1 << 20), -(1 << 20));
    bool any = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != bg) {
                any = true;
                box = Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1));
            }
    return any ? box : Rect();
}

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(COLORREF c) {
    return ToQColor(c).rgb() & 0xFFFFFF;
}

// How many pixels of two images of one size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The points laid with the context's pen, as one curve of cubics or one polyline.
bool LayPoints(DeviceContext& dc, const std::vector<Point>& points, bool bezier) {
    return bezier ? dc.PolyBezier(points.data(), int(points.size())) : dc.Polyline(points.data(), int(points.size()));
}

// The pixels where two images of one size differ, "" when none do (the first few named).
std::string Differences(const QImage& a, const QImage& b) {
    std::string out;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && ++count <= 8)
                out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return count ? std::to_string(count) + " pixels: " + out : out;
}

struct Drawing {
    const char* name;
    std::function<void(DeviceContext&)> draw;
};

const Drawing kInvertingDrawings[] = {
    {"line", [](DeviceContext& dc) { dc.MoveTo(1, 2), dc.LineTo(29, 23); }},
    {"dotted polyline",
     [](DeviceContext& dc) {
         dc.SelectPen(Pen::Create(PS_DOT, 0, 0));
         const Point pts[] = {{2, 2}, {20, 4}, {8, 27}, {30, 30}};
         dc.Polyline(pts, 4);
     }},
    {"hollow rectangle", [](DeviceContext& dc) { dc.SelectBrush(Brush::Null()), dc.Rectangle(3, 4, 25, 20); }},
    {"filled ellipse", [](DeviceContext& dc) { dc.SelectBrush(Brush::Solid(kRed)), dc.Ellipse(2, 2, 30, 22); }},
    {"wide pen polygon",
     [](DeviceContext& dc) {
         dc.SelectPen(Pen::Create(PS_SOLID, 3, kBlue));
         dc.SelectBrush(Brush::Hatch(HS_DIAGCROSS, kRed));
         const Point pts[] = {{4, 4}, {28, 8}, {16, 28}};
         dc.Polygon(pts, 3);
     }},
    {"bezier path",
     [](DeviceContext& dc) {
         dc.SelectBrush(Brush::Null());
         dc.BeginPath();
         const Point pts[] = {{2, 16}, {10, 0}, {22, 32}, {30, 16}};
         dc.PolyBezier(pts, 4);
         dc.CloseFigure();
         dc.EndPath();
         dc.StrokeAndFillPath();
     }},
};

} // namespace

TEST(DeviceContextTest, NotXorDrawnTwiceRestoresTheImage) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Drawing& d : kInvertingDrawings) {
            const QImage original = Picture(format);
            QImage image = original;
            {
                DeviceContext dc(&image);
                dc.SetROP2(R2_NOTXORPEN);
                dc.SetBkMode(TRANSPARENT);
                d.draw(dc);
            }
            EXPECT_NE(image, original) << d.name << " drew nothing";
            {
                DeviceContext dc(&image);
                dc.SetROP2(R2_NOTXORPEN);
                dc.SetBkMode(TRANSPARENT);
                d.draw(dc);
            }
            EXPECT_EQ(image, original) << d.name << " on format " << format;
        }
    }
}

TEST(DeviceContextTest, InvertingPenTouchesEveryPixelOfAnOutlineOnce) {
    // A pixel drawn twice would be inverted back: corners and joints must come out inverted like the rest.
    QImage image = Plain(MakeRGB(255, 255, 255), 20, 20);
    DeviceContext dc(&image);
    dc.SetROP2(R2_NOT);
    dc.SelectBrush(Brush::Null());
    dc.Rectangle(2, 2, 12, 12);
    const Point joint[] = {{14, 1}, {18, 1}, {18, 6}, {14, 9}};
    dc.Polyline(joint, 4);
    for (Point p : {Point(2, 2), Point(11, 2), Point(11, 11), Point(2, 11), Point(7, 2), Point(18, 1), Point(18, 6)})
        EXPECT_EQ(At(image, p.x, p.y), 0u) << p.x << "," << p.y;
    EXPECT_EQ(At(image, 14, 9), 0xFFFFFFu); // the last pixel of an open figure is left out
    EXPECT_EQ(At(image, 6, 6), 0xFFFFFFu);
}

TEST(DeviceContextTest, OnePixelLinesWithFarEndsDrawTheirVisiblePixelsOnly) {
    // The same dashed lines drawn on a large image that holds them whole and on a small one that sees a window of
    // them: the small image must show exactly the large one's pixels there, whatever was skipped outside.
    const struct {
        Point a, b;
    } lines[] = {{{-1000, -500}, {1000, 500}},
                 {{-1000, 700}, {900, -600}},
                 {{30, -1000}, {-10, 1000}},
                 {{-997, 33}, {1000, 34}}};
    const int ox = 1000, oy = 1000, wx = 20, wy = 30;
    for (const auto& l : lines) {
        QImage big = Plain(MakeRGB(255, 255, 255), 2001, 2001);
        QImage small = Plain(MakeRGB(255, 255, 255), 100, 100);
        for (QImage* image : {&big, &small}) {
            DeviceContext dc(image);
            dc.SelectPen(Pen::Create(PS_DASHDOT, 1, MakeRGB(0, 0, 0)));
            if (image == &big)
                dc.SetViewportOrg(ox, oy);
            else
                dc.SetViewportOrg(-wx, -wy);
            dc.MoveTo(l.a.x, l.a.y);
            dc.LineTo(l.b.x, l.b.y);
        }
        EXPECT_EQ(small, big.copy(ox + wx, oy + wy, 100, 100)) << l.a.x << "," << l.a.y;
    }
    // Ends at the limits of the coordinate range: the visible row is drawn, at once.
    QImage image = Plain(MakeRGB(255, 255, 255), 64, 8);
    DeviceContext dc(&image);
    dc.MoveTo(std::numeric_limits<int>::min() + 1, 3);
    dc.LineTo(std::numeric_limits<int>::max(), 3);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(At(image, x, 3), 0u) << x;
}

TEST(DeviceContextTest, BlockTransfersThatUndoThemselvesOrChangeNothing) {
    QImage white = Plain(MakeRGB(255, 255, 255));
    QImage black = Plain(0);
    const QImage other = Picture(QImage::Format_RGB32);
    struct Case {
        const char* name;
        uint32_t rop;
        const QImage* source;
        int times; // applied this often, the image must be unchanged
    } cases[] = {
        {"SRCAND white", SRCAND, &white, 1},        {"SRCPAINT black", SRCPAINT, &black, 1},
        {"SRCINVERT twice", SRCINVERT, &other, 2},  {"PATINVERT twice", PATINVERT, nullptr, 2},
        {"DSTINVERT twice", DSTINVERT, nullptr, 2}, {"MERGECOPY white pattern", MERGECOPY, &other, 0},
    };
    for (const Case& c : cases) {
        const QImage original = Picture(QImage::Format_RGB32);
        QImage image = original;
        DeviceContext dc(&image);
        dc.SelectBrush(Brush::Hatch(HS_CROSS, kBlue));
        dc.SetBkColor(kRed);
        for (int i = 0; i < c.times; ++i) {
            if (c.source)
                EXPECT_TRUE(dc.StretchBlt(0, 0, 32, 32, *c.source, 0, 0, 32, 32, c.rop)) << c.name;
            else
                EXPECT_TRUE(dc.PatBlt(0, 0, 32, 32, c.rop)) << c.name;
        }
        if (c.times == 0) {
            // P & S with a white brush is the source: the pixel-by-pixel path for codes without a composition mode.
            dc.SelectBrush(Brush::Solid(MakeRGB(255, 255, 255)));
            EXPECT_TRUE(dc.StretchBlt(0, 0, 32, 32, *c.source, 0, 0, 32, 32, c.rop));
            EXPECT_EQ(image, other) << c.name;
            continue;
        }
        EXPECT_EQ(image, original) << c.name;
    }
}

TEST(DeviceContextTest, BitBltBetweenContextsCopiesAndMasks) {
    DeviceContext memory(8, 8);
    EXPECT_EQ(At(*memory.Image(), 3, 3), 0u); // a new memory context is black
    memory.FillSolidRect(Rect(0, 0, 4, 8), kRed);
    QImage image = Plain(kGrey, 16, 16);
    DeviceContext dc(&image);
    EXPECT_TRUE(dc.BitBlt(4, 4, 8, 8, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(At(image, 4, 4), Rgb(kRed));
    EXPECT_EQ(At(image, 11, 11), 0u);
    EXPECT_EQ(At(image, 3, 3), Rgb(kGrey));
    EXPECT_EQ(At(image, 12, 12), Rgb(kGrey));
    EXPECT_TRUE(dc.BitBlt(0, 0, 16, 16, memory, 0, 0, SRCAND)); // outside the source counts as nothing copied
    EXPECT_EQ(At(image, 0, 0), Rgb(kGrey) & Rgb(kRed));
}

TEST(DeviceContextTest, HatchAndPatternBrushesTakeTheContextColours) {
    const std::array<uint8_t, 8> bits = Brush::HatchBits(HS_CROSS);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        QImage image = Plain(kGrey, 16, 16);
        DeviceContext dc(&image);
        dc.SetBkMode(mode);
        dc.SetBkColor(kBlue);
        dc.SetTextColor(MakeRGB(0, 255, 0)); // not used by a hatch: the lines have the brush's colour
        dc.FillRect(Rect(0, 0, 16, 16), Brush::Hatch(HS_CROSS, kRed));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool line = bits[static_cast<size_t>(y % 8)] & (0x80 >> (x % 8));
                const COLORREF want = line ? kRed : (mode == OPAQUE ? kBlue : kGrey);
                ASSERT_EQ(At(image, x, y), Rgb(want)) << "mode " << mode << " at " << x << "," << y;
            }
    }
    // A monochrome pattern: 1 bits take the background colour, 0 bits the text colour, when the brush is used.
    QImage image = Plain(kGrey, 8, 8);
    DeviceContext dc(&image);
    const Brush pattern = Brush::Pattern({0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F});
    dc.SetTextColor(kRed);
    dc.SetBkColor(kBlue);
    dc.SetBkMode(TRANSPARENT); // has no effect on pattern brushes
    dc.FillRect(Rect(0, 0, 8, 8), pattern);
    EXPECT_EQ(At(image, 0, 0), Rgb(kBlue));
    EXPECT_EQ(At(image, 7, 0), Rgb(kRed));
    EXPECT_EQ(At(image, 0, 7), Rgb(kRed));
    dc.SetTextColor(0);
    dc.FillRect(Rect(0, 0, 8, 8), pattern);
    EXPECT_EQ(At(image, 7, 0), 0u);
}

TEST(DeviceContextTest, AnisotropicZoomTwoMapsAndInvertsExactly) {
    QImage image = Plain(0, 4, 4);
    DeviceContext dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(10, -5);
    dc.SetWindowExt(400, 300);
    dc.SetViewportExt(800, 600);
    dc.SetViewportOrg(7, 3);
    const Point logical[] = {{0, 0}, {10, -5}, {1, 1}, {-1, -3}, {13, -7}, {-17, 29}, {1001, -999}};
    for (Point lp : logical) {
        Point p = lp;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, Point(7 + 2 * (lp.x - 10), 3 + 2 * (lp.y + 5)));
        dc.DPtoLP(&p);
        EXPECT_EQ(p, lp);
    }
    // Device points between two logical ones: halves go away from zero (measured from the origins).
    struct {
        Point dp, lp;
    } halves[] = {{{8, 4}, {11, -4}}, {{6, 2}, {9, -6}}, {{-10, -10}, {1, -12}}};
    for (auto h : halves) {
        Point p = h.dp;
        dc.DPtoLP(&p);
        EXPECT_EQ(p, h.lp) << h.dp.x << "," << h.dp.y;
    }
    // Zooming out by two: logical odd values fall on halves and round away from zero.
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    struct {
        int lp, dp;
    } out[] = {{3, 2}, {-3, -2}, {1, 1}, {-1, -1}, {4, 2}, {-4, -2}};
    for (auto o : out) {
        Point p(o.lp, o.lp);
        dc.LPtoDP(&p);
        EXPECT_EQ(p, Point(o.dp, o.dp)) << o.lp;
    }
}

TEST(DeviceContextTest, ZoomedCanvasMappingIsItsOwnInverseAndPaintsWhereItMaps) {
    // The canvas's mapping: window extent round(W / scale), viewport extent W, scroll origin.
    for (double scale : {1.0, 1.25, 2.0, 3.5}) {
        QImage image = Plain(kGrey, 64, 64);
        DeviceContext dc(&image);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(static_cast<int>(std::lround(1000 / scale)), static_cast<int>(std::lround(800 / scale)));
        dc.SetViewportExt(1000, 800);
        dc.SetViewportOrg(-3, -5);
        for (int v = -40; v <= 40; ++v) {
            Point p(v, -v * 3 + 1);
            dc.LPtoDP(&p);
            dc.DPtoLP(&p);
            ASSERT_EQ(p, Point(v, -v * 3 + 1)) << "scale " << scale;
        }
        Rect expected(5, 6, 17, 19);
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kRed));
        dc.FillRect(expected, Brush::Solid(kRed));
        dc.LPtoDP(&expected);
        EXPECT_EQ(Changed(image, kGrey), expected) << "scale " << scale;
    }
}

TEST(DeviceContextTest, FiguresLeaveOutTheRightAndBottomEdge) {
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        Rect covered;
    } cases[] = {
        {"Rectangle", [](DeviceContext& dc) { dc.Rectangle(2, 3, 12, 10); }, Rect(2, 3, 12, 10)},
        {"Rectangle without pen", [](DeviceContext& dc) { dc.SelectPen(Pen::Null()), dc.Rectangle(2, 3, 12, 10); },
         Rect(2, 3, 11, 9)},
        {"Ellipse", [](DeviceContext& dc) { dc.Ellipse(2, 3, 12, 10); }, Rect(2, 3, 12, 10)},
        {"RoundRect", [](DeviceContext& dc) { dc.RoundRect(2, 3, 12, 10, 4, 4); }, Rect(2, 3, 12, 10)},
        {"FillRect", [](DeviceContext& dc) { dc.FillRect(Rect(2, 3, 12, 10), Brush::Solid(kRed)); },
         Rect(2, 3, 12, 10)},
        {"InvertRect", [](DeviceContext& dc) { dc.InvertRect(Rect(2, 3, 12, 10)); }, Rect(2, 3, 12, 10)},
        {"LineTo", [](DeviceContext& dc) { dc.MoveTo(2, 3), dc.LineTo(12, 3); }, Rect(2, 3, 12, 4)},
        {"Polygon",
         [](DeviceContext& dc) {
             const Point pts[] = {{2, 3}, {12, 3}, {12, 10}};
             dc.Polygon(pts, 3);
         },
         Rect(2, 3, 13, 11)},
        {"inside-frame pen",
         [](DeviceContext& dc) {
             dc.SelectPen(Pen::Create(PS_INSIDEFRAME, 3, 0));
             dc.Rectangle(2, 3, 12, 10);
         },
         Rect(2, 3, 12, 10)},
    };
    for (const Case& c : cases) {
        QImage image = Plain(kGrey, 20, 20);
        DeviceContext dc(&image);
        dc.SelectBrush(Brush::Solid(kRed));
        c.draw(dc);
        EXPECT_EQ(Changed(image, kGrey), c.covered) << c.name;
    }
}

TEST(DeviceContextTest, NullPenAndHollowBrushDrawNothing) {
    QImage image = Plain(kGrey, 20, 20);
    DeviceContext dc(&image);
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Null());
    dc.MoveTo(0, 0);
    dc.LineTo(19, 19);
    const Point pts[] = {{1, 1}, {18, 2}, {9, 18}};
    dc.Polyline(pts, 3);
    dc.Polygon(pts, 3);
    dc.Rectangle(1, 1, 19, 19);
    dc.Ellipse(1, 1, 19, 19);
    dc.FillRect(Rect(0, 0, 20, 20), Brush::Null());
    EXPECT_TRUE(Changed(image, kGrey).IsRectEmpty());
    // With a pen, the hollow brush leaves the inside alone.
    dc.SelectPen(Pen());
    dc.Rectangle(2, 2, 18, 18);
    EXPECT_EQ(At(image, 10, 10), Rgb(kGrey));
    EXPECT_EQ(At(image, 2, 10), 0u);
}

TEST(DeviceContextTest, WidePenScalesWithTheMapping) {
    QImage image = Plain(kGrey, 40, 40);
    DeviceContext dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    dc.SelectPen(Pen::CreateExt(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, 0));
    dc.MoveTo(2, 10);
    dc.LineTo(15, 10);
    const Rect box = Changed(image, kGrey);
    EXPECT_EQ(box.Height(), 6);
    EXPECT_EQ(box.top, 17);
}

TEST(DeviceContextTest, RestoreDCBringsBackPenBrushMappingAndClip) {
    QImage image = Plain(kGrey, 20, 20);
    DeviceContext dc(&image);
    dc.SelectPen(Pen::Create(PS_DASH, 0, kRed));
    dc.SelectBrush(Brush::Hatch(HS_VERTICAL, kBlue));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(2, 2);
    dc.IntersectClipRect(0, 0, 5, 5);
    dc.SetROP2(R2_NOTXORPEN);
    EXPECT_EQ(dc.SaveDC(), 1);

    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Null());
    dc.SetMapMode(MM_TEXT);
    dc.SelectClipRgn(nullptr);
    dc.SetROP2(R2_COPYPEN);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(kRed);
    EXPECT_FALSE(dc.RestoreDC(3));
    EXPECT_FALSE(dc.RestoreDC(-3));
    EXPECT_EQ(dc.GetTextColor(), kRed);

    EXPECT_TRUE(dc.RestoreDC(1)); // back past both saves
    EXPECT_EQ(dc.GetPen(), Pen::Create(PS_DASH, 0, kRed));
    EXPECT_EQ(dc.GetBrush(), Brush::Hatch(HS_VERTICAL, kBlue));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt(), Size(2, 2));
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    Rect clip;
    EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip, Rect(0, 0, 5, 5));
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing left to pop

    // The restored clip holds when drawing.
    dc.SetROP2(R2_COPYPEN);
    dc.FillRect(Rect(0, 0, 10, 10), Brush::Solid(kRed));
    EXPECT_EQ(Changed(image, kGrey), Rect(0, 0, 10, 10));
}

TEST(DeviceContextTest, ClipToPathLimitsAFillAndRestores) {
    QImage image = Plain(kGrey, 20, 20);
    DeviceContext dc(&image);
    dc.SaveDC();
    dc.BeginPath();
    const Point triangle[] = {{0, 0}, {16, 0}, {0, 16}};
    dc.Polyline(triangle, 3);
    dc.CloseFigure();
    dc.EndPath();
    EXPECT_TRUE(dc.SelectClipPath(RGN_AND));
    dc.FillRect(Rect(0, 0, 20, 20), Brush::Solid(kRed));
    dc.RestoreDC(-1);
    EXPECT_EQ(At(image, 2, 2), Rgb(kRed));
    EXPECT_EQ(At(image, 14, 14), Rgb(kGrey));
    EXPECT_EQ(Changed(image, kGrey), Rect(0, 0, 16, 16));
    EXPECT_EQ(dc.GetClipBox(nullptr), SIMPLEREGION);
    Rect whole;
    dc.GetClipBox(&whole);
    EXPECT_EQ(whole, Rect(0, 0, 20, 20));

    // GetPath gives back the recorded figure in logical units.
    dc.BeginPath();
    dc.Polygon(triangle, 3);
    dc.EndPath();
    std::vector<Point> points;
    std::vector<uint8_t> types;
    ASSERT_TRUE(dc.GetPath(&points, &types));
    EXPECT_EQ(points, std::vector<Point>(triangle, triangle + 3));
    EXPECT_EQ(types, (std::vector<uint8_t>{PT_MOVETO, PT_LINETO, uint8_t(PT_LINETO | PT_CLOSEFIGURE)}));
}

// Clip regions and masks are built for the surface only: a path or polygon of any extent costs what the surface does
// and keeps exactly the pixels the uncut figure has there.
TEST(DeviceContextTest, FarPathsAndPolygonsClipToTheSurface) {
    QImage image = Plain(kGrey, 20, 20);
    DeviceContext dc(&image);
    const int32_t far = 1 << 30;
    const Point band[] = {{-far, -far}, {far, -far}, {far, 10}, {-far, 10}};
    dc.SaveDC();
    dc.BeginPath();
    dc.Polygon(band, 4);
    dc.EndPath();
    EXPECT_TRUE(dc.SelectClipPath(RGN_AND));
    EXPECT_EQ(dc.GetDeviceClipBox(), Rect(0, 0, 20, 10));
    dc.FillRect(Rect(0, 0, 20, 20), Brush::Solid(kRed));
    dc.RestoreDC(-1);
    EXPECT_EQ(Changed(image, kGrey), Rect(0, 0, 20, 10));
    dc.BeginPath();
    dc.Polygon(band, 4);
    dc.EndPath();
    EXPECT_EQ(dc.PathToRegion().GetBox(), Rect(0, 0, 20, 10));

    // A triangle whose long edge x + y = 20 crosses the box, cut or not: the same pixels inside the box.
    const Rect box(0, 0, 20, 20);
    for (const int32_t reach : {1000, far}) {
        const std::vector<Point> triangle = {{-reach, -reach}, {reach + 20, -reach}, {-reach, reach + 20}};
        for (const int mode : {ALTERNATE, WINDING}) {
            const QPolygon uncut({QPoint(-1000, -1000), QPoint(1020, -1000), QPoint(-1000, 1020)});
            const QRegion expected =
                QRegion(uncut, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill).intersected(box.ToQRect());
            EXPECT_EQ(Region::FromPolygon(triangle, mode, box).ToQRegion(), expected) << reach;
        }
    }
    EXPECT_TRUE(Region::FromPolygon(std::vector<Point>(band, band + 4), WINDING, Rect()).IsEmpty());
}

TEST(DeviceContextTest, DrawTextMeasuresTheLinesItDraws) {
    const QString text = QStringLiteral("one two three four five six seven eight");
    QImage image = Plain(MakeRGB(255, 255, 255), 200, 200);
    DeviceContext dc(&image);
    Font font;
    font.height = -12;
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    const TextMetrics tm = dc.GetTextMetrics();
    ASSERT_GT(tm.height, 0);

    Rect calc(10, 10, 70, 10);
    const int height = dc.DrawText(text, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, calc.Height());
    EXPECT_EQ(height % tm.height, 0);
    EXPECT_GT(height / tm.height, 2); // wrapped onto several lines
    EXPECT_LE(calc.Width(), 60 + 1);
    EXPECT_TRUE(Changed(image, MakeRGB(255, 255, 255)).IsRectEmpty()); // measuring draws nothing

    Rect box(10, 10, 70, 190);
    EXPECT_EQ(dc.DrawText(text, &box, DT_WORDBREAK), height);
    const Rect inked = Changed(image, MakeRGB(255, 255, 255));
    EXPECT_GT(inked.bottom, calc.bottom - tm.height); // the last measured line is used
    EXPECT_LE(inked.bottom, calc.bottom);             // and nothing below it
    EXPECT_LE(inked.right, calc.right + 1);

    // End ellipsis shortens a line that does not fit; a single line is one line high.
    Rect full(0, 0, 40, 0), cut(0, 0, 40, 0);
    dc.DrawText(text, &full, DT_SINGLELINE | DT_CALCRECT);
    dc.DrawText(text, &cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_GT(full.Width(), 40);
    EXPECT_LE(cut.Width(), 40);
    EXPECT_GT(cut.Width(), 0);
    EXPECT_EQ(cut.Height(), tm.height);

    // A positive height asks for the cell height.
    font.height = 20;
    dc.SelectFont(font);
    EXPECT_NEAR(dc.GetTextMetrics().height, 20, 1);
}

TEST(DeviceContextTest, IsotropicModeKeepsUnitsSquare) {
    QImage image = Plain(0, 4, 4);
    DeviceContext dc(&image);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(400, -200);
    EXPECT_EQ(dc.GetViewportExt(), Size(200, -200));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4);
}

// The fixed modes: an inch of each metric mode's units is 96 pixels, y up, whatever extents are asked for; MM_TEXT is
// one to one again after them. MM_ISOTROPIC starts from one to one, except after MM_ANISOTROPIC, whose extents it keeps
// and squares.
TEST(DeviceContextTest, MappingModesSetTheirOwnExtents) {
    QImage image = Plain(0, 4, 4);
    DeviceContext dc(&image);
    const struct {
        int mode;
        int unitsPerInch;
    } metric[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const auto& m : metric) {
        SCOPED_TRACE(m.mode);
        dc.SetMapMode(m.mode);
        EXPECT_EQ(dc.SetWindowExt(3, 5), Size(m.unitsPerInch, m.unitsPerInch));
        EXPECT_EQ(dc.SetViewportExt(7, 9), Size(96, -96));
        Point inch(m.unitsPerInch, m.unitsPerInch);
        dc.LPtoDP(&inch);
        EXPECT_EQ(inch, Point(96, -96));

        dc.SetMapMode(MM_ISOTROPIC);
        EXPECT_EQ(dc.GetWindowExt(), Size(1, 1));
        EXPECT_EQ(dc.GetViewportExt(), Size(1, 1));
        dc.SetMapMode(m.mode);
        dc.SetMapMode(MM_TEXT);
        EXPECT_EQ(dc.GetWindowExt(), Size(1, 1));
        EXPECT_EQ(dc.GetViewportExt(), Size(1, 1));
    }
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(30, -20);
    dc.SetMapMode(MM_ISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), Size(10, 10));
    EXPECT_EQ(dc.GetViewportExt(), Size(20, -20));
}

TEST(DeviceContextTest, PieAndChordRunCounterClockwiseFromStartToEnd) {
    for (bool pie : {true, false}) {
        QImage image = Plain(kGrey, 24, 24);
        DeviceContext dc(&image);
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kRed));
        // From three o'clock to twelve o'clock: the upper right quarter.
        if (pie)
            dc.Pie(0, 0, 21, 21, 20, 10, 10, 0);
        else
            dc.Chord(0, 0, 21, 21, 20, 10, 10, 0);
        EXPECT_EQ(At(image, 16, 4), Rgb(kRed)) << pie;
        EXPECT_EQ(At(image, 4, 16), Rgb(kGrey)) << pie;
        EXPECT_EQ(At(image, 4, 4), Rgb(kGrey)) << pie;
        EXPECT_EQ(At(image, 12, 8), pie ? Rgb(kRed) : Rgb(kGrey)) << pie; // inside the pie, below the chord
    }
}

// PolyDraw takes Bezier points in threes (two control points and an end, which alone may close the figure): each
// figure draws what PolyBezier, LineTo and Polygon draw through the same points (a one-pixel pen where the figure
// is made of pieces: their pixels add up; the pieces' own joins would show with a wide one), and a figure whose
// Bezier points do not come in whole threes, or of an unknown type, is refused whole, drawing nothing and leaving the
// current position.
TEST(DeviceContextTest, PolyDrawTakesBezierPointsInThreesAndDrawsWhatTheSameCallsDraw) {
    constexpr uint8_t M = PT_MOVETO, L = PT_LINETO, B = PT_BEZIERTO, C = PT_CLOSEFIGURE;
    const Point a(4, 30), b(10, 2), c(40, 44), d(52, 12), e(60, 40);
    using Draw = std::function<void(DeviceContext&)>;
    const auto bezier = [](std::vector<Point> p) {
        return Draw([p](DeviceContext& dc) { dc.PolyBezier(p.data(), int(p.size())); });
    };
    const auto line = [](Point from, Point to) {
        return Draw([from, to](DeviceContext& dc) { dc.MoveTo(from.x, from.y), dc.LineTo(to.x, to.y); });
    };
    const auto both = [](Draw first, Draw second) {
        return Draw([first, second](DeviceContext& dc) { first(dc), second(dc); });
    };
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<uint8_t> types;
        int width;
        Draw same; // empty: refused
    };
    const Point closed[] = {a, b, d, e};
    const Case cases[] = {
        {"M B B B", {a, b, c, d}, {M, B, B, B}, 5, bezier({a, b, c, d})},
        {"M B B B B B B", {a, b, c, d, c, b, e}, {M, B, B, B, B, B, B}, 5, bezier({a, b, c, d, c, b, e})},
        {"B B B from the current position", {b, c, d}, {B, B, B}, 5, bezier({a, b, c, d})},
        {"M B B B M L", {a, b, c, d, b, e}, {M, B, B, B, M, L}, 5, both(bezier({a, b, c, d}), line(b, e))},
        {"M L B B B L",
         {a, b, c, d, e, a},
         {M, L, B, B, B, L},
         1,
         both(line(a, b), both(bezier({b, c, d, e}), line(e, a)))},
        {"M B B B+C", {a, b, c, d}, {M, B, B, uint8_t(B | C)}, 1, both(bezier({a, b, c, d}), line(d, a))},
        {"M L L L+C", {a, b, d, e}, {M, L, L, uint8_t(L | C)}, 5, [&](DeviceContext& dc) { dc.Polygon(closed, 4); }},
        {"M B B, a triple cut short", {a, b, c}, {M, B, B}, 5, {}},
        {"M B B B B, a fourth Bezier point", {a, b, c, d, e}, {M, B, B, B, B}, 5, {}},
        {"M B B L", {a, b, c, d}, {M, B, B, L}, 5, {}},
        {"M B+C B B, a control point closing", {a, b, c, d}, {M, uint8_t(B | C), B, B}, 5, {}},
        {"M L of an unknown type", {a, b}, {M, 0x08}, 5, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto draw = [&](const Draw& figure) {
            QImage image = Plain(kGrey, 64, 48);
            DeviceContext dc(&image);
            dc.SelectPen(Pen::Create(PS_SOLID, k.width, kRed));
            dc.SelectBrush(Brush::Null());
            dc.MoveTo(a.x, a.y);
            figure(dc);
            return image;
        };
        bool drawn = false;
        Point after;
        const QImage image = draw([&](DeviceContext& dc) {
            drawn = dc.PolyDraw(k.points.data(), k.types.data(), int(k.points.size()));
            after = dc.MoveTo(0, 0);
        });
        EXPECT_EQ(drawn, bool(k.same));
        if (!k.same) {
            EXPECT_TRUE(Changed(image, kGrey).IsRectEmpty());
            EXPECT_EQ(after, a);
            continue;
        }
        EXPECT_FALSE(Changed(image, kGrey).IsRectEmpty());
        EXPECT_EQ(Differences(image, draw(k.same)), "");
        EXPECT_EQ(after, k.points.back());
    }
}

TEST(DeviceContextTest, TextOutFillsTheCellInOpaqueMode) {
    QImage image = Plain(kGrey, 100, 40);
    DeviceContext dc(&image);
    Font font;
    font.height = -14;
    dc.SelectFont(font);
    dc.SetBkColor(kBlue);
    dc.TextOut(5, 6, QStringLiteral("Wg"));
    const Size extent = dc.GetTextExtent(QStringLiteral("Wg"));
    EXPECT_EQ(Changed(image, kGrey), Rect(5, 6, 5 + extent.cx, 6 + extent.cy));
    EXPECT_EQ(extent.cy, dc.GetTextMetrics().height);
}

// A record can carry any font height; text is measured and drawn at no more than MaxFontPixels, so one character of a
// huge font costs what a screen-sized one does.
TEST(DeviceContextTest, HugeFontsAreDrawnAtTheLargestDeviceSize) {
    QImage image = Plain(kGrey, 100, 40);
    DeviceContext dc(&image);
    for (int height : {-100000000, 100000000}) {
        Font font;
        font.height = height;
        dc.SelectFont(font);
        EXPECT_LE(dc.GetTextMetrics().height, 2 * DeviceContext::MaxFontPixels) << height;
        EXPECT_TRUE(dc.TextOut(0, 0, QStringLiteral("W")));
    }
}

// Translucent polygons laid in one call blend each on its own, as separate calls do, and every call honours the clip
// as it is at that moment (set, changed and removed between calls).
TEST(DeviceContextTest, TranslucentPolygonsInOneCallMatchSeparateCallsUnderChangingClips) {
    const Point quads[] = {{2, 2},  {14, 2}, {14, 14}, {2, 14}, {8, 8},   {20, 8}, {20, 20},
                           {8, 20}, {0, 0},  {26, 26}, {30, 2}, {30, 30}, {2, 30}};
    const int counts[] = {4, 4, 1, 4};
    const auto draw = [&](bool together) {
        QImage image = Plain(kGrey);
        DeviceContext dc(&image);
        for (int round = 0; round < 3; ++round) {
            if (round == 0)
                dc.IntersectClipRect(0, 0, 16, 32);
            else if (round == 1)
                dc.IntersectClipRect(0, 0, 16, 12);
            else
                dc.SelectClipRgn(nullptr);
            if (together) {
                EXPECT_TRUE(dc.FillPolygonsAlpha(quads, counts, 4, kRed, 96));
                continue;
            }
            const Point* p = quads;
            for (const int n : counts) {
                if (n >= 2) {
                    EXPECT_TRUE(dc.FillPolygonAlpha(p, n, kRed, 96));
                }
                p += n;
            }
        }
        return image;
    };
    const QImage together = draw(true);
    EXPECT_EQ(together, draw(false));
    // Inside the overlap the colour lies twice per round, so it is redder there than beside it; past the first
    // clip only the last round reached.
    EXPECT_GT(qRed(together.pixel(10, 10)), qRed(together.pixel(4, 4)));
    EXPECT_LT(qRed(together.pixel(19, 19)), qRed(together.pixel(10, 10)));
    EXPECT_EQ(together.pixel(24, 4), Plain(kGrey).pixel(24, 4));
}

// A kept stroke outline fills exactly the pixels the stroke itself draws, for every cap and join, under a scaling
// mapping, and is made anew when the same outline object meets other points or another pen.
TEST(DeviceContextTest, KeptStrokeOutlinesDrawTheStrokesPixels) {
    // Sharp turns, a repeated point, a reversal and steps of one unit: the joins and caps are all exercised.
    const std::vector<Point> zigzag = {{6, 8},   {40, 60}, {44, 12}, {44, 12}, {80, 70},
                                       {81, 71}, {60, 70}, {90, 20}, {91, 20}, {120, 90}};
    std::vector<Point> moved = zigzag;
    for (Point& p : moved)
        p = Point(p.x + 3, p.y + 5);
    struct Case {
        int style;
        int width;
        bool zoom;
    };
    const Case cases[] = {
        {PS_SOLID, 3, false},
        {PS_SOLID, 6, true},
        {PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, false},
        {PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 4, true},
        {PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 9, false},
    };
    const auto draw = [](const Case& c, const std::vector<Point>& line, StrokeOutline* outline, int width) {
        QImage image = Plain(kGrey, 140, 110);
        DeviceContext dc(&image);
        if (c.zoom) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(2, 2);
            dc.SetViewportExt(3, 2);
        }
        dc.SelectPen(c.style & PS_GEOMETRIC ? Pen::CreateExt(c.style, width, kRed) : Pen::Create(c.style, width, kRed));
        EXPECT_TRUE(dc.Polyline(line.data(), int(line.size()), outline));
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width << " zoom " << c.zoom);
        StrokeOutline outline;
        const QImage stroked = draw(c, zigzag, nullptr, c.width);
        EXPECT_EQ(draw(c, zigzag, &outline, c.width), stroked);
        ASSERT_FALSE(outline.IsEmpty());
        EXPECT_EQ(draw(c, zigzag, &outline, c.width), stroked); // drawn from the kept outline
        EXPECT_EQ(draw(c, moved, &outline, c.width), draw(c, moved, nullptr, c.width));
        EXPECT_EQ(draw(c, moved, &outline, c.width + 2), draw(c, moved, nullptr, c.width + 2));
    }
}

namespace {

// A w x h surface with what `draw` strokes with the pen (no brush, a blue background), the viewport origin at
// `origin`.
QImage StrokedBy(const std::function<void(DeviceContext&)>& draw, const Pen& pen, int bkMode, int w, int h,
                 Point origin) {
    QImage image = Plain(kGrey, w, h);
    DeviceContext dc(&image);
    dc.SetViewportOrg(origin.x, origin.y);
    dc.SelectPen(pen);
    dc.SelectBrush(Brush::Null());
    dc.SetBkMode(bkMode);
    dc.SetBkColor(kBlue);
    draw(dc);
    return image;
}

// The same with the figure stroked, the viewport origin at (origin, origin).
QImage Stroked(const std::vector<Point>& points, bool closed, const Pen& pen, int bkMode, int w, int h, int origin) {
    const auto draw = [&](DeviceContext& dc) {
        if (closed)
            dc.Polygon(points.data(), int(points.size()));
        else
            dc.Polyline(points.data(), int(points.size()));
    };
    return StrokedBy(draw, pen, bkMode, w, h, Point(origin, origin));
}

} // namespace

// A wide pen's figure reaching far off the surface is stroked only where it can be seen: solid and dashed lines,
// polylines and closed figures inside, crossing and beside a small surface draw there the pixels that the whole figure
// draws on a surface large enough to hold it (the same figure moved by the viewport origin), dashes, caps and joins
// included.
TEST(DeviceContextTest, WideStrokesOffTheSurfaceDrawTheWholeStrokesVisiblePixels) {
    constexpr int kW = 48, kH = 40, kMargin = 1300;
    struct Figure {
        const char* name;
        std::vector<Point> points;
        bool closed;
        bool squareDashes = true; // also with the dashed pens of square caps
    };
    // Lines across, down and at 45 degrees: the painter fills their outlines without rounding that depends on where
    // an edge starts (its fill of other slopes moves an edge by up to a pixel with the edge's start, cut or not).
    const Figure figures[] = {
        {"inside", {{4, 6}, {40, 6}, {20, 26}, {20, 36}}, false},
        {"crossing", {{-900, 9}, {1000, 9}}, false},
        {"crossing with a join inside", {{-700, 20}, {20, 20}, {-600, -600}}, false},
        {"crossing at 45 degrees", {{-600, -610}, {700, 690}}, false},
        {"leaving and coming back", {{-500, 5}, {20, 5}, {20, -600}, {31, -600}, {31, 35}, {900, 35}}, false},
        {"beside, its width reaching in", {{-1000, -3}, {1000, -3}}, false},
        {"outside", {{-1000, -800}, {-900, -800}, {-900, 1000}, {1200, 1000}}, false},
        // Dashes whose square caps end on a pixel's edge round to either side: the painter's own dashes along its
        // closing edge already differ by a row with the surface's size, and so do the cut runs.
        {"closed, its first corner inside", {{10, 10}, {1100, 10}, {10, 1100}}, true, false},
        {"closed, its first corner outside", {{-800, 12}, {30, 12}, {30, 800}}, true},
        {"closed around the surface", {{-600, -600}, {700, -600}, {700, 620}, {-600, 620}}, true},
    };
    struct Stroke {
        const char* name;
        Pen pen;
    };
    const Stroke strokes[] = {
        {"solid 3", Pen::Create(PS_SOLID, 3, kRed)},
        {"solid 6", Pen::CreateExt(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 6, kRed)},
        {"dashed 3 user style", Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, kRed, {7, 4, 2, 5})},
        {"dashed 5", Pen::CreateExt(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, kRed)},
        {"dotted 5", Pen::CreateExt(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 5, kRed)},
        {"dashed 4", Pen::CreateExt(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 4, kRed)},
        {"dash-dot 7", Pen::CreateExt(PS_GEOMETRIC | PS_DASHDOT | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 7, kRed)},
    };
    for (const Figure& f : figures)
        for (const Stroke& s : strokes)
            for (int bkMode : {TRANSPARENT, OPAQUE}) {
                if (!f.squareDashes && s.pen.Style() != PS_SOLID && s.pen.EndCap() == Pen::Cap::Square)
                    continue;
                SCOPED_TRACE(testing::Message() << f.name << ", " << s.name << ", background mode " << bkMode);
                const QImage whole =
                    Stroked(f.points, f.closed, s.pen, bkMode, kW + 2 * kMargin, kH + 2 * kMargin, kMargin);
                EXPECT_EQ(Differences(Stroked(f.points, f.closed, s.pen, bkMode, kW, kH, 0),
                                      whole.copy(kMargin, kMargin, kW, kH)),
                          "");
            }
}

// A dashed line hundreds of thousands of pixels long shows on the surface the dashes that a short line of the same
// dash phase there shows, not a solid line: lines in several directions, each as long as 701 dash periods of every pen
// before and after the surface, against lines of one period.
TEST(DeviceContextTest, LongDashedLinesShowTheirDashesOnTheSurface) {
    constexpr int kW = 48, kH = 40, kMargin = 400;
    constexpr int kPeriods = 360; // a multiple of every pen's dash period below, in pixels
    const Point centre(24, 20);
    const Point directions[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    struct Stroke {
        const char* name;
        Pen pen;
    };
    const Stroke strokes[] = {
        {"dashed 3", Pen::CreateExt(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, kRed)},
        {"dotted 4", Pen::CreateExt(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_SQUARE, 4, kRed)},
        {"dash-dot 5", Pen::CreateExt(PS_GEOMETRIC | PS_DASHDOT | PS_ENDCAP_FLAT, 5, kRed)},
        {"user style 3", Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE, 3, kRed, {6, 12})},
    };
    const auto line = [&](const Point& d, int units) {
        return std::vector<Point>{Point(centre.x - d.x * units, centre.y - d.y * units),
                                  Point(centre.x + d.x * units, centre.y + d.y * units)};
    };
    for (const Point& d : directions)
        for (const Stroke& s : strokes) {
            SCOPED_TRACE(testing::Message() << "direction " << d.x << "," << d.y << ", " << s.name);
            const QImage near =
                Stroked(line(d, kPeriods), false, s.pen, TRANSPARENT, kW + 2 * kMargin, kH + 2 * kMargin, kMargin);
            EXPECT_EQ(Differences(Stroked(line(d, 701 * kPeriods), false, s.pen, TRANSPARENT, kW, kH, 0),
                                  near.copy(kMargin, kMargin, kW, kH)),
                      "");
        }
}

namespace {

// A surface that draws nothing and counts what the painter is given: calls, path elements, the scan lines they cross,
// and the dash periods a dashed pen lays along them.
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPath(const QPainterPath& path) override {
        ++calls;
        elements += path.elementCount();
        // (A fill: of a stroke's outline, see below.)
        int& most = m_pen.style() == Qt::NoPen ? largestFill : largest;
        most = std::max(most, path.elementCount());
        // Each element over the rows of the surface its stroke reaches (control points' span and half the pen's
        // width): the painter's fill meets its edges on every one of them.
        const double reach = m_pen.widthF() / 2, rows = paintDevice() ? paintDevice()->height() : 0;
        double crossed = 0;
        QPointF at;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            double low = std::min(at.y(), e.y), high = std::max(at.y(), e.y);
            if (e.isCurveTo() && i + 2 < path.elementCount()) {
                for (int j = 1; j <= 2; ++j) {
                    low = std::min(low, path.elementAt(i + j).y);
                    high = std::max(high, path.elementAt(i + j).y);
                }
                i += 2;
            }
            if (!e.isMoveTo())
                crossed += std::max(0.0, std::min(high + reach, rows) - std::max(low - reach, 0.0));
            at = path.elementAt(i);
        }
        double& mostRows = m_pen.style() == Qt::NoPen ? largestFillRows : largestRows;
        mostRows = std::max(mostRows, crossed);
        if (m_pen.style() == Qt::NoPen) {
            // A fill: of a dashed stroke's outline, one contour a dash.
            int contours = 0;
            for (int i = 0; i < path.elementCount(); ++i)
                contours += path.elementAt(i).isMoveTo();
            mostContours = std::max(mostContours, contours);
            return;
        }
        if (m_pen.style() == Qt::SolidLine)
            return;
        const QList<qreal> pattern = m_pen.dashPattern();
        double period = 0;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            period += pattern[i] * m_pen.widthF();
            if (i % 2 == 0 && m_pen.capStyle() == Qt::FlatCap)
                shortestFlatDash = std::min(shortestFlatDash, pattern[i] * m_pen.widthF());
        }
        const double length = path.length();
        dashPeriods += length / period;
        mostPeriods = std::max(mostPeriods, length / period);
        longest = std::max(longest, length);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++calls; }
    Type type() const override { return raster ? QPaintEngine::Raster : QPaintEngine::User; }

    // Whether the engine passes for the raster painter's, which strokes a wide pen by filling the stroker's outline:
    // the context then hands it such outlines too.
    bool raster = false;
    int calls = 0;
    qsizetype elements = 0;
    int largest = 0;        // elements in the largest stroke
    double largestRows = 0; // the most scan lines the elements of one stroke cross in all
    int largestFill = 0;    // and of one fill
    double largestFillRows = 0;
    double dashPeriods = 0;
    double mostPeriods = 0; // the most dash periods along the path of one stroke
    double longest = 0;     // the longest path of one dashed stroke
    int mostContours = 0;   // the most contours of one fill (a dashed stroke's outline: its dashes)
    double shortestFlatDash = std::numeric_limits<double>::infinity();

private:
    QPen m_pen;
};

using CountingSurface = test::EngineSurface<CountingEngine>;

// Points spread over a w x h surface by a fixed sequence.
std::vector<Point> Scattered(int count, int w, int h) {
    std::vector<Point> points;
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int((seed >> 8) % uint32_t(w));
        seed = seed * 1664525u + 1013904223u;
        points.push_back(Point(x, int((seed >> 8) % uint32_t(h))));
    }
    return points;
}

// `count` points whose every segment runs from the top of an h-high surface to its bottom or back, x stepping 7 from
// `left` and turning at the ends of `columns` columns.
std::vector<Point> TallZigzag(int count, int left, int columns, int h) {
    std::vector<Point> points;
    int x = 0, direction = 1;
    for (int i = 0; i < count; ++i) {
        points.push_back(Point(left + x, i % 2 ? h - 1 : 0));
        if (x + direction * 7 < 0 || x + direction * 7 > columns)
            direction = -direction;
        x += direction * 7;
    }
    return points;
}

// `rows` rows of `count` small arches `step` across and `rise` high meeting at corners, to and fro from `left`, the
// rows `gap` apart from `top`, each row's start reached by a straight cubic down from the end of the row before; and,
// when given, a zigzag of short steps 4 high along the same rows.
std::vector<Point> ArchRows(int rows, int count, int left, int step, int top, int gap, int rise,
                            std::vector<Point>* zigzag = nullptr) {
    std::vector<Point> arches{Point(left, top)};
    for (int row = 0; row < rows; ++row) {
        const int y = top + gap * row;
        for (int i = 0; i < count; ++i) {
            const int x = row % 2 ? left + step * (count - i) : left + step * i, dx = row % 2 ? -step : step;
            if (i == 0 && row > 0)
                arches.insert(arches.end(), {Point(x, y - gap / 2), Point(x, y - gap / 2), Point(x, y)});
            arches.insert(arches.end(),
                          {Point(x + dx / 3, y - rise), Point(x + 2 * dx / 3, y - rise), Point(x + dx, y)});
            if (zigzag)
                zigzag->push_back(Point(x, i % 2 ? y - 4 : y));
        }
    }
    return arches;
}

// `count` narrow U-turns side by side, each a cubic from the top of an h-high surface down to about its bottom and back
// up, 7 across, stepping to and fro across `columns` columns from `left` as TallZigzag does.
std::vector<Point> UTurns(int count, int left, int columns, int h) {
    const std::vector<Point> tops = TallZigzag(count + 1, left, columns, h);
    const int down = h * 4 / 3;
    std::vector<Point> points{Point(tops[0].x, 0)};
    for (size_t i = 1; i < tops.size(); ++i)
        points.insert(points.end(), {Point(tops[i - 1].x, down), Point(tops[i].x, down), Point(tops[i].x, 0)});
    return points;
}

// The four cubics of an ellipse about (cx, cy) with radii rx and ry, wound round `turns` times, as a record may
// store an ellipse's points.
std::vector<Point> WoundEllipse(int cx, int cy, double rx, double ry, int turns) {
    const double k = 0.5523;
    const auto on = [&](double x, double y) { return Point(cx + int(std::lround(x)), cy + int(std::lround(y))); };
    std::vector<Point> points{on(rx, 0)};
    for (int turn = 0; turn < turns; ++turn)
        points.insert(points.end(),
                      {on(rx, -ry * k), on(rx * k, -ry), on(0, -ry), on(-rx * k, -ry), on(-rx, -ry * k), on(-rx, 0),
                       on(-rx, ry * k), on(-rx * k, ry), on(0, ry), on(rx * k, ry), on(rx, ry * k), on(rx, 0)});
    return points;
}

// A wide pen of the batch tables: ours, and the painter's for one whole stroke.
struct Stroke {
    const char* name;
    int style;
    int width;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
    std::vector<uint32_t> dashes = {};

    Pen OurPen() const {
        return dashes.empty() ? Pen::CreateExt(style, width, kRed) : Pen::CreateExt(style, width, kRed, dashes);
    }
    QPen PaintersPen() const {
        QPen pen(QColor(255, 0, 0), width, Qt::SolidLine, cap, join);
        if (!dashes.empty()) {
            QList<qreal> pattern;
            for (uint32_t d : dashes)
                pattern << qreal(d) / width;
            pen.setDashPattern(pattern);
        }
        return pen;
    }
};

// A mix mode and the painter's composition mode that lays it.
struct Mix {
    int rop2;
    QPainter::CompositionMode mode;
};

constexpr int kStrokeW = 200, kStrokeH = 150;

} // namespace

// Long wide strokes cost what they show: the painter is given no more dash periods than the device can tell apart
// (a pattern laid along more than 10,000 periods is drawn solid), no flat dash under a pixel, no more than a bounded
// batch of path elements in one stroke or fill, solid or dashed (dashed curves too), and curves looping far off the
// surface only where they show.
TEST(DeviceContextTest, LongWideStrokesGiveThePainterWorkInStepWithWhatShows) {
    const std::vector<uint32_t> dashDotDot = {6, 9, 1, 9, 1, 9};
    const auto userPen = [](int width, Pen::Cap cap, std::vector<uint32_t> dashes) {
        const int capStyle = cap == Pen::Cap::Flat ? PS_ENDCAP_FLAT : PS_ENDCAP_SQUARE;
        return Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | capStyle | PS_JOIN_MITER, width, kRed, std::move(dashes));
    };
    std::vector<Point> zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag.push_back(Point(i * kStrokeW / 3000, i % 2 ? -20 : kStrokeH + 20));
    std::vector<Point> across;
    for (int i = 0; i < 2000; ++i)
        across.push_back(Point(i % 2 ? kStrokeW - 5 : 5, 5 + i * (kStrokeH - 10) / 2000));
    // Cubics from a point on the surface out a million units and back, and cubics wholly beside it whose control
    // points reach across it.
    std::vector<Point> loops{Point(100, 75)};
    std::vector<Point> beside{Point(-5000, 75)};
    const std::vector<Point> ends = Scattered(800, kStrokeW, kStrokeH);
    for (int i = 0; i < 800; ++i) {
        const int dx = i % 2 ? 1000000 : -1000000, dy = (i / 2) % 2 ? 1000000 : -1000000;
        loops.insert(loops.end(), {Point(100 + dx, 75 - dy), Point(100 + dx, 75 + dy), ends[size_t(i)]});
        beside.insert(beside.end(), {Point(-5000, -900000), Point(-5000 + i, 900000), Point(-5000, 75 + i)});
    }
    // A zigzag of short rises along the surface and a wandering line of short steps, for wide dashes that span many
    // segments.
    std::vector<Point> rises;
    for (int i = 0; i < 2000; ++i)
        rises.push_back(Point(10 + i * (kStrokeW - 20) / 2000, i % 2 ? 60 : 80));
    std::vector<Point> steps = Scattered(2000, kStrokeW, kStrokeH);
    for (size_t i = 1; i < steps.size(); ++i)
        steps[i] = Point(std::clamp(steps[i - 1].x + (steps[i].x % 5) - 2, 0, kStrokeW),
                         std::clamp(steps[i - 1].y + (steps[i].y % 5) - 2, 0, kStrokeH));
    // An ellipse's four cubics wound round 750 times: 3,000 cubics, as a record may give an ellipse.
    const std::vector<Point> ellipse = WoundEllipse(100, 75, 80, 60, 750);
    // Narrow U-turns side by side, each bending tighter than half the pen and lying by the next; and cubics spread
    // over the surface, tight everywhere for a 30-wide pen, dashed with a pattern laid along more than 10,000 periods
    // (drawn solid).
    const std::vector<Point> uTurns = UTurns(3000, 20, 160, kStrokeH);
    const std::vector<Point> spread = Scattered(30001, kStrokeW, kStrokeH);
    // A line of 300 runs of 40 short steps across the surface, from far off it on the left and out far to the right:
    // each run on the surface a subpath of its own, cut, with two real ends.
    std::vector<Point> runs;
    for (int r = 0; r < 300; ++r) {
        const int y = 5 + r % 140;
        runs.push_back(Point(-3000, y + 200));
        for (int i = 0; i < 40; ++i)
            runs.push_back(Point(10 + 4 * i, y + (i % 2) * 3));
        runs.push_back(Point(3000, y - 200));
    }
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool bezier;
        Pen pen;
        bool showsNothing = false;
    };
    const Case cases[] = {
        {"solid 3, 3,000 narrow U-turns", uTurns, true, Pen::Create(PS_SOLID, 3, kRed)},
        {"solid 30, 3,000 narrow U-turns", uTurns, true, Pen::Create(PS_SOLID, 30, kRed)},
        {"dash-dot-dot 30 drawn solid, 10,000 spread cubics", spread, true, userPen(30, Pen::Cap::Square, dashDotDot)},
        {"solid 12, 300 runs across the surface", runs, false, Pen::Create(PS_SOLID, 12, kRed)},
        {"long dashes, short gaps, ellipse of 3,000 cubics", ellipse, true, userPen(3, Pen::Cap::Square, {300, 1})},
        {"dashed, 3,000 points over the surface", Scattered(3000, kStrokeW, kStrokeH), false,
         userPen(3, Pen::Cap::Square, dashDotDot)},
        {"dashed 5, 2,000 points across", across, false, userPen(5, Pen::Cap::Square, {10, 20})},
        {"dashes of 0 with flat caps", across, false, userPen(3, Pen::Cap::Flat, {0, 3, 6, 3})},
        {"dashes of 0 with square caps", across, false, userPen(3, Pen::Cap::Square, {0, 0})},
        {"solid 3, zigzag of 3,000", zigzag, false, Pen::Create(PS_SOLID, 3, kRed)},
        {"dashed Bezier loops", loops, true, userPen(3, Pen::Cap::Square, dashDotDot)},
        {"solid Bezier loops", loops, true, Pen::Create(PS_SOLID, 4, kRed)},
        {"Bezier curves beside the surface", beside, true, userPen(3, Pen::Cap::Square, dashDotDot), true},
        {"dashed 30, zigzag of 2,000 short rises", rises, false, userPen(30, Pen::Cap::Square, {60, 120})},
        {"dash-dot-dot 30, zigzag of 2,000 short rises", rises, false,
         userPen(30, Pen::Cap::Square, {60, 90, 1, 90, 1, 90})},
        {"dashed 12 with flat caps, 2,000 short steps", steps, false, userPen(12, Pen::Cap::Flat, {48, 24})},
        {"dashed 30, ellipse of 3,000 cubics", ellipse, true, userPen(30, Pen::Cap::Square, {60, 120})},
        {"dash-dot 30, ellipse of 3,000 cubics", ellipse, true, userPen(30, Pen::Cap::Square, {60, 120, 1, 120})},
        {"dash-dot-dot 30, ellipse of 3,000 cubics", ellipse, true,
         userPen(30, Pen::Cap::Square, {60, 90, 1, 90, 1, 90})},
    };
    for (const Case& c : cases)
        for (int bkMode : {TRANSPARENT, OPAQUE}) {
            SCOPED_TRACE(testing::Message() << c.name << ", background mode " << bkMode);
            CountingSurface surface(kStrokeW, kStrokeH);
            {
                DeviceContext dc(&surface, DeviceContext::Technology::Display);
                dc.SelectPen(c.pen);
                dc.SetBkMode(bkMode);
                EXPECT_TRUE(LayPoints(dc, c.points, c.bezier));
            }
            const CountingEngine& work = surface.engine;
            EXPECT_LE(work.dashPeriods, 10000.5);
            EXPECT_GE(work.shortestFlatDash, 1.0);
            // Strokes are given in batches: solid ones cut at any vertex (a cluster of curves tighter than half the
            // pen kept whole up to twice a batch), dashed ones where the pattern allows and past four batches of
            // lines or two beside curves at a vertex all the same. (A curve is three elements of the painter's.)
            const bool solid = c.pen.Style() == PS_SOLID;
            EXPECT_LE(work.largest, c.bezier ? 200 : solid ? 80 : 140);
            EXPECT_LE(work.largestRows, (solid || c.bezier ? 2 : 4) * 3072.0 + 512);
            // The pieces of a cluster of tight curves within 128 pixels either way are filled as one outline, up to
            // 64 batches of them (the outline of a curve is a few dozen elements).
            EXPECT_LE(work.largestFill, 64 * 200);
            EXPECT_LE(work.largestFillRows, 64 * 3072.0);
            if (c.showsNothing) {
                EXPECT_EQ(work.elements, 0);
            } else {
                // A stroke that shows is drawn, and each point or piece of curve on the surface costs a few elements.
                EXPECT_GT(work.elements, 0);
                EXPECT_LE(work.elements, qsizetype(c.points.size()) * (c.bezier ? 80 : 6));
            }
        }
}

// Wide lines whose every segment runs the height of the view, turning to and fro across a band of columns, as a zoom
// step draws them: each call of the painter gets elements that cross a few view heights of scan lines in all, not a
// batch's worth of elements each crossing all of them (the fill meets every edge on every scan line it crosses).
TEST(DeviceContextTest, TallWideLinesGiveEachPainterCallAFewViewHeightsOfScanLines) {
    constexpr int kViewW = 1920, kViewH = 1080;
    const auto userPen = [](int width, std::vector<uint32_t> dashes) {
        return Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER, width, kRed,
                              std::move(dashes));
    };
    struct Case {
        const char* name;
        Pen pen;
    };
    const Case cases[] = {
        {"solid 3", Pen::Create(PS_SOLID, 3, kRed)},
        {"solid 12 with flat caps", Pen::CreateExt(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 12, kRed)},
        {"dash-dot-dot 3", userPen(3, {6, 9, 1, 9, 1, 9})},
        {"dash-dot-dot 30", userPen(30, {60, 90, 1, 90, 1, 90})},
    };
    const std::vector<Point> tall = TallZigzag(3000, 360, 1200, kViewH);
    for (const Case& c : cases)
        for (const double zoom : {1.0, 0.8, 0.64, 0.512}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << zoom * 100 << " %");
            CountingSurface surface(kViewW, kViewH);
            {
                DeviceContext dc(&surface, DeviceContext::Technology::Display);
                dc.SetMapMode(MM_ANISOTROPIC);
                dc.SetWindowExt(kViewW, kViewH);
                dc.SetViewportExt(int(kViewW * zoom), int(kViewH * zoom));
                dc.SelectPen(c.pen);
                EXPECT_TRUE(dc.Polyline(tall.data(), int(tall.size())));
            }
            const CountingEngine& work = surface.engine;
            EXPECT_GT(work.elements, 0);
            EXPECT_LE(work.largestRows, 6.0 * kViewH);
            EXPECT_LE(work.largest, c.pen.Style() == PS_SOLID ? 80 : 140);
        }
}

// A dashed stroke gives each call of the painter a bounded length of dashes, counted along all of the path it lays, off
// the surface too: strokes by the path's length in periods of the pattern and in pixels, fills of a stroke's outline
// by their contours (one a dash), on a painter that strokes and on one that fills the stroker's outline. Curves
// through the surface spanning up to 16,384 pixels, a far curve before one that comes near, long lines across a
// large surface, and the same at a zoom step.
TEST(DeviceContextTest, DashedStrokesGiveEachPainterCallABoundedLengthOfDashes) {
    constexpr int kW = 1920, kH = 1080;
    const auto userPen = [](int width, std::vector<uint32_t> dashes) {
        return Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER, width, kRed,
                              std::move(dashes));
    };
    // Cubics from points on the surface to the next, their control points `span` apart across and half as far above.
    const auto reaching = [](int count, int span) {
        std::vector<Point> points{Point(200, 900)};
        for (int i = 0; i < count; ++i) {
            const int x = 200 + (i * 37) % 1500, next = 200 + ((i + 1) * 37) % 1500;
            points.insert(points.end(), {Point(x + span / 2, 900 - span / 2), Point(x - span / 2, 900 - span / 2),
                                         Point(next, 900 - (i % 7) * 10)});
        }
        return points;
    };
    // A curve wholly off the surface, then one looping in onto it and out.
    const std::vector<Point> farThenNear = {Point(-3000, 500), Point(-9000, -8000), Point(-1000, -8000),
                                            Point(-2000, 500), Point(6000, 400),    Point(6000, 700),
                                            Point(-2000, 600)};
    // Long segments across the surface, from side to side.
    std::vector<Point> across;
    for (int i = 0; i < 100; ++i)
        across.push_back(Point(i % 2 ? kW - 2 : 1, 20 + i * 10));
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool bezier;
        Pen pen;
        double zoom = 1.0;
    };
    const Case cases[] = {
        {"dash-dot-dot 3, curves 16,384 across", reaching(10, 16384), true, userPen(3, {6, 9, 1, 9, 1, 9})},
        {"dash-dot-dot 3, curves 8,192 across", reaching(20, 8192), true, userPen(3, {6, 9, 1, 9, 1, 9})},
        {"dashed 3, curves 16,384 across at 51 %", reaching(10, 16384), true, userPen(3, {6, 12}), 0.512},
        {"dashed 12, a far curve before a near one", farThenNear, true, userPen(12, {24, 48})},
        {"dash-dot-dot 3, 100 lines across", across, false, userPen(3, {6, 9, 1, 9, 1, 9})},
        {"dashed 30, 100 lines across", across, false, userPen(30, {60, 120})},
    };
    for (const Case& c : cases)
        for (const bool raster : {false, true})
            for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                SCOPED_TRACE(testing::Message() << c.name << (raster ? ", outlines filled" : ", stroked")
                                                << ", background mode " << bkMode);
                CountingSurface surface(kW, kH);
                surface.engine.raster = raster;
                {
                    DeviceContext dc(&surface, DeviceContext::Technology::Display);
                    dc.SetMapMode(MM_ANISOTROPIC);
                    dc.SetWindowExt(kW, kH);
                    dc.SetViewportExt(int(kW * c.zoom), int(kH * c.zoom));
                    dc.SelectPen(c.pen);
                    dc.SetBkMode(bkMode);
                    EXPECT_TRUE(LayPoints(dc, c.points, c.bezier));
                }
                const CountingEngine& work = surface.engine;
                EXPECT_GT(work.elements, 0);
                // A batch's worth (256 periods, 8,192 pixels), and the part of a period and a dash's step a cut's
                // piece reaches on either side of it.
                EXPECT_LE(work.mostPeriods, 256.0 + 3) << work.calls << " calls";
                EXPECT_LE(work.longest, 8192.0 + 200) << work.calls << " calls";
                // An outline of a batch: up to three dashes a period (dash-dot-dot).
                EXPECT_LE(work.mostContours, 3 * 256 + 9);
            }
}

namespace {

// A w x h surface with a polyline (polygon when closed, Bezier curves when bezier, separate lines of each two points
// in one PolyDraw when apart) drawn by the context with the pen in the mix mode, and the kept outline when given.
QImage DrawnLine(const std::vector<Point>& points, bool closed, bool bezier, const Pen& pen, int rop2,
                 StrokeOutline* outline, int w, int h, int bkMode = TRANSPARENT, bool apart = false) {
    QImage image = Plain(kGrey, w, h);
    DeviceContext dc(&image);
    dc.SelectPen(pen);
    dc.SelectBrush(Brush::Null());
    dc.SetBkMode(bkMode);
    dc.SetBkColor(kBlue);
    dc.SetROP2(rop2);
    std::vector<uint8_t> types;
    for (size_t i = 0; apart && i < points.size(); ++i)
        types.push_back(i % 2 ? PT_LINETO : PT_MOVETO);
    if (apart)
        dc.PolyDraw(points.data(), types.data(), int(points.size()));
    else if (closed)
        dc.Polygon(points.data(), int(points.size()));
    else if (bezier)
        dc.PolyBezier(points.data(), int(points.size()));
    else
        dc.Polyline(points.data(), int(points.size()), outline);
    return image;
}

// The same with plain QPainter stroking the whole path at once (with an opaque background, first the whole path
// solid in the background's colour, then the pen's dashes over it).
QImage PaintedLine(const std::vector<Point>& points, bool closed, bool bezier, const QPen& pen,
                   QPainter::CompositionMode mode, int w, int h, int bkMode = TRANSPARENT, bool apart = false) {
    QImage image = Plain(kGrey, w, h);
    QPainter painter(&image);
    painter.setCompositionMode(mode);
    const double offset = int(pen.widthF()) % 2 ? 0.5 : 0.0;
    const auto at = [&](size_t i) { return QPointF(points[i].x + offset, points[i].y + offset); };
    QPainterPath path;
    path.moveTo(at(0));
    for (size_t i = 1; i < points.size(); i += bezier ? 3 : 1) {
        if (bezier)
            path.cubicTo(at(i), at(i + 1), at(i + 2));
        else if (apart && i % 2 == 0)
            path.moveTo(at(i));
        else
            path.lineTo(at(i));
    }
    if (closed)
        path.closeSubpath();
    if (bkMode == OPAQUE) {
        QPen gaps = pen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ToQColor(kBlue));
        painter.setPen(gaps);
        painter.drawPath(path);
    }
    painter.setPen(pen);
    painter.drawPath(path);
    return image;
}

} // namespace

// A long self-crossing wide line, drawn in batches, lays the pixels that one stroke of the whole line lays: for each
// cap and join, solid and dashed, open and closed, with segments long and short and of curves (cut where no vertex
// between long lines comes), in modes that replace pixels and in ones that combine them (where a pixel covered twice
// must still change once), and from a kept outline.
TEST(DeviceContextTest, WideLinesDrawnInBatchesLayTheWholeLinesPixels) {
    constexpr int kW = 120, kH = 90;
    std::vector<Point> crossing;
    for (int i = 0; i < 100; ++i)
        crossing.push_back(Point(5 + (i * 37) % 110, i % 2 ? 3 : 86 - i % 7));
    std::vector<Point> shortSteps = Scattered(200, kW, kH);
    for (size_t i = 1; i < shortSteps.size(); ++i)
        shortSteps[i] =
            Point(shortSteps[i - 1].x + (shortSteps[i].x % 5) - 2, shortSteps[i - 1].y + (shortSteps[i].y % 5) - 2);
    // 100 curves, each from the end of the one before to a point spread over the surface, bending both ways.
    const std::vector<Point> spread = Scattered(300, kW, kH);
    std::vector<Point> curves{Point(60, 45)};
    for (size_t i = 0; i < 300; i += 3)
        curves.insert(curves.end(), {spread[i], spread[i + 1],
                                     Point(10 + spread[i + 2].x * 100 / kW, 10 + spread[i + 2].y * 70 / kH)});
    // Rows of small arches (curves meeting at corners) and of short zigzag steps, turning at the row ends: long
    // enough to be cut, no vertex between long lines, the cuts on the surface's free rows.
    std::vector<Point> zigzagRows;
    const std::vector<Point> arches = ArchRows(4, 35, 8, 3, 15, 22, 5, &zigzagRows);
    // Zigzags whose every segment runs the height of a view as zoom steps draw it, turning to and fro across a band
    // of columns: cut by the scan lines their batches cross.
    const auto tall = [](double zoom) {
        const int h = int(1080 * zoom);
        std::vector<Point> points = TallZigzag(30, 0, 60, 1080);
        for (Point& p : points)
            p = Point(20 + int(p.x * zoom), std::min(int(p.y * zoom), h - 1));
        return points;
    };
    struct Figure {
        const char* name;
        std::vector<Point> points;
        bool closed;
        bool bezier = false;
        int height = kH;
    };
    const Figure figures[] = {
        {"tall zigzag at 100 %", tall(1.0), false, false, 1080},
        {"tall zigzag at 64 %", tall(0.64), false, false, 691},
        {"tall zigzag at 41 %", tall(0.41), false, false, 442},
        {"long crossing segments", crossing, false},
        {"closed", crossing, true},
        {"scattered", Scattered(100, kW, kH), false},
        {"short steps", shortSteps, false},
        {"curves", curves, false, true},
        {"rows of arches", arches, false, true},
        {"rows of short zigzags", zigzagRows, false},
    };
    const Stroke strokes[] = {
        {"flat miter 3", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, Qt::FlatCap, Qt::MiterJoin},
        {"square bevel 4", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 4, Qt::SquareCap, Qt::BevelJoin},
        {"round 5", PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 5, Qt::RoundCap, Qt::RoundJoin},
        {"square miter 7", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 7, Qt::SquareCap, Qt::MiterJoin},
        {"flat miter 12", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 12, Qt::FlatCap, Qt::MiterJoin},
        {"square miter 12", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 12, Qt::SquareCap, Qt::MiterJoin},
        {"round bevel 12", PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, 12, Qt::RoundCap, Qt::BevelJoin},
        {"dashed flat 12",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER,
         12,
         Qt::FlatCap,
         Qt::MiterJoin,
         {48, 24}},
        {"dashed square 5",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
         5,
         Qt::SquareCap,
         Qt::MiterJoin,
         {10, 20}},
        {"dash-dot round 8",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
         8,
         Qt::RoundCap,
         Qt::RoundJoin,
         {32, 16, 8, 16}},
    };
    const Mix mixes[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
        {R2_MERGEPEN, QPainter::RasterOp_SourceOrDestination},
    };
    for (const Figure& f : figures)
        for (const Stroke& s : strokes)
            for (const Mix& mix : mixes) {
                // The arches bend tighter than half a 12-wide pen: the painter's own outline of them runs back over
                // itself and takes out part of a round cap at an end of the whole stroke.
                if (f.bezier && f.points.size() == arches.size() && s.cap == Qt::RoundCap && s.width > 6)
                    continue;
                SCOPED_TRACE(testing::Message() << f.name << ", " << s.name << ", mix mode " << mix.rop2);
                const QPen pen = s.PaintersPen();
                const int h = f.height;
                const QImage whole = PaintedLine(f.points, f.closed, f.bezier, pen, mix.mode, kW, h);
                const Pen ours = s.OurPen();
                EXPECT_EQ(Differences(DrawnLine(f.points, f.closed, f.bezier, ours, mix.rop2, nullptr, kW, h), whole),
                          "");
                if (f.closed || f.bezier)
                    continue;
                StrokeOutline outline;
                EXPECT_EQ(Differences(DrawnLine(f.points, false, false, ours, mix.rop2, &outline, kW, h), whole), "");
                EXPECT_FALSE(outline.IsEmpty() && s.dashes.empty());
                EXPECT_EQ(Differences(DrawnLine(f.points, false, false, ours, mix.rop2, &outline, kW, h), whole), "");
            }
}

// Wide curves drawn in batches lay the pixels of one stroke of the whole figure: curves that bend tighter than half
// the pen (whose outline runs back over itself, so that the fill of the whole takes pockets out of what it overlaps),
// with the caps and joins where that shows most; and dashed curves, the pattern laid along the painter's flattening of
// them and cut in its gaps, no dash doubled or lost at a cut, with the gaps of an opaque background too.
TEST(DeviceContextTest, WideCurvesDrawnInBatchesLayTheWholeStrokesPixels) {
    constexpr int kH = 90;
    // 33 cubics from (60, 45), each to a point up to 4 units from the end of the one before, its control points up to 6
    // units off its ends: loops and cusps much tighter than a 21-wide pen, lying over each other. And the same kind of
    // loops in the middle of a zigzag across a wider surface, whose ends go far from them.
    const auto tightCubics = [](uint32_t seed, bool amidZigzags) {
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        const int middle = amidZigzags ? 200 : 60;
        std::vector<Point> points{amidZigzags ? Point(10, 10) : Point(middle, 45)};
        for (int i = 0; i < 33; ++i) {
            const Point from = points.back();
            if (amidZigzags && (i <= 11 || i >= 22)) {
                // Straight lines (as cubics): on the left, to the loops, then on the right.
                const Point to = i == 11 ? Point(middle, 45) : Point((i < 11 ? 8 : 340) + next(50), 10 + next(70));
                points.insert(points.end(), {from, to, to});
                continue;
            }
            const Point to(std::clamp(from.x + next(9) - 4, middle - 50, middle + 50),
                           std::clamp(from.y + next(9) - 4, 10, 80));
            points.insert(points.end(), {Point(from.x + next(13) - 6, from.y + next(13) - 6),
                                         Point(to.x + next(13) - 6, to.y + next(13) - 6), to});
        }
        return points;
    };
    // Runs of straight lines (as cubics) zigzagging in bands 50 units across and, between them, clusters of the same
    // kind of loops wandering within 30 units of their middle, each section from the end of the one before: the bands
    // lie far enough from the loops that only the lines to and from a cluster come near it.
    struct Section {
        bool loops;
        int x; // a band's left, a cluster's middle
        int count;
    };
    const auto sections = [](uint32_t seed, const std::vector<Section>& parts) {
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        std::vector<Point> points{Point(parts.front().x, 45)};
        for (const Section& part : parts)
            for (int i = 0; i < part.count; ++i) {
                const Point from = points.back();
                if (!part.loops || i == 0) {
                    const Point to = part.loops ? Point(part.x, 45) : Point(part.x + next(50), 10 + next(70));
                    points.insert(points.end(), {from, to, to});
                    continue;
                }
                const Point to(std::clamp(from.x + next(9) - 4, part.x - 30, part.x + 30),
                               std::clamp(from.y + next(9) - 4, 16, 74));
                points.insert(points.end(), {Point(from.x + next(13) - 6, from.y + next(13) - 6),
                                             Point(to.x + next(13) - 6, to.y + next(13) - 6), to});
            }
        return points;
    };
    // Rows of small arches meeting at sharp corners, turning down at the rows' ends.
    const std::vector<Point> arches = ArchRows(3, 30, 10, 6, 15, 30, 8);
    // An ellipse's four cubics wound round 40 times, and one turn of 240 small cubics (as records may store them).
    const std::vector<Point> wound = WoundEllipse(60, 45, 40, 30, 40);
    const auto on = [](double x, double y) { return Point(60 + int(std::lround(x)), 45 + int(std::lround(y))); };
    std::vector<Point> small{on(38, 0)};
    for (int i = 0; i < 240; ++i) {
        const auto at = [&](double t) {
            const double angle = 2 * M_PI * (i + t) / 240;
            return on(38 * std::cos(angle), 28 * std::sin(angle));
        };
        small.insert(small.end(), {at(1.0 / 3), at(2.0 / 3), at(1)});
    }
    // 100 cusps from one point and back to it, each turning back there into the next: a batch cut at such a point
    // starts a step back along the cusp before and ends a step on along the next, on the very point it starts from.
    std::vector<Point> cusps{Point(60, 45)};
    for (int i = 0; i < 100; ++i)
        cusps.insert(cusps.end(), {Point(63, 45), Point(60, 45), Point(60, 45)});
    // 260 cubics turning back at one point, in pairs: a short cusp out and a loop far to the left and back, where
    // the outlines of the turns wind back over the rest of the stroke (a cluster far past twice a batch).
    std::vector<Point> turnsBack{Point(60, 45)};
    for (int i = 0; i < 130; ++i)
        turnsBack.insert(turnsBack.end(),
                         {Point(61, 45), Point(60, 45), Point(43, 49), Point(-4, 46), Point(61, 45), Point(60, 45)});
    // A figure goes to the painter in one call up to twice a batch's elements (64) and rows, and so does a cluster of
    // tight curves within a longer one; past that it is cut all the same, and each cut among tight curves may fill up
    // to about 20 pixels that the whole stroke's fill takes out, and a real end among them whose cap is laid apart
    // a part of its cap (the figures' most, as measured: the ring of 240 cubics, one cluster of 48 tight ones, 3 to
    // 73 over its four cuts, solid or the gaps of an opaque background; the arches, tight everywhere for a 21-wide
    // pen, 34 to 36 at a round or square cap; loops at the end of a figure of 72 elements 1; none at its start,
    // whose batch keeps the pen's cap, cut where the cap lies within the line beyond). Dashed curves that find no cut
    // in a gap are cut at a vertex all the same, each piece stepping along the painter's flattening there: a pixel of a
    // cap at most (the ring with gaps of 1; none on the arches).
    struct Figure {
        const char* name;
        std::vector<Point> points;
        int width = 120;
        int differing = 0; // at most, past the bound
    };
    const Figure figures[] = {
        {"33 tight cubics", tightCubics(1000, false)},
        {"33 other tight cubics", tightCubics(1001, false)},
        {"33 more tight cubics", tightCubics(1003, false)},
        {"tight cubics amid zigzags", tightCubics(3000, true), 400},
        {"ellipse wound 40 times", wound},
        {"ellipse of 240 cubics", small, 120, 80},
        {"tight clusters amid long zigzags",
         sections(5005, {{false, 8, 30}, {true, 170, 12}, {false, 280, 30}, {true, 440, 12}, {false, 550, 30}}), 620},
        {"tight loops at the start of a long zigzag", sections(5001, {{true, 60, 12}, {false, 170, 60}}), 240},
        {"tight loops at the end of a long zigzag", sections(5002, {{false, 8, 60}, {true, 170, 12}}), 240, 2},
        {"80 narrow U-turns side by side", UTurns(80, 10, 100, kH)},
        {"rows of arches", arches, 200, 40},
        {"cusps turning back at one point", cusps},
        {"260 cusps and loops turning back at one point", turnsBack},
    };
    const int squareMiter = PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER;
    const Stroke strokes[] = {
        {"flat miter 21", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 21, Qt::FlatCap, Qt::MiterJoin},
        {"flat miter 22", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 22, Qt::FlatCap, Qt::MiterJoin},
        {"round bevel 21", PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, 21, Qt::RoundCap, Qt::BevelJoin},
        {"square bevel 22", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 22, Qt::SquareCap, Qt::BevelJoin},
        {"square miter 21", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 21, Qt::SquareCap, Qt::MiterJoin},
        {"dashed 21", squareMiter, 21, Qt::SquareCap, Qt::MiterJoin, {42, 84}},
        {"dash-dot 22", squareMiter, 22, Qt::SquareCap, Qt::MiterJoin, {44, 88, 1, 88}},
        {"dash-dot-dot 21", squareMiter, 21, Qt::SquareCap, Qt::MiterJoin, {42, 63, 1, 63, 1, 63}},
        {"long dashes, gaps of 1, 5", squareMiter, 5, Qt::SquareCap, Qt::MiterJoin, {120, 1}},
        {"long dashes, gaps of 1, round 8",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
         8,
         Qt::RoundCap,
         Qt::RoundJoin,
         {77, 1}},
        {"dashed flat bevel 8",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_BEVEL,
         8,
         Qt::FlatCap,
         Qt::BevelJoin,
         {24, 8}},
    };
    const Mix mixes[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
    };
    for (const Figure& f : figures)
        for (const Stroke& s : strokes)
            for (const Mix& mix : mixes)
                for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                    if (bkMode == OPAQUE && s.dashes.empty())
                        continue;
                    SCOPED_TRACE(testing::Message()
                                 << f.name << ", " << s.name << ", mix mode " << mix.rop2 << ", background " << bkMode);
                    const QImage ours =
                        DrawnLine(f.points, false, true, s.OurPen(), mix.rop2, nullptr, f.width, kH, bkMode);
                    const QImage whole =
                        PaintedLine(f.points, false, true, s.PaintersPen(), mix.mode, f.width, kH, bkMode);
                    // (Dashes alone are cut in their gaps, or at a vertex where a cap may stand out a pixel.)
                    const int allowed = s.dashes.empty() || bkMode == OPAQUE ? f.differing : std::min(f.differing, 1);
                    if (allowed == 0)
                        EXPECT_EQ(Differences(ours, whole), "");
                    else
                        EXPECT_LE(DifferentPixels(ours, whole), allowed);
                }
}

// A wide solid line of steps much shorter than the pen, cut in batches, lays the pixels of its whole stroke: the
// painter's outline takes a shortcut through a vertex on the inside of its join, which the lines after it fill again
// up to half the pen along them (pieces that stopped a step past their cuts left slivers inside the band: 20 to 45
// pixels on these arcs).
TEST(DeviceContextTest, WideLinesOfShortStepsCutInBatchesLayTheWholeLinesPixels) {
    constexpr int kW = 160, kH = 120;
    // Arcs about (80, 60) of steps of one to three pixels, one turning left and one right, and a staircase of
    // one-pixel steps.
    const auto arc = [](int radius, double from, double to) {
        std::vector<Point> points;
        const int count = int(std::abs(to - from) * radius / 1.5);
        for (int i = 0; i <= count; ++i) {
            const double angle = from + (to - from) * i / count;
            const Point p(80 + int(std::lround(radius * std::cos(angle))), 60 + int(std::lround(radius * std::sin(angle))));
            if (points.empty() || points.back().x != p.x || points.back().y != p.y)
                points.push_back(p);
        }
        return points;
    };
    std::vector<Point> stairs{Point(10, 110)};
    for (int i = 0; i < 120; ++i)
        stairs.push_back(i % 2 ? Point(stairs.back().x, stairs.back().y - 1) : Point(stairs.back().x + 1, stairs.back().y));
    struct Figure {
        const char* name;
        std::vector<Point> points;
    };
    const Figure figures[] = {
        {"arc turning left", arc(45, 0, 2 * M_PI - 0.3)},
        {"arc turning right", arc(45, 2 * M_PI - 0.3, 0)},
        {"stairs", stairs},
    };
    const Stroke strokes[] = {
        {"round 26", PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 26, Qt::RoundCap, Qt::RoundJoin},
        {"square round 23", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_ROUND, 23, Qt::SquareCap, Qt::RoundJoin},
        {"flat bevel 30", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 30, Qt::FlatCap, Qt::BevelJoin},
        {"square miter 17", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 17, Qt::SquareCap, Qt::MiterJoin},
    };
    for (const Figure& f : figures)
        for (const Stroke& s : strokes)
            for (const Mix& mix : {Mix{R2_COPYPEN, QPainter::CompositionMode_SourceOver},
                                   Mix{R2_XORPEN, QPainter::RasterOp_SourceXorDestination}}) {
                SCOPED_TRACE(testing::Message() << f.name << ", " << s.name << ", mix mode " << mix.rop2);
                EXPECT_EQ(Differences(DrawnLine(f.points, false, false, s.OurPen(), mix.rop2, nullptr, kW, kH),
                                      PaintedLine(f.points, false, false, s.PaintersPen(), mix.mode, kW, kH)),
                          "");
            }
}

namespace {

// A ring of `count` small loops round a circle of radius 200 about (360, 260), each a cubic from one point on the circle
// to the next whose control points lie `ahead` units along the circle past its ends and `out` units outside it.
std::vector<Point> RingOfLoops(int count, double ahead, double out) {
    const auto at = [&](int i, double along, double outward) {
        const double angle = 2 * M_PI * i / count, c = std::cos(angle), s = std::sin(angle);
        return Point(int(std::lround(360 + 200 * c - along * s + outward * c)),
                     int(std::lround(260 + 200 * s + along * c + outward * s)));
    };
    std::vector<Point> points{at(0, 0, 0)};
    for (int i = 0; i < count; ++i)
        points.insert(points.end(), {at(i, ahead, out), at(i + 1, -ahead, out), i + 1 == count ? points.front() : at(i + 1, 0, 0)});
    return points;
}

} // namespace

// Rings of small loops stroked 38 wide with long dashes and short gaps, into which few of the loops' vertices fall, or
// dashes each over a hundred of the smallest loops long: a batch full of them is cut in a gap within a curve, laid as
// the lines the painter's dasher flattens it to, and lays the pixels of the whole stroke (cut at a vertex within a
// dash, both pieces ended in square caps that stood out of the loops: up to 10 pixels on the larger loops, 90 to 490
// on the smallest).
TEST(DeviceContextTest, DashedRingsOfSmallLoopsCutInBatchesLayTheWholeStrokesPixels) {
    constexpr int kW = 720, kH = 520;
    // (The gaps of an opaque background are a solid stroke, whose cuts among tight curves may fill a few pixels that
    // the whole stroke's fill takes out, many of them on the rings of the smallest loops: see the table above.)
    struct Ring {
        const char* name;
        std::vector<Point> points;
        bool opaque; // drawn on an opaque background too
    };
    const Ring rings[] = {
        {"100 loops", RingOfLoops(100, 16, 10), true},
        {"150 loops", RingOfLoops(150, 12, 8), true},
        {"600 small loops", RingOfLoops(600, 4, 3), false},
        {"1000 small loops", RingOfLoops(1000, 3, 2), false},
    };
    const int dashed = PS_GEOMETRIC | PS_USERSTYLE;
    const Stroke strokes[] = {
        {"square miter", dashed | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 38, Qt::SquareCap, Qt::MiterJoin, {114, 3}},
        {"square bevel", dashed | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 38, Qt::SquareCap, Qt::BevelJoin, {114, 3}},
        {"square round", dashed | PS_ENDCAP_SQUARE | PS_JOIN_ROUND, 38, Qt::SquareCap, Qt::RoundJoin, {114, 3}},
        {"round", dashed | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 38, Qt::RoundCap, Qt::RoundJoin, {114, 3}},
        {"flat", dashed | PS_ENDCAP_FLAT | PS_JOIN_MITER, 38, Qt::FlatCap, Qt::MiterJoin, {114, 3}},
        {"dash-dot", dashed | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 38, Qt::SquareCap, Qt::MiterJoin, {114, 38, 1, 3}},
        {"dash-dot-dot", dashed | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 38, Qt::SquareCap, Qt::MiterJoin,
         {114, 3, 1, 3, 1, 3}},
        {"longer dashes", dashed | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 38, Qt::SquareCap, Qt::MiterJoin, {342, 38}},
        {"long dashes", dashed | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 38, Qt::SquareCap, Qt::MiterJoin, {500, 20}},
    };
    const Mix mixes[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
    };
    for (const Ring& ring : rings)
        for (const Stroke& s : strokes)
            for (const Mix& mix : mixes)
                for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                    if (bkMode == OPAQUE && !ring.opaque)
                        continue;
                    SCOPED_TRACE(testing::Message() << ring.name << ", " << s.name << ", mix mode " << mix.rop2
                                                    << ", background " << bkMode);
                    const QImage ours =
                        DrawnLine(ring.points, false, true, s.OurPen(), mix.rop2, nullptr, kW, kH, bkMode);
                    const QImage whole =
                        PaintedLine(ring.points, false, true, s.PaintersPen(), mix.mode, kW, kH, bkMode);
                    if (bkMode == OPAQUE)
                        EXPECT_LE(DifferentPixels(ours, whole), 20);
                    else
                        EXPECT_EQ(Differences(ours, whole), "");
                }
}

namespace {

// `count` cubics from `from`, each ending up to `step` units from the end of the one before, its control points up to
// `bend` units off its ends, all within the box (0, 0)-(right, bottom).
std::vector<Point> WanderingCubics(uint32_t seed, int count, Point from, int step, int bend, int right, int bottom) {
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(2 * range + 1)) - range;
    };
    const auto within = [&](Point p) { return Point(std::clamp(p.x, 0, right), std::clamp(p.y, 0, bottom)); };
    std::vector<Point> points{from};
    for (int i = 0; i < count; ++i) {
        const Point start = points.back(), end = within(Point(start.x + next(step), start.y + next(step)));
        points.insert(points.end(), {within(Point(start.x + next(bend), start.y + next(bend))),
                                     within(Point(end.x + next(bend), end.y + next(bend))), end});
    }
    return points;
}

// A w x h surface with the cubics drawn by the context in the mix mode (closed with the last one when `closed`), the
// viewport origin at `origin`, clipped to `clip` (device units) when it is not empty.
QImage DrawnCurves(const std::vector<Point>& points, bool closed, const Pen& pen, int bkMode, int rop2, Point origin,
                   const Rect& clip, int w, int h) {
    std::vector<uint8_t> types(points.size(), PT_BEZIERTO);
    types.front() = PT_MOVETO;
    if (closed)
        types.back() |= PT_CLOSEFIGURE;
    const auto draw = [&](DeviceContext& dc) {
        if (!clip.IsRectEmpty())
            dc.IntersectClipRect(clip.left - origin.x, clip.top - origin.y, clip.right - origin.x,
                                 clip.bottom - origin.y);
        dc.SetROP2(rop2);
        dc.PolyDraw(points.data(), types.data(), int(points.size()));
    };
    return StrokedBy(draw, pen, bkMode, w, h, origin);
}

} // namespace

// Wide curves reaching off the surface lay on it, wherever the figure stands and under any clip, the pixels of the
// painter's one stroke of the whole figure: the dots and dashes where its dasher puts them along its own flattening,
// and a solid pen's outline as its stroker offsets the curves (pockets of tight bends included), not what a
// flattening of the curves where they are cut would lay. Figures of curves only, each point ending up on the surface
// and far beyond it at one or another of the viewport origins.
TEST(DeviceContextTest, WideCurvesReachingOffTheSurfaceLayThePaintersWholeStrokeWhereverTheyStand) {
    constexpr int kW = 100, kH = 80, kMargin = 200;
    const int squareMiter = PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER;
    const Stroke strokes[] = {
        {"dotted 3", squareMiter, 3, Qt::SquareCap, Qt::MiterJoin, {1, 9}},
        {"dashed 3", squareMiter, 3, Qt::SquareCap, Qt::MiterJoin, {6, 12}},
        {"dash-dot 7", squareMiter, 7, Qt::SquareCap, Qt::MiterJoin, {14, 28, 1, 28}},
        {"dashed flat bevel 8",
         PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_BEVEL,
         8,
         Qt::FlatCap,
         Qt::BevelJoin,
         {24, 8}},
        {"solid round 17", PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 17, Qt::RoundCap, Qt::RoundJoin},
        {"solid square miter 17", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 17, Qt::SquareCap, Qt::MiterJoin},
        {"solid flat bevel 6", PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 6, Qt::FlatCap, Qt::BevelJoin},
    };
    const Mix mixes[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
    };
    const Point origins[] = {{0, 0}, {-60, -40}, {-30, 20}, {25, -30}, {-75, 10}, {10, 45}, {-5, -50}};
    const Rect clip(20, 10, 70, 55);
    const auto check = [&](const char* name, const std::vector<Point>& points, bool closed) {
        std::vector<Point> moved = points;
        for (Point& p : moved)
            p = Point(p.x + kMargin, p.y + kMargin);
        for (const Stroke& s : strokes)
            for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                if (bkMode == OPAQUE && s.dashes.empty())
                    continue;
                for (const Mix& mix : mixes) {
                    const QImage whole = PaintedLine(moved, closed, true, s.PaintersPen(), mix.mode, kW + 2 * kMargin,
                                                     kH + 2 * kMargin, bkMode);
                    for (const Point& o : origins) {
                        SCOPED_TRACE(testing::Message()
                                     << name << ", " << s.name << ", background " << bkMode << ", mix mode " << mix.rop2
                                     << ", origin " << o.x << "," << o.y);
                        const QImage shows = whole.copy(kMargin - o.x, kMargin - o.y, kW, kH);
                        EXPECT_EQ(
                            Differences(DrawnCurves(points, closed, s.OurPen(), bkMode, mix.rop2, o, Rect(), kW, kH),
                                        shows),
                            "");
                        // Under a clip: the same pixels within it, none outside.
                        QImage clipped = Plain(kGrey, kW, kH);
                        QPainter(&clipped).drawImage(clip.left, clip.top, shows, clip.left, clip.top, clip.Width(),
                                                     clip.Height());
                        EXPECT_EQ(
                            Differences(DrawnCurves(points, closed, s.OurPen(), bkMode, mix.rop2, o, clip, kW, kH),
                                        clipped),
                            "");
                    }
                }
            }
    };
    check("22 cubics", WanderingCubics(22, 22, Point(80, 60), 40, 30, 160, 120), false);
    check("33 tight cubics", WanderingCubics(33, 33, Point(80, 60), 4, 6, 160, 120), false);
    check("an ellipse", WoundEllipse(80, 60, 75, 55, 1), true);
    check("80 cubics, drawn in batches", WanderingCubics(80, 80, Point(80, 60), 40, 30, 160, 120), false);
}

namespace {

// A cubic from (10, 150) through control points at y = `control` back up to (110, 150), then a straight cubic back
// along y = 150 to the start.
std::vector<Point> LoopDownAndBack(int control) {
    return {{10, 150}, {30, control}, {90, control}, {110, 150}, {77, 150}, {43, 150}, {10, 150}};
}

// The ring of small loops (see RingOfLoops) run round `times` times.
std::vector<Point> RingRunRound(int count, double ahead, double out, int times) {
    const std::vector<Point> ring = RingOfLoops(count, ahead, out);
    std::vector<Point> points = ring;
    for (int i = 1; i < times; ++i)
        points.insert(points.end(), ring.begin() + 1, ring.end());
    return points;
}

// A spiral of `count` short lines out from (cx, cy), each about `step` units along it, its turns `apart` units apart.
std::vector<Point> SpiralOfLines(int count, int cx, int cy, double step, double apart) {
    std::vector<Point> points;
    double angle = 0.5;
    for (int i = 0; i <= count; ++i) {
        const double r = apart * angle / (2 * M_PI);
        points.push_back(Point(int(std::lround(cx + r * std::cos(angle))), int(std::lround(cy + r * std::sin(angle)))));
        angle += step / std::max(r, 1.0);
    }
    return points;
}

} // namespace

// Dashed figures that leave the surface or are cut into batches lay the pixels of the painter's one stroke of the whole
// figure on a surface that holds it: the dashes after a long curve that comes near where its dasher puts them along
// its own flattening (84-550 pixels off before), a long dash cut in batches without caps at its cuts (square caps
// stood out 140-256 pixels, round ones with bevel joins 40-56), and the join at the first point of a figure that ends
// where it starts and leaves the surface, dashed or solid (lost before: 64-390 pixels, 810-2,474 in a mode that
// combines). Separate lines with flat or square caps the painter lays each by itself, dash by dash, and a pixel that
// two cover changes twice in a mode that combines (once before: 1,380-2,852 pixels off in XOR, 674 solid); a figure
// cut to one line near the surface is stroked as the whole figure, its overlapping square-capped dashes changing a
// pixel once (twice before: 98 pixels).
TEST(DeviceContextTest, DashedFiguresLeavingTheSurfaceOrCutInBatchesLayThePaintersWholeStroke) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool closed, bezier;
        Stroke stroke;
        int w, h;           // the surface
        int wholeW, wholeH; // one that holds the whole figure
        bool opaque = true; // drawn on an opaque background too
        bool apart = false; // each two points a line of its own
    };
    const int user = PS_GEOMETRIC | PS_USERSTYLE;
    const Stroke flatBevel1 = {
        "1,1 flat bevel 5", user | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 5, Qt::FlatCap, Qt::BevelJoin, {1, 1}};
    const Stroke dotted3 = {
        "dotted square bevel 3", user | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 3, Qt::SquareCap, Qt::BevelJoin, {3, 6}};
    const Stroke longSquare = {"one long dash, square miter 38",
                               user | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                               38,
                               Qt::SquareCap,
                               Qt::MiterJoin,
                               {60000, 3}};
    const Stroke longSquareBevel = {"one long dash, square bevel 38",
                                    user | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
                                    38,
                                    Qt::SquareCap,
                                    Qt::BevelJoin,
                                    {60000, 3}};
    const Stroke longRound = {"one long dash, round bevel 38",
                              user | PS_ENDCAP_ROUND | PS_JOIN_BEVEL,
                              38,
                              Qt::RoundCap,
                              Qt::BevelJoin,
                              {60000, 3}};
    const Stroke dashDot27 = {
        "dash-dot round bevel 27", user | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, 27, Qt::RoundCap, Qt::BevelJoin,
        {108, 54, 27, 54}};
    const Stroke flatRound21 = {
        "2000,3 flat round 21", user | PS_ENDCAP_FLAT | PS_JOIN_ROUND, 21, Qt::FlatCap, Qt::RoundJoin, {2000, 3}};
    const Stroke squareRound21 = {
        "2000,3 square round 21", user | PS_ENDCAP_SQUARE | PS_JOIN_ROUND, 21, Qt::SquareCap, Qt::RoundJoin, {2000, 3}};
    const Stroke solidMiter21 = {"solid square miter 21", PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 21,
                                 Qt::SquareCap, Qt::MiterJoin};
    const Stroke dashDotDot39 = {"dash-dot-dot flat bevel 39",
                                 user | PS_ENDCAP_FLAT | PS_JOIN_BEVEL,
                                 39,
                                 Qt::FlatCap,
                                 Qt::BevelJoin,
                                 {117, 78, 39, 78, 39, 78}};
    const Stroke squareDashes14 = {
        "10,4 square round 14", user | PS_ENDCAP_SQUARE | PS_JOIN_ROUND, 14, Qt::SquareCap, Qt::RoundJoin, {10, 4}};
    const std::vector<Point> triangle = {{100, 40}, {40, 400}, {160, 400}};
    const std::vector<Point> triangleBack = {{100, 40}, {40, 400}, {160, 400}, {100, 40}};
    const Case cases[] = {
        {"a curve down past the surface and back", LoopDownAndBack(600), false, true, flatBevel1, 125, 176, 125, 600},
        {"a curve down to 4,000 and back", LoopDownAndBack(5300), false, true, dotted3, 125, 176, 125, 4200},
        {"93 loops run round twice", RingRunRound(93, 4, 3, 2), false, true, longSquare, 720, 520, 720, 520, false},
        {"93 loops run round three times", RingRunRound(93, 4, 3, 3), false, true, longSquareBevel, 720, 520, 720, 520,
         false},
        {"93 loops run round four times", RingRunRound(93, 6, 4.5, 4), false, true, longSquare, 720, 520, 720, 520,
         false},
        {"93 loops run round twice", RingRunRound(93, 6, 4.5, 2), false, true, longRound, 720, 520, 720, 520, false},
        {"a spiral of 1,551 short lines", SpiralOfLines(1551, 150, 108, 0.7, 30), false, false, dashDot27, 300, 216,
         300, 216},
        {"a triangle leaving the surface", triangle, true, false, flatRound21, 200, 150, 200, 450},
        {"a triangle leaving the surface", triangle, true, false, squareRound21, 200, 150, 200, 450},
        {"a polygon of two points", {{100, 40}, {100, 400}}, true, false, flatRound21, 200, 150, 200, 450},
        {"a polyline back to its start", triangleBack, false, false, flatRound21, 200, 150, 200, 450},
        {"a polyline back to its start", triangleBack, false, false, solidMiter21, 200, 150, 200, 450, false},
        {"two lines apart over each other", {{0, 2}, {1, 78}, {4, 80}, {20, 0}}, false, false, dashDotDot39, 100, 80,
         100, 100, true, true},
        {"two lines apart crossing off the surface", {{0, 2}, {312, 314}, {624, 338}, {2, 32}}, false, false,
         dashDotDot39, 93, 80, 700, 400, true, true},
        {"two lines apart over each other", {{0, 2}, {1, 78}, {4, 80}, {20, 0}}, false, false, solidMiter21, 100, 80,
         100, 100, false, true},
        {"a polyline cut to one line", {{14, 11}, {1240, 11}, {1240, 400}}, false, false, squareDashes14, 28, 28, 1260,
         420},
    };
    // (An opaque background's gaps are a solid stroke, cut among the rings' tight curves as a solid pen's is; see
    // DashedRingsOfSmallLoopsCutInBatchesLayTheWholeStrokesPixels. A solid pen has no gaps.)
    const Mix mixes[] = {
        {R2_COPYPEN, QPainter::CompositionMode_SourceOver},
        {R2_XORPEN, QPainter::RasterOp_SourceXorDestination},
    };
    for (const Case& c : cases)
        for (const Mix& mix : mixes)
            for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                if (bkMode == OPAQUE && !c.opaque)
                    continue;
                SCOPED_TRACE(testing::Message() << c.name << ", " << c.stroke.name << ", mix mode " << mix.rop2
                                                << ", background " << bkMode);
                const QImage ours = DrawnLine(c.points, c.closed, c.bezier, c.stroke.OurPen(), mix.rop2, nullptr,
                                              c.w, c.h, bkMode, c.apart);
                const QImage whole = PaintedLine(c.points, c.closed, c.bezier, c.stroke.PaintersPen(), mix.mode,
                                                 c.wholeW, c.wholeH, bkMode, c.apart);
                EXPECT_EQ(Differences(ours, whole.copy(0, 0, c.w, c.h)), "");
            }
}

// A figure of several lines that comes onto the surface as separate lines once cut (each line crossing it, the corners
// far off) lays the pixels of the painter's stroke of the figure, not those of its shortcut for separate lines, whose
// ends and sides fall otherwise on pixels' centres (a row off at every dash's end before: 15-25 pixels); a figure
// that is a line by itself keeps the shortcut's pixels, as the painter lays it.
TEST(DeviceContextTest, FiguresCutDownToSeparateLinesLayTheFiguresStroke) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        int wholeW, wholeH; // a surface that holds the whole figure
    };
    const int flatMiter = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER;
    const Stroke strokes[] = {
        {"dashed 5", flatMiter | PS_USERSTYLE, 5, Qt::FlatCap, Qt::MiterJoin, {20, 10}},
        {"dotted 5", flatMiter | PS_USERSTYLE, 5, Qt::FlatCap, Qt::MiterJoin, {5, 10}},
        {"solid 5", flatMiter | PS_SOLID, 5, Qt::FlatCap, Qt::MiterJoin},
    };
    const Case cases[] = {
        {"a line on from a corner far below", {{12, 3754}, {12, 3626}, {7, 0}}, 120, 3780},
        {"a line down far below and back", {{89, 29}, {5, 7436}, {5, 7436}, {86, 12}}, 120, 7460},
        {"a line by itself from far below", {{12, 3626}, {7, 0}}, 120, 3650},
    };
    for (const Case& c : cases)
        for (const Stroke& stroke : strokes)
            for (const int bkMode : {TRANSPARENT, OPAQUE}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << stroke.name << ", background " << bkMode);
                const QImage ours = DrawnLine(c.points, false, false, stroke.OurPen(), R2_COPYPEN, nullptr, 100, 80, bkMode);
                const QImage whole = PaintedLine(c.points, false, false, stroke.PaintersPen(),
                                                 QPainter::CompositionMode_SourceOver, c.wholeW, c.wholeH, bkMode);
                EXPECT_EQ(Differences(ours, whole.copy(0, 0, 100, 80)), "");
            }
}
