// The viewer's page background: a new page is drawn white over its canvas with no drop shadow beside or below it, and
// no grid and no form frame even in design mode, where the kit's background draws them.
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOAppPrinter.h"
#include "platform/DeviceContext.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <QImage>

#include <set>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kGrey = 0x808080;
constexpr QRgb kWhite = 0xFFFFFF;

// The colours found in the rectangle (x0, y0)..(x1, y1), exclusive.
std::set<QRgb> ColoursIn(const QImage& image, int x0, int y0, int x1, int y1) {
    std::set<QRgb> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

TEST(OBackShape, NewPageIsWhiteWithoutShadowGridOrFrameAlsoInDesignMode) {
    RegisterViewerClasses();
    FOAppPrinter::ClearPrinter();
    CExtDataManager manager;
    CFOMultiPageModel* pPage = manager.AddFirstModel();
    pPage->SetFormRect(platform::Rect(0, 0, 200, 150));
    CFOFormProperties* pProps = pPage->GetFormProperties();
    for (bool bDesign : {false, true}) {
        pProps->SetDesignMode(bDesign);
        pProps->SetGridShown(true);
        QImage image(260, 210, QImage::Format_RGB32);
        image.fill(kGrey);
        {
            platform::DeviceContext dc(&image);
            pPage->DrawBackground(&dc, platform::Rect(0, 0, 260, 210));
        }
        EXPECT_EQ(ColoursIn(image, 0, 0, 200, 150), std::set<QRgb>{kWhite}) << bDesign;
        // Beside and below the canvas, where the shadow bands and the form frame would lie, nothing is drawn.
        EXPECT_EQ(ColoursIn(image, 200, 0, 260, 210), std::set<QRgb>{kGrey}) << bDesign;
        EXPECT_EQ(ColoursIn(image, 0, 150, 260, 210), std::set<QRgb>{kGrey}) << bDesign;
    }
}

} // namespace
