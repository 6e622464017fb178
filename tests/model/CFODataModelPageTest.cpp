// The model's canvas size, page setup and printer: the default page without a printer, paper sizes from printer
// settings, page rectangles that never get empty or negative, page counts, unit conversion, InitModel's layouts and
// the printer replacement of ValidatePrinter.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOAppPrinter.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/model/FOPageSetup.h"
#include "annotation/model/ModelClasses.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using platform::Point;
using platform::Rect;

namespace {

// Names that no print system knows: such a printer is never installed.
const QString kGonePrinter = QStringLiteral("orvanta-test-printer-that-does-not-exist");
const QString kOtherGonePrinter = QStringLiteral("orvanta-test-printer-also-missing");
constexpr Rect kDefaultPage(0, 0, 767, 1059);

std::vector<uint8_t> DevMode(int code, int orientation) {
    return FOMakeDevMode(kGonePrinter, code, orientation, 0, 0);
}

class PageSetup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
    // Every test starts without an application printer (as on a machine with no print system) and leaves none.
    void SetUp() override { FOAppPrinter::ClearPrinter(); }
    void TearDown() override { FOAppPrinter::ClearPrinter(); }

    // The application printer: a printer by name with the settings block given.
    static void SelectAppPrinter(const QString& name, const std::vector<uint8_t>& devMode) {
        FOAppPrinter::SelectPrinter(FOMakeDevNames(QString(), name, QString()), devMode);
    }
};

TEST_F(PageSetup, WithoutAPrinterANewModelGetsTheDefaultPageAndPageLayoutDefaults) {
    CFODataModel model;
    EXPECT_EQ(model.GetPageRect(), kDefaultPage);
    EXPECT_EQ(model.GetFormRect(), kDefaultPage); // one page across and down
    const FOPageSetup& setup = model.GetPageSetupBlock();
    EXPECT_TRUE(setup.devMode.empty());
    EXPECT_TRUE(setup.devNames.empty());
    EXPECT_EQ(setup.paperSize, Point(0, 0));
    EXPECT_EQ(model.GetUnitScaleMode(), 0);
    EXPECT_EQ(setup.flags & 0x3u, 0x3u);
    EXPECT_FALSE(model.HasPrinter());

    const CFOFormProperties* props = model.GetFormProperties();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->GetGridSpacingX(), 8);
    EXPECT_EQ(props->GetGridSpacingY(), 8);
    EXPECT_EQ(props->GetGridStyle(), 1);
    EXPECT_EQ(props->GetCaption(), QStringLiteral("Caption"));
    EXPECT_EQ(props->GetBackColor(), 0xFFFFFFu);
    for (int id : {FOFormProp::MarginLeft, FOFormProp::MarginTop, FOFormProp::MarginRight, FOFormProp::MarginBottom})
        EXPECT_EQ(props->GetIntProperty(id), 14) << id;
    EXPECT_FALSE(model.IsFormFrame());
}

TEST_F(PageSetup, PaperSizeComesFromTheSettingsBlock) {
    struct Case {
        std::vector<uint8_t> devMode;
        bool ok;
        int unit;
        Point size;
    };
    std::vector<uint8_t> byLength = FOMakeDevMode(kGonePrinter, 0, 1, 2970, 2100);
    // Both paper-length and paper-width bits win over any paper code.
    FOBlobWriteU32(byLength, FODevMode::OffsetFields,
                   FODevMode::FieldPaperSize | FODevMode::FieldPaperLength | FODevMode::FieldPaperWidth);
    FOBlobWriteU16(byLength, FODevMode::OffsetPaperSize, 1);
    std::vector<uint8_t> truncated = DevMode(9, 1);
    truncated.resize(FODevMode::OffsetPaperSize); // the paper code lies outside the block
    const Case cases[] = {
        {DevMode(9, 1), true, 8, Point(21000, 29700)},  // A4 portrait
        {DevMode(9, 2), true, 8, Point(29700, 21000)},  // A4 landscape
        {DevMode(1, 1), true, 4, Point(8500, 11000)},   // letter
        {DevMode(500, 1), true, 4, Point(8500, 11000)}, // not in the table
        {DevMode(9, 0), false, 8, Point(-1, -1)},       // no orientation: the unit only
        {byLength, true, 8, Point(21000, 29700)},
        {truncated, false, 0, Point(-1, -1)},
        {{}, false, 0, Point(-1, -1)},
    };
    for (const Case& c : cases) {
        int unit = 0;
        Point size(-1, -1);
        EXPECT_EQ(CFODataModel::GetPaperSizeFromDevMode(c.devMode, unit, size), c.ok);
        EXPECT_EQ(unit, c.unit);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(PageSetup, ApplicationPrinterGivesPaperUnitAndAPageInScreenPixels) {
    SelectAppPrinter(kGonePrinter, DevMode(9, 1));
    CFODataModel model;
    EXPECT_EQ(model.GetUnitScaleMode(), 8);
    EXPECT_EQ(model.GetPageSetupBlock().paperSize, Point(21000, 29700));
    EXPECT_FALSE(model.GetPageSetupBlock().devNames.empty());
    // 210 mm x 297 mm at 96 pixels an inch, through twips in integers; the printer is not installed, so it has no
    // unprintable margins.
    EXPECT_EQ(model.GetPageRect(), Rect(0, 0, 793, 1122));
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 793, 1122));
    EXPECT_FALSE(model.HasPrinter());
}

TEST_F(PageSetup, PageNeverGetsEmptyOrNegative) {
    SelectAppPrinter(kGonePrinter, DevMode(9, 1));
    CFODataModel model;
    // Margins wider or taller than the paper: nothing printable is left, the default page stands in.
    for (const Rect& margins : {Rect(10500, 0, 10500, 0), Rect(0, 20000, 0, 20000), Rect(15000, 0, 15000, 0),
                                Rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX), Rect(INT_MIN, 0, INT_MIN, 0)}) {
        model.SetMargins(margins);
        model.UpdatePageRect();
        const Rect page = model.GetPageRect();
        EXPECT_GE(page.Width(), 1);
        EXPECT_GE(page.Height(), 1);
    }
    model.SetMargins(Rect(15000, 0, 15000, 0));
    EXPECT_EQ(model.ComputePageRect(), kDefaultPage);

    // An empty page rectangle is refused, so the page counts can always divide by it.
    const Rect before = model.GetPageRect();
    EXPECT_FALSE(model.SetPageRect(Rect(0, 0, 0, 100)));
    EXPECT_FALSE(model.SetPageRect(Rect(0, 0, 100, -5)));
    EXPECT_EQ(model.GetPageRect(), before);
    ASSERT_TRUE(model.SetPageRect(Rect(0, 0, 700, 1000)));
    model.SetFormRect(Rect(0, 0, 100, 100)); // smaller than a page
    EXPECT_EQ(model.UpdatePagesAcross(), 1);
    EXPECT_EQ(model.UpdatePagesDown(), 1);
}

TEST_F(PageSetup, CanvasIsAnchoredAtTheOriginWithNonNegativeSize) {
    CFODataModel model;
    model.SetFormRect(Rect(10, 20, 110, 220));
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 100, 200));
    model.SetFormRect(Rect(110, 220, 10, 20)); // inverted
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 100, 200));
    model.SetFormSize(-5, 40);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 0, 40));
    // Sizes past the coordinate bound are held to it: a record with a larger canvas is refused.
    constexpr int kBound = platform::MaxCoordinate;
    model.SetFormRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, kBound, kBound));
    model.SetFormRect(Rect(-kBound, kBound, kBound, -kBound)); // corners at the bound, twice its size apart
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, kBound, kBound));
    model.SetFormRect(Rect(1, 0, kBound, kBound - 1));
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, kBound - 1, kBound - 1));
    model.SetFormSize(INT_MAX, kBound + 1);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, kBound, kBound));

    model.SetFormSizeMillimetres(25.4f, 50.8f);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 96, 192));
    model.SetFormSizeMillimetres(NAN, -3.0f);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 0, 0));
    model.SetFormSizeMillimetres(1e30f, 10.0f);
    EXPECT_EQ(model.GetFormRect().right, kBound);

    model.SetFormRectAndCaption(Rect(0, 0, 30, 40), QStringLiteral("Page"));
    EXPECT_EQ(model.GetFormProperties()->GetCaption(), QStringLiteral("Page"));
    EXPECT_TRUE(model.IsModified());
}

TEST_F(PageSetup, PageCountsSizeTheCanvasInWholePages) {
    CFODataModel model;
    ASSERT_TRUE(model.SetPageRect(Rect(0, 0, 700, 1000)));
    model.SetPageCounts(2, 3);
    EXPECT_TRUE(model.IsPageCountMode());
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 1400, 3000));
    EXPECT_EQ(model.UpdatePagesAcross(), 2);
    EXPECT_EQ(model.UpdatePagesDown(), 3);

    // The page is recomputed (no printer: the default page) and the canvas stays at whole pages.
    model.UpdatePageRect();
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 767 * 2, 1059 * 3));

    model.SetPageCounts(0, -4); // no fewer than one page
    EXPECT_EQ(model.GetPagesAcross(), 1);
    EXPECT_EQ(model.GetPagesDown(), 1);
    EXPECT_EQ(model.GetFormRect(), kDefaultPage);

    // No more pages than the canvas can have units, and the canvas no larger than the coordinate bound.
    constexpr int kBound = platform::MaxCoordinate;
    model.SetPageCounts(INT_MAX, kBound + 1);
    EXPECT_EQ(model.GetPagesAcross(), kBound);
    EXPECT_EQ(model.GetPagesDown(), kBound);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, kBound, kBound));
    model.SetPagesAcross(INT_MIN);
    EXPECT_EQ(model.GetPagesAcross(), 1);
    model.SetPagesDown(kBound);
    EXPECT_EQ(model.GetPagesDown(), kBound);
    model.UpdatePageRect();
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 767, kBound));
    model.InitModel();
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 767, kBound));
}

TEST_F(PageSetup, FormModeLayout) {
    CFODataModel model;
    model.SetFormMode(true);
    model.InitModel();
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 500, 400));
    EXPECT_TRUE(model.IsFormFrame());
    const CFOFormProperties* props = model.GetFormProperties();
    EXPECT_EQ(props->GetGridSpacingX(), 10);
    for (int id : {FOFormProp::FrameOn, FOFormProp::CaptionIcon, FOFormProp::CaptionBar, FOFormProp::CloseButton,
                   FOFormProp::MarginLines})
        EXPECT_EQ(props->GetIntProperty(id), 1) << id;

    // Leaving form mode clears the form's display flags and recomputes the page.
    model.GetFormProperties()->SetGridShown(true);
    model.SetFormMode(false);
    for (int id : {FOFormProp::FrameOn, FOFormProp::CaptionIcon, FOFormProp::CaptionBar, FOFormProp::CloseButton,
                   FOFormProp::MarginLines})
        EXPECT_EQ(props->GetIntProperty(id), 0) << id;
    EXPECT_TRUE(props->IsGridShown());
    model.SetFormMode(true);
    EXPECT_FALSE(props->IsGridShown());
}

TEST_F(PageSetup, UnitConversionTruncatesAndSaturates) {
    EXPECT_EQ(CFODataModel::ConvertMeasure(21000, 8, 4), 8267);
    EXPECT_EQ(CFODataModel::ConvertMeasure(8267, 4, 8), 20998);
    EXPECT_EQ(CFODataModel::ConvertMeasure(-21000, 8, 4), -8267);
    EXPECT_EQ(CFODataModel::ConvertMeasure(123, 4, 4), 123);
    EXPECT_EQ(CFODataModel::ConvertMeasure(INT_MAX, 4, 8), INT_MAX);
    EXPECT_EQ(CFODataModel::ConvertMeasure(INT_MIN, 4, 8), INT_MIN);

    SelectAppPrinter(kGonePrinter, DevMode(9, 1));
    CFODataModel model;
    model.SetMargins(Rect(1000, 2000, 1000, 2000));
    EXPECT_EQ(model.SetUnitScaleMode(4), 8);
    EXPECT_EQ(model.GetUnitScaleMode(), 4);
    EXPECT_EQ(model.GetPageSetupBlock().paperSize, Point(8267, 11692));
    EXPECT_EQ(model.GetMargins(), Rect(393, 787, 393, 787));
}

TEST_F(PageSetup, PaperAndOrientationChangesNeedPrinterSettings) {
    CFODataModel model; // no printer settings: nothing changes
    EXPECT_TRUE(model.SetPaperSize(8));
    EXPECT_EQ(model.GetPageSetupBlock().paperSize, Point(0, 0));

    // Settings that name their paper by length and width only: a paper code still takes effect.
    SelectAppPrinter(kGonePrinter, FOMakeDevMode(kGonePrinter, 0, 1, 2970, 2100));
    CFODataModel withPrinter;
    EXPECT_EQ(withPrinter.GetPageSetupBlock().paperSize, Point(21000, 29700));
    EXPECT_TRUE(withPrinter.SetPaperSize(8)); // A3
    EXPECT_EQ(withPrinter.GetPageSetupBlock().paperSize, Point(29700, 42000));
    EXPECT_EQ(withPrinter.GetUnitScaleMode(), 8);
    EXPECT_TRUE(withPrinter.SetOrientation(2));
    EXPECT_EQ(withPrinter.GetPageSetupBlock().paperSize, Point(42000, 29700));
    EXPECT_TRUE(withPrinter.SetOrientation(7)); // not an orientation: unchanged
    EXPECT_EQ(withPrinter.GetPageSetupBlock().paperSize, Point(42000, 29700));
}

TEST_F(PageSetup, ValidatePrinterReplacesAMissingPrinterByTheApplications) {
    CFODataModel none;
    EXPECT_EQ(none.ValidatePrinter(), 0); // no names: the page setup starts again

    SelectAppPrinter(kGonePrinter, DevMode(9, 2));
    CFODataModel model;
    // The application printer is gone too, but the application still has one: the model takes its names; its
    // settings cannot be read, so the old ones stay.
    SelectAppPrinter(kOtherGonePrinter, DevMode(1, 1));
    const std::vector<uint8_t> oldSettings = model.GetPageSetupBlock().devMode;
    EXPECT_EQ(model.ValidatePrinter(), 0);
    EXPECT_EQ(FODevNamesDevice(model.GetPageSetupBlock().devNames), kOtherGonePrinter);
    EXPECT_EQ(model.GetPageSetupBlock().devMode, oldSettings);

    // Without an application printer there is nothing to replace it with.
    FOAppPrinter::ClearPrinter();
    EXPECT_EQ(model.ValidatePrinter(), 1);

    // GetPageSetup marks the model modified when the printer had to be replaced.
    SelectAppPrinter(kGonePrinter, DevMode(9, 1));
    model.SetModifiedFlag(false);
    FOPageSetup copy;
    model.GetPageSetup(copy);
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(copy, model.GetPageSetupBlock());

    // ApplyPrinterToApp hands the model's printer to the application.
    model.ApplyPrinterToApp();
    EXPECT_EQ(FOAppPrinter::GetDevNames(), model.GetPageSetupBlock().devNames);
}

TEST_F(PageSetup, NamesBlockReadsStayInsideTheBlock) {
    const std::vector<uint8_t> names = FOMakeDevNames(QStringLiteral("drv"), QStringLiteral("dev"), QString());
    EXPECT_EQ(FODevNamesDevice(names), QStringLiteral("dev"));
    std::vector<uint8_t> cut = names;
    cut.resize(2 * 9); // the device name starts at character 8 and loses its terminator
    EXPECT_TRUE(FODevNamesDevice(cut).isEmpty());
    std::vector<uint8_t> pointsOut = names;
    FOBlobWriteU16(pointsOut, 2, 0xFFFF);
    EXPECT_TRUE(FODevNamesDevice(pointsOut).isEmpty());
    EXPECT_TRUE(FODevNamesDevice({1, 0}).isEmpty());
}

} // namespace
