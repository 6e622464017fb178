// The remote-control server of the session bus with the viewer's commands on a recording target, in this process,
// and its clients as processes of their own: the calls reach the commands; the events go to the newest object's
// client only, and by message to the controller's window once that object's client has left; a client that is killed
// takes its object with it, and the last object's release is announced; the client whose Start is in effect leaving
// is announced too, and nobody else's. A client that creates objects in a loop gets its own share only, a process
// that opens many connections its process's share only, and the others still get theirs up to the total.
#include "FakeViewerCommandTarget.h"
#include "RemoteClientProcess.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "shared/ViewerCommandBlocks.h"
#include "viewer/CControllerNotifier.h"
#include "viewer/CORVVControl.h"
#include "viewer/CRemoteControlServer.h"
#include "viewer/CViewerCommands.h"
#include "viewer/CViewerEvents.h"

#include <QDBusConnection>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::RemoteClientProcess;
using test::WaitUntil;

class RemoteControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(connection.isConnected()) << "no session bus";
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        ASSERT_TRUE(captureTarget.SetMonitors(monitors[0].handle, monitors[1].handle));
        ASSERT_TRUE(server.Register(service));
        server.SetObjectCreatedHandler([this](CORVVControl* pObject) { events.SetControlObject(pObject); });
        QObject::connect(&server, &CRemoteControlServer::LastObjectReleased, [this] { ++lastReleased; });
        QObject::connect(&server, &CRemoteControlServer::PresenterLeft, [this] { ++presenterLeft; });
        // As the viewer has it: a Start taken by either path ends the bus presenter's, before its own is noted.
        commands.SetStartTakenHandler([this] { server.ForgetPresenter(); });

        ASSERT_TRUE(controller.OwnClass(ViewerChannel::ControllerWindowClass));
        controller.SetHandler(platform::RegisterMessage(ViewerChannel::EventMessage),
                              [this](const platform::Message& m) {
                                  eventMessages.push_back({m.wparam, m.lparam});
                                  return 0;
                              });
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(connectionName); }

    const QString connectionName = QStringLiteral("remote-control-server");
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    const QString service = QStringLiteral("ORVViewer.Test.p%1").arg(QCoreApplication::applicationPid());
    test::FakeViewerCommandTarget target;
    CCaptureTarget captureTarget;
    COptions options;
    QTemporaryDir dataFolder;
    CViewerCommands commands{target, captureTarget, options, dataFolder.path()};
    CRemoteControlServer server{commands, connection};
    platform::MessageEndpoint viewerEndpoint;
    platform::MessageEndpoint controller;
    CControllerNotifier notifier{&viewerEndpoint};
    CViewerEvents events{&notifier};
    std::vector<std::pair<uint32_t, uint32_t>> eventMessages;
    int lastReleased = 0;
    int presenterLeft = 0;
};

TEST_F(RemoteControlTest, TheNewestClientGetsTheEventsAndTheMessageTakesOverWhenItLeaves) {
    // Before any object: events go by message.
    events.FireZoomChanged(1, 100);
    ASSERT_TRUE(WaitUntil([&] { return eventMessages.size() == 1; }));
    EXPECT_EQ(eventMessages[0], std::make_pair(15u, 0x00640001u));

    RemoteClientProcess first(service, {"Start", "Pause", "Stop"});
    ASSERT_TRUE(first.WaitForLine("ready")) << first.Lines().join('\n').toStdString();
    EXPECT_TRUE(first.Lines().contains("reply Start 0")) << first.Lines().join(" / ").toStdString();
    EXPECT_TRUE(first.Lines().contains("reply Pause 0"));
    EXPECT_TRUE(first.Lines().contains("reply Stop 0"));
    EXPECT_EQ(target.calls, QStringList({"StartPresenting", "PausePresenting", "StopPresenting(0)"}));
    EXPECT_EQ(captureTarget.GetArea(), platform::Rect(100, 100, 500, 400));

    events.FireZoomChanged(2, 250);
    events.FireStopped();
    ASSERT_TRUE(first.WaitForLine("Stopped"));
    EXPECT_TRUE(first.Lines().contains("ZoomChanged 2 250"));

    RemoteClientProcess second(service, {});
    ASSERT_TRUE(second.WaitForLine("ready"));
    EXPECT_NE(second.ObjectPath(), first.ObjectPath());
    EXPECT_EQ(server.GetObjectCount(), 2);
    events.FireZoomChanged(0, 100);
    ASSERT_TRUE(second.WaitForLine("ZoomChanged 0 100"));
    first.CloseInput(); // its last lines come out as it leaves
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_FALSE(first.Lines().contains("ZoomChanged 0 100"));
    EXPECT_EQ(eventMessages.size(), 1u) << "no message while an object is linked";
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 1; }));
    EXPECT_NE(events.GetControlObject(), nullptr) << "the first client leaving leaves the second's link";
    EXPECT_EQ(lastReleased, 0);

    // The newest object's client is killed: its object goes, and with it the last one.
    second.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 0; }));
    EXPECT_EQ(events.GetControlObject(), nullptr);
    EXPECT_EQ(lastReleased, 1);
    events.FireStopped();
    ASSERT_TRUE(WaitUntil([&] { return eventMessages.size() == 2; }));
    EXPECT_EQ(eventMessages[1], std::make_pair(14u, 0u));
}

TEST_F(RemoteControlTest, AnOlderObjectDoesNotTakeTheLinkBack) {
    RemoteClientProcess first(service, {});
    ASSERT_TRUE(first.WaitForLine("ready"));
    RemoteClientProcess second(service, {});
    ASSERT_TRUE(second.WaitForLine("ready"));
    second.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 1; }));
    events.FireStopped();
    ASSERT_TRUE(WaitUntil([&] { return eventMessages.size() == 1; }));
    EXPECT_EQ(eventMessages[0], std::make_pair(14u, 0u));
    first.CloseInput();
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_FALSE(first.Lines().contains("Stopped"));
}

TEST_F(RemoteControlTest, AClientCreatingObjectsInALoopLeavesTheOthersTheirs) {
    constexpr int kShare = CRemoteControlServer::MaxObjectsPerClient;
    RemoteClientProcess flooder(service, QStringList(300, QStringLiteral("CreateInstance")));
    ASSERT_TRUE(flooder.WaitForLine("ready", 120000)) << flooder.Lines().join(" / ").toStdString();
    const QStringList lines = flooder.Lines();
    // Its first object came before the loop.
    EXPECT_EQ(lines.filter(QRegularExpression("^reply CreateInstance /ORVVControl/\\d+$")).size(), kShare - 1);
    EXPECT_EQ(lines.filter("error CreateInstance org.freedesktop.DBus.Error.LimitsExceeded").size(), 300 - (kShare - 1));
    EXPECT_EQ(server.GetObjectCount(), kShare);

    // The controller still links its object and commands the viewer.
    RemoteClientProcess controllerClient(service, {"Stop"});
    ASSERT_TRUE(controllerClient.WaitForLine("ready")) << controllerClient.Lines().join(" / ").toStdString();
    EXPECT_FALSE(controllerClient.ObjectPath().isEmpty());
    EXPECT_TRUE(controllerClient.Lines().contains("reply Stop 0"));
    EXPECT_EQ(server.GetObjectCount(), kShare + 1);

    // The flooder leaving frees its share.
    flooder.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 1; }));
    RemoteClientProcess again(service, QStringList(kShare - 1, QStringLiteral("CreateInstance")));
    ASSERT_TRUE(again.WaitForLine("ready"));
    EXPECT_TRUE(again.Lines().filter("error CreateInstance").isEmpty()) << again.Lines().join(" / ").toStdString();
}

TEST_F(RemoteControlTest, TheTotalOfAllClientsStaysBounded) {
    constexpr int kShare = CRemoteControlServer::MaxObjectsPerClient;
    std::vector<std::unique_ptr<RemoteClientProcess>> clients;
    for (int i = 0; i < CRemoteControlServer::MaxObjects / kShare; ++i) {
        clients.push_back(
            std::make_unique<RemoteClientProcess>(service, QStringList(kShare - 1, QStringLiteral("CreateInstance"))));
        ASSERT_TRUE(clients.back()->WaitForLine("ready", 60000));
    }
    ASSERT_EQ(server.GetObjectCount(), CRemoteControlServer::MaxObjects);
    RemoteClientProcess refused(service, {});
    EXPECT_TRUE(refused.WaitForLine("error CreateInstance org.freedesktop.DBus.Error.LimitsExceeded"))
        << refused.Lines().join(" / ").toStdString();
    EXPECT_EQ(server.GetObjectCount(), CRemoteControlServer::MaxObjects);
}

} // namespace

namespace {

TEST_F(RemoteControlTest, OnlyTheClientWhoseStartIsInEffectLeavingIsAnnounced) {
    RemoteClientProcess holder(service, {});
    ASSERT_TRUE(holder.WaitForLine("ready"));
    RemoteClientProcess first(service, {"Start"});
    ASSERT_TRUE(first.WaitForLine("ready"));
    ASSERT_TRUE(first.Lines().contains("reply Start 0")) << first.Lines().join(" / ").toStdString();
    EXPECT_FALSE(server.GetPresenter().isEmpty());

    // A client that never started presenting leaves: nothing to announce.
    RemoteClientProcess bystander(service, {"Stop"});
    ASSERT_TRUE(bystander.WaitForLine("ready"));
    bystander.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 2; }));

    // A later Start by another client is the one in effect: the first leaving is announced no more.
    RemoteClientProcess second(service, {"Start"});
    ASSERT_TRUE(second.WaitForLine("ready"));
    ASSERT_TRUE(second.Lines().contains("reply Start 0"));
    first.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 2; }));
    EXPECT_EQ(presenterLeft, 0);

    second.Kill();
    ASSERT_TRUE(WaitUntil([&] { return presenterLeft == 1; })) << "the presenter left while the holder stays";
    EXPECT_EQ(server.GetObjectCount(), 1);
    EXPECT_EQ(lastReleased, 0);
    EXPECT_TRUE(server.GetPresenter().isEmpty());

    // A Start taken over the message path is the one in effect then.
    RemoteClientProcess third(service, {"Start"});
    ASSERT_TRUE(third.WaitForLine("ready"));
    EXPECT_FALSE(server.GetPresenter().isEmpty());
    ASSERT_EQ(commands.CmdStart(1, 0, 100, 100, 500, 400), ViewerChannel::ResultOk);
    EXPECT_TRUE(server.GetPresenter().isEmpty());
    third.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 1; }));
    EXPECT_EQ(presenterLeft, 1);

    // The presenter that holds the last object: the last object's release tells it alone.
    holder.Kill();
    ASSERT_TRUE(WaitUntil([&] { return lastReleased == 1; }));
    RemoteClientProcess last(service, {"Start"});
    ASSERT_TRUE(last.WaitForLine("ready"));
    last.Kill();
    ASSERT_TRUE(WaitUntil([&] { return lastReleased == 2; }));
    EXPECT_EQ(presenterLeft, 1);
}

TEST_F(RemoteControlTest, AProcessOpeningManyConnectionsGetsOneProcessShare) {
    constexpr int kShare = CRemoteControlServer::MaxObjectsPerClient;
    constexpr int kProcessShare = CRemoteControlServer::MaxObjectsPerProcess;
    constexpr int kConnections = 17;
    QStringList methods;
    for (int i = 0; i < kConnections; ++i)
        methods << QStringLiteral("Connection") << QStringList(kShare, QStringLiteral("CreateInstance"));
    RemoteClientProcess flooder(service, methods);
    ASSERT_TRUE(flooder.WaitForLine("ready", 120000)) << flooder.Lines().join(" / ").toStdString();
    const QStringList lines = flooder.Lines();
    // Its first object came before the loop, over its first connection.
    EXPECT_EQ(lines.filter(QRegularExpression("^reply CreateInstance /ORVVControl/\\d+$")).size(), kProcessShare - 1);
    EXPECT_EQ(lines.filter("error CreateInstance org.freedesktop.DBus.Error.LimitsExceeded").size(),
              kConnections * kShare - (kProcessShare - 1));
    EXPECT_EQ(server.GetObjectCount(), kProcessShare);

    // The controller still links its object and commands the viewer; a client of another process gets its share.
    RemoteClientProcess controllerClient(service, {"Stop"});
    ASSERT_TRUE(controllerClient.WaitForLine("ready")) << controllerClient.Lines().join(" / ").toStdString();
    EXPECT_TRUE(controllerClient.Lines().contains("reply Stop 0"));
    RemoteClientProcess other(service, QStringList(kShare - 1, QStringLiteral("CreateInstance")));
    ASSERT_TRUE(other.WaitForLine("ready"));
    EXPECT_TRUE(other.Lines().filter("error").isEmpty()) << other.Lines().join(" / ").toStdString();
    EXPECT_EQ(server.GetObjectCount(), kProcessShare + 1 + kShare);

    // The flooder leaving frees its process's share.
    flooder.Kill();
    ASSERT_TRUE(WaitUntil([&] { return server.GetObjectCount() == 1 + kShare; }));
}

} // namespace
