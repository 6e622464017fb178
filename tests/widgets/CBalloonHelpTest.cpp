// Balloon tips: the geometry (quadrant, tail, placement inside the work area, sizes) as plain values, and the
// window's close rules, driven with synthesised input on the offscreen platform.
#include "widgets/CBalloonHelp.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The work area used by most geometry cases is 1280 by 1024 at the origin, so its middle, where
// Quadrant splits it, is 640, 512.
const Rect kWork(0, 0, 1280, 1024);

// Synthesised input, delivered through the application as the window system's would be.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos) {
    // A press holds the pressed button and a release holds none, matching the button state after
    // the event, so the widget sees the button go down and then all buttons up.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    // The global position comes from mapToGlobal, so the event carries the same point in screen
    // terms as in the widget's own coordinates.
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    // sendEvent is synchronous, so the widget has handled the event when Send returns; anything
    // its handler posts still needs the event loop.
    QApplication::sendEvent(w, &event);
}
void Press(QWidget* w, Qt::MouseButton button, QPoint pos) { Send(w, QEvent::MouseButtonPress, button, pos); }
void Release(QWidget* w, Qt::MouseButton button, QPoint pos) { Send(w, QEvent::MouseButtonRelease, button, pos); }
// The default point 5, 5 lies near the top-left corner of whichever widget is clicked.
void Click(QWidget* w, Qt::MouseButton button, QPoint pos = QPoint(5, 5)) {
    Press(w, button, pos);
    Release(w, button, pos);
}
// The key goes straight to the given widget rather than to whichever widget has focus, with no
// modifiers on press or release.
void KeyClick(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The cases give quadrant 0 for right and above, 1 for left and above, 2 for right and below, and
// 3 for left and below. The middle column and row belong to the right and lower halves: x 640
// gives 0 but 639 gives 1, and y 512 gives 2 but 511 gives 0.
TEST(CBalloonHelpGeometry, QuadrantSplitsTheWorkAreaAtItsMiddle) {
    struct Case {
        Rect work;
        Point anchor;
        int quadrant;
    };
    const Case cases[] = {
        {kWork, {640, 0}, 0},    {kWork, {639, 0}, 1},       {kWork, {640, 511}, 0},
        {kWork, {640, 512}, 2},  {kWork, {0, 1023}, 3},      {kWork, {1279, 1023}, 2},
        // The second monitor: its middle is 1792, 384.
        {Rect(1280, 0, 2304, 768), {1580, 200}, 1}, {Rect(1280, 0, 2304, 768), {1792, 384}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBalloonHelp::Quadrant(c.work, c.anchor), c.quadrant) << c.anchor.x << "," << c.anchor.y;
}

// The expected rects show a 16-pixel frame around the client (100 + 8 + 8 = 116 wide) plus 20 for
// the tail (50 + 16 + 20 = 86 high). The tail is on top for upper-half anchors and at the bottom
// for lower-half ones, with its tip at x 116 - 24 = 92 on the right or 24 on the left, and at y 1
// on top or 86 - 2 = 84 at the bottom.
TEST(CBalloonHelpGeometry, TailBodyAndClientFollowTheQuadrant) {
    // Client 100 x 50: the window is 116 x 86, e = 24.
    struct Case {
        Point anchor;
        std::array<Point, 3> tail;
        Rect body;
        Rect client;
    };
    const Case cases[] = {
        {{900, 100}, {Point(72, 21), Point(92, 1), Point(92, 21)}, Rect(0, 20, 116, 86), Rect(8, 28, 108, 78)},
        {{300, 100}, {Point(44, 21), Point(24, 1), Point(24, 21)}, Rect(0, 20, 116, 86), Rect(8, 28, 108, 78)},
        {{900, 900}, {Point(72, 64), Point(92, 84), Point(92, 64)}, Rect(0, 0, 116, 66), Rect(8, 8, 108, 58)},
        {{300, 900}, {Point(44, 64), Point(24, 84), Point(24, 64)}, Rect(0, 0, 116, 66), Rect(8, 8, 108, 58)},
    };
    for (const Case& c : cases) {
        // For 900, 100 (quadrant 0) the tip is at 92, 1, so the window's top-left is 808, 99; the
        // tail's base runs 20 pixels from the tip toward the middle.
        const CBalloonHelp::Placement pl = CBalloonHelp::Place(Size(100, 50), c.anchor, kWork);
        EXPECT_EQ(pl.tail, c.tail) << pl.quadrant;
        EXPECT_EQ(pl.body, c.body) << pl.quadrant;
        EXPECT_EQ(pl.client, c.client) << pl.quadrant;
        // The client keeps the requested size whichever way the tail points.
        EXPECT_EQ(pl.client.GetSize(), Size(100, 50));
        // Nothing to correct here: the tip is at the anchor.
        EXPECT_EQ(pl.window.TopLeft() + pl.tail[1], c.anchor);
        EXPECT_EQ(pl.window.GetSize(), Size(116, 86));
    }
}

// With a 200 x 60 client the window is 216 x 96 and the tip is at 24, 94, so the window sits at
// 76, 906 and the body ends at 906 + 76 = 982, above 1000.
TEST(CBalloonHelpGeometry, LowerLeftAnchorPutsTheBodyAboveThePoint) {
    const Point anchor(100, 1000);
    const CBalloonHelp::Placement pl = CBalloonHelp::Place(Size(200, 60), anchor, kWork);
    EXPECT_EQ(pl.quadrant, 3);
    EXPECT_LT(pl.tail[1].x, pl.window.Width() / 2);
    EXPECT_LE(pl.window.top + pl.body.bottom, anchor.y);
    // Kept inside the work area; the tip keeps pointing at the anchor.
    EXPECT_GE(pl.window.left, kWork.left);
    EXPECT_EQ(pl.window.left + pl.tail[1].x, anchor.x);
}

// Each anchor lies near or beyond a side, so putting the tip on the anchor would push the window
// past the work area's edge. The window is clamped, and the tip shifts inside it by the same
// amount, so window.left + tip.x still equals the anchor's x.
TEST(CBalloonHelpGeometry, HorizontalOverflowMovesTheWindowAndTheTipTheOtherWay) {
    for (const Point anchor : {Point(5, 100), Point(1275, 100), Point(1281, 2000), Point(-50, 900)}) {
        const CBalloonHelp::Placement pl = CBalloonHelp::Place(Size(100, 50), anchor, kWork);
        EXPECT_GE(pl.window.left, kWork.left) << anchor.x;
        EXPECT_LE(pl.window.right, kWork.right) << anchor.x;
        EXPECT_EQ(pl.window.left + pl.tail[1].x, anchor.x) << anchor.x;
    }
    // Left overflow: moved right by 19, the tip 19 to the left.
    const CBalloonHelp::Placement left = CBalloonHelp::Place(Size(100, 50), Point(5, 100), kWork);
    // With the tip at 24 for this left-half anchor, the window would start at 5 - 24 = -19;
    // clamping it to 0 leaves the tip at 5.
    EXPECT_EQ(left.window.left, 0);
    EXPECT_EQ(left.tail[1].x, 5);
}

// Unlike the horizontal case, the tip keeps its usual height here, so after the shift it no longer
// touches an anchor that lies outside the work area.
TEST(CBalloonHelpGeometry, VerticalOverflowMovesOnlyTheWindow) {
    const Rect work(0, 100, 1280, 1000);
    // Above the work area: top + 20 is brought to the work area's top.
    const CBalloonHelp::Placement above = CBalloonHelp::Place(Size(100, 50), Point(900, 50), work);
    // Anchor 900, 50 is in the upper half, with the tail on top. Unclamped, the window top would
    // be 50 - 1 = 49 and the body top 69, above the work area's 100, so the window moves down to
    // 80.
    EXPECT_EQ(above.window.top + CBalloonHelp::TailHeight, work.top);
    EXPECT_EQ(above.tail[1].y, 1);
    // Below it: the bottom less 20 is brought to the work area's bottom.
    const CBalloonHelp::Placement below = CBalloonHelp::Place(Size(100, 50), Point(900, 1100), work);
    EXPECT_EQ(below.window.bottom - CBalloonHelp::TailHeight, work.bottom);
    // Anchor 900, 1100 is in the lower half. Unclamped, the window would span 1016 to 1102 with
    // its body ending at 1082, so it moves up until its bottom is 1020, and the tip stays at 84.
    EXPECT_EQ(below.tail[1].y, below.window.Height() - 2);
}

TEST(CBalloonHelpGeometry, TailStaysInsideTheFrameOfATinyBalloon) {
    // A zero client leaves a window only 16 wide, narrower than the usual tip offset of 24, so in
    // all four quadrants the tail points have to be pulled in between the margins.
    for (const Point anchor : {Point(900, 100), Point(300, 100), Point(900, 900), Point(300, 900)}) {
        const CBalloonHelp::Placement pl = CBalloonHelp::Place(Size(0, 0), anchor, kWork);
        for (const Point& p : pl.tail) {
            EXPECT_GE(p.x, CBalloonHelp::Margin);
            EXPECT_LE(p.x, pl.window.Width() - CBalloonHelp::Margin);
        }
    }
}

// HeaderSize takes the icon size, whether there is a close box, and the title size. The parts
// present are laid side by side with 8 between them, the close box is 18 x 18, and the height is
// that of the tallest part: for example 32 + 8 + 18 + 8 + 50 wide and 32 high.
TEST(CBalloonHelpGeometry, HeaderAndClientSizes) {
    const Size none;
    EXPECT_EQ(CBalloonHelp::HeaderSize(none, true, none), Size(18, 18));
    EXPECT_EQ(CBalloonHelp::HeaderSize(none, false, none), Size(0, 0));
    EXPECT_EQ(CBalloonHelp::HeaderSize(none, false, Size(50, 14)), Size(50, 14));
    EXPECT_EQ(CBalloonHelp::HeaderSize(Size(32, 32), true, Size(50, 14)), Size(32 + 8 + 18 + 8 + 50, 32));
    EXPECT_EQ(CBalloonHelp::HeaderSize(none, true, Size(50, 25)), Size(18 + 8 + 50, 25));
    // ClientSize stacks the header over the content with 8 between them and takes the wider of the
    // two; the 8 is added even for empty content, as 18 + 8 = 26 shows.
    EXPECT_EQ(CBalloonHelp::ClientSize(Size(76, 25), Size(300, 40)), Size(300, 25 + 8 + 40));
    EXPECT_EQ(CBalloonHelp::ClientSize(Size(76, 18), Size()), Size(76, 26));
    // The wrap width is half the work area's width rounded up: 1025 gives 513 and 1024 gives 512.
    EXPECT_EQ(CBalloonHelp::ContentWrapWidth(Rect(0, 0, 1025, 10)), 513);
    EXPECT_EQ(CBalloonHelp::ContentWrapWidth(Rect(1280, 0, 2304, 768)), 512);
}

TEST(CBalloonHelpGeometry, InnerShadowColours) {
    const platform::COLORREF bg = platform::MakeRGB(255, 255, 225);
    const platform::COLORREF fg = platform::MakeRGB(0, 0, 30);
    // The light shade raises the blue channel from 225 to 245 and leaves the 255 channels
    // unchanged.
    EXPECT_EQ(CBalloonHelp::ShadowLightColor(bg), platform::MakeRGB(255, 255, 245));
    // The expected dark shade matches two parts background to one part text: (2 * 255 + 0) / 3 =
    // 170 and (2 * 225 + 30) / 3 = 160.
    EXPECT_EQ(CBalloonHelp::ShadowDarkColor(bg, fg), platform::MakeRGB(170, 170, 160));
}

// The window on the offscreen platform.
class CBalloonHelpWindow : public ::testing::Test {
protected:
    // This second shown window gives key presses and clicks a target outside the balloon.
    void SetUp() override {
        m_other = std::make_unique<QWidget>();
        m_other->resize(200, 200);
        m_other->show();
    }
    // Each call replaces the previous balloon and destroys it, so a reference from an earlier call
    // must not be used afterwards; every balloon is anchored at 300, 300 with no parent.
    CBalloonHelp& Make(uint32_t options, uint32_t timeout = 0, const QString& content = QStringLiteral("Text")) {
        m_balloon = std::make_unique<CBalloonHelp>();
        EXPECT_TRUE(m_balloon->Create(QStringLiteral("Title"), content, Point(300, 300), options, nullptr, QString(),
                                      timeout));
        return *m_balloon;
    }
    // One pass of the event loop delivers whatever the balloon's handlers posted, such as a close,
    // before the checks run.
    static void Settle() { QCoreApplication::processEvents(); }

    std::unique_ptr<QWidget> m_other;
    std::unique_ptr<CBalloonHelp> m_balloon;
};

TEST_F(CBalloonHelpWindow, NoticeOptionsCloseOnKeyBodyClickAndCloseBoxWithoutGrabbing) {
    constexpr uint32_t kNotice = 0x481;
    CBalloonHelp& byKey = Make(kNotice);
    EXPECT_TRUE(byKey.HasWindow());
    EXPECT_TRUE(byKey.isVisible());
    // Neither mouse nor keyboard is grabbed, yet a key sent to the other window must still close
    // the balloon.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    KeyClick(m_other.get(), Qt::Key_A);
    Settle();
    EXPECT_FALSE(byKey.HasWindow());
    EXPECT_FALSE(byKey.isVisible());

    // Making the next balloon destroys the closed one, so byKey is not used from here on.
    CBalloonHelp& byBody = Make(kNotice);
    // This point lies just inside the lower-left corner of the client area, within the body rather
    // than on its edge.
    const QPoint body = byBody.GetPlacement().client.ToQRect().bottomLeft() + QPoint(2, -2);
    Click(&byBody, Qt::LeftButton, body);
    Settle();
    EXPECT_FALSE(byBody.HasWindow());

    // Only the close-button option is set here, so of the three ways to close, only the click on
    // the box is tried.
    CBalloonHelp& byBox = Make(CBalloonHelp::BH_CLOSE_BUTTON);
    Click(&byBox, Qt::LeftButton, byBox.CloseButtonArea().center());
    Settle();
    EXPECT_FALSE(byBox.HasWindow());
}

TEST_F(CBalloonHelpWindow, ClicksOutsideTheCloseBoxLeaveABalloonWithoutMouseBitsOpen) {
    CBalloonHelp& b = Make(CBalloonHelp::BH_CLOSE_BUTTON | CBalloonHelp::BH_CLOSE_ON_KEY);
    Click(&b, Qt::LeftButton, b.GetPlacement().client.ToQRect().center());
    Click(m_other.get(), Qt::RightButton);
    // Pressed on the box, released elsewhere: not a click on the box.
    Press(&b, Qt::LeftButton, b.CloseButtonArea().center());
    Release(&b, Qt::LeftButton, b.GetPlacement().client.ToQRect().bottomLeft());
    Settle();
    // This is checked once, after all three inputs, so the test fails if any one of them closed
    // the balloon.
    EXPECT_TRUE(b.HasWindow());
}

TEST_F(CBalloonHelpWindow, DelayedCloseWaitsForTheTimeout) {
    // The left-button release on the other window does not close the balloon at once; it waits for
    // the 100 ms timeout.
    CBalloonHelp& b = Make(CBalloonHelp::BH_DELAY_CLOSE | CBalloonHelp::BH_CLOSE_ON_LEFT_UP, 100);
    Click(m_other.get(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(b.HasWindow());
    // After the release, the bits under DelayCloseClearMask are expected to be cleared from the
    // options.
    EXPECT_EQ(b.GetOptions() & CBalloonHelp::DelayCloseClearMask, 0u);
    // This is polled because the close comes from the timeout, not from the release.
    EXPECT_TRUE(test::WaitUntil([&] { return !b.HasWindow(); }));
}

TEST_F(CBalloonHelpWindow, LongContentWrapsAtHalfTheWorkArea) {
    // 400 copies of "word " make 2000 characters, far more than half a work area can hold on one
    // line.
    const QString text = QString(QStringLiteral("word ")).repeated(400);
    CBalloonHelp& b = Make(0, 0, text);
    // The anchor is the one Make uses, so this is the work area, and wrap width, the balloon was
    // placed in.
    const int32_t wrap = CBalloonHelp::ContentWrapWidth(CBalloonHelp::WorkAreaAt(Point(300, 300)));
    EXPECT_LE(b.GetPlacement().client.Width(), wrap);
    // A height of more than three font lines shows the text was wrapped rather than cut off at the
    // width.
    EXPECT_GT(b.GetPlacement().client.Height(), 3 * QFontMetrics(b.font()).height());
}

TEST_F(CBalloonHelpWindow, DeleteOnDestroyDeletesTheObjectOnceClosed) {
    // No smart pointer owns this balloon, because the option makes it delete itself; the QPointer
    // turns null once it is gone.
    QPointer<CBalloonHelp> b = new CBalloonHelp;
    ASSERT_TRUE(b->Create(QStringLiteral("T"), QString(), Point(10, 10), CBalloonHelp::BH_DELETE_ON_DESTROY));
    b->close();
    // This is polled because the deletion may happen after close returns.
    EXPECT_TRUE(test::WaitUntil([&] { return b.isNull(); }));
}

}  // namespace
