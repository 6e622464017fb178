// Annotation over a paused picture on the test display: the view presents monitor 1's area on monitor 2 inside its
// frame (in this process, with the real capture), is paused, the window on monitor 1 changes, and a shape added to
// the page model then shows on monitor 2 over the frozen picture, which keeps its last colours around the shape.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "support/PresentingViewTest.h"
#include "support/WaitUntil.h"
#include "viewer/CZephraView.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using test::WaitUntil;

// The presented window, with a block of another colour.
class BlockWindow : public test::ColourWindow {
public:
    QColor block = QColor(230, 40, 40);

protected:
    void paintEvent(QPaintEvent* event) override {
        ColourWindow::paintEvent(event);
        QPainter(this).fillRect(QRect(200, 100, 200, 200), block);
    }
};

using ViewerAnnotation = test::PresentingViewTest;

TEST_F(ViewerAnnotation, ShapeAddedWhilePausedDrawsOverTheFrozenPicture) {
    ASSERT_NO_FATAL_FAILURE(SetUpScreens());
    auto pixel = [&](int x, int y) { return Pixel(Point(x, y)); };
    auto audiencePixel = [&](int dx, int dy) { return AudiencePixel(Point(dx, dy)); };

    BlockWindow w;
    w.setGeometry(0, 0, 1024, 768);
    w.show();
    ASSERT_TRUE(WaitUntil([&] { return pixel(300, 200) == w.block.rgb(); }));

    ASSERT_NO_FATAL_FAILURE(CreateView(15));
    StartPresenting();
    CZephraView* view = m_view;
    ASSERT_TRUE(WaitUntil([&] { return audiencePixel(300, 200) == w.block.rgb(); }));

    // Paused: monitor 1 changes, monitor 2 keeps the last frame.
    view->PausePresenting();
    const QRgb last = w.block.rgb();
    w.block = QColor(250, 250, 0);
    w.update();
    ASSERT_TRUE(WaitUntil([&] { return pixel(300, 200) == w.block.rgb(); }));

    // A solid shape over the block's lower right part (page units are screen pixels at 100 %).
    CFODataModel* model = view->GetCurrentModel();
    CFODrawShape* shape = model->DoCreateShapeByType(FOShapeType::Rect, Rect(350, 250, 450, 350), QString(), nullptr);
    ASSERT_NE(shape, nullptr);
    shape->SetPropValue(FOProp::FillType, FOIntValue(1));
    shape->SetPropValue(FOProp::FillColor, FOColorValue(0x00FF00FF)); // magenta
    ASSERT_TRUE(model->AddShapeWithUndo(shape));
    shape->Release();
    EXPECT_TRUE(WaitUntil([&] { return audiencePixel(420, 320) == qRgb(255, 0, 255); }));
    EXPECT_EQ(audiencePixel(300, 200), last) << "the frozen picture around the shape";
    EXPECT_EQ(audiencePixel(50, 50), w.fill.rgb());

    view->StopPresenting(false);
    EXPECT_EQ(model->GetShapes().GetCount(), 0);
}

} // namespace
