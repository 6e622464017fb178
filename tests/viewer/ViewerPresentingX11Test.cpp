// The viewer program presenting on the test display: a window of known colours on monitor 1, the viewer started
// over the command message with monitor 1 as the source and monitor 2 as the audience, and root screenshots of
// monitor 2. The presented pixels appear at their offsets and follow the window live; a pause keeps the last frame;
// application mode pauses while another window is active and resumes with the presented one; closing the presented
// window, or switching monitor 2 off, stops presenting with exactly one stopped event.
#include "platform/MessageChannel.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "platform/WindowTracker.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/ProcessEnd.h"
#include "support/ViewerProcess.h"
#include "support/WaitUntil.h"
#include "viewer/CServerRegistration.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace ViewerChannel;
using namespace std::chrono_literals;
using platform::Rect;
using test::WaitUntil;

const QString kService = QLatin1String(ViewerBus::ServiceName);

// A window filled with one colour and a block of another at (200, 100)-(400, 300).
class ColourWindow : public QWidget {
public:
    explicit ColourWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
    QColor fill = QColor(20, 120, 220);
    QColor block = QColor(230, 40, 40);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill);
        painter.fillRect(QRect(200, 100, 200, 200), block);
    }
};

// Counts the Stopped signals of the viewer's remote-control object.
class StoppedCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void OnStopped() { ++count; }
};

class ViewerPresentingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.interface()->isServiceRegistered(kService).value()) << "another viewer runs";
        ASSERT_TRUE(StartServingViewer(viewer));
        window = platform::FindWindowByClass(ViewerWindowClass);
        command = platform::RegisterMessage(CommandMessage);
        ASSERT_TRUE(sender.IsValid());
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        source = monitors[0];
        audience = monitors[1];
        ASSERT_EQ(source.rect, Rect(0, 0, 1280, 1024));
        ASSERT_EQ(audience.rect, Rect(1280, 0, 2304, 768));

        // Linked to a remote-control object, the viewer sends its events as that object's signals.
        const QDBusReply<QDBusObjectPath> created = bus.call(QDBusMessage::createMethodCall(
            kService, ViewerBus::ObjectPath, ViewerBus::FactoryInterfaceName, "CreateInstance"));
        ASSERT_TRUE(created.isValid()) << created.error().message().toStdString();
        ASSERT_TRUE(bus.connect(kService, created.value().path(), ViewerBus::InterfaceName, "Stopped", &stopped,
                                SLOT(OnStopped())));
        const auto block = WriteSwitchtoMonitorBlock({source.handle, audience.handle});
        ASSERT_TRUE(block);
        ASSERT_EQ(Send(CodeSwitchToMonitor), 0);
    }
    void TearDown() override {
        if (viewer.state() == QProcess::NotRunning)
            return;
        const auto acknowledged = Send(CodeExit);
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
        EXPECT_EQ(acknowledged, 0) << "Exit not acknowledged: " << HowItEnded(viewer);
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << HowItEnded(viewer);
    }

    std::optional<int64_t> Send(uint32_t code, uint32_t param = 0) {
        return sender.Send(window, command, code, param, 10s);
    }
    int64_t Start(const StartParams& params) {
        const auto block = WriteStartBlock(params);
        return block ? Send(CodeStart).value_or(-1) : -1;
    }
    // Shows the window at the top-left of monitor 1 and waits until the screen shows it there.
    void ShowOnMonitor1(ColourWindow& w, const QRect& geometry) {
        w.setGeometry(geometry);
        w.show();
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(geometry.x() + 300, geometry.y() + 200) == w.block.rgb(); }));
    }
    QRgb ScreenPixel(int x, int y) {
        QCoreApplication::processEvents();
        const auto frame = screen->Capture(Rect(x, y, x + 1, y + 1));
        return frame.IsNull() ? 0 : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    // The pixel monitor 2 shows at an offset from its top-left corner.
    QRgb AudiencePixel(int dx, int dy) { return ScreenPixel(audience.rect.left + dx, audience.rect.top + dy); }
    void Dispatch() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            Send(CodeSetZoomFit, 3); // a round trip through the viewer's event loop
        }
        QCoreApplication::processEvents();
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    QProcess viewer;
    platform::MessageEndpoint sender;
    platform::WindowId window = 0;
    platform::MessageId command = 0;
    platform::MonitorInfo source;
    platform::MonitorInfo audience;
    StoppedCounter stopped;
    std::unique_ptr<platform::ScreenCapture> screen = platform::ScreenCapture::Create();
};

TEST_F(ViewerPresentingTest, AreaOfMonitor1IsShownLiveOnMonitor2AndPauseKeepsTheLastFrame) {
    ColourWindow w(Qt::FramelessWindowHint);
    ShowOnMonitor1(w, QRect(0, 0, 1024, 768));
    // The area the size of monitor 2: one screen pixel is one audience pixel.
    ASSERT_EQ(Start({1, 0, 0, 0, 1024, 768}), 0);
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(300, 200) == w.block.rgb(); }));
    EXPECT_EQ(AudiencePixel(50, 50), w.fill.rgb());
    EXPECT_EQ(AudiencePixel(199, 99), w.fill.rgb());
    EXPECT_EQ(AudiencePixel(200, 100), w.block.rgb());
    EXPECT_EQ(AudiencePixel(399, 299), w.block.rgb());
    EXPECT_EQ(AudiencePixel(400, 300), w.fill.rgb());

    // Live: the new colour appears.
    w.block = QColor(40, 200, 60);
    w.update();
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(300, 200) == w.block.rgb(); }));

    // Paused: the window changes on monitor 1, monitor 2 keeps the last frame.
    ASSERT_EQ(Send(CodePause), 0);
    const QRgb last = w.block.rgb();
    w.block = QColor(250, 250, 0);
    w.update();
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(300, 200) == w.block.rgb(); }));
    Dispatch();
    EXPECT_EQ(AudiencePixel(300, 200), last);

    // Start after the pause captures again.
    ASSERT_EQ(Start({1, 0, 0, 0, 1024, 768}), 0);
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(300, 200) == w.block.rgb(); }));
    EXPECT_EQ(stopped.count, 0);
}

TEST_F(ViewerPresentingTest, ApplicationModePausesAndResumesWithActivationAndStopsOnceWhenTheWindowCloses) {
    auto w = std::make_unique<ColourWindow>(Qt::Window);
    w->setWindowTitle("presented");
    ShowOnMonitor1(*w, QRect(60, 60, 600, 400));
    ASSERT_TRUE(WaitUntil([&] { return w->isActiveWindow(); }));
    ASSERT_EQ(Start({2, uint32_t(w->winId()), 0, 0, 0, 0}), 0);
    // The window's page is centred on monitor 2 at 100 %: its block is in the middle.
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(512, 384) == w->block.rgb(); })) << "presenting";

    // Another window activated: presenting pauses itself and monitor 2 keeps the last frame.
    {
        ColourWindow other(Qt::Window);
        other.setGeometry(800, 600, 300, 200);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }));
        // The viewer notices the activation within a few of its ticks and may take a frame until then: the window
        // changes colour until a change no longer reaches monitor 2.
        bool paused = false;
        for (int i = 0; i < 5 && !paused; ++i) {
            w->block = QColor(250, 250, 40 * i);
            w->update();
            ASSERT_TRUE(WaitUntil(
                [&] { return ScreenPixel(w->geometry().x() + 300, w->geometry().y() + 200) == w->block.rgb(); }));
            paused = !WaitUntil([&] { return AudiencePixel(512, 384) == w->block.rgb(); }, 1000);
        }
        EXPECT_TRUE(paused) << "paused by itself";

        // The presented window activated again: presenting resumes.
        w->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return w->isActiveWindow(); }));
        EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(512, 384) == w->block.rgb(); })) << "resumed";
    }

    w.reset();
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return stopped.count > 0;
    }));
    // Another window activated after the stop sends nothing more.
    ColourWindow other(Qt::Window);
    other.setGeometry(100, 100, 300, 200);
    other.show();
    other.activateWindow();
    WaitUntil([&] { return other.isActiveWindow(); });
    Dispatch();
    EXPECT_EQ(stopped.count, 1);
}

TEST_F(ViewerPresentingTest, SwitchingMonitor2OffStopsWithExactlyOneStoppedEvent) {
    ColourWindow w(Qt::FramelessWindowHint);
    ShowOnMonitor1(w, QRect(0, 0, 1024, 768));
    ASSERT_EQ(Start({1, 0, 0, 0, 1024, 768}), 0);
    ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(300, 200) == w.block.rgb(); }));

    EXPECT_EQ(QProcess::execute("xrandr", {"--output", "DUMMY1", "--off"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return stopped.count > 0;
    }));
    Dispatch();
    EXPECT_EQ(stopped.count, 1);
    EXPECT_EQ(QProcess::execute("xrandr", {"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return platform::ScreenSource::Current().Monitors().size() >= 2; }));
    Dispatch();
    EXPECT_EQ(stopped.count, 1) << "nothing more while stopped";
}

} // namespace

#include "ViewerPresentingX11Test.moc"
