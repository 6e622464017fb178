// The page background: fill and drop shadow by fill type and option, the grid only at a density between 6 and 520
// device pixels (a spacing of 0 or less never draws), margin and page-division lines, nothing of it on a printer, no
// painting where the clip misses the canvas, and the form-mode frame with its grid area below the caption bar.
#include "annotation/model/CFOBackShape.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOAppPrinter.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/FOGlobalData.h"
#include "platform/DeviceContext.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

using platform::DeviceContext;
using platform::Rect;

namespace {

constexpr QRgb kGrey = 0x808080;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kGridRed = 0xFF0000;    // Qt RGB of the grid colour below
constexpr QRgb kMarginBlue = 0x0000FF; // Qt RGB of the margin pen (0xFF0000 as a colour value)
constexpr platform::COLORREF kGridColor = 0x0000FF;

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

int Count(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == rgb;
    return n;
}

class PageBackground : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    void SetUp() override {
        FOAppPrinter::ClearPrinter();
        model.SetFormRect(Rect(0, 0, 200, 150));
        props = model.GetFormProperties();
        props->SetMarginLines(false);
        props->SetGridColor(kGridColor);
        image.fill(kGrey);
    }

    void DrawOnScreen(const Rect& clip = Rect(0, 0, 240, 200)) {
        DeviceContext dc(&image);
        model.DrawBackground(&dc, clip);
    }
    void DrawOnPrinter() {
        DeviceContext dc(static_cast<QPaintDevice*>(&image), DeviceContext::Technology::Printer);
        model.DrawBackground(&dc, Rect(0, 0, 240, 200));
    }

    CFODataModel model;
    CFOFormProperties* props = nullptr;
    QImage image{240, 200, QImage::Format_RGB32};
};

TEST_F(PageBackground, FillAndShadowFollowFillTypeAndOption) {
    struct Case {
        int fillType;
        bool shadow;
        QRgb centre;
        QRgb band;
    };
    const Case cases[] = {
        {1, true, kWhite, kBlack}, // solid background colour, shadow bands right and below
        {1, false, kWhite, kGrey}, // the viewer's page: no shadow
        {0, true, kGrey, kBlack},  // hollow: the shadow only
        {95, true, kGrey, kBlack}, // nothing painted for 92..99
    };
    for (const Case& c : cases) {
        image.fill(kGrey);
        ASSERT_TRUE(props->SetFillType(c.fillType));
        model.SetPageShadow(c.shadow);
        DrawOnScreen();
        EXPECT_EQ(At(image, 100, 75), c.centre) << c.fillType;
        EXPECT_EQ(At(image, 203, 100), c.band) << c.fillType; // right band
        EXPECT_EQ(At(image, 100, 153), c.band) << c.fillType; // bottom band
        EXPECT_EQ(At(image, 203, 3), kGrey) << c.fillType;    // the bands start 6 below the top
    }
}

TEST_F(PageBackground, GridOnlyAtAScreenDensityBetween6And520Pixels) {
    props->SetGridShown(true);
    struct Case {
        int spacing;
        int zoom;        // viewport extent per window unit
        int originShift; // viewport origin
        bool grid;
    };
    const Case cases[] = {
        {5, 1, 0, false},   {6, 1, 0, true},   {520, 1, 0, true}, {521, 1, 0, false},
        {0, 1, 0, false},   {-8, 1, 0, false}, {3, 2, 0, true}, // 3 units at zoom 2 are 6 pixels
        {3, 1, 100, false},                                     // a scrolled view does not make a dense grid pass
        {0, 1, 100, false},
    };
    for (const Case& c : cases) {
        image.fill(kGrey);
        props->SetIntProperty(FOFormProp::GridSpacingX, c.spacing);
        props->SetIntProperty(FOFormProp::GridSpacingY, c.spacing);
        DeviceContext dc(&image);
        if (c.zoom != 1) {
            dc.SetMapMode(platform::MM_ANISOTROPIC);
            dc.SetWindowExt(1, 1);
            dc.SetViewportExt(c.zoom, c.zoom);
        }
        dc.SetViewportOrg(c.originShift, c.originShift);
        model.DrawBackground(&dc, Rect(0, 0, 200, 150));
        EXPECT_EQ(Count(image, kGridRed) > 0, c.grid) << c.spacing << " zoom " << c.zoom << " shift " << c.originShift;
    }

    // Dots every 10 units over the 200 x 150 canvas: 20 columns, 15 rows.
    image.fill(kGrey);
    props->SetIntProperty(FOFormProp::GridSpacingX, 10);
    props->SetIntProperty(FOFormProp::GridSpacingY, 10);
    DrawOnScreen();
    EXPECT_EQ(Count(image, kGridRed), 300);
    EXPECT_EQ(At(image, 190, 140), kGridRed);

    // Outside design mode there is no grid.
    image.fill(kGrey);
    props->SetDesignMode(false);
    DrawOnScreen();
    EXPECT_EQ(Count(image, kGridRed), 0);
}

TEST_F(PageBackground, MarginAndPageDivisionLines) {
    props->SetMarginLines(true);
    ASSERT_TRUE(model.SetPageRect(Rect(0, 0, 80, 60)));
    DrawOnScreen();
    // Vertical lines: half a grid spacing in (4), at every page boundary (80, 160) and half a spacing before the
    // right edge (196). Rows of the horizontal lines (4, 60, 120, 146) are left out of the look.
    std::set<int> columns;
    for (int y = 0; y < 150; ++y) {
        if (y == 4 || y == 60 || y == 120 || y == 146)
            continue;
        for (int x = 0; x < 240; ++x)
            if (At(image, x, y) == kMarginBlue)
                columns.insert(x);
    }
    EXPECT_EQ(columns, (std::set<int>{4, 80, 160, 196}));
    EXPECT_GT(Count(image, kMarginBlue), 0);

    image.fill(kGrey);
    props->SetDesignMode(false);
    DrawOnScreen();
    EXPECT_EQ(Count(image, kMarginBlue), 0);
}

TEST_F(PageBackground, PrinterGetsNoShadowLinesOrGridAndPatternsAsAPicture) {
    props->SetMarginLines(true);
    props->SetGridShown(true);
    DrawOnPrinter();
    EXPECT_EQ(At(image, 100, 75), kWhite);
    EXPECT_EQ(At(image, 203, 100), kGrey);
    EXPECT_EQ(Count(image, kMarginBlue), 0);
    EXPECT_EQ(Count(image, kGridRed), 0);

    // A pattern fill: painted in the background and pattern colours over the canvas, nothing outside it.
    image.fill(kGrey);
    ASSERT_TRUE(props->SetFillType(5));
    props->SetPatternColor(0x00FF00);
    DrawOnPrinter();
    std::set<QRgb> inside;
    for (int y = 1; y < 149; ++y)
        for (int x = 1; x < 199; ++x)
            inside.insert(At(image, x, y));
    EXPECT_EQ(inside, (std::set<QRgb>{kWhite, 0x00FF00}));
    EXPECT_EQ(At(image, 220, 100), kGrey);
}

TEST_F(PageBackground, NothingIsFilledWhereTheClipMissesTheCanvas) {
    model.SetPageShadow(false);
    props->SetMarginLines(true);
    props->SetGridShown(true);
    props->SetIntProperty(FOFormProp::GridSpacingX, 10);
    props->SetIntProperty(FOFormProp::GridSpacingY, 10);
    DrawOnScreen(Rect(220, 0, 240, 100));
    EXPECT_EQ(Count(image, kGrey), 240 * 200);

    Rect r;
    CFOBackShape* back = model.GetBackShape();
    EXPECT_FALSE(back->GetClippedPageRect(Rect(220, 0, 240, 100), r));
    EXPECT_TRUE(back->GetClippedPageRect(Rect(-10, 20, 50, 400), r));
    EXPECT_EQ(r, Rect(0, 20, 50, 150));
}

TEST_F(PageBackground, FormModeFrameCaptionAndGridBelowTheCaption) {
    model.SetFormMode(true);
    model.InitModel(); // 500 x 400, caption bar with icon and close button
    props->SetGridShown(true);
    props->SetMarginLines(false);
    props->SetGridColor(kGridColor);
    QImage form(520, 420, QImage::Format_RGB32);
    form.fill(kGrey);
    {
        DeviceContext dc(&form);
        model.DrawBackground(&dc, Rect(0, 0, 520, 420));
    }
    const FOGlobalData& gd = FOGlobalData::GetInstance();
    EXPECT_EQ(At(form, 250, 3), platform::ToQColor(gd.clrInactiveCaption).rgb() & 0xFFFFFF);
    EXPECT_EQ(At(form, 0, 200), platform::ToQColor(gd.clr3DFace).rgb() & 0xFFFFFF); // outer frame, left edge
    // The grid keeps one spacing off the frame and starts at the first multiple of 10 below the caption bar.
    EXPECT_EQ(At(form, 10, 30), kGridRed);
    EXPECT_EQ(At(form, 480, 380), kGridRed);
    EXPECT_NE(At(form, 10, 20), kGridRed);
    EXPECT_NE(At(form, 0, 30), kGridRed);
    EXPECT_NE(At(form, 490, 390), kGridRed);
    // No shadow in form mode.
    EXPECT_EQ(At(form, 505, 200), kGrey);
}

TEST(PageBackgroundAlone, WithoutAModelDrawsNothing) {
    CFOBackShape back;
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(kGrey);
    DeviceContext dc(&image);
    back.Draw(&dc, Rect(0, 0, 20, 20));
    EXPECT_EQ(Count(image, kGrey), 400);
    EXPECT_EQ(dc.SaveDC(), 1); // the saved state was given back
}

} // namespace
