// The viewer program's end while it presents, on the test display: a remote-control client (the controller's part)
// starts presenting an area of monitor 1 on monitor 2, and then the client is killed or the viewer gets SIGTERM or
// SIGINT; or a client that commands by message alone starts presenting and is killed; or the presenting client is
// killed while a second bus client (a script) holds an object of its own. Whatever ends it, the audience monitor no
// longer shows the presenter's screen within a few seconds; a viewer the bus started (-Embedding) and a viewer sent a
// quit signal end, with exit code 0, unless the second client still holds its object; a viewer started directly keeps
// running, stopped, and still answers the Exit command.
#include "RemoteClientProcess.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/ProcessSignals.h"
#include "support/ProcessEnd.h"
#include "support/ViewerProcess.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace ViewerChannel;
using namespace std::chrono_literals;
using platform::Rect;
using test::RemoteClientProcess;
using test::WaitUntil;

const QString kService = QLatin1String(ViewerBus::ServiceName);
// What a person waits at most for the audience's picture to go and the program to end.
constexpr int kEndLimitMs = 5000;

class FilledWindow : public QWidget {
public:
    FilledWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    QColor fill = QColor(220, 60, 140);

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill); }
};

enum class Ending { KillClient, Terminate, Interrupt };
enum class Path { Bus, Message };

struct LifetimeCase {
    const char* name;
    bool bEmbedding; // started as the bus starts it
    Ending ending;
    bool bViewerEnds;
    Path path = Path::Bus; // how the client starts presenting
    bool bOtherClient = false; // a second bus client connects while the first presents, and stays
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerLifetimeTest : public ::testing::TestWithParam<LifetimeCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.interface()->isServiceRegistered(kService).value()) << "another viewer runs";
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        source = monitors[0];
        audience = monitors[1];

        presented.setGeometry(0, 0, 1024, 768);
        presented.show();
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(512, 384) == presented.fill.rgb(); }));

        ASSERT_TRUE(StartServingViewer(viewer, GetParam().bEmbedding ? QStringList{"-Embedding"} : QStringList{}));
        window = platform::FindWindowByClass(ViewerWindowClass);
        command = platform::RegisterMessage(CommandMessage);
        ASSERT_TRUE(sender.IsValid());
        const auto block = WriteSwitchtoMonitorBlock({source.handle, audience.handle});
        ASSERT_TRUE(block);
        ASSERT_EQ(sender.Send(window, command, CodeSwitchToMonitor, 0, 10s), 0);
    }
    void TearDown() override {
        if (viewer.state() == QProcess::NotRunning)
            return;
        const auto acknowledged = sender.Send(window, command, CodeExit, 0, 10s);
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
        EXPECT_EQ(acknowledged, 0) << "Exit not acknowledged: " << HowItEnded(viewer);
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << HowItEnded(viewer);
    }

    QRgb ScreenPixel(int x, int y) {
        QCoreApplication::processEvents();
        const auto frame = screen->Capture(Rect(x, y, x + 1, y + 1));
        return frame.IsNull() ? 0 : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    // The middle of monitor 2: the middle of the presented area while presenting.
    QRgb AudienceMiddle() {
        return ScreenPixel((audience.rect.left + audience.rect.right) / 2, (audience.rect.top + audience.rect.bottom) / 2);
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    QProcess viewer;
    FilledWindow presented;
    platform::MessageEndpoint sender;
    platform::WindowId window = 0;
    platform::MessageId command = 0;
    platform::MonitorInfo source;
    platform::MonitorInfo audience;
    std::unique_ptr<platform::ScreenCapture> screen = platform::ScreenCapture::Create();
};

TEST_P(ViewerLifetimeTest, TheAudienceMonitorIsClearedAndTheViewerEndsWhenItShould) {
    const LifetimeCase& c = GetParam();
    // The client presents the area (100, 100)-(500, 400) of monitor 1, all of it the window's colour.
    const auto client = c.path == Path::Bus ? std::make_unique<RemoteClientProcess>(kService, QStringList{"Start"})
                                            : RemoteClientProcess::ByMessage();
    RemoteClientProcess& controller = *client;
    ASSERT_TRUE(controller.WaitForLine("ready")) << controller.Lines().join(" / ").toStdString();
    ASSERT_TRUE(controller.Lines().contains("reply Start 0"))
        << controller.Lines().join(" / ").toStdString() << "; the viewer: " << HowItEnded(viewer);
    ASSERT_TRUE(WaitUntil([&] { return AudienceMiddle() == presented.fill.rgb(); })) << "presenting";
    std::unique_ptr<RemoteClientProcess> other;
    if (c.bOtherClient) {
        other = std::make_unique<RemoteClientProcess>(kService, QStringList{});
        ASSERT_TRUE(other->WaitForLine("ready")) << other->Lines().join(" / ").toStdString();
    }

    switch (c.ending) {
    case Ending::KillClient:
        controller.Kill();
        break;
    case Ending::Terminate:
    case Ending::Interrupt: {
        const int signal = c.ending == Ending::Terminate ? SIGTERM : SIGINT;
        ASSERT_TRUE(CatchesSignal(viewer.processId(), signal));
        ASSERT_EQ(::kill(pid_t(viewer.processId()), signal), 0);
        break;
    }
    }

    EXPECT_TRUE(WaitUntil([&] { return AudienceMiddle() != presented.fill.rgb(); }, kEndLimitMs))
        << "the audience still sees the presenter's screen";
    if (c.bViewerEnds) {
        ASSERT_TRUE(WaitUntil([&] { return viewer.state() == QProcess::NotRunning; }, kEndLimitMs))
            << "the viewer did not end";
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), 0);
        EXPECT_TRUE(WaitUntil([&] { return !bus.interface()->isServiceRegistered(kService).value(); }));
    } else {
        // Still there: the channel answers (and TearDown's Exit ends it).
        EXPECT_EQ(sender.Send(window, command, CodeSetZoomFit, 3, 10s), 0);
        EXPECT_EQ(viewer.state(), QProcess::Running);
        EXPECT_NE(AudienceMiddle(), presented.fill.rgb());
    }
    if (other) {
        EXPECT_TRUE(other->WaitForLine("Stopped")) << "the newest object's client is told that presenting stopped";
        // Its leaving releases the last object: a viewer the bus started ends then, as ever.
        other->CloseInput();
        ASSERT_TRUE(other->WaitForEnd());
        if (c.bEmbedding) {
            EXPECT_TRUE(WaitUntil([&] { return viewer.state() == QProcess::NotRunning; }, kEndLimitMs))
                << "the viewer did not end with its last object";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ViewerLifetimeTest,
    ::testing::Values(LifetimeCase{"BusStartedControllerKilled", true, Ending::KillClient, true},
                      LifetimeCase{"DirectlyStartedControllerKilled", false, Ending::KillClient, false},
                      LifetimeCase{"ControllerByMessageKilled", false, Ending::KillClient, false, Path::Message},
                      LifetimeCase{"ControllerKilledWhileAnotherClientHoldsAnObject", false, Ending::KillClient, false,
                                   Path::Bus, true},
                      LifetimeCase{"BusStartedControllerKilledWhileAnotherClientHoldsAnObject", true,
                                   Ending::KillClient, false, Path::Bus, true},
                      LifetimeCase{"Sigterm", false, Ending::Terminate, true},
                      LifetimeCase{"SigintBusStarted", true, Ending::Interrupt, true}),
    [](const ::testing::TestParamInfo<LifetimeCase>& info) { return std::string(info.param.name); });

} // namespace
