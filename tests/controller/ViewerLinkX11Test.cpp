// The controller's link to the real ORVViewer program, over both paths: the session bus starts the viewer for the
// link's object and the commands come back with their results; a viewer that is killed takes the object with it and
// the next connection reaches a new viewer; over the message channel a command's result comes back in its
// acknowledgement, a path too long for its field is refused, and the event message reaches the link. And the program:
// starting the controller starts the viewer, and a second start asks the first controller to show itself and ends.
#include "controller/CCoreAssist.h"
#include "controller/CORVControlApp.h"
#include "controller/CORVControlDlg.h"
#include "controller/CViewerLink.h"
#include "controller/ControllerWindows.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/ProcessSignals.h"
#include "support/ViewerActivation.h"
#include "support/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace ViewerChannel;
using test::MakeViewerActivatable;
using test::ProgramPath;
using test::ServiceHasOwner;
using test::WaitUntil;

const QString kService = QStringLiteral("ORVViewer.ORVVControl");

void Terminate(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

class ViewerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ServiceHasOwner()) << "another viewer runs";
        ASSERT_TRUE(endpoint.IsValid());
    }
    void TearDown() override {
        // A viewer that was told to exit ends on its own; whatever viewer is left ends through its command.
        auto gone = [] { return !ServiceHasOwner() && !platform::FindWindowByClass(ViewerWindowClass); };
        if (WaitUntil(gone, 3000))
            return;
        CViewerLink closer(&endpoint, QDBusConnection::sessionBus());
        if (closer.HasLink())
            closer.Exit();
        EXPECT_TRUE(WaitUntil(gone));
    }

    platform::MessageEndpoint endpoint;
};

TEST_F(ViewerLinkTest, TheBusStartsTheViewerAndAKilledViewerIsNeverCalledAgain) {
    MakeViewerActivatable(false);
    ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    ASSERT_TRUE(link.ConnectViewer());
    EXPECT_TRUE(link.HasRemoteObject());
    const int32_t started = link.Start(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(started == ResultOk || started == ResultFalse) << "the call came back: " << started;
    EXPECT_EQ(link.Pause(), ResultOk);
    EXPECT_EQ(link.Stop(), ResultOk);
    EXPECT_EQ(link.ReloadOptions(), ResultOk);
    const auto monitors = platform::ScreenSource::Current().Monitors();
    ASSERT_GE(monitors.size(), 2u);
    EXPECT_EQ(link.SwitchtoMonitor(monitors[0].handle, monitors[1].handle), ResultOk);
    // A picture path that does not fit the viewer's field is refused, and the object stays linked.
    SetPointerParams pointer;
    pointer.pointerType = 3;
    pointer.path = QString(256, u'p');
    EXPECT_EQ(link.SetPointer(pointer), ResultFalse);
    EXPECT_TRUE(link.HasRemoteObject());

    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    ASSERT_TRUE(pid.isValid());
    ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return !link.HasRemoteObject(); }));
    // The next connection starts and links a new viewer.
    ASSERT_TRUE(link.ConnectViewer());
    EXPECT_EQ(link.Stop(), ResultOk);
    EXPECT_EQ(link.Exit(), ResultOk);
    EXPECT_FALSE(link.HasRemoteObject());
}

TEST_F(ViewerLinkTest, TheChannelCarriesResultsAndTheEventMessageReachesTheLink) {
    ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
    // No bus object (another name): every command takes the channel.
    CViewerLink link(&endpoint, QDBusConnection::sessionBus(), QStringLiteral("ORVViewer.Nobody"));
    EXPECT_EQ(link.Pause(), ResultFalse) << "no viewer window yet";
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(ProgramPath("ORVViewer"), {});
    ASSERT_TRUE(viewer.waitForStarted(30000));
    ASSERT_TRUE(WaitUntil([&] { return link.HasLink(); }, 60000));
    EXPECT_FALSE(link.HasRemoteObject());

    // The viewer presents the area or refuses it; either answer shows the round trip.
    for (const int32_t result : {link.Start(1, 0, 100, 100, 500, 400), link.AreaChange(100, 100, 500, 400)})
        EXPECT_TRUE(result == ResultOk || result == ResultFalse) << result;
    EXPECT_EQ(link.Pause(), ResultOk);
    EXPECT_EQ(link.Stop(), ResultOk);
    SetPointerParams pointer;
    pointer.pointerType = 3;
    pointer.path = QString(255, u'p');
    EXPECT_EQ(link.SetPointer(pointer), ResultOk);
    pointer.path += u'p';
    EXPECT_EQ(link.SetPointer(pointer), ResultFalse) << "a path longer than its field is never sent";
    EXPECT_EQ(link.Draw(false), ResultOk) << "posted";

    int stopped = 0;
    std::vector<int32_t> zooms;
    QObject::connect(&link, &CViewerLink::ViewerStopped, [&] { ++stopped; });
    QObject::connect(&link, &CViewerLink::ZoomStateChanged, [&](int32_t state) { zooms.push_back(state); });
    platform::MessageEndpoint viewerSide;
    const platform::MessageId event = platform::RegisterMessage(EventMessage);
    ASSERT_TRUE(viewerSide.Post(endpoint.Window(), event, EventZoomChanged, 0x00640001u));
    ASSERT_TRUE(viewerSide.Post(endpoint.Window(), event, 99, 0)); // unknown: ignored
    ASSERT_TRUE(viewerSide.Post(endpoint.Window(), event, EventStopped, 0));
    ASSERT_TRUE(WaitUntil([&] { return stopped == 1; }));
    // A viewer that presented reported its own zoom state before these (it posted it while it started), so only the
    // last state is this test's.
    ASSERT_FALSE(zooms.empty());
    EXPECT_EQ(zooms.back(), 1);
    EXPECT_EQ(link.ZoomState(), 1);

    EXPECT_EQ(link.Exit(), ResultOk);
    // Exit's wait turns the event loop, which may already have seen the viewer end (then there is nothing to wait for).
    ASSERT_TRUE(viewer.state() == QProcess::NotRunning || viewer.waitForFinished(30000));
    EXPECT_EQ(link.Start(0, 0, 0, 0, 0, 0), ResultFalse) << "no viewer: Start fails";
}

TEST_F(ViewerLinkTest, AfterTheViewerIsKilledTheNextStartStartsANewOne) {
    MakeViewerActivatable(false);
    ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, ProgramPath("ORVViewer"));
    ASSERT_TRUE(link.ConnectViewer());
    int stopped = 0;
    QObject::connect(&link, &CViewerLink::ViewerStopped, [&] { ++stopped; });
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    ASSERT_TRUE(pid.isValid());
    ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return stopped == 1 && !ServiceHasOwner(); })) << "a viewer that ended has stopped";
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);

    dialog.OnStart();
    EXPECT_TRUE(ServiceHasOwner()) << "Start started a new viewer";
    EXPECT_TRUE(link.HasRemoteObject());
    // Until the viewer has its view it refuses to start; the dialog stays stopped then.
    EXPECT_TRUE(dialog.State() == CORVControlDlg::Stopped || dialog.State() == CORVControlDlg::Presenting);
    link.Exit();
}

// A viewer window by message on a thread of its own: each command message is answered there by the handler. Held as
// the last member of a fake viewer, so that it starts after the fake's state and ends before it.
class ViewerWindowThread {
public:
    explicit ViewerWindowThread(std::function<int64_t(const platform::Message&)> onCommand) {
        QObject::connect(&m_thread, &QThread::started, [this, onCommand = std::move(onCommand)] {
            auto* window = new platform::MessageEndpoint;
            QObject::connect(&m_thread, &QThread::finished, window, [window] { delete window; });
            window->SetHandler(platform::RegisterMessage(CommandMessage), onCommand);
            m_bOwns = window->OwnClass(ViewerWindowClass);
        });
        m_thread.start();
    }
    ~ViewerWindowThread() {
        m_thread.quit();
        m_thread.wait();
    }
    bool Owns() const { return m_bOwns; }

private:
    QThread m_thread;
    std::atomic<bool> m_bOwns{false};
};

// A viewer by message on a thread of its own, which answers every command with 0 and keeps the codes and parameters
// that reached it, in order.
class RecordingViewer {
public:
    bool Owns() const { return m_window.Owns(); }
    std::vector<std::pair<uint32_t, uint32_t>> Take() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_commands, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<uint32_t, uint32_t>> m_commands;
    ViewerWindowThread m_window{[this](const platform::Message& m) -> int64_t {
        const std::lock_guard lock(m_mutex);
        m_commands.push_back({m.wparam, m.lparam});
        return ResultOk;
    }};
};

TEST_F(ViewerLinkTest, AStartWhilePresentingTheSameTargetSendsThePointerStartAndZoomAgain) {
    ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
    const auto monitors = platform::ScreenSource::Current().Monitors();
    ASSERT_GE(monitors.size(), 2u);
    ASSERT_TRUE(CCaptureTarget::Instance().SetMonitors(monitors[0].handle, monitors[1].handle));
    RecordingViewer viewer;
    ASSERT_TRUE(WaitUntil([&] { return viewer.Owns(); }));
    // No bus object (another name): every command takes the channel to the recording viewer.
    CViewerLink link(&endpoint, QDBusConnection::sessionBus(), QStringLiteral("ORVViewer.Nobody"));
    CORVControlDlg dialog(link, ProgramPath("ORVViewer"));
    viewer.Take();

    auto sentByStart = [&](uint32_t nZoomState) {
        return std::vector<std::pair<uint32_t, uint32_t>>{
            {CodeSetPointer, 0}, {CodeStart, 0}, {CodeZoomToBetterView, nZoomState}};
    };
    dialog.OnStart();
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
    // The zoom posted last has arrived once a command sent after it is answered.
    auto received = [&] {
        EXPECT_EQ(link.ReloadOptions(), ResultOk);
        auto commands = viewer.Take();
        if (!commands.empty())
            commands.pop_back();
        return commands;
    };
    EXPECT_EQ(received(), sentByStart(0));

    // The presenter zoomed meanwhile; the full screen is presented already and is started again.
    link.SetZoomState(2);
    dialog.OnStart();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_EQ(received(), sentByStart(2));
}

// What a fake viewer shows the audience: nothing (stopped), the live screen (a Start taken) or a held picture (a Pause
// taken while live).
enum class Audience { Dark, Live, Held };

Audience AfterCommand(Audience now, uint32_t nCode) {
    if (nCode == CodeStart)
        return Audience::Live;
    if (nCode == CodeStop)
        return Audience::Dark;
    if (nCode == CodePause && now == Audience::Live)
        return Audience::Held;
    return now;
}

// A program that owns the viewer's bus name, with a bus connection and a thread of its own, as another program would.
// It answers the class factory's CreateInstance or not; it answers the object's methods at once, never, or one call
// of one of them late, and may send the object's Stopped signal a while after that one arrived; it can give its
// name up. It keeps the methods that reached it and notes one that came while another was still unanswered, and
// what it shows the audience.
class FakeBusViewer {
public:
    struct Behaviour {
        bool bAnswerCreate = true;
        bool bAnswerMethods = true;
        QString lateMethod{}; // its call number lateCall answered after lateBy, the other calls at once
        int lateCall = 1;
        std::chrono::milliseconds lateBy{0};
        std::chrono::milliseconds stoppedAfter{-1}; // the late method sends Stopped after this, when not negative
        // The late method holds the fake's thread meanwhile, as a viewer busy on its own: what comes after it waits.
        bool bBusyWhileLate = false;
    };

    explicit FakeBusViewer(const Behaviour& behaviour)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName)) {
        m_object.behaviour = behaviour;
        m_object.pConnection = &m_connection;
        m_object.moveToThread(&m_thread);
        m_thread.start();
        m_connection.registerVirtualObject(QLatin1String(ViewerBus::ObjectPath), &m_object, QDBusConnection::SubPath);
        m_bOwns = m_connection.registerService(kService);
    }
    ~FakeBusViewer() {
        m_connection.unregisterService(kService);
        m_connection.unregisterObject(QLatin1String(ViewerBus::ObjectPath), QDBusConnection::UnregisterTree);
        m_thread.quit();
        m_thread.wait();
        QDBusConnection::disconnectFromBus(kConnectionName);
    }
    bool Owns() const { return m_bOwns; }
    int Calls() const { return m_object.nCalls; }
    std::vector<std::string> Methods() {
        const std::lock_guard lock(m_object.mutex);
        return m_object.methods;
    }
    bool Overlapped() const { return m_object.bOverlapped; }
    bool Presenting() const { return m_object.audience == Audience::Live; }
    Audience Shows() const { return m_object.audience; }
    bool LateAnswered() const { return m_object.bLateAnswered; }
    void GiveUpName() { m_connection.unregisterService(kService); }
    void SendStopped() { m_object.SendStopped(); }

private:
    static constexpr char kConnectionName[] = "orv-fake-bus-viewer";
    static inline const QString kObject = QLatin1String(ViewerBus::ObjectPath) + QLatin1String("/1");
    struct Object : QDBusVirtualObject {
        Behaviour behaviour;
        QDBusConnection* pConnection = nullptr;
        std::atomic<int> nCalls{0};
        std::atomic<int> nUnanswered{0};
        std::atomic<bool> bOverlapped{false};
        std::atomic<Audience> audience{Audience::Dark};
        std::atomic<bool> bLateAnswered{false};
        int nLateMethodCalls = 0; // the fake's thread only
        std::mutex mutex;
        std::vector<std::string> methods;

        void SendStopped() {
            pConnection->send(QDBusMessage::createSignal(kObject, QLatin1String(ViewerBus::InterfaceName),
                                                         QStringLiteral("Stopped")));
        }
        QString introspect(const QString&) const override { return QString(); }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
            ++nCalls;
            // On the fake's thread, whose event loop runs while a late answer waits.
            if (message.member() == QLatin1String("CreateInstance")) {
                if (behaviour.bAnswerCreate)
                    pConnection->send(message.createReply(QVariant::fromValue(QDBusObjectPath(kObject))));
                return true;
            }
            if (nUnanswered > 0)
                bOverlapped = true;
            {
                const std::lock_guard lock(mutex);
                methods.push_back(message.member().toStdString());
            }
            if (!behaviour.bAnswerMethods)
                return true; // held, never answered
            const QDBusMessage reply = message.createReply(QVariant(int(ResultOk)));
            const QString member = message.member();
            audience = AfterCommand(audience, member == QLatin1String("Start")   ? CodeStart
                                              : member == QLatin1String("Stop")  ? CodeStop
                                              : member == QLatin1String("Pause") ? CodePause
                                                                                 : CodeExit);
            if (member != behaviour.lateMethod || ++nLateMethodCalls != behaviour.lateCall) {
                pConnection->send(reply);
                return true;
            }
            if (behaviour.bBusyWhileLate) {
                std::this_thread::sleep_for(behaviour.lateBy);
                pConnection->send(reply);
                bLateAnswered = true;
                return true;
            }
            ++nUnanswered;
            if (behaviour.stoppedAfter.count() >= 0)
                QTimer::singleShot(behaviour.stoppedAfter, [this] { SendStopped(); });
            QTimer::singleShot(behaviour.lateBy, [this, reply] {
                --nUnanswered;
                pConnection->send(reply);
                bLateAnswered = true;
            });
            return true;
        }
    };
    QThread m_thread;
    Object m_object;
    QDBusConnection m_connection;
    bool m_bOwns = false;
};

// The longest time the event loop of this thread did not turn: a thread of its own posts it a call every 20 ms. (A
// timer would not do: a command to the viewer holds the timers until it has ended.)
class LoopGaps {
public:
    LoopGaps() {
        m_clock.start();
        m_poster = std::thread([this] {
            while (!m_bStop) {
                QMetaObject::invokeMethod(
                    &m_receiver, [this] { Tick(); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~LoopGaps() {
        m_bStop = true;
        m_poster.join();
    }
    qint64 LongestMs() {
        Tick();
        return m_nLongest;
    }

private:
    void Tick() {
        const qint64 now = m_clock.elapsed();
        m_nLongest = std::max(m_nLongest, now - m_nLast);
        m_nLast = now;
    }
    QObject m_receiver;
    QElapsedTimer m_clock;
    qint64 m_nLast = 0;
    qint64 m_nLongest = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_poster;
};

// A viewer window that takes the command messages and answers none until it is let go: its thread stands in the
// first command's handling meanwhile. It keeps the codes that reached it.
class StuckViewerWindow {
public:
    ~StuckViewerWindow() { LetGo(); }
    bool Owns() const { return m_window.Owns(); }
    void LetGo() {
        const std::lock_guard lock(m_mutex);
        m_bLetGo = true;
        m_letGoChanged.notify_all();
    }
    std::vector<uint32_t> Codes() {
        const std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_letGoChanged;
    bool m_bLetGo = false;
    std::vector<uint32_t> m_codes;
    ViewerWindowThread m_window{[this](const platform::Message& m) {
        std::unique_lock lock(m_mutex);
        m_codes.push_back(m.wparam);
        m_letGoChanged.wait(lock, [this] { return m_bLetGo; });
        return int64_t{ResultOk};
    }};
};

// A viewer by message on a thread of its own that answers every command at once with 0, except one: the call number
// nSlowCall of the slow code, in which it stands for a while before it runs it and answers. It keeps what it shows
// the audience and the codes that reached it.
class SlowViewerWindow {
public:
    SlowViewerWindow(uint32_t nSlowCode, int nSlowCall, std::chrono::milliseconds takes)
        : m_nSlowCode(nSlowCode), m_nSlowCall(nSlowCall), m_takes(takes) {}
    bool Owns() const { return m_window.Owns(); }
    bool Presenting() const { return m_audience == Audience::Live; }
    Audience Shows() const { return m_audience; }
    bool SlowAnswered() const { return m_bSlowAnswered; }
    std::vector<uint32_t> Codes() {
        const std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    const uint32_t m_nSlowCode;
    const int m_nSlowCall;
    const std::chrono::milliseconds m_takes;
    std::atomic<Audience> m_audience{Audience::Dark};
    std::atomic<bool> m_bSlowAnswered{false};
    int m_nSlowCodeCalls = 0; // the window's thread only
    std::mutex m_mutex;
    std::vector<uint32_t> m_codes;
    ViewerWindowThread m_window{[this](const platform::Message& m) {
        {
            const std::lock_guard lock(m_mutex);
            m_codes.push_back(m.wparam);
        }
        const bool bSlow = m.wparam == m_nSlowCode && ++m_nSlowCodeCalls == m_nSlowCall;
        if (bSlow)
            std::this_thread::sleep_for(m_takes);
        m_audience = AfterCommand(m_audience, m.wparam);
        if (bSlow)
            m_bSlowAnswered = true; // answered when the handler returns, right after this
        return int64_t{ResultOk};
    }};
};

class ViewerWaitTest : public ViewerLinkTest {
protected:
    void SetUp() override {
        ViewerLinkTest::SetUp();
        ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        ASSERT_TRUE(CCaptureTarget::Instance().SetMonitors(monitors[0].handle, monitors[1].handle));
    }
};

TEST_F(ViewerWaitTest, APeerThatNeverAnswersCountsAsRefusingTheBusAndTheWindowKeepsAnswering) {
    // The viewer by message: its bus name is held by a peer that answers nothing, not even CreateInstance.
    RecordingViewer viewer;
    ASSERT_TRUE(WaitUntil([&] { return viewer.Owns(); }));
    FakeBusViewer peer({.bAnswerCreate = false, .bAnswerMethods = false});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    link.SetCallTimeout(std::chrono::milliseconds(3000));
    CORVControlDlg dialog(link, QString());
    viewer.Take();

    LoopGaps gaps;
    // The start-up's link, then Start (the hot key's command): the silent peer is given up and the channel reaches the
    // viewer. The loop turns all the while.
    EXPECT_TRUE(link.ConnectOrStartViewer(QString()));
    dialog.OnStart();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_FALSE(link.HasRemoteObject());
    const auto received = viewer.Take();
    EXPECT_TRUE(std::count(received.begin(), received.end(), std::pair<uint32_t, uint32_t>{CodeStart, 0}) == 1)
        << "Start reached the viewer over the channel";
    EXPECT_LT(gaps.LongestMs(), 2000) << "the event loop stood still";

    // The peer is not asked again while it holds the name: the next command takes the channel at once.
    const int calls = peer.Calls();
    EXPECT_FALSE(link.ConnectViewer());
    EXPECT_EQ(link.Pause(), ResultOk);
    EXPECT_EQ(peer.Calls(), calls);
    dialog.OnStop();
}

TEST_F(ViewerWaitTest, AViewerBusyPastTheTimeoutIsAskedOnceAndStillHeard) {
    // The viewer by message waits beside it: a command must not reach it a second time.
    RecordingViewer viewer;
    ASSERT_TRUE(WaitUntil([&] { return viewer.Owns(); }));
    FakeBusViewer peer({.lateMethod = QStringLiteral("Zoomin"), .lateBy = std::chrono::milliseconds(4000)});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    link.SetCallTimeout(std::chrono::milliseconds(2500));
    ASSERT_TRUE(link.ConnectViewer());
    int stopped = 0;
    QObject::connect(&link, &CViewerLink::ViewerStopped, [&] { ++stopped; });
    viewer.Take();

    LoopGaps gaps;
    EXPECT_EQ(link.Zoomin(), ResultFalse) << "no answer in time";
    EXPECT_LT(gaps.LongestMs(), 2000) << "the event loop stood still";
    EXPECT_TRUE(link.HasRemoteObject()) << "a busy viewer stays linked";
    EXPECT_TRUE(viewer.Take().empty()) << "the command was sent again over the channel";
    // The next command goes over the bus, and the busy viewer's own stop is heard.
    EXPECT_EQ(link.Pause(), ResultOk);
    EXPECT_EQ(peer.Methods(), (std::vector<std::string>{"Zoomin", "Pause"}));
    EXPECT_TRUE(viewer.Take().empty());
    // A Stopped signal of the same object: the busy viewer's own.
    peer.SendStopped();
    EXPECT_TRUE(WaitUntil([&] { return stopped == 1; }));
}

TEST_F(ViewerWaitTest, TimersQueuedCallsAndSignalsDuringACommandRunAfterItOnceEach) {
    // The viewer answers Zoomin after 1.5 s and sends Stopped 0.3 s into that wait.
    FakeBusViewer peer({.lateMethod = QStringLiteral("Zoomin"),
                        .lateBy = std::chrono::milliseconds(1500),
                        .stoppedAfter = std::chrono::milliseconds(300)});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, QString());
    ASSERT_TRUE(link.ConnectViewer());
    int stopped = 0;
    QObject::connect(&link, &CViewerLink::ViewerStopped, [&] { ++stopped; });

    bool bInCommand = true;
    int timerRuns = 0;
    QTimer::singleShot(200, [&] {
        ++timerRuns;
        EXPECT_FALSE(bInCommand) << "a timer ran inside the command";
    });
    // The Start a window pick posts.
    QTimer::singleShot(0, &dialog, [&] { dialog.OnStart(); });
    EXPECT_EQ(link.Zoomin(), ResultOk);
    bInCommand = false;
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(peer.Methods(), std::vector<std::string>{"Zoomin"});

    // After it: the Start (pointer, Start, zoom), then the viewer's stop, which the dialog answers with Stop.
    ASSERT_TRUE(WaitUntil([&] { return timerRuns == 1 && stopped == 1 && dialog.State() == CORVControlDlg::Stopped; }));
    EXPECT_TRUE(WaitUntil([&] { return peer.Methods().size() >= 5; }));
    EXPECT_EQ(peer.Methods(), (std::vector<std::string>{"Zoomin", "SetPointer", "Start", "ZoomToBetterView", "Stop"}));
    EXPECT_FALSE(peer.Overlapped()) << "a call reached the viewer while another was unanswered";
    // Once each.
    QElapsedTimer settle;
    settle.start();
    WaitUntil([&] { return settle.elapsed() > 300; });
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(peer.Methods().size(), 5u);
}

TEST_F(ViewerWaitTest, AViewerThatStopsWhilePauseWaitsLeavesTheControllerStopped) {
    // The viewer sends Stopped as the Pause reaches it and answers the Pause a little later: the stop is heard right
    // after the command, in the pause's wait that follows it.
    FakeBusViewer peer({.lateMethod = QStringLiteral("Pause"),
                        .lateBy = std::chrono::milliseconds(300),
                        .stoppedAfter = std::chrono::milliseconds(0)});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, QString());
    ASSERT_TRUE(link.ConnectViewer());
    int stopped = 0;
    QObject::connect(&link, &CViewerLink::ViewerStopped, [&] { ++stopped; });
    dialog.OnStart();
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);

    dialog.OnPause();
    EXPECT_EQ(stopped, 1) << "the viewer's stop was not heard within the pause";
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped) << "the controller says paused, the viewer has stopped";
    EXPECT_EQ(peer.Shows(), Audience::Dark);
    // The start/pause key starts again.
    dialog.OnHotKey(1);
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_TRUE(WaitUntil([&] { return peer.Presenting(); }));
    dialog.OnStop();
}

TEST_F(ViewerWaitTest, AViewerWhoseBusNameWentIsSentNoStop) {
    // Its window stays and never answers, as a viewer's that is ending.
    StuckViewerWindow window;
    ASSERT_TRUE(WaitUntil([&] { return window.Owns(); }));
    FakeBusViewer peer({});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    CORVControlDlg dialog(link, QString());
    ASSERT_TRUE(link.ConnectViewer());
    dialog.OnStart();
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);

    LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    peer.GiveUpName();
    ASSERT_TRUE(WaitUntil([&] { return dialog.State() == CORVControlDlg::Stopped; }));
    EXPECT_LT(clock.elapsed(), 2000) << "stopped at once";
    EXPECT_LT(gaps.LongestMs(), 2000) << "the event loop stood still";
    EXPECT_FALSE(link.HasLink()) << "the ending viewer's window counts as gone";
    EXPECT_TRUE(window.Codes().empty()) << "a command was sent to the ending viewer's window";
}

TEST_F(ViewerWaitTest, AChannelPeerThatNeverAnswersCountsAsGoneUntilItAnswers) {
    StuckViewerWindow window;
    ASSERT_TRUE(WaitUntil([&] { return window.Owns(); }));
    // No bus object (another name): every command takes the channel.
    CViewerLink link(&endpoint, QDBusConnection::sessionBus(), QStringLiteral("ORVViewer.Nobody"));
    link.Channel().SetSendTimeout(std::chrono::milliseconds(2500));
    CORVControlDlg dialog(link, QString());
    std::vector<unsigned> messages;
    QObject::connect(&dialog, &CORVControlDlg::MessageShown, [&](unsigned nId) { messages.push_back(nId); });

    LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    dialog.OnStart();
    EXPECT_LT(gaps.LongestMs(), 2000) << "the event loop stood still";
    // The pointer settings found no answer; Start then found no viewer and did not wait again.
    EXPECT_LT(clock.elapsed(), 5000) << "Start waited for the peer twice";
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    EXPECT_EQ(messages, std::vector<unsigned>{2011});
    EXPECT_FALSE(link.HasLink());

    // It answers late after all: it counts again, and only the first command had reached it.
    window.LetGo();
    ASSERT_TRUE(WaitUntil([&] { return link.HasLink(); }));
    EXPECT_EQ(link.ReloadOptions(), ResultOk);
    EXPECT_EQ(window.Codes(), (std::vector<uint32_t>{CodeSetPointer, CodeReloadOptions}));
}

// The two ways to the viewer whose command is answered late.
enum class Transport { Bus, Channel };

// A fake viewer, over the bus or by message, that answers the call nCall of one command after the time, and the link
// to it, whose commands time out after 2 s. The viewer is busy meanwhile: what comes after that command waits.
class LateViewer {
public:
    LateViewer(Transport transport, platform::MessageEndpoint& endpoint, uint32_t nCode, int nCall,
               std::chrono::milliseconds late) {
        if (transport == Transport::Bus) {
            m_bus.emplace(FakeBusViewer::Behaviour{
                .lateMethod = MethodName(nCode), .lateCall = nCall, .lateBy = late, .bBusyWhileLate = true});
            m_pLink = std::make_unique<CViewerLink>(&endpoint, QDBusConnection::sessionBus());
            m_bReady = m_bus->Owns() && m_pLink->ConnectViewer();
        } else {
            m_window.emplace(nCode, nCall, late);
            // No bus object (another name): every command takes the channel.
            m_pLink = std::make_unique<CViewerLink>(&endpoint, QDBusConnection::sessionBus(),
                                                    QStringLiteral("ORVViewer.Nobody"));
            m_bReady = WaitUntil([&] { return m_window->Owns(); });
        }
        m_pLink->SetCallTimeout(std::chrono::milliseconds(2000));
        m_pLink->Channel().SetSendTimeout(std::chrono::milliseconds(2000));
    }
    bool Ready() const { return m_bReady; }
    CViewerLink& Link() { return *m_pLink; }
    Audience Shows() const { return m_bus ? m_bus->Shows() : m_window->Shows(); }
    // The late command has been answered, and the link has heard it.
    bool CaughtUp() { return m_bus ? m_bus->LateAnswered() : m_window->SlowAnswered() && m_pLink->HasLink(); }
    // Whether a Stop reached the viewer after a Start.
    bool StoppedAfterStart() {
        std::vector<uint32_t> codes;
        if (m_bus) {
            for (const std::string& method : m_bus->Methods())
                codes.push_back(method == "Start" ? CodeStart : method == "Stop" ? CodeStop : CodeExit);
        } else {
            codes = m_window->Codes();
        }
        const auto start = std::find(codes.begin(), codes.end(), uint32_t{CodeStart});
        return std::find(start, codes.end(), uint32_t{CodeStop}) != codes.end();
    }

private:
    static QString MethodName(uint32_t nCode) {
        return nCode == CodeStart  ? QStringLiteral("Start")
               : nCode == CodeStop ? QStringLiteral("Stop")
                                   : QStringLiteral("Pause");
    }
    std::optional<FakeBusViewer> m_bus;
    std::optional<SlowViewerWindow> m_window;
    std::unique_ptr<CViewerLink> m_pLink; // ends before the fake
    bool m_bReady = false;
};

class LateStartTest : public ViewerWaitTest, public ::testing::WithParamInterface<Transport> {};

TEST_P(LateStartTest, AStartAnsweredAfterTheTimeoutIsStoppedWhenTheViewerRunsItAndTheNextStartPresents) {
    LateViewer viewer(GetParam(), endpoint, CodeStart, 1, std::chrono::milliseconds(6000));
    ASSERT_TRUE(viewer.Ready());
    auto presenting = [&] { return viewer.Shows() == Audience::Live; };
    CORVControlDlg dialog(viewer.Link(), QString());
    std::vector<unsigned> messages;
    QObject::connect(&dialog, &CORVControlDlg::MessageShown, [&](unsigned nId) { messages.push_back(nId); });

    dialog.OnStart();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    EXPECT_EQ(messages, std::vector<unsigned>{2011});
    // The viewer catches up and runs the Start: the audience does not go on seeing the screen of a controller that
    // says it is stopped.
    EXPECT_TRUE(WaitUntil([&] { return viewer.StoppedAfterStart() && !presenting(); }, 20000))
        << "the viewer presents while the controller is stopped";
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);

    // The viewer answers again: the next Start presents, the Stop after it stops.
    ASSERT_TRUE(WaitUntil([&] { return viewer.Link().HasLink(); }));
    dialog.OnStart();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_TRUE(WaitUntil([&] { return presenting(); }));
    dialog.OnStop();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    EXPECT_TRUE(WaitUntil([&] { return !presenting(); }));
    EXPECT_EQ(messages, std::vector<unsigned>{2011});
}

INSTANTIATE_TEST_SUITE_P(BothWays, LateStartTest, ::testing::Values(Transport::Bus, Transport::Channel),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             return info.param == Transport::Bus ? "Bus" : "Channel";
                         });

// A command the viewer answers after the timeout, from the state the controller is in before it: the controller ends
// as the audience sees the viewer once it has caught up, and the next press of the start/pause key presents again.
struct LateCommand {
    const char* name;
    uint32_t nCode;
    int nCall;                      // the call of that command that is answered late (1 the first)
    std::vector<uint32_t> before;   // the presses before it, each answered at once: CodeStart, CodePause
    int nControllerAfter;           // the controller's state after the late command
    Audience audienceAfter;         // what the viewer shows once it has caught up
    std::vector<unsigned> messages; // the messages shown
};

std::ostream& operator<<(std::ostream& out, const LateCommand& command) {
    return out << command.name;
}

class LateCommandTest : public ViewerWaitTest,
                        public ::testing::WithParamInterface<std::tuple<LateCommand, Transport>> {};

TEST_P(LateCommandTest, TheControllerEndsAsTheAudienceSeesTheViewerThatCaughtUp) {
    const auto& [command, transport] = GetParam();
    LateViewer viewer(transport, endpoint, command.nCode, command.nCall, std::chrono::milliseconds(4500));
    ASSERT_TRUE(viewer.Ready());
    CORVControlDlg dialog(viewer.Link(), QString());
    std::vector<unsigned> messages;
    QObject::connect(&dialog, &CORVControlDlg::MessageShown, [&](unsigned nId) { messages.push_back(nId); });

    auto press = [&](uint32_t nCode) {
        if (nCode == CodeStart)
            dialog.OnStart();
        else if (nCode == CodePause)
            dialog.OnPause();
        else
            dialog.OnStop();
    };
    for (const uint32_t nCode : command.before)
        press(nCode);
    ASSERT_TRUE(messages.empty()) << "a command before the late one failed";

    press(command.nCode);
    EXPECT_EQ(dialog.State(), command.nControllerAfter) << "as the command returned";
    EXPECT_EQ(messages, command.messages);
    // The viewer catches up and runs the command, and what was sent behind it.
    ASSERT_TRUE(WaitUntil([&] { return viewer.CaughtUp() && viewer.Shows() == command.audienceAfter; }, 20000))
        << "the audience does not see what the controller says";
    QElapsedTimer settle;
    settle.start();
    WaitUntil([&] { return settle.elapsed() > 500; });
    EXPECT_EQ(viewer.Shows(), command.audienceAfter);
    EXPECT_EQ(dialog.State(), command.nControllerAfter);

    // The next press of the start/pause key presents again.
    dialog.OnHotKey(1);
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_TRUE(WaitUntil([&] { return viewer.Shows() == Audience::Live; }));
    dialog.OnStop();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    EXPECT_EQ(messages, command.messages);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, LateCommandTest,
    ::testing::Combine(
        ::testing::Values(LateCommand{"StartFromPaused",
                                      CodeStart,
                                      2,
                                      {CodeStart, CodePause},
                                      CORVControlDlg::Stopped,
                                      Audience::Dark,
                                      {2011}},
                          LateCommand{"Stop", CodeStop, 1, {CodeStart}, CORVControlDlg::Stopped, Audience::Dark, {}},
                          LateCommand{"Pause", CodePause, 1, {CodeStart}, CORVControlDlg::Paused, Audience::Held, {}}),
        ::testing::Values(Transport::Bus, Transport::Channel)),
    [](const ::testing::TestParamInfo<std::tuple<LateCommand, Transport>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Transport::Bus ? "OverTheBus" : "OverTheChannel");
    });

// A display change while Start waits for a busy viewer sends the monitors from inside that wait; the late Start is
// stopped again, and Start and Stop work as before afterwards.
TEST_F(ViewerWaitTest, AfterTheMonitorsMovedWhileAStartWaitedStopAndStartPresent) {
    FakeBusViewer peer(
        {.lateMethod = QStringLiteral("Start"), .lateBy = std::chrono::milliseconds(4000), .bBusyWhileLate = true});
    ASSERT_TRUE(peer.Owns());
    CViewerLink link(&endpoint, QDBusConnection::sessionBus());
    link.SetCallTimeout(std::chrono::milliseconds(2000));
    ASSERT_TRUE(link.ConnectViewer());
    CORVControlDlg dialog(link, QString());
    // The audience monitor goes below the presenting one while Start waits for the busy viewer, and back after.
    struct PlaceBack {
        ~PlaceBack() { QProcess::execute("xrandr", {"--output", "DUMMY1", "--right-of", "DUMMY0"}); }
    } placeBack;
    int moves = 0;
    for (QScreen* screen : QGuiApplication::screens())
        QObject::connect(screen, &QScreen::geometryChanged, &dialog, [&moves] { ++moves; });
    std::thread mover([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system("xrandr --output DUMMY1 --below DUMMY0");
    });
    dialog.OnStart();
    mover.join();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    ASSERT_TRUE(WaitUntil([&] { return moves > 0; })) << "no display change reached the controller";
    auto received = [&](const char* szMethod) {
        const auto methods = peer.Methods();
        return std::find(methods.begin(), methods.end(), szMethod) != methods.end();
    };
    ASSERT_TRUE(WaitUntil([&] { return received("Start") && !peer.Presenting(); }, 20000));
    EXPECT_TRUE(received("SwitchtoMonitor")) << "the moved monitors did not reach the viewer";

    for (int round = 0; round < 2; ++round) {
        dialog.OnStart();
        EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting) << "round " << round;
        EXPECT_TRUE(WaitUntil([&] { return peer.Presenting(); }, 20000)) << "round " << round;
        dialog.OnStop();
        EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped) << "round " << round;
    }
}

// A window that owns the controller's class but answers the ping with another value is not taken for a controller.
TEST(InstancePing, AnOwnerThatAnswersAnotherValueIsSkipped) {
    for (const bool bRightAnswer : {false, true}) {
        std::atomic<platform::WindowId> window{0};
        std::atomic<int> shows{0};
        QThread thread;
        QObject::connect(&thread, &QThread::started, [&] {
            auto* owner = new platform::MessageEndpoint;
            QObject::connect(&thread, &QThread::finished, owner, [owner] { delete owner; });
            const platform::MessageId ping = platform::RegisterMessage(CORVControlApp::PingMessage);
            owner->SetHandler(ping, [&, ping, bRightAnswer](const platform::Message& m) -> int64_t {
                if (m.wparam == CORVControlApp::ShowMainPaneCommand)
                    ++shows;
                return bRightAnswer ? ping : ping + 1;
            });
            owner->OwnClass(ControllerWindowClass);
            window = owner->Window();
        });
        thread.start();
        ASSERT_TRUE(WaitUntil([&] { return window != 0 && platform::FindWindowByClass(ControllerWindowClass); }));
        EXPECT_EQ(CORVControlApp::PingRunningInstance(std::chrono::milliseconds(5000)), bRightAnswer);
        if (bRightAnswer)
            EXPECT_TRUE(WaitUntil([&] { return shows == 1; }));
        else
            EXPECT_EQ(shows, 0);
        thread.quit();
        thread.wait();
    }
}

// The controller's main dialogs that are viewable.
int ViewableControllerWindows() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int count = static_cast<int>(ControllerDialogWindows(c).size());
    xcb_disconnect(c);
    return count;
}

TEST_F(ViewerLinkTest, TheControllerStartsTheViewerAndASecondStartShowsTheFirstAndEnds) {
    // The first controller starts hidden.
    CCoreAssist& core = CCoreAssist::GetInstance();
    ASSERT_TRUE(core.bInitialize());
    core.GetOptions().m_bShowMainWindow = 0;
    ASSERT_TRUE(core.SaveOptions(true));

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(ProgramPath("ORVControl"), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    ASSERT_TRUE(WaitUntil([&] { return platform::FindWindowByClass(ControllerWindowClass) != 0; }, 60000));
    EXPECT_TRUE(WaitUntil([] { return ServiceHasOwner() && platform::FindWindowByClass(ViewerWindowClass); }, 60000))
        << "the controller started the viewer";
    ASSERT_TRUE(WaitUntil([&] { return CatchesSignal(first.processId(), SIGTERM); }, 60000));
    EXPECT_EQ(ViewableControllerWindows(), 0);

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(ProgramPath("ORVControl"), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([] { return ViewableControllerWindows() == 1; })) << "the first controller shows itself";

    // A quit signal ends the first through its normal end, which ends the viewer too.
    Terminate(first);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([] { return !ServiceHasOwner(); }));
}

} // namespace
