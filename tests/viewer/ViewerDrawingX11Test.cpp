// Drawing over the live picture on the test display: the view presents monitor 1's area on monitor 2 inside its frame
// (in this process, with the real capture), a drawing tool is armed, and gestures made with XTest (xdotool) on the
// frame over monitor 2 leave shapes that the audience sees on top of the picture, which keeps following monitor 1.
#include "annotation/model/CFODataModel.h"
#include "support/PresentingViewTest.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerTools.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using test::WaitUntil;

constexpr QRgb kToolColour = qRgb(0, 255, 0); // the same as a COLORREF in either byte order

class ViewerDrawingTest : public test::PresentingViewTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        m_window.setGeometry(0, 0, 1024, 768);
        m_window.show();
        ASSERT_TRUE(WaitUntil([&] { return Pixel(Point(500, 500)) == m_window.fill.rgb(); }));

        m_options.m_crDrawing = 0x0000FF00;
        m_options.m_nLineWidth = 4;
        ASSERT_NO_FATAL_FAILURE(CreateView(15));
        StartPresenting();
        ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(Point(500, 500)) == m_window.fill.rgb(); }));
    }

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
        return test::XdoTool(args);
    }
    int ShapeCount() { return m_view->GetCurrentModel()->GetShapes().GetCount(); }

    test::ColourWindow m_window;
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
            ASSERT_TRUE(test::XdoTool(clicks));
        } else {
            ASSERT_TRUE(Drag(c.drag));
        }
        ASSERT_TRUE(WaitUntil([&] { return ShapeCount() == nShapes + 1; }));
        ++nShapes;
        if (c.tool == ViewerTool::Text) {
            // The box is open for typing: the frame takes the keyboard for it.
            ASSERT_TRUE(test::XdoTool({QStringLiteral("windowactivate"), QString::number(m_frame->winId()),
                             QStringLiteral("type"), QStringLiteral("WWWW")}));
        }
        EXPECT_TRUE(WaitUntil([&] { return ToolPixels(AudienceShot(), c.cell, c.tool == ViewerTool::Brush) >= 20; }));
    }

    const QImage audience = AudienceShot();
    EXPECT_TRUE(audience.save(QStringLiteral("every-tool-on-audience.png")));
    EXPECT_EQ(audience.pixel(700, 700) | 0xFF000000u, m_window.fill.rgb()) << "the live picture between the shapes";
}

} // namespace
