// Pixel tests of the fills on small offscreen images: brush fills from the cache take the context's colours,
// each painted fill family paints something of its own inside its rectangle and nothing outside.
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/FOGlobalData.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <set>

using namespace platform;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = MakeRGB(255, 0, 0);
constexpr COLORREF kBlue = MakeRGB(0, 0, 255);
constexpr COLORREF kGreen = MakeRGB(0, 255, 0);
constexpr COLORREF kYellow = MakeRGB(255, 255, 0);

QImage WhiteImage(int w = 64, int h = 64) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

COLORREF Pixel(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

// Pixels outside the rectangle that are not white.
int PaintedOutside(const QImage& image, const Rect& r) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!r.PtInRect(Point(x, y)) && Pixel(image, x, y) != kWhite)
                ++n;
    return n;
}

std::set<COLORREF> ColoursInside(const QImage& image, const Rect& r) {
    std::set<COLORREF> colours;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            colours.insert(Pixel(image, x, y));
    return colours;
}

// Fills the rectangle with fill type t as the shapes do: brush fills with the cached brush, gradients and textures
// painted with the rectangle as clip region.
QImage PaintFillType(int t, COLORREF first, COLORREF second, const Rect& r) {
    QImage image = WhiteImage();
    DeviceContext dc(&image);
    dc.SetTextColor(second);
    dc.SetBkColor(first);
    const Region clip = Region::FromRect(r);
    if (t >= FO_FILL_FIRST_GRADIENT && t <= FO_FILL_LAST_GRADIENT)
        FODrawFill(&dc, r, first, second, t - FO_FILL_FIRST_GRADIENT, &clip);
    else if (t >= FO_FILL_FIRST_TEXTURE && t <= FO_FILL_LAST_TEXTURE)
        EXPECT_TRUE(FODrawTexture(&dc, r, true, t - FO_FILL_FIRST_TEXTURE, &clip));
    else
        dc.FillRect(r, *CFOBrushCache::GetInstance()->GetBrush(t, t <= 1 ? first : second)); // as the style keys it
    return image;
}

} // namespace

TEST(FOBrushFills, HatchTakesTheContextsBackgroundAndModeAndPatternItsColours) {
    const Rect r(0, 0, 16, 16);
    const Brush& hatch = *CFOBrushCache::GetInstance()->GetBrush(36, kRed); // horizontal
    {
        QImage image = WhiteImage(16, 16);
        DeviceContext dc(&image);
        dc.SetBkColor(kGreen);
        dc.SetBkMode(OPAQUE);
        dc.FillRect(r, hatch);
        EXPECT_EQ((std::set<COLORREF>{kRed, kGreen}), ColoursInside(image, r));
    }
    {
        QImage image = WhiteImage(16, 16);
        DeviceContext dc(&image);
        dc.SetBkColor(kGreen);
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(r, hatch);
        EXPECT_EQ((std::set<COLORREF>{kRed, kWhite}), ColoursInside(image, r));
    }
    // Pattern entry 0 (fill type 3): the top row of each tile in the text colour, the rest in the background colour,
    // whatever colour the brush was cached with.
    QImage image = WhiteImage(16, 16);
    DeviceContext dc(&image);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(kYellow);
    dc.FillRect(r, *CFOBrushCache::GetInstance()->GetBrush(3, kRed));
    EXPECT_EQ(kBlue, Pixel(image, 3, 0));
    EXPECT_EQ(kBlue, Pixel(image, 3, 8));
    EXPECT_EQ(kYellow, Pixel(image, 3, 1));
}

TEST(FOFills, EachFamilyPaintsSomethingOfItsOwnInsideItsRectangle) {
    const Rect r(8, 8, 56, 56);
    // solid, second solid, patterns, hatches, every gradient kind, textures, grid lines.
    std::vector<int> types = {1, 2, 3, 10, 20, 35, 36, 38, 41, 62, 70, 86, 91, 100, 102, 105, 107, 108, 111};
    for (int t = FO_FILL_FIRST_GRADIENT; t <= FO_FILL_LAST_GRADIENT; ++t)
        types.push_back(t);
    std::map<QByteArray, int> seen;
    for (int t : types) {
        const QImage image = PaintFillType(t, kRed, kBlue, r);
        EXPECT_EQ(0, PaintedOutside(image, r)) << "fill type " << t;
        EXPECT_FALSE(ColoursInside(image, r) == std::set<COLORREF>{kWhite}) << "fill type " << t;
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        const auto [it, fresh] = seen.emplace(bytes, t);
        EXPECT_TRUE(fresh) << "fill type " << t << " paints as fill type " << it->second;
    }
    // Hollow and the unpainted types paint nothing.
    for (int t : {0, 92, 99, 112, -5})
        EXPECT_EQ((std::set<COLORREF>{kWhite}), ColoursInside(PaintFillType(t, kRed, kBlue, r), r)) << t;
}

TEST(FOFills, GradientKindsPutTheirColoursWhereTheyBelong) {
    const Rect r(0, 0, 64, 64);
    struct Case {
        int kind;
        Point nearFirst;  // where the first colour shows
        Point nearSecond; // where the second colour shows most
    };
    const Case cases[] = {
        {0, {32, 0}, {32, 63}},  {1, {32, 63}, {32, 0}},  {2, {0, 32}, {63, 32}}, {3, {63, 32}, {0, 32}},
        {4, {32, 0}, {32, 32}},  {5, {32, 32}, {32, 0}},  {6, {0, 32}, {32, 32}}, {7, {32, 32}, {0, 32}},
        {8, {63, 63}, {0, 0}},   {9, {0, 63}, {63, 0}},   {10, {0, 0}, {63, 63}}, {11, {63, 0}, {0, 63}},
        {12, {0, 32}, {32, 32}}, {13, {32, 32}, {0, 32}}, {14, {0, 0}, {32, 32}}, {15, {32, 32}, {0, 0}},
        {16, {63, 63}, {0, 0}},  {17, {63, 0}, {0, 63}},  {18, {0, 0}, {63, 63}}, {19, {0, 63}, {63, 0}},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage();
        DeviceContext dc(&image);
        FODrawFill(&dc, r, MakeRGB(0, 0, 0), MakeRGB(255, 0, 0), c.kind, nullptr);
        const int redAtFirst = GetR(Pixel(image, c.nearFirst.x, c.nearFirst.y));
        const int redAtSecond = GetR(Pixel(image, c.nearSecond.x, c.nearSecond.y));
        EXPECT_LT(redAtFirst, 70) << "kind " << c.kind;
        EXPECT_GT(redAtSecond, 160) << "kind " << c.kind;
    }
}

TEST(FOFills, DrawFillPaintsInDeviceUnitsAndRestoresTheContext) {
    QImage image = WhiteImage();
    DeviceContext dc(&image);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2); // zoom 2
    dc.SetWindowOrg(-5, -5); // logical (0, 0) at device (10, 10)
    const Pen pen = Pen::Create(PS_DASH, 1, kRed);
    dc.SelectPen(pen);
    dc.IntersectClipRect(0, 0, 30, 30); // device (10, 10) .. (70, 70), cut by the image
    Rect boxBefore;
    dc.GetClipBox(&boxBefore);

    const Region clip = Region::FromRect(Rect(0, 0, 64, 40)); // device units: cuts the bottom
    FODrawFill(&dc, Rect(0, 0, 20, 20), kBlue, kBlue, 2, &clip);
    EXPECT_EQ(kBlue, Pixel(image, 10, 10));
    EXPECT_EQ(kBlue, Pixel(image, 49, 39));
    EXPECT_EQ(kWhite, Pixel(image, 52, 30)); // the last band may stick out one column; the clip bounds it
    EXPECT_EQ(kWhite, Pixel(image, 30, 40));
    EXPECT_EQ(kWhite, Pixel(image, 9, 20));

    EXPECT_EQ(MM_ANISOTROPIC, dc.GetMapMode());
    EXPECT_EQ(Point(-5, -5), dc.GetWindowOrg());
    EXPECT_EQ(Size(2, 2), dc.GetViewportExt());
    EXPECT_EQ(pen, dc.GetPen());
    Rect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(boxBefore, box);
}

TEST(FOFills, TexturesAreTiledFromTheTopLeftCorner) {
    ASSERT_TRUE(FOLoadGlobalResources());
    const QImage& texture = FOGlobalData::GetInstance().GetTexture(24); // 42 x 42
    ASSERT_EQ(42, texture.width());
    QImage image = WhiteImage(100, 100);
    DeviceContext dc(&image);
    const Rect r(5, 7, 95, 97);
    const Region clip = Region::FromRect(r);
    ASSERT_TRUE(FODrawTexture(&dc, r, true, 24, &clip));
    for (auto [x, y] : {std::pair{5, 7}, {46, 48}, {47, 49}, {94, 96}, {60, 20}})
        EXPECT_EQ(texture.pixel((x - 5) % 42, (y - 7) % 42), image.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(0, PaintedOutside(image, r));
    EXPECT_FALSE(FODrawTexture(&dc, r, true, 30, &clip));
    EXPECT_FALSE(FODrawTexture(&dc, r, true, -1, &clip));
}

TEST(FOFills, BandStepFollowsSpanAndColourDifference) {
    const COLORREF black = 0, white = 0xFFFFFF;
    EXPECT_EQ(1, FOGradientStep(69, black, white));
    EXPECT_EQ(3, FOGradientStep(70, black, white));
    EXPECT_EQ(3, FOGradientStep(300, black, white));          // base 1
    EXPECT_EQ(900, FOGradientStep(300, kRed, kRed));          // equal colours: one band
    EXPECT_EQ(900, FOGradientStep(300, 0, MakeRGB(1, 0, 0))); // one level apart: base 300
    EXPECT_EQ(3 * 30, FOGradientStep(300, 0, MakeRGB(10, 0, 0)));

    // Over 69 units every column gets its own band; over 300 with one level apart the rectangle painter shows c1.
    QImage image = WhiteImage(320, 20);
    DeviceContext dc(&image);
    FOFillLinearGradient(&dc, Rect(0, 0, 69, 10), 0, MakeRGB(0, 0, 255), false);
    std::set<COLORREF> columns;
    for (int x = 0; x < 69; ++x)
        columns.insert(Pixel(image, x, 5));
    EXPECT_EQ(69u, columns.size());
    FOFillRectGradient(&dc, Rect(0, 10, 300, 20), MakeRGB(7, 7, 7), MakeRGB(8, 7, 7), 5);
    EXPECT_EQ((std::set<COLORREF>{MakeRGB(7, 7, 7)}), ColoursInside(image, Rect(0, 10, 300, 20)));
}

TEST(FOFills, EmptyInvertedAndHugeRectanglesPaintNothingOutsideTheClip) {
    for (const Rect& r :
         {Rect(30, 30, 30, 30), Rect(40, 40, 20, 20), Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)}) {
        for (int kind = 0; kind < 20; ++kind) {
            QImage image = WhiteImage();
            DeviceContext dc(&image);
            const Rect inside(10, 10, 50, 50);
            const Region clip = Region::FromRect(inside);
            FODrawFill(&dc, r, kRed, kBlue, kind, &clip);
            EXPECT_EQ(0, PaintedOutside(image, inside)) << kind;
        }
    }
}

TEST(FOFills, SolidHelpersAndDeviceIndependentCopies) {
    QImage image = WhiteImage();
    DeviceContext dc(&image);
    const Brush brush = dc.GetBrush();
    FODrawSolidEllipse(&dc, 0, 0, 40, 40, kGreen);
    EXPECT_EQ(kGreen, Pixel(image, 20, 20));
    EXPECT_EQ(kWhite, Pixel(image, 1, 1));
    EXPECT_EQ(brush, dc.GetBrush());

    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(0, 0, QColor(200, 100, 50));
    const QByteArray dib = FOBitmapToDIB(picture, 24);
    ASSERT_EQ(40 + 3 * 16, dib.size()); // rows of 15 bytes padded to 16
    EXPECT_EQ(40, qFromLittleEndian<int32_t>(dib.constData()));
    EXPECT_EQ(3 * 16, qFromLittleEndian<int32_t>(dib.constData() + 20));
    // Bottom-up: the picture's top-left pixel opens the last row, blue first.
    EXPECT_EQ(50, uint8_t(dib[40 + 2 * 16]));
    EXPECT_EQ(200, uint8_t(dib[40 + 2 * 16 + 2]));
    EXPECT_EQ(40 + 4 * 256 + 3 * 8, FOBitmapToDIB(picture, 8).size());
    EXPECT_EQ(40 + 4 * 16 + 3 * 4, FOBitmapToDIB(picture, 4).size());
    EXPECT_TRUE(FOBitmapToDIB(picture, 16).isEmpty());
    EXPECT_TRUE(FOBitmapToDIB(QImage(), 24).isEmpty());

    FODrawBitmapAsDIB(&dc, picture, 24, 50, 50, 10, 6);
    EXPECT_EQ(MakeRGB(200, 100, 50), Pixel(image, 50, 50));
    EXPECT_EQ(MakeRGB(10, 20, 30), Pixel(image, 59, 55));
    EXPECT_EQ(kWhite, Pixel(image, 60, 56));
}
