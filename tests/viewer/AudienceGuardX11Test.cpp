// The audience monitor goes dark while the viewer's user-interface thread is held in a redraw (the viewer's test hold,
// ORVANTA_TEST_HOLD_REDRAW: a repaint waits while the file it names exists, as a redraw of a huge record would take
// many seconds): a client presents monitor 1 on monitor 2 over the bus or by message, the redraw is held, and then the
// client is killed (kill -9), or the viewer gets SIGTERM or SIGINT behind a queue of posted zooms. The audience window
// that the viewer publishes on its endpoint window is unmapped well within the time a person waits, while the redraw
// still holds the viewer; after the hold the viewer catches up as ever.
#include "RemoteClientProcess.h"
#include "platform/AudienceGuard.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenSource.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/AudienceWindowProbe.h"
#include "support/ProcessEnd.h"
#include "support/ProcessSignals.h"
#include "support/ViewerProcess.h"
#include "support/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QThread>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

using namespace ViewerChannel;
using namespace std::chrono_literals;
using test::AudienceWindowProbe;
using test::RemoteClientProcess;
using test::WaitUntil;

const QString kService = QLatin1String(ViewerBus::ServiceName);
// The audience is to go dark within a second; on a loaded machine the processes may be slow to run at all, so the
// check allows twice that (it takes a few milliseconds when the machine is idle).
constexpr qint64 kDarkLimitMs = 2000;

enum class Ending { KillController, Terminate, Interrupt };
enum class Path { Bus, Message };

struct GuardCase {
    const char* name;
    Path path;
    Ending ending;
    int nQueuedZooms = 0; // posted before the ending, behind the held redraw
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class AudienceGuardTest : public ::testing::TestWithParam<GuardCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        holdFile = dir.filePath("hold");
        qputenv("ORVANTA_TEST_HOLD_REDRAW", holdFile.toLocal8Bit());
        ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value())
            << "another viewer runs";
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        ASSERT_TRUE(probe.IsValid());
        ASSERT_TRUE(StartServingViewer(viewer));
        qunsetenv("ORVANTA_TEST_HOLD_REDRAW");
        endpoint = platform::FindWindowByClass(ViewerWindowClass);
        command = platform::RegisterMessage(CommandMessage);
        ASSERT_TRUE(sender.IsValid());
        const auto block = WriteSwitchtoMonitorBlock({monitors[0].handle, monitors[1].handle});
        ASSERT_TRUE(block);
        ASSERT_EQ(sender.Send(endpoint, command, CodeSwitchToMonitor, 0, 10s), 0);
    }
    void TearDown() override {
        QFile::remove(holdFile);
        if (viewer.state() == QProcess::NotRunning)
            return;
        sender.Send(endpoint, command, CodeExit, 0, 30s);
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
    }

    // The audience window, published by the viewer once it is shown, is mapped.
    bool Presenting() {
        return WaitUntil([&] {
            audience = probe.PublishedWindow(endpoint);
            return audience != 0 && probe.IsMapped(audience);
        });
    }

    // Holds the viewer's next repaint, which a zoom brings (a still screen is not drawn again), and waits until it is
    // held: a command sent then gets no answer. (That command, a zoom to the same fit, runs when the hold ends.)
    bool HoldRedraw() {
        QFile file(holdFile);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        if (!sender.Post(endpoint, command, CodeZoomIn, 0))
            return false;
        return WaitUntil([&] { return !sender.Send(endpoint, command, CodeSetZoomFit, 3, 300ms); }, 10000);
    }

    // Presents monitor 1 by the test's own message: the test is the presenter.
    bool StartPresenting() {
        const auto block = WriteStartBlock({1, 0, 100, 100, 500, 400});
        return block && sender.Send(endpoint, command, CodeStart, 0, 10s) == 0 && Presenting();
    }
    // Waits the time and tells whether the window stayed mapped all along.
    bool StaysMapped(uint32_t window, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (!probe.IsMapped(window))
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir dir;
    QString holdFile;
    QProcess viewer;
    AudienceWindowProbe probe;
    platform::MessageEndpoint sender;
    platform::WindowId endpoint = 0;
    platform::MessageId command = 0;
    uint32_t audience = 0;
};

TEST_P(AudienceGuardTest, TheAudienceGoesDarkWhileARedrawHoldsTheViewer) {
    const GuardCase& c = GetParam();
    const auto controller = c.path == Path::Bus ? std::make_unique<RemoteClientProcess>(kService, QStringList{"Start"})
                                                : RemoteClientProcess::ByMessage();
    ASSERT_TRUE(controller->WaitForLine("ready")) << controller->Lines().join(" / ").toStdString();
    ASSERT_TRUE(controller->Lines().contains("reply Start 0")) << controller->Lines().join(" / ").toStdString();
    ASSERT_TRUE(Presenting()) << "presenting";

    ASSERT_TRUE(HoldRedraw()) << "the redraw does not hold the viewer";
    for (int i = 0; i < c.nQueuedZooms; ++i)
        ASSERT_TRUE(sender.Post(endpoint, command, CodeZoomToBetterView, 2));
    if (c.ending == Ending::Terminate || c.ending == Ending::Interrupt) {
        ASSERT_TRUE(CatchesSignal(viewer.processId(), c.ending == Ending::Terminate ? SIGTERM : SIGINT));
    }

    QElapsedTimer sinceEnding;
    sinceEnding.start();
    switch (c.ending) {
    case Ending::KillController:
        controller->Kill();
        sinceEnding.restart();
        break;
    case Ending::Terminate:
        ASSERT_EQ(::kill(pid_t(viewer.processId()), SIGTERM), 0);
        break;
    case Ending::Interrupt:
        ASSERT_EQ(::kill(pid_t(viewer.processId()), SIGINT), 0);
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }, 10000))
        << "the audience still sees the presenter's screen";
    const qint64 darkAfterMs = sinceEnding.elapsed();
    RecordProperty("darkAfterMs", int(darkAfterMs));
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);
    // Still held: the guard did it, not the viewer's own stop.
    EXPECT_FALSE(sender.Send(endpoint, command, CodeSetZoomFit, 3, 100ms)) << "the redraw let go too early";

    // The hold ends: the viewer catches up, stopped (or ended on the signal), and the audience stays dark.
    QFile::remove(holdFile);
    if (c.ending == Ending::KillController) {
        EXPECT_EQ(sender.Send(endpoint, command, CodeSetZoomFit, 3, 30s), 0);
    } else {
        EXPECT_TRUE(WaitUntil([&] { return viewer.state() == QProcess::NotRunning; }, 30000))
            << "the viewer did not end on the signal";
        EXPECT_EQ(viewer.exitCode(), 0) << HowItEnded(viewer);
    }
    EXPECT_FALSE(viewer.state() != QProcess::NotRunning && probe.IsMapped(audience));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AudienceGuardTest,
    ::testing::Values(GuardCase{"BusControllerKilled", Path::Bus, Ending::KillController},
                      GuardCase{"MessageControllerKilled", Path::Message, Ending::KillController},
                      GuardCase{"SigtermBehindQueuedZooms", Path::Bus, Ending::Terminate, 10},
                      GuardCase{"SigintBehindQueuedZooms", Path::Message, Ending::Interrupt, 10}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// A stop that a controller asks for (it raises the viewer's stop counter, then sends Stop) while the redraw holds the
// viewer: the viewer's own guard unmaps the audience after its grace, before the user-interface thread gets to the
// Stop, and keeps it unmapped when a Start queued before the Stop shows the frame again; the frame is shown again by
// the next Start after the Stop.
TEST_F(AudienceGuardTest, AStopAskedForWhileARedrawHoldsTheViewerDarkensTheAudienceUntilTheStopIsDone) {
    {
        const auto block = WriteStartBlock({1, 0, 100, 100, 500, 400});
        ASSERT_EQ(sender.Send(endpoint, command, CodeStart, 0, 10s), 0);
    }
    ASSERT_TRUE(Presenting()) << "presenting";
    ASSERT_TRUE(HoldRedraw());
    // Queued behind the hold: Pause, Start (which shows the frame again), then the stop asked for.
    ASSERT_TRUE(sender.Post(endpoint, command, CodePause, 0));
    const auto block = WriteStartBlock({1, 0, 100, 100, 500, 400});
    ASSERT_TRUE(sender.Post(endpoint, command, CodeStart, 0));
    QElapsedTimer sinceStop;
    sinceStop.start();
    {
        // Without a grace of its own: only the viewer's guard darkens the audience.
        const platform::AudienceStopRequest ask(endpoint, std::chrono::hours(1));
        ASSERT_TRUE(sender.Post(endpoint, command, CodeStop, 0));
        ASSERT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }, 10000));
        const qint64 darkAfterMs = sinceStop.elapsed();
        RecordProperty("darkAfterMs", int(darkAfterMs));
        std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
        EXPECT_LT(darkAfterMs, kDarkLimitMs);
        EXPECT_FALSE(ask.Unmapped());
    }
    QFile::remove(holdFile);
    // The queued commands run (the Start's show is undone by the guard, the Stop hides the frame): dark. The frame's
    // own requests may reach the server after the answer.
    EXPECT_EQ(sender.Send(endpoint, command, CodeSetZoomFit, 3, 30s), 0);
    EXPECT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }, 10000));
    // Presenting again shows the audience.
    {
        const auto again = WriteStartBlock({1, 0, 100, 100, 500, 400});
        ASSERT_EQ(sender.Send(endpoint, command, CodeStart, 0, 10s), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return probe.IsMapped(audience); }, 10000));
}

// A Stop that another client of the session bus calls (not the presenter, and without raising the stop counter) while
// the redraw holds the viewer: the call is seen as it arrives, off the held thread, and the audience goes dark within
// the guard's grace; the call is answered (0) once the viewer has run the Stop, and the next Start shows again.
TEST_F(AudienceGuardTest, AStopCalledByAnotherBusClientWhileARedrawHoldsTheViewerDarkensTheAudience) {
    ASSERT_TRUE(StartPresenting());
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusObjectPath> created = bus.call(
        QDBusMessage::createMethodCall(kService, QLatin1String(ViewerBus::ObjectPath),
                                       QLatin1String(ViewerBus::FactoryInterfaceName), QStringLiteral("CreateInstance")),
        QDBus::Block, 10000);
    ASSERT_TRUE(created.isValid()) << created.error().message().toStdString();
    ASSERT_TRUE(HoldRedraw());

    QElapsedTimer sinceStop;
    sinceStop.start();
    const QDBusPendingReply<int> stop = bus.asyncCall(
        QDBusMessage::createMethodCall(kService, created.value().path(), QLatin1String(ViewerBus::InterfaceName),
                                       QStringLiteral("Stop")),
        60000);
    ASSERT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }, 10000))
        << "the audience still sees the presenter's screen";
    const qint64 darkAfterMs = sinceStop.elapsed();
    RecordProperty("darkAfterMs", int(darkAfterMs));
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);
    EXPECT_FALSE(stop.isFinished()) << "the held viewer answered the Stop";

    QFile::remove(holdFile);
    ASSERT_TRUE(WaitUntil([&] { return stop.isFinished(); }, 30000));
    EXPECT_TRUE(stop.isValid()) << stop.error().message().toStdString();
    EXPECT_EQ(stop.value(), 0);
    EXPECT_FALSE(probe.IsMapped(audience));
    EXPECT_TRUE(StartPresenting()) << "the next Start does not show the audience";
}

// A stop request that the controller raised and then withdrew (no Stop follows it after all) while the redraw holds
// the viewer: the guard waits for nothing, and the audience keeps showing.
TEST_F(AudienceGuardTest, AStopRequestWithdrawnLeavesTheAudienceShowing) {
    ASSERT_TRUE(StartPresenting());
    ASSERT_TRUE(HoldRedraw());
    {
        platform::AudienceStopRequest ask(endpoint, std::chrono::hours(1));
        ASSERT_NE(ask.Counter(), 0u);
        ask.Withdraw();
    }
    EXPECT_TRUE(StaysMapped(audience, 1500)) << "the guard darkened the audience for a withdrawn request";
    QFile::remove(holdFile);
    EXPECT_EQ(sender.Send(endpoint, command, CodeSetZoomFit, 3, 30s), 0);
    EXPECT_TRUE(probe.IsMapped(audience));
}

// The audience window that the viewer published is unmapped by the controller's side only while it is the viewer's
// frame: another window written into the property (any client can) is left alone.
TEST_F(AudienceGuardTest, OnlyTheViewersFrameIsUnmappedWhateverThePropertySays) {
    ASSERT_TRUE(StartPresenting());
    const uint32_t ours = probe.MapWindowOfOurOwn();
    ASSERT_TRUE(WaitUntil([&] { return probe.IsMapped(ours); }));
    probe.Publish(endpoint, ours);
    EXPECT_FALSE(platform::UnmapPublishedAudience(endpoint));
    {
        const platform::AudienceStopRequest ask(endpoint, std::chrono::milliseconds(0));
        EXPECT_FALSE(ask.Unmapped());
        platform::WithdrawAudienceStop(endpoint, ask.Counter());
    }
    EXPECT_TRUE(probe.IsMapped(ours)) << "another client's window was unmapped";
    EXPECT_TRUE(probe.IsMapped(audience));
    // The frame itself is.
    probe.Publish(endpoint, audience);
    EXPECT_TRUE(platform::UnmapPublishedAudience(endpoint));
    EXPECT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }));
}

// The drawing pane, a window of the viewer's own on the audience monitor, goes dark with the frame when the presenter
// is killed during the redraw, and shows again with the next Start.
TEST_F(AudienceGuardTest, TheDrawingPaneGoesDarkWithTheAudienceAndComesBackWithTheNextStart) {
    const auto controller = RemoteClientProcess::ByMessage();
    ASSERT_TRUE(controller->WaitForLine("ready")) << controller->Lines().join(" / ").toStdString();
    ASSERT_TRUE(Presenting());
    ASSERT_EQ(sender.Send(endpoint, command, CodeDraw, 1, 10s), 0);
    uint32_t pane = 0;
    ASSERT_TRUE(WaitUntil([&] {
        pane = probe.FindWindowNamed("Drawing Tools");
        return pane != 0 && probe.IsMapped(pane);
    })) << "no drawing pane";

    ASSERT_TRUE(HoldRedraw());
    QElapsedTimer sinceKill;
    controller->Kill();
    sinceKill.start();
    ASSERT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience) && !probe.IsMapped(pane); }, 10000))
        << "the drawing pane still shows on the audience monitor";
    const qint64 darkAfterMs = sinceKill.elapsed();
    std::printf("pane dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);

    QFile::remove(holdFile);
    EXPECT_EQ(sender.Send(endpoint, command, CodeSetZoomFit, 3, 30s), 0);
    EXPECT_FALSE(probe.IsMapped(pane));
    ASSERT_TRUE(StartPresenting());
    EXPECT_TRUE(WaitUntil([&] { return probe.IsMapped(pane); }, 10000)) << "the pane did not come back";
}

// A controller that darkens the audience unmaps the frame through its own connection, the viewer held: the drawing
// pane goes with it although no stop was asked for (a controller ending on a quit signal raises none), and both come
// back with the next Start once the viewer has caught up.
TEST_F(AudienceGuardTest, TheDrawingPaneGoesWithTheFrameThatAControllerUnmaps) {
    ASSERT_TRUE(StartPresenting());
    ASSERT_EQ(sender.Send(endpoint, command, CodeDraw, 1, 10s), 0);
    uint32_t pane = 0;
    ASSERT_TRUE(WaitUntil([&] {
        pane = probe.FindWindowNamed("Drawing Tools");
        return pane != 0 && probe.IsMapped(pane);
    })) << "no drawing pane";

    ASSERT_TRUE(HoldRedraw());
    ASSERT_TRUE(platform::UnmapPublishedAudience(endpoint));
    EXPECT_TRUE(WaitUntil([&] { return !probe.IsMapped(pane); }, 10000))
        << "the drawing pane still shows on the audience monitor";
    EXPECT_FALSE(probe.IsMapped(audience));

    QFile::remove(holdFile);
    EXPECT_EQ(sender.Send(endpoint, command, CodeSetZoomFit, 3, 30s), 0);
    ASSERT_TRUE(StartPresenting());
    EXPECT_TRUE(WaitUntil([&] { return probe.IsMapped(pane); }, 10000)) << "the pane did not come back";
}

} // namespace
