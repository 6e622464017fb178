// Drawing on the window outside painting: it goes onto the front image and stays there until the view paints that
// area again from its paint buffer.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOWndDC.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// Pixel by pixel (the images' other attributes play no part on the screen).
bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

void DrawOutline(CFODrawView* view, const Rect& logical) {
    CFOWndDC dc(view, true);
    dc.SetROP2(platform::R2_NOTXORPEN);
    dc.SelectPen(platform::Pen::Create(platform::PS_DOT, 0, 0));
    dc.SelectBrush(platform::Brush::Null());
    dc.Rectangle(logical);
}

TEST(WndDC, NotXorOutlineDisappearsWithTheNextPaintOfItsArea) {
    ViewFixture f(400, 300);
    f.view->ZoomTo(200, false);
    f.view->ScrollToDevicePosition(Point(100, 60), false);
    f.view->PaintNow();
    const QImage clean = *f.view->GetFrontImage();
    ASSERT_FALSE(clean.isNull());
    EXPECT_TRUE(SamePixels(clean, f.view->GetPaintBuffer().copy(0, 0, 400, 300)));

    const Rect outline(100, 50, 150, 90);
    DrawOutline(f.view.get(), outline);
    const QImage drawn = *f.view->GetFrontImage();
    EXPECT_FALSE(SamePixels(drawn, clean));
    // Drawn in device units through the zoom: the top-left corner pixel is at 2 * (100, 50) - (100, 60).
    EXPECT_NE(drawn.pixel(100, 40), clean.pixel(100, 40));

    // A paint of another area leaves the outline on the screen.
    f.view->RepaintRect(Rect(300, 200, 320, 220));
    f.view->PaintNow();
    EXPECT_TRUE(SamePixels(*f.view->GetFrontImage(), drawn));

    // Drawn twice it cancels itself.
    DrawOutline(f.view.get(), outline);
    EXPECT_TRUE(SamePixels(*f.view->GetFrontImage(), clean));

    // Drawn once more, the next paint of its area wipes it.
    DrawOutline(f.view.get(), outline);
    f.view->RepaintRect(outline);
    f.view->PaintNow();
    EXPECT_TRUE(SamePixels(*f.view->GetFrontImage(), clean));
}

} // namespace
