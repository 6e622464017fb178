// Balloon tips on the test display (DUMMY0 1280x1024 at 0,0 and DUMMY1 1024x768 at 1280,0): the window appears with
// its tip at the anchor on the anchor's monitor, as the X server reports it and as the screen shows it; it goes
// away after its timeout and on a real click on its close box.
#include "widgets/CBalloonHelp.h"

#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QCursor>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using platform::Point;
using platform::Rect;

const Rect kSecondMonitor(1280, 0, 2304, 768);

struct XWindowState {
    Rect rect;
    bool viewable = false;
};

// The window as the X server has it (xwininfo, a client of its own); nothing when the window does not exist.
std::optional<XWindowState> QueryWindow(WId id) {
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return std::nullopt;
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    auto number = [&out](const char* label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(out).captured(1).toInt();
    };
    XWindowState state;
    const int x = number("Absolute upper-left X");
    const int y = number("Absolute upper-left Y");
    state.rect = Rect(x, y, x + number("Width"), y + number("Height"));
    state.viewable = out.contains(QStringLiteral("IsViewable"));
    return state;
}

// The native window of the widget now: Qt may replace it when the window goes to another screen, and only the
// window handle follows that.
WId NativeId(const QWidget& w) {
    return w.windowHandle() ? w.windowHandle()->winId() : 0;
}

bool Viewable(const QWidget& w) {
    const auto state = QueryWindow(NativeId(w));
    return state && state->viewable;
}

bool RunXdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

class CBalloonHelpX11 : public ::testing::Test {
protected:
    CBalloonHelp& Make(const Point& anchor, uint32_t options, uint32_t timeout) {
        m_balloon = std::make_unique<CBalloonHelp>();
        EXPECT_TRUE(m_balloon->Create(QStringLiteral("Orvanta has hidden"),
                                      QStringLiteral("Orvanta hides on the edge\nof the screen."), anchor, options,
                                      nullptr, QString(), timeout));
        return *m_balloon;
    }
    std::unique_ptr<CBalloonHelp> m_balloon;
};

TEST_F(CBalloonHelpX11, AppearsAtItsAnchorOnTheSecondMonitor) {
    const Point anchor(1580, 200);
    CBalloonHelp& b = Make(anchor, CBalloonHelp::BH_CLOSE_BUTTON, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return Viewable(b); }));
    // Let the window settle where it was asked to be and paint.
    ASSERT_TRUE(test::WaitUntil([&] {
        QCoreApplication::processEvents();
        const auto state = QueryWindow(NativeId(b));
        return state && state->rect == b.GetPlacement().window;
    }));

    const CBalloonHelp::Placement& pl = b.GetPlacement();
    EXPECT_EQ(pl.quadrant, 1);
    EXPECT_EQ(pl.window.TopLeft() + pl.tail[1], anchor);
    Rect inside;
    EXPECT_TRUE(inside.IntersectRect(pl.window, kSecondMonitor));
    EXPECT_EQ(inside, pl.window);
    EXPECT_EQ(QGuiApplication::screenAt(anchor.ToQPoint()), QGuiApplication::screenAt(pl.window.TopLeft().ToQPoint() +
                                                                                      QPoint(10, 30)));

    // What the screen shows: the body in the balloon's colour, the corner beside the tail left to the desktop.
    const QColor background = platform::ToQColor(b.m_crBackground);
    QImage shot;
    ASSERT_TRUE(test::WaitUntil([&] {
        QCoreApplication::processEvents();
        shot = QGuiApplication::primaryScreen()
                   ->grabWindow(0, pl.window.left, pl.window.top, pl.window.Width(), pl.window.Height())
                   .toImage();
        return !shot.isNull() && shot.pixelColor(pl.client.right - 4, pl.client.bottom - 2) == background;
    }));
    // Inside the tail, just below its tip.
    const int towardsBase = pl.tail[0].x > pl.tail[1].x ? 3 : -3;
    EXPECT_EQ(shot.pixelColor(pl.tail[1].x + towardsBase, pl.tail[1].y + 12), background);
    EXPECT_NE(shot.pixelColor(pl.window.Width() - 2, 2), background);
}

TEST_F(CBalloonHelpX11, TimeoutClosesTheWindow) {
    CBalloonHelp& b = Make(Point(2000, 600), CBalloonHelp::BH_CLOSE_BUTTON, 300);
    ASSERT_TRUE(test::WaitUntil([&] { return Viewable(b); }));
    EXPECT_TRUE(test::WaitUntil([&] { return !b.HasWindow(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return !Viewable(b); }));
}

TEST_F(CBalloonHelpX11, ClickOnTheCloseBoxClosesWithoutGrabbingThePointer) {
    CBalloonHelp& b = Make(Point(1700, 500), 0x481, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return Viewable(b); }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    // A click elsewhere on the display, outside this program's windows, does not close it.
    ASSERT_TRUE(RunXdotool({"mousemove", "400", "900", "click", "1"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(test::WaitUntil([&] { return !b.HasWindow(); }, 500));

    const QPoint box = b.mapToGlobal(b.CloseButtonArea().center());
    ASSERT_TRUE(RunXdotool({"mousemove", QString::number(box.x()), QString::number(box.y())}));
    ASSERT_TRUE(test::WaitUntil([&] { return QCursor::pos() == box; }));
    ASSERT_TRUE(RunXdotool({"click", "1"}));
    EXPECT_TRUE(test::WaitUntil([&] { return !b.HasWindow(); }));
    EXPECT_TRUE(test::WaitUntil([&] { return !Viewable(b); }));
}

}  // namespace
