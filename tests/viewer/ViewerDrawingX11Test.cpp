// Drawing over the live picture on the test display: the view presents monitor 1's area on monitor 2 inside its frame
// (in this process, with the real capture), a drawing tool is armed, and gestures made with XTest (xdotool) on the
// frame over monitor 2 leave shapes that the audience sees on top of the picture, which keeps following monitor 1.
#include "annotation/model/CFODataModel.h"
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
#include "viewer/ViewerTools.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using test::WaitUntil;

class ColourWindow : public QWidget {
public:
    ColourWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    QColor fill = QColor(20, 120, 220);

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill); }
};

constexpr QRgb kToolColour = qRgb(0, 255, 0); // the same as a COLORREF in either byte order

class ViewerDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterViewerClasses();
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        m_audience = monitors[1].rect;
        ASSERT_EQ(m_audience, Rect(1280, 0, 2304, 768));
        m_screen = platform::ScreenCapture::Create();
        ASSERT_TRUE(m_screen);

        m_window.setGeometry(0, 0, 1024, 768);
        m_window.show();
        ASSERT_TRUE(WaitUntil([&] { return Pixel(Point(500, 500)) == m_window.fill.rgb(); }));

        ASSERT_TRUE(m_target.SetMonitors(monitors[0].handle, monitors[1].handle));
        ASSERT_TRUE(m_target.SetArea(0, 0, 1024, 768));
        m_target.SetCaptureKind(CCaptureTarget::CaptureArea);
        m_target.SetPointerType(CCaptureTarget::PointerHidden);
        m_options.m_nFramesPerSecond = 15;
        m_options.m_nZoomState = 0;
        m_options.m_crDrawing = 0x0000FF00;
        m_options.m_nLineWidth = 4;
        m_cursor = platform::CursorSource::Create();
        ASSERT_TRUE(m_doc.OnNewDocument());
        ZephraViewServices services;
        services.pCapture = m_screen.get();
        services.pCursor = m_cursor.get();
        services.pWindows = &platform::WindowTracker::Current();
        services.pTarget = &m_target;
        services.pOptions = &m_options;
        m_frame = std::make_unique<CMainFrame>(m_target);
        m_view = new CZephraView(std::move(services));
        m_frame->SetView(m_view);
        m_view->SetCurrentModel(m_doc.GetDataManager()->GetCurrentModel());
        m_view->OnInitialUpdate();
        m_frame->ShowPresenting();
        m_view->StartPresenting();
        ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(Point(500, 500)) == m_window.fill.rgb(); }));
    }

    void TearDown() override {
        if (m_view)
            m_view->StopPresenting(false);
        m_frame.reset();
    }

    QRgb Pixel(const Point& p) {
        QCoreApplication::processEvents();
        const auto frame = m_screen->Capture(Rect(p.x, p.y, p.x + 1, p.y + 1));
        return frame.IsNull() ? QRgb(0) : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    QRgb AudiencePixel(const Point& p) { return Pixel(Point(m_audience.left + p.x, m_audience.top + p.y)); }

    // The pixels of the tool colour inside a rectangle of the audience monitor; with bTinted also the picture seen
    // through the tool colour (the highlighter).
    int ToolPixels(const QImage& audience, const Rect& r, bool bTinted) const {
        const QColor fill = m_window.fill;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const QRgb p = audience.pixel(x, y) | 0xFF000000u;
                n += p == kToolColour || (bTinted && qGreen(p) > fill.green() + 20 && qBlue(p) < fill.blue() - 20);
            }
        }
        return n;
    }
    QImage AudienceShot() {
        QCoreApplication::processEvents();
        return m_screen->Capture(m_audience).image.copy();
    }

    // Runs xdotool while this process keeps handling its events (the view is in this process).
    bool Xdo(const QStringList& args) {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        if (!WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }))
            return false;
        return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }
    QStringList MoveTo(const Point& p) const {
        return {QStringLiteral("mousemove"), QString::number(m_audience.left + p.x),
                QString::number(m_audience.top + p.y), QStringLiteral("sleep"), QStringLiteral("0.05")};
    }
    // Press at the first point, move through the others, release at the last.
    bool Drag(const std::vector<Point>& points) {
        QStringList args = MoveTo(points.front());
        args << QStringLiteral("mousedown") << QStringLiteral("1");
        for (size_t i = 1; i < points.size(); ++i) {
            // Half-way steps, so that the drag passes through its states as a hand would.
            const Point& a = points[i - 1];
            const Point& b = points[i];
            args << MoveTo(Point((a.x + b.x) / 2, (a.y + b.y) / 2)) << MoveTo(b);
        }
        args << QStringLiteral("mouseup") << QStringLiteral("1");
        return Xdo(args);
    }
    int ShapeCount() { return m_view->GetCurrentModel()->GetShapes().GetCount(); }

    Rect m_audience;
    std::unique_ptr<platform::ScreenCapture> m_screen;
    std::unique_ptr<platform::CursorSource> m_cursor;
    ColourWindow m_window;
    CCaptureTarget m_target;
    COptions m_options;
    CZephraDoc m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CZephraView* m_view = nullptr; // owned by the frame
};

TEST_F(ViewerDrawingTest, PenStrokeStaysOverThePictureWhileItChanges) {
    ASSERT_TRUE(m_view->SelectDrawingTool(ViewerTool::Pen));
    ASSERT_TRUE(Drag({Point(100, 400), Point(300, 400), Point(600, 400)}));
    ASSERT_TRUE(WaitUntil([&] { return ShapeCount() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(Point(350, 400)) == kToolColour; }));

    m_window.fill = QColor(250, 250, 0);
    m_window.update();
    ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(Point(500, 600)) == m_window.fill.rgb(); }));
    EXPECT_EQ(AudiencePixel(Point(350, 400)), kToolColour);
    EXPECT_EQ(AudiencePixel(Point(350, 420)), m_window.fill.rgb());
    // The pen is armed again for the next stroke.
    EXPECT_EQ(m_view->GetSavedToolState().shapeType, ViewerToolArm::PenType);
}

TEST_F(ViewerDrawingTest, EveryToolDrawsOverTheLivePicture) {
    struct Case {
        const char* name;
        int tool;
        std::vector<Point> drag; // empty: the polyline's drag and clicks
        Rect cell;
    };
    const std::vector<Case> cases = {
        {"line", ViewerTool::Line, {Point(40, 60), Point(180, 170)}, Rect(20, 40, 200, 190)},
        {"polyline", ViewerTool::Polyline, {}, Rect(220, 40, 400, 190)},
        {"pen", ViewerTool::Pen, {Point(440, 60), Point(500, 120), Point(580, 170)}, Rect(420, 40, 600, 190)},
        {"rectangle", ViewerTool::Rectangle, {Point(840, 60), Point(980, 170)}, Rect(820, 40, 1000, 190)},
        {"solid rectangle", ViewerTool::SolidRectangle, {Point(40, 260), Point(180, 370)}, Rect(20, 240, 200, 390)},
        {"ellipse", ViewerTool::Ellipse, {Point(240, 260), Point(380, 370)}, Rect(220, 240, 400, 390)},
        {"solid ellipse", ViewerTool::SolidEllipse, {Point(440, 260), Point(580, 370)}, Rect(420, 240, 600, 390)},
        {"brush", ViewerTool::Brush, {Point(640, 260), Point(710, 330), Point(780, 370)}, Rect(620, 240, 800, 390)},
        {"marker", ViewerTool::Marker, {Point(840, 260), Point(900, 320)}, Rect(820, 240, 1000, 390)},
        {"text", ViewerTool::Text, {Point(40, 460), Point(300, 560)}, Rect(20, 440, 320, 590)},
    };
    int nShapes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_view->SelectDrawingTool(c.tool));
        if (c.drag.empty()) {
            // The first segment is dragged, the next point clicked, the last one double-clicked.
            ASSERT_TRUE(Drag({Point(240, 60), Point(380, 60)}));
            QStringList clicks = MoveTo(Point(300, 120));
            clicks << QStringLiteral("click") << QStringLiteral("1") << MoveTo(Point(380, 170)) << QStringLiteral("click")
                   << QStringLiteral("--repeat") << QStringLiteral("2") << QStringLiteral("--delay")
                   << QStringLiteral("60") << QStringLiteral("1");
            ASSERT_TRUE(Xdo(clicks));
        } else {
            ASSERT_TRUE(Drag(c.drag));
        }
        ASSERT_TRUE(WaitUntil([&] { return ShapeCount() == nShapes + 1; }));
        ++nShapes;
        if (c.tool == ViewerTool::Text) {
            // The box is open for typing: the frame takes the keyboard for it.
            ASSERT_TRUE(Xdo({QStringLiteral("windowactivate"), QString::number(m_frame->winId()),
                             QStringLiteral("type"), QStringLiteral("WWWW")}));
        }
        EXPECT_TRUE(WaitUntil([&] { return ToolPixels(AudienceShot(), c.cell, c.tool == ViewerTool::Brush) >= 20; }));
    }

    const QImage audience = AudienceShot();
    EXPECT_TRUE(audience.save(QStringLiteral("every-tool-on-audience.png")));
    EXPECT_EQ(audience.pixel(700, 700) | 0xFF000000u, m_window.fill.rgb()) << "the live picture between the shapes";
}

} // namespace
