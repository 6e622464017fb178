// The X11 cursor source on the test display: it sees the cursor of a window of ours under the pointer (moved with
// XTest through xdotool), with its picture and hot spot, and sees it change when the window's cursor changes and
// when the pointer moves to another window.
#include "platform/CursorSource.h"

#include "X11TestWindows.h"

#include <QCursor>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using platform::CursorSource;
using platform::Point;

// A cursor of one colour, so that its picture can be told from any theme cursor.
QCursor SolidCursor(const QColor& colour, int side, const QPoint& hotspot) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return QCursor(pixmap, hotspot.x(), hotspot.y());
}

bool MovePointer(const QPoint& to) {
    return x11test::RunTool("xdotool", {"mousemove", QString::number(to.x()), QString::number(to.y())});
}

bool Shows(const CursorSource::Cursor& cursor, const QColor& colour, int side, const Point& hotspot) {
    return !cursor.IsNull() && cursor.image.size() == QSize(side, side) && cursor.hotspot == hotspot &&
           cursor.image.pixel(side / 2, side / 2) == colour.rgba();
}

class CursorSourceX11 : public ::testing::Test {
protected:
    void SetUp() override {
        m_source = CursorSource::Create();
        ASSERT_NE(m_source->CurrentHandle(), 0u) << "no display (run under tests/x11/with-display)";
    }
    std::unique_ptr<CursorSource> m_source;
};

TEST_F(CursorSourceX11, SeesTheCursorChangeUnderThePointer) {
    const QColor red(0xFF, 0, 0);
    const QColor blue(0, 0, 0xFF);
    const QColor green(0, 0xFF, 0);
    auto left = x11test::ShowQuadrants(QRect(300, 300, 200, 200));
    auto right = x11test::ShowQuadrants(QRect(600, 300, 200, 200));
    left->setCursor(SolidCursor(red, 16, QPoint(3, 5)));
    right->setCursor(SolidCursor(green, 20, QPoint(0, 19)));

    ASSERT_TRUE(MovePointer(QPoint(400, 400)));
    ASSERT_TRUE(x11test::WaitFor([&] { return Shows(m_source->Current(), red, 16, Point(3, 5)); }));
    EXPECT_TRUE(x11test::WaitFor([&] { return m_source->Position() == Point(400, 400); }));
    const CursorSource::Cursor first = m_source->Current();
    EXPECT_EQ(m_source->CurrentHandle(), first.handle);
    // Unchanged cursor: the cached picture comes back, not a new one.
    EXPECT_EQ(m_source->Current().image.cacheKey(), first.image.cacheKey());

    // The window under the pointer changes its cursor.
    left->setCursor(SolidCursor(blue, 24, QPoint(10, 2)));
    ASSERT_TRUE(x11test::WaitFor([&] { return Shows(m_source->Current(), blue, 24, Point(10, 2)); }));
    const CursorSource::Cursor second = m_source->Current();
    EXPECT_NE(second.handle, first.handle);
    EXPECT_EQ(m_source->CurrentHandle(), second.handle);

    // The pointer moves to a window with another cursor.
    ASSERT_TRUE(MovePointer(QPoint(700, 350)));
    ASSERT_TRUE(x11test::WaitFor([&] { return Shows(m_source->Current(), green, 20, Point(0, 19)); }));
    EXPECT_NE(m_source->CurrentHandle(), second.handle);
    // A warped pointer (xdotool warps) is seen within a tenth of a second.
    EXPECT_TRUE(x11test::WaitFor([&] { return m_source->Position() == Point(700, 350); }));
}

TEST_F(CursorSourceX11, FollowsThePointerOntoTheSecondMonitor) {
    ASSERT_TRUE(MovePointer(QPoint(1280 + 512, 700)));
    EXPECT_TRUE(x11test::WaitFor([&] { return m_source->Position() == Point(1280 + 512, 700); }));
}

} // namespace
