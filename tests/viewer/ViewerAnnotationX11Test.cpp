// Annotation over a paused picture on the test display: the view presents monitor 1's area on monitor 2 inside its
// frame (in this process, with the real capture), is paused, the window on monitor 1 changes, and a shape added to
// the page model then shows on monitor 2 over the frozen picture, which keeps its last colours around the shape.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "support/WaitUntil.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::Rect;
using test::WaitUntil;

class ColourWindow : public QWidget {
public:
    ColourWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    QColor fill = QColor(20, 120, 220);
    QColor block = QColor(230, 40, 40);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill);
        painter.fillRect(QRect(200, 100, 200, 200), block);
    }
};

TEST(ViewerAnnotation, ShapeAddedWhilePausedDrawsOverTheFrozenPicture) {
    RegisterViewerClasses();
    const auto monitors = platform::ScreenSource::Current().Monitors();
    ASSERT_GE(monitors.size(), 2u);
    const Rect audience = monitors[1].rect;
    ASSERT_EQ(audience, Rect(1280, 0, 2304, 768));
    std::unique_ptr<platform::ScreenCapture> screen = platform::ScreenCapture::Create();
    ASSERT_TRUE(screen);
    auto pixel = [&](int x, int y) {
        QCoreApplication::processEvents();
        const auto frame = screen->Capture(Rect(x, y, x + 1, y + 1));
        return frame.IsNull() ? QRgb(0) : frame.image.pixel(0, 0) | 0xFF000000u;
    };
    auto audiencePixel = [&](int dx, int dy) { return pixel(audience.left + dx, audience.top + dy); };

    ColourWindow w;
    w.setGeometry(0, 0, 1024, 768);
    w.show();
    ASSERT_TRUE(WaitUntil([&] { return pixel(300, 200) == w.block.rgb(); }));

    CCaptureTarget target;
    ASSERT_TRUE(target.SetMonitors(monitors[0].handle, monitors[1].handle));
    ASSERT_TRUE(target.SetArea(0, 0, 1024, 768));
    target.SetCaptureKind(CCaptureTarget::CaptureArea);
    target.SetPointerType(CCaptureTarget::PointerHidden);
    COptions options;
    options.m_nFramesPerSecond = 15;
    options.m_nZoomState = 0;
    std::unique_ptr<platform::CursorSource> cursor = platform::CursorSource::Create();
    CZephraDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ZephraViewServices services;
    services.pCapture = screen.get();
    services.pCursor = cursor.get();
    services.pWindows = &platform::WindowTracker::Current();
    services.pTarget = &target;
    services.pOptions = &options;
    CMainFrame frame(target);
    auto* view = new CZephraView(std::move(services));
    frame.SetView(view);
    view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
    view->OnInitialUpdate();
    frame.ShowPresenting();
    view->StartPresenting();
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
