// The X11 screen capture on the test display (DUMMY0 1280x1024 at 0,0 and DUMMY1 1024x768 at 1280,0): a copy of an
// area shows the colours of a window of ours at the right offsets on both monitors, by shared memory and by
// GetImage; an area reaching past the screen is clipped (no X error); nothing on the screen gives a null frame; a
// window shown over the area is told as a change, and copying the changes updates the kept frame in place (a whole
// frame by GetImage).
#include "platform/X11ScreenCapture.h"

#include "X11TestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Rect;
using platform::ScreenCapture;
using platform::X11ScreenCapture;
using x11test::QuadrantWindow;

// The colour of a frame pixel, without the unused top byte.
QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFF;
}

// Points of the window (window coordinates) to compare; points next to the quadrant edges catch offsets of a pixel.
std::vector<QPoint> SamplePoints(const QuadrantWindow& window) {
    const int w = window.width();
    const int h = window.height();
    return {{0, 0},     {w / 2 - 1, 0},     {w / 2, 0},     {w - 1, h / 2 - 1},
            {0, h / 2}, {w / 2 - 1, h - 1}, {w / 2, h / 2}, {w - 1, h - 1}};
}

// The sample points of the window that lie in the frame, as points of the frame.
std::vector<std::pair<QPoint, QPoint>> PointsInFrame(const ScreenCapture::Frame& frame, const QuadrantWindow& window) {
    std::vector<std::pair<QPoint, QPoint>> result;
    for (const QPoint& p : SamplePoints(window)) {
        const QPoint inFrame = window.position() + p - QPoint(frame.area.left, frame.area.top);
        if (QRect(QPoint(0, 0), frame.image.size()).contains(inFrame))
            result.emplace_back(p, inFrame);
    }
    return result;
}

bool ShowsWindow(const ScreenCapture::Frame& frame, const QuadrantWindow& window) {
    const auto points = PointsInFrame(frame, window);
    return !frame.IsNull() && !points.empty() && std::all_of(points.begin(), points.end(), [&](const auto& p) {
        return Rgb(frame.image, p.second.x(), p.second.y()) == Rgb(window.ColourAt(p.first.x(), p.first.y()));
    });
}

void ExpectShowsWindow(const ScreenCapture::Frame& frame, const QuadrantWindow& window) {
    const auto points = PointsInFrame(frame, window);
    EXPECT_FALSE(points.empty());
    for (const auto& [p, inFrame] : points)
        EXPECT_EQ(Rgb(frame.image, inFrame.x(), inFrame.y()), Rgb(window.ColourAt(p.x(), p.y())))
            << "window point " << p.x() << "," << p.y();
}

// Captures the area until the frame shows the window (the server has its pixels by then) or the time is up.
ScreenCapture::Frame CaptureWhenShown(ScreenCapture& capture, const Rect& area, const QuadrantWindow& window) {
    ScreenCapture::Frame frame;
    x11test::WaitFor([&] {
        frame = capture.Capture(area);
        return ShowsWindow(frame, window);
    });
    return frame;
}

class ScreenCaptureX11 : public ::testing::TestWithParam<X11ScreenCapture::Transport> {
protected:
    void SetUp() override {
        m_capture = X11ScreenCapture::Open(GetParam());
        ASSERT_NE(m_capture, nullptr) << "no display (run under tests/x11/with-display)";
    }
    std::unique_ptr<X11ScreenCapture> m_capture;
};

TEST_P(ScreenCaptureX11, CopiesWindowColoursAtTheirOffsetsOnBothMonitors) {
    ASSERT_EQ(m_capture->ScreenRect(), Rect(0, 0, 2304, 1024));
    const QRect onFirst(200, 150, 240, 160);
    const QRect onSecond(1280 + 300, 400, 180, 120);
    auto first = x11test::ShowQuadrants(onFirst);
    auto second = x11test::ShowQuadrants(onSecond);

    for (const QuadrantWindow* window : {first.get(), second.get()}) {
        const QRect g = window->geometry();
        // An area a little larger than the window, so that the window sits at an offset inside the frame.
        const Rect area(g.x() - 13, g.y() - 7, g.x() + g.width() + 21, g.y() + g.height() + 5);
        const ScreenCapture::Frame frame = CaptureWhenShown(*m_capture, area, *window);
        ASSERT_FALSE(frame.IsNull());
        EXPECT_EQ(frame.area, area);
        EXPECT_EQ(frame.image.size(), QSize(area.Width(), area.Height()));
        EXPECT_EQ(frame.image.format(), QImage::Format_RGB32);
        ExpectShowsWindow(frame, *window);
    }
    EXPECT_EQ(m_capture->UsesSharedMemory(), GetParam() != X11ScreenCapture::Transport::GetImage);
}

TEST_P(ScreenCaptureX11, ClipsAnAreaPartlyOutsideTheScreen) {
    // At the right edge of the screen (the right edge of DUMMY1), and at its top-left corner.
    auto atRight = x11test::ShowQuadrants(QRect(2304 - 200, 500, 200, 150));
    auto atCorner = x11test::ShowQuadrants(QRect(0, 0, 120, 90));

    const struct {
        const QuadrantWindow* window;
        Rect area;
        Rect copied;
    } cases[] = {
        {atRight.get(), Rect(2204, 550, 2404, 1100), Rect(2204, 550, 2304, 1024)},
        {atCorner.get(), Rect(-50, -40, 100, 60), Rect(0, 0, 100, 60)},
        {atCorner.get(), Rect(-30000, -30000, 30000, 30000), Rect(0, 0, 2304, 1024)},
    };
    for (const auto& c : cases) {
        const ScreenCapture::Frame frame = CaptureWhenShown(*m_capture, c.area, *c.window);
        ASSERT_FALSE(frame.IsNull()) << "area " << c.area.left << "," << c.area.top;
        EXPECT_EQ(frame.area, c.copied);
        EXPECT_EQ(frame.image.size(), QSize(c.copied.Width(), c.copied.Height()));
        ExpectShowsWindow(frame, *c.window);
    }
}

TEST_P(ScreenCaptureX11, GivesANullFrameWhenNothingOfTheAreaIsOnTheScreen) {
    const Rect areas[] = {
        Rect(2304, 0, 2404, 100), // right of the screen, touching its edge
        Rect(0, 1024, 100, 1100), // below it
        Rect(-100, -100, 0, 0),   // above and left of it
        Rect(10, 10, 10, 50),     // no width
        Rect(100, 100, 50, 150),  // inverted
        Rect(INT32_MIN, 0, INT32_MAX, -5),
    };
    for (const Rect& area : areas) {
        const ScreenCapture::Frame frame = m_capture->Capture(area);
        EXPECT_TRUE(frame.IsNull()) << area.left << "," << area.top << "," << area.right << "," << area.bottom;
    }
    // The connection is still good afterwards: no request above failed on the server.
    EXPECT_FALSE(m_capture->Capture(Rect(0, 0, 10, 10)).IsNull());
}

TEST_P(ScreenCaptureX11, FollowsAreaSizeChangesWhileEarlierFramesLive) {
    auto window = x11test::ShowQuadrants(QRect(400, 300, 200, 100));
    const QRect g = window->geometry();
    const Rect small(g.x(), g.y(), g.x() + 50, g.y() + 40);
    const Rect large(g.x() - 100, g.y() - 50, g.x() + g.width() + 100, g.y() + g.height() + 50);

    const ScreenCapture::Frame first = CaptureWhenShown(*m_capture, small, *window);
    ASSERT_FALSE(first.IsNull());
    const QImage kept = first.image; // a frame the caller still holds while the size changes
    const ScreenCapture::Frame second = m_capture->Capture(large);
    ASSERT_FALSE(second.IsNull());
    ExpectShowsWindow(second, *window);
    EXPECT_EQ(kept.size(), QSize(50, 40));
    EXPECT_EQ(Rgb(kept, 49, 39), Rgb(QuadrantWindow::kTopLeft));

    if (GetParam() != X11ScreenCapture::Transport::GetImage) {
        // The same size again copies into the same memory (the segment is kept while the size stays).
        const ScreenCapture::Frame third = m_capture->Capture(large);
        EXPECT_EQ(third.image.constBits(), second.image.constBits());
        ExpectShowsWindow(third, *window);
    }
}

TEST_P(ScreenCaptureX11, TellsWhatChangedAndCopiesOnlyThoseRowsIntoTheKeptFrame) {
    auto window = x11test::ShowQuadrants(QRect(300, 200, 200, 120));
    const Rect area(250, 150, 750, 450);
    const ScreenCapture::Frame first = CaptureWhenShown(*m_capture, area, *window);
    ASSERT_FALSE(first.IsNull());
    ASSERT_TRUE(m_capture->TracksChanges());
    // What came before the frame is in it; the screen then stays still.
    m_capture->TakeChanges();
    EXPECT_TRUE(x11test::WaitFor([&] {
        const ScreenCapture::Changes changes = m_capture->TakeChanges();
        return !changes.all && changes.rects.empty();
    }));

    // A window over part of the area: its rows are told and copied.
    auto patch = x11test::ShowQuadrants(QRect(420, 260, 40, 30));
    ScreenCapture::Frame frame;
    std::vector<Rect> copied;
    std::vector<Rect> allCopied;
    ASSERT_TRUE(x11test::WaitFor([&] {
        const ScreenCapture::Changes changes = m_capture->TakeChanges();
        EXPECT_FALSE(changes.all);
        if (changes.rects.empty())
            return false;
        frame = m_capture->CaptureParts(area, changes.rects, copied);
        allCopied.insert(allCopied.end(), copied.begin(), copied.end());
        return !frame.IsNull() && Rgb(frame.image, 420 - 250, 260 - 150) == Rgb(QuadrantWindow::kTopLeft) &&
               Rgb(frame.image, 459 - 250, 289 - 150) == Rgb(QuadrantWindow::kBottomRight);
    }));
    EXPECT_EQ(frame.area, area);
    if (GetParam() == X11ScreenCapture::Transport::GetImage) {
        EXPECT_EQ(copied, std::vector<Rect>{area}) << "a whole frame without shared memory";
        return;
    }
    // In place: the same memory, which the first frame's image shows too.
    EXPECT_EQ(frame.image.constBits(), first.image.constBits());
    EXPECT_EQ(Rgb(first.image, 420 - 250, 260 - 150), Rgb(QuadrantWindow::kTopLeft));
    for (const Rect& band : allCopied) {
        EXPECT_EQ(band.left, area.left);
        EXPECT_EQ(band.right, area.right);
        EXPECT_LT(band.Height(), area.Height() / 2) << "rows of the change only";
    }
    // The window under the patch, and around it, is as it was.
    EXPECT_EQ(Rgb(frame.image, 300 - 250, 200 - 150), Rgb(QuadrantWindow::kTopLeft));
    EXPECT_EQ(Rgb(frame.image, 499 - 250, 319 - 150), Rgb(QuadrantWindow::kBottomRight));
    EXPECT_EQ(Rgb(frame.image, 419 - 250, 270 - 150), Rgb(window->ColourAt(419 - 300, 270 - 200)));
}

INSTANTIATE_TEST_SUITE_P(Transports, ScreenCaptureX11,
                         ::testing::Values(X11ScreenCapture::Transport::Auto,
                                           X11ScreenCapture::Transport::SysVSharedMemory,
                                           X11ScreenCapture::Transport::GetImage),
                         [](const auto& info) {
                             switch (info.param) {
                             case X11ScreenCapture::Transport::Auto:
                                 return "Auto";
                             case X11ScreenCapture::Transport::SysVSharedMemory:
                                 return "SysVSharedMemory";
                             case X11ScreenCapture::Transport::GetImage:
                                 return "GetImage";
                             }
                             return "Other";
                         });

TEST(ScreenCaptureFactoryX11, CreatesTheX11CaptureOnADisplay) {
    const std::unique_ptr<ScreenCapture> capture = ScreenCapture::Create();
    EXPECT_EQ(capture->ScreenRect(), Rect(0, 0, 2304, 1024));
    EXPECT_FALSE(capture->Capture(Rect(1280, 0, 2304, 768)).IsNull());
}

} // namespace
