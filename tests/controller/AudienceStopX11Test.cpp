// The controller's Stop darkens the audience while the viewer's user-interface thread is held in a redraw (the
// viewer's test hold, ORVANTA_TEST_HOLD_REDRAW: a repaint waits while the file it names exists), over the bus and by
// message: the Stop gets no answer, yet the audience window the viewer published is unmapped within about a second
// of it. After the hold the viewer catches up, stopped, and a Start presents again. And the controller's Stop hot key,
// pressed while the controller waits for the held viewer to answer a zoom, darkens the audience during that wait; so
// does a quit signal that comes during such a wait.
#include "controller/CCoreAssist.h"
#include "controller/CORVControlDlg.h"
#include "controller/CViewerLink.h"
#include "platform/MessageChannel.h"
#include "platform/QuitSignals.h"
#include "platform/ScreenSource.h"
#include "platform/X11HotKeyRegistrar.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/AudienceWindowProbe.h"
#include "support/ViewerActivation.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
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
using test::ProgramPath;
using test::ServiceHasOwner;
using test::WaitUntil;

// The audience is to go dark within a second of the Stop; on a loaded machine the processes may be slow to run at
// all, so the check allows twice that (it takes about the link's grace when the machine is idle).
constexpr qint64 kDarkLimitMs = 2000;

enum class Path { Bus, Message };

class AudienceStopTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        ASSERT_FALSE(ServiceHasOwner()) << "another viewer runs";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(probe.IsValid());
        ASSERT_TRUE(endpoint.IsValid());
        ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
        holdFile = dir.filePath("hold");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ORVANTA_TEST_HOLD_REDRAW", holdFile);
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(ProgramPath("ORVViewer"), {});
        ASSERT_TRUE(viewer.waitForStarted(30000));
        ASSERT_TRUE(
            WaitUntil([] { return ServiceHasOwner() && platform::FindWindowByClass(ViewerWindowClass); }, 60000));
        viewerEndpoint = platform::FindWindowByClass(ViewerWindowClass);
    }
    void TearDown() override {
        QFile::remove(holdFile);
        // A viewer that a test's Exit is ending goes on its own (its window would not answer the Exit below).
        if (viewer.state() == QProcess::NotRunning || viewer.waitForFinished(1000))
            return;
        checker.Send(viewerEndpoint, platform::RegisterMessage(CommandMessage), CodeExit, 0, 30s);
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
    }

    // Holds the viewer's next repaint, which a zoom brings (a still screen is not drawn again), and waits until it is
    // held.
    bool HoldRedraw() {
        QFile file(holdFile);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        if (!checker.Post(viewerEndpoint, platform::RegisterMessage(CommandMessage), CodeZoomIn, 0))
            return false;
        return WaitUntil([&] { return !ViewerAnswers(300ms); }, 10000);
    }
    // The audience window the viewer published, once it is shown; 0 when it does not show.
    uint32_t ShownAudience() {
        uint32_t audience = 0;
        const bool bShown = WaitUntil([&] {
            audience = probe.PublishedWindow(viewerEndpoint);
            return audience != 0 && probe.IsMapped(audience);
        });
        return bShown ? audience : 0;
    }
    // Whether the viewer answers a harmless command (a zoom to the same fit) within the time; one that it does not
    // answer runs later.
    bool ViewerAnswers(std::chrono::milliseconds within) {
        return checker.Send(viewerEndpoint, platform::RegisterMessage(CommandMessage), CodeSetZoomFit, 3, within)
            .has_value();
    }

    // Presents on the second monitor through the link, holds the viewer's redraw, and gives the link a wait hook that
    // notes in `darkAfterMs` when the shown audience window went, counted from `since`. Returns that window.
    uint32_t PresentHeld(CViewerLink& link, bool bBus, const QElapsedTimer& since, qint64& darkAfterMs) {
        if (bBus) {
            EXPECT_TRUE(link.ConnectViewer());
        }
        const auto monitors = platform::ScreenSource::Current().Monitors();
        if (monitors.size() < 2)
            return 0;
        EXPECT_EQ(link.SwitchtoMonitor(monitors[0].handle, monitors[1].handle), ResultOk);
        EXPECT_EQ(link.Start(1, 0, 100, 100, 500, 400), ResultOk);
        // The viewer publishes its audience window once it is shown.
        const uint32_t audience = ShownAudience();
        if (audience == 0 || !HoldRedraw())
            return 0;
        // The call waits for its answer longer than the audience may stay lit.
        link.SetCallTimeout(3000ms);
        link.Channel().SetSendTimeout(3000ms);
        darkAfterMs = -1;
        link.SetWaitHook([&, audience] {
            if (darkAfterMs < 0 && !probe.IsMapped(audience))
                darkAfterMs = since.elapsed();
        });
        return audience;
    }

    QTemporaryDir dir;
    QString holdFile;
    QProcess viewer;
    AudienceWindowProbe probe;
    platform::MessageEndpoint endpoint; // the controller's
    platform::MessageEndpoint checker;  // the test's own
    platform::WindowId viewerEndpoint = 0;
};

TEST_P(AudienceStopTest, AStopDarkensTheAudienceWhileARedrawHoldsTheViewer) {
    const bool bBus = GetParam() == Path::Bus;
    CViewerLink link(&endpoint, QDBusConnection::sessionBus(),
                     bBus ? QLatin1String(ViewerBus::ServiceName) : QStringLiteral("ORVViewer.Nobody"));
    QElapsedTimer sinceStop;
    qint64 darkAfterMs = -1;
    const uint32_t audience = PresentHeld(link, bBus, sinceStop, darkAfterMs);
    ASSERT_NE(audience, 0u) << "presenting on a held viewer";
    ASSERT_EQ(link.HasRemoteObject(), bBus);
    sinceStop.start();
    EXPECT_EQ(link.Stop(), ResultFalse) << "the held viewer answered";
    EXPECT_TRUE(link.LastCommandUnanswered());
    ASSERT_GE(darkAfterMs, 0) << "the audience still sees the presenter's screen after the Stop's wait";
    RecordProperty("darkAfterMs", int(darkAfterMs));
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);
    link.SetWaitHook({});

    // The viewer catches up: stopped, dark; presenting again shows the audience.
    QFile::remove(holdFile);
    EXPECT_TRUE(ViewerAnswers(30s));
    EXPECT_FALSE(probe.IsMapped(audience));
    if (!bBus) {
        ASSERT_TRUE(WaitUntil([&] { return link.HasLink(); }, 10000)) << "the late answer brings the window back";
    }
    EXPECT_EQ(link.Start(1, 0, 100, 100, 500, 400), ResultOk);
    EXPECT_TRUE(WaitUntil([&] { return probe.IsMapped(audience); }, 10000));
    EXPECT_EQ(link.Stop(), ResultOk);
    EXPECT_TRUE(WaitUntil([&] { return !probe.IsMapped(audience); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Paths, AudienceStopTest, ::testing::Values(Path::Bus, Path::Message),
                         [](const ::testing::TestParamInfo<Path>& info) {
                             return std::string(info.param == Path::Bus ? "Bus" : "Message");
                         });

// The real registrar, which also tells when it reads its keys during a command's wait.
class WatchedHotKeys : public platform::X11HotKeyRegistrar {
public:
    std::function<void()> onRead;
    void ReadPending() override {
        X11HotKeyRegistrar::ReadPending();
        if (onRead)
            onRead();
    }
};

// The registrar is the process's for the test; on the way out the program's options' hot keys are unregistered
// before it goes: a key left marked as registered would never be registered with the next test's registrar.
struct InstalledHotKeys {
    explicit InstalledHotKeys(platform::HotKeyRegistrar& registrar) { platform::HotKeyRegistrar::Install(&registrar); }
    ~InstalledHotKeys() {
        CCoreAssist::GetInstance().GetOptions().UnregisterHotKeys();
        platform::HotKeyRegistrar::Install(nullptr);
    }
};

TEST_F(AudienceStopTest, TheStopHotKeyDarkensTheAudienceWhileTheControllerWaitsForTheHeldViewer) {
    WatchedHotKeys hotKeys;
    ASSERT_TRUE(hotKeys.IsConnected());
    const InstalledHotKeys installed(hotKeys);
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, ProgramPath("ORVViewer"));
    // Fresh settings: Ctrl+Shift+0 stops.
    dialog.OnInitDialog(true);
    ASSERT_TRUE(link.HasRemoteObject());
    ASSERT_TRUE(dialog.OnCommand(32006));
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
    const uint32_t audience = ShownAudience();
    ASSERT_NE(audience, 0u) << "presenting";

    ASSERT_TRUE(HoldRedraw()) << "the redraw does not hold the viewer";

    // A zoom waits for the held viewer (long enough for the key to come on a loaded machine); the Stop key is pressed
    // once the wait has begun.
    link.SetCallTimeout(6000ms);
    bool bKeySent = false;
    QElapsedTimer sincePress;
    qint64 darkAfterMs = -1;
    QObject::connect(&hotKeys, &platform::HotKeyRegistrar::activated, [&](int id) {
        if (id == 2 && !sincePress.isValid())
            sincePress.start();
    });
    hotKeys.onRead = [&] {
        if (!bKeySent) {
            bKeySent = QProcess::startDetached("xdotool", {"key", "--clearmodifiers", "ctrl+shift+0"});
            return;
        }
        if (sincePress.isValid() && darkAfterMs < 0 && !probe.IsMapped(audience))
            darkAfterMs = sincePress.elapsed();
    };
    ASSERT_TRUE(dialog.OnCommand(32010));
    hotKeys.onRead = {};
    ASSERT_TRUE(sincePress.isValid()) << "the key was not heard while the zoom waited";
    ASSERT_GE(darkAfterMs, 0) << "the audience still sees the presenter's screen after the zoom's wait";
    RecordProperty("darkAfterMs", int(darkAfterMs));
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);

    // The Stop follows the zoom: the controller stops, and the viewer with it once the hold ends.
    QFile::remove(holdFile);
    EXPECT_TRUE(WaitUntil([&] { return dialog.State() == CORVControlDlg::Stopped; }, 30000));
    EXPECT_TRUE(ViewerAnswers(30s));
    EXPECT_FALSE(probe.IsMapped(audience));
    link.Exit();
}

TEST_F(AudienceStopTest, AQuitSignalDarkensTheAudienceWhileTheControllerWaitsForTheHeldViewer) {
    WatchedHotKeys hotKeys;
    const InstalledHotKeys installed(hotKeys);
    // As the controller's program has it: the signal's own handling waits for the event loop.
    platform::QuitSignalWatcher quitSignals;
    ASSERT_TRUE(quitSignals.IsActive());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, ProgramPath("ORVViewer"));
    dialog.OnInitDialog(true);
    ASSERT_TRUE(link.HasRemoteObject());
    ASSERT_TRUE(dialog.OnCommand(32006));
    const uint32_t audience = ShownAudience();
    ASSERT_NE(audience, 0u) << "presenting";
    ASSERT_TRUE(HoldRedraw()) << "the redraw does not hold the viewer";

    // A zoom waits for the held viewer; SIGTERM comes once the wait has begun.
    link.SetCallTimeout(3000ms);
    QElapsedTimer sinceSignal;
    qint64 darkAfterMs = -1;
    hotKeys.onRead = [&] {
        if (!sinceSignal.isValid()) {
            sinceSignal.start();
            ::raise(SIGTERM);
            return;
        }
        if (darkAfterMs < 0 && !probe.IsMapped(audience))
            darkAfterMs = sinceSignal.elapsed();
    };
    ASSERT_TRUE(dialog.OnCommand(32010));
    hotKeys.onRead = {};
    ASSERT_GE(darkAfterMs, 0) << "the audience still sees the presenter's screen after the zoom's wait";
    RecordProperty("darkAfterMs", int(darkAfterMs));
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);
    QFile::remove(holdFile);
    link.Exit();
}

// Exit while the redraw holds the viewer, over the bus and by message: the Exit waits for its answer, yet the audience
// goes dark within about the Stop's grace, as for Stop.
TEST_P(AudienceStopTest, ExitDarkensTheAudienceWhileARedrawHoldsTheViewer) {
    const bool bBus = GetParam() == Path::Bus;
    CViewerLink link(&endpoint, QDBusConnection::sessionBus(),
                     bBus ? QLatin1String(ViewerBus::ServiceName) : QStringLiteral("ORVViewer.Nobody"));
    QElapsedTimer sinceExit;
    qint64 darkAfterMs = -1;
    const uint32_t audience = PresentHeld(link, bBus, sinceExit, darkAfterMs);
    ASSERT_NE(audience, 0u) << "presenting on a held viewer";
    sinceExit.start();
    link.Exit();
    link.SetWaitHook({});
    ASSERT_GE(darkAfterMs, 0) << "the audience still sees the presenter's screen after the Exit's wait";
    std::printf("dark after %lld ms\n", static_cast<long long>(darkAfterMs));
    EXPECT_LT(darkAfterMs, kDarkLimitMs);
    QFile::remove(holdFile);
    EXPECT_TRUE(viewer.waitForFinished(30000)) << "the viewer did not end on the Exit";
}

// Hot keys read while a command waits for the slow viewer are carried out after it, in order, on the state it left:
// the Stop key during a Start from stopped stops (and darkens at once), Start/Pause during a Stop starts again, a
// second Start/Pause during a Start pauses. The viewer is held by the redraw when the command goes out, and lets go
// once the key was heard.
struct HotKeyCase {
    const char* name;
    bool bFromPresenting; // the command that waits: Stop while presenting, else Start from stopped
    const char* key;
    int expected;
};

TEST_F(AudienceStopTest, HotKeysReadWhileACommandWaitsAreCarriedOutOnTheStateItLeft) {
    static const HotKeyCase cases[] = {
        {"StopDuringAStart", false, "ctrl+shift+0", CORVControlDlg::Stopped},
        // The Stop key's darkening ends with the Stop that ran before it: the next Start shows.
        {"StopDuringAStop", true, "ctrl+shift+0", CORVControlDlg::Stopped},
        {"StartPauseDuringAStop", true, "ctrl+shift+9", CORVControlDlg::Presenting},
        {"StartPauseDuringAStart", false, "ctrl+shift+9", CORVControlDlg::Paused},
    };
    WatchedHotKeys hotKeys;
    ASSERT_TRUE(hotKeys.IsConnected());
    const InstalledHotKeys installed(hotKeys);
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, ProgramPath("ORVViewer"));
    dialog.OnInitDialog(true);
    ASSERT_TRUE(link.HasRemoteObject());
    for (const HotKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (dialog.State() != CORVControlDlg::Presenting) {
            ASSERT_TRUE(dialog.OnCommand(32006));
        }
        ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
        const uint32_t audience = ShownAudience();
        ASSERT_NE(audience, 0u) << "presenting";
        ASSERT_TRUE(HoldRedraw()) << "the redraw does not hold the viewer";
        if (!c.bFromPresenting) {
            // Stopped while the viewer is held: the Stop goes unanswered, and runs when the viewer catches up.
            link.SetCallTimeout(500ms);
            ASSERT_TRUE(dialog.OnCommand(32008));
            ASSERT_EQ(dialog.State(), CORVControlDlg::Stopped);
        }
        link.SetCallTimeout(20000ms);
        bool bKeySent = false;
        bool bHeard = false;
        const QMetaObject::Connection heard =
            QObject::connect(&hotKeys, &platform::HotKeyRegistrar::activated, [&] {
                bHeard = true;
                QFile::remove(holdFile);
            });
        hotKeys.onRead = [&] {
            if (!bKeySent)
                bKeySent = QProcess::startDetached("xdotool", {"key", "--clearmodifiers", c.key});
        };
        ASSERT_TRUE(dialog.OnCommand(c.bFromPresenting ? 32008 : 32006));
        hotKeys.onRead = {};
        QObject::disconnect(heard);
        // What waited for the command (the key) runs now, before the next row.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(bHeard) << "the key was not heard while the command waited";
        EXPECT_TRUE(WaitUntil([&] { return dialog.State() == c.expected; }, 30000))
            << "state " << dialog.State() << ", expected " << c.expected;
        EXPECT_TRUE(ViewerAnswers(30s));
        const bool bShows = c.expected != CORVControlDlg::Stopped;
        EXPECT_TRUE(WaitUntil([&] { return probe.IsMapped(audience) == bShows; }, 10000))
            << (bShows ? "the audience does not show" : "the audience still shows");
    }
    link.Exit();
}

} // namespace
