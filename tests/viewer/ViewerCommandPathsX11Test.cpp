// The ORVViewer program driven as the controller drives it, over both paths: the session bus starts it through its
// service file for a client's object and ends it when that client is killed; the command message carries its
// arguments in blocks, and a block of another owner or size is ignored; arguments out of range get an error reply;
// and ten thousand random commands with random arguments over both paths leave it running and answering.
#include "RemoteClientProcess.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenSource.h"
#include "platform/SharedBlock.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/ProcessSignals.h"
#include "viewer/CServerRegistration.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ViewerChannel;
using namespace std::chrono_literals;
using test::RemoteClientProcess;
using test::WaitUntil;

// The bus names are held as QString because every QDBus call in the file takes them in that form.
const QString kService = QLatin1String(ViewerBus::ServiceName);
const QString kInterface = QLatin1String(ViewerBus::InterfaceName);

// Gives the resolved path of the viewer binary that sits beside the test executable, so
// registration and the direct start both use the real file rather than a symlink.
QString ViewerPath() {
    return QFileInfo(QCoreApplication::applicationDirPath() + "/ORVViewer").canonicalFilePath();
}

bool ServiceHasOwner() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value();
}

// A process counts as gone when its /proc entry has vanished, or when its state is zombie. The
// state letter follows ") " after the command name, and lastIndexOf is used because the name in
// parentheses can itself contain ')'.
bool ProcessGone(uint pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end > 0 && text.mid(end + 2, 1) == "Z";
}

// The bus must start the viewer only because a client asks for its object. Killing that client
// must then release the service name and end the viewer process.
TEST(ViewerActivation, TheBusStartsTheViewerForAClientAndItEndsWhenTheClientIsKilled) {
    // The test needs a free name; a viewer that is already running would answer in place of the
    // activated one.
    ASSERT_FALSE(ServiceHasOwner());
    ASSERT_TRUE(CServerRegistration::Register(ViewerPath()));
    // The activated viewer gets this test's folders, not the session's.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QMap<QString, QString> environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment[name] = qEnvironmentVariable(name);
    // The offscreen platform lets the bus-activated viewer run without a display.
    environment["QT_QPA_PLATFORM"] = "offscreen";
    const QDBusMessage update = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                               "org.freedesktop.DBus", "UpdateActivationEnvironment")
                                << QVariant::fromValue(environment);
    // An error reply here would leave the activated viewer with the session's environment, so the
    // test stops.
    ASSERT_EQ(QDBusConnection::sessionBus().call(update).type(), QDBusMessage::ReplyMessage);

    // The client gets the service name and the methods to call; its output lines are what the
    // checks below read.
    RemoteClientProcess client(kService, {"Start", "Pause", "Stop", "ReloadOptions"});
    ASSERT_TRUE(client.WaitForLine("ready", 60000)) << client.Lines().join('\n').toStdString();
    // No SwitchtoMonitor before: the viewer completed the monitors at start-up, so Start presents.
    EXPECT_TRUE(client.Lines().contains("reply Start 0")) << client.Lines().join('\n').toStdString();
    EXPECT_TRUE(client.Lines().contains("reply Pause 0"));
    EXPECT_TRUE(client.Lines().contains("reply Stop 0"));
    EXPECT_TRUE(client.Lines().contains("reply ReloadOptions 0"));
    // The pid is read while the service still has an owner, because once the client is killed the
    // name goes away and servicePid can no longer answer.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    ASSERT_TRUE(pid.isValid());

    client.Kill();
    EXPECT_TRUE(WaitUntil([] { return !ServiceHasOwner(); }, 30000));
    // A killed viewer may linger as a zombie until it is reaped, which is why ProcessGone also
    // accepts the zombie state.
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid.value()); }, 30000));
}

// A viewer started directly (as the controller starts it when activation is not there), driven over both paths.
class ViewerCommandPathsTest : public ::testing::Test {
protected:
    // The steps run in a fixed order: start the viewer, wait for its window and service, register
    // the command message, choose monitors, then create the bus object that Call addresses.
    void SetUp() override {
        // Any other viewer would already own the service name, and the calls would reach it
        // instead.
        ASSERT_FALSE(ServiceHasOwner()) << "another viewer runs";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        viewer.setProcessEnvironment(env);
        // The viewer's output is forwarded into the test log.
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(ViewerPath(), {});
        ASSERT_TRUE(viewer.waitForStarted(30000));
        // The wait covers both paths: Send needs the window to exist, and Call needs the service
        // to be registered.
        ASSERT_TRUE(
            WaitUntil([&] { return platform::FindWindowByClass(ViewerWindowClass) != 0 && ServiceHasOwner(); }, 60000));
        window = platform::FindWindowByClass(ViewerWindowClass);
        command = platform::RegisterMessage(CommandMessage);
        ASSERT_TRUE(sender.IsValid());

        const auto monitors = platform::ScreenSource::Current().Monitors();
        // The first monitor is the source and the second the audience, so at least two are
        // required.
        ASSERT_GE(monitors.size(), 2u);
        source = monitors[0];
        audience = monitors[1];

        const QDBusReply<QDBusObjectPath> created = bus.call(QDBusMessage::createMethodCall(
            kService, ViewerBus::ObjectPath, ViewerBus::FactoryInterfaceName, "CreateInstance"));
        ASSERT_TRUE(created.isValid()) << created.error().message().toStdString();
        // Every later Call is addressed to this object path.
        objectPath = created.value().path();
    }
    // A viewer that has already stopped is left alone. Otherwise Exit must end it with code 0, and
    // if it does not the viewer is killed, so the next SetUp finds the service name free.
    void TearDown() override {
        if (viewer.state() == QProcess::NotRunning)
            return;
        // Exit over the message channel ends the viewer.
        EXPECT_EQ(Send(CodeExit), 0);
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
        EXPECT_EQ(viewer.exitCode(), 0);
    }

    // This path waits up to ten seconds for the answer. The random test reads an empty result as a
    // command that was never answered.
    std::optional<int64_t> Send(uint32_t code, uint32_t param = 0) {
        return sender.Send(window, command, code, param, 10s);
    }
    // The remote-control method's reply: its result, or its error's name.
    QString Call(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, objectPath, kInterface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
            return QString::number(reply.arguments().first().toInt());
        return reply.errorName();
    }
    // Wrapping the value as short makes the bus send it as a 16-bit argument, the type the method
    // signatures expect in those positions.
    static QVariant Short(int value) { return QVariant::fromValue(short(value)); }

    QProcess viewer;
    platform::MessageEndpoint sender;
    platform::WindowId window = 0;
    platform::MessageId command = 0;
    platform::MonitorInfo source;
    platform::MonitorInfo audience;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QString objectPath;
};

TEST_F(ViewerCommandPathsTest, CommandsTakeTheirArgumentsFromTheirBlocksAndAnswerWithTheResult) {
    {
        // Each block lives only inside its braces, so it exists while its command runs and is
        // removed before the next one is written.
        const auto block = WriteSwitchtoMonitorBlock({source.handle, audience.handle});
        ASSERT_TRUE(block);
        EXPECT_EQ(Send(CodeSwitchToMonitor), 0);
    }
    const platform::Rect inside(source.rect.left + 10, source.rect.top + 10, source.rect.left + 400,
                                source.rect.top + 300);
    {
        const auto block = WriteAreaChangeBlock({inside.left, inside.top, inside.right, inside.bottom});
        EXPECT_EQ(Send(CodeAreaChange), 0);
    }
    {
        // An area on the audience monitor is refused.
        const auto block = WriteAreaChangeBlock({audience.rect.left + 10, 10, audience.rect.left + 100, 100});
        // A refused command answers 1 over the channel.
        EXPECT_EQ(Send(CodeAreaChange), 1);
    }
    {
        const auto block = WriteStartBlock({0, 0, 0, 0, 0, 0});
        EXPECT_EQ(Send(CodeStart), 0) << "the source monitor, presented on the audience monitor";
    }
    {
        const auto block = WriteSetPointerBlock({3, 32, 80, "/nowhere/hand-0.png", 2, 60, 40, 0xFF});
        EXPECT_EQ(Send(CodeSetPointer), 0);
    }
    // Every one of these codes, the bare 14 among them, is sent with parameter 1 and must answer
    // 0.
    for (uint32_t code : std::initializer_list<uint32_t>{CodeStop, CodePause, CodeZoomIn, CodeZoomOut,
                                                         CodeReloadOptions, CodeSetZoomFit, CodeClearAnnotation,
                                                         CodeZoomToBetterView, CodeDraw, uint32_t(14)})
        EXPECT_EQ(Send(code, 1), 0) << code;
    // Post is checked only for being accepted; it waits for no result.
    EXPECT_TRUE(sender.Post(window, command, CodeDraw, 1));
    // Both paths work on the one capture target: the monitors set over the channel hold for the bus.
    EXPECT_EQ(Call("AreaChange", {inside.left, inside.top, inside.right, inside.bottom}), "0");
    EXPECT_EQ(Call("SwitchtoMonitor", {int(source.handle), int(source.handle)}), "0");
    EXPECT_EQ(Call("AreaChange", {inside.left, inside.top, inside.right, inside.bottom}), "0")
        << "a refused SwitchtoMonitor keeps the monitors";
}

// The viewer must read a command's block only when it has exactly the record's size, mode 0600 and
// the test's own owner. A missing block must also be refused.
TEST_F(ViewerCommandPathsTest, ABlockOfAnotherOwnerOrSizeOrAMissingOneIsIgnored) {
    const auto good = EncodeSwitchtoMonitor({source.handle, audience.handle});
    const std::string name = BlockName(SwitchtoMonitorBlockName);
    const std::string systemName = platform::SharedBlock::SystemName(name);
    // The lambda creates the block at the requested size and copies in as much of a valid record
    // as fits. It then opens the shared memory object directly to change its mode and, optionally,
    // its owner.
    auto sendWith = [&](std::size_t size, mode_t mode, bool foreign) {
        platform::SharedBlock block;
        EXPECT_EQ(block.Create(name, size), platform::SharedBlock::Result::Ok);
        block.Write(0, good.data(), std::min(size, good.size()));
        const int fd = ::shm_open(systemName.c_str(), O_RDWR, 0);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::fchmod(fd, mode), 0);
        if (foreign) {
            // Changing the owner needs root, which is why the case that uses it runs only when the
            // effective uid is 0.
            EXPECT_EQ(::fchown(fd, 65534, 65534), 0);
        }
        ::close(fd);
        return Send(CodeSwitchToMonitor);
    };
    EXPECT_EQ(Send(CodeSwitchToMonitor), 1) << "missing";
    // Worked sizes: a record 4 bytes too long or 4 bytes too short is refused even though its
    // leading bytes are valid.
    EXPECT_EQ(sendWith(good.size() + 4, 0600, false), 1) << "too large";
    EXPECT_EQ(sendWith(good.size() - 4, 0600, false), 1) << "too small";
    EXPECT_EQ(sendWith(good.size(), 0666, false), 1) << "open to others";
    if (::geteuid() == 0) {
        EXPECT_EQ(sendWith(good.size(), 0600, true), 1) << "another owner";
    }
    // Only the block that passes every check runs the command and answers 0.
    EXPECT_EQ(sendWith(good.size(), 0600, false), 0) << "its own";
    // This probe runs after the lambda's block has gone out of scope. Finding nothing shows the
    // viewer left no block of that name behind.
    platform::SharedBlock probe;
    EXPECT_EQ(probe.Open(name, good.size()), platform::SharedBlock::Result::NotFound) << "the viewer created no block";
}

// Each of these calls must come back as InvalidArgs instead of a result.
TEST_F(ViewerCommandPathsTest, ArgumentsOutOfRangeGetAnErrorReplyAndRunNothing) {
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(Call("Start", {Short(3), 0, 0, 0, 10, 10}), invalid);
    EXPECT_EQ(Call("Start", {Short(1), 0, 0, 0, 40000, 10}), invalid);
    EXPECT_EQ(Call("AreaChange", {0, 0, 10, -40000}), invalid);
    // Boundary case: a path of exactly MaxPointerPathLength characters is accepted, while one
    // character more is refused.
    const QString longest(MaxPointerPathLength, 'p');
    EXPECT_EQ(Call("SetPointer", {Short(4), 1, 1, QString(), Short(0), 1, 1, 0}), invalid);
    EXPECT_EQ(Call("SetPointer", {Short(0), 1, 1, QString(), Short(-1), 1, 1, 0}), invalid);
    EXPECT_EQ(Call("SetPointer", {Short(3), 1, 1, longest + 'p', Short(0), 1, 1, 0}), invalid);
    EXPECT_EQ(Call("SetPointer", {Short(3), 1, 1, longest, Short(0), 1, 1, 0}), "0");
    // Swapped corners are put right.
    EXPECT_EQ(Call("SwitchtoMonitor", {int(source.handle), int(audience.handle)}), "0");
    EXPECT_EQ(Call("AreaChange",
                   {source.rect.left + 300, source.rect.top + 200, source.rect.left + 10, source.rect.top + 10}),
              "0");
    EXPECT_EQ(Call("Draw", {true}), "0");
}

TEST_F(ViewerCommandPathsTest, TenThousandRandomCommandsLeaveTheViewerRunningAndAnswering) {
    // The fixed seed makes the same sequence repeat on every run, so a failure at a given index
    // can be reproduced.
    std::mt19937 random(20);
    auto any = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    // Integers are drawn from four pools: moderate values, the whole int32 range, real monitor
    // handles, and small values from -2 to 4.
    auto anyInt = [&] {
        switch (any(0, 3)) {
        case 0:
            return any(-40000, 40000);
        case 1:
            return any(INT32_MIN, INT32_MAX);
        case 2:
            return int32_t(any(0, 1) ? source.handle : audience.handle);
        default:
            return any(-2, 4);
        }
    };
    // A path is 0 to 300 UTF-16 units, each between 1 and 0xD7FF, so it never holds a NUL or a
    // surrogate.
    auto anyPath = [&] {
        QString path(any(0, 300), QChar());
        for (QChar& c : path)
            c = QChar(char16_t(any(1, 0xD7FF)));
        return path;
    };
    const char* const methods[] = {"Start",           "Stop",          "Pause",           "Draw",
                                   "Zoomin",          "Zoomout",       "SwitchtoMonitor", "AreaChange",
                                   "SetPointer",      "ReloadOptions", "SetZoomFit",      "ClearAnnotation",
                                   "ZoomToBetterView"};
    const char* const blockNames[] = {StartBlockName, SwitchtoMonitorBlockName, AreaChangeBlockName,
                                      SetPointerBlockName};
    const std::size_t blockSizes[] = {StartBlockSize, SwitchtoMonitorBlockSize, AreaChangeBlockSize,
                                      SetPointerBlockSize};
    int answered = 0;
    for (int i = 0; i < 10000; ++i) {
        // Even iterations use the message channel and odd ones the bus, giving 5000 of each.
        if (i % 2 == 0) {
            uint32_t code = uint32_t(any(0, 15));
            // Exit is swapped for an out-of-range code so the viewer is not ended in the middle of
            // the loop.
            if (code == CodeExit)
                code = uint32_t(any(0, 1) ? 0xFFFFFFFFu : 16u);
            // Any block of the code's name: none, random bytes of a random or its own size, or a record.
            platform::SharedBlock block;
            // The code is mapped to the index of its block's name and size, and codes that use no
            // block get -1.
            const int which = code == CodeStart             ? 0
                              : code == CodeSwitchToMonitor ? 1
                              : code == CodeAreaChange      ? 2
                              : code == CodeSetPointer      ? 3
                                                            : -1;
            // In five cases out of six a code that has a block gets one; in the rest it runs with
            // no block.
            if (which >= 0 && any(0, 5) != 0) {
                // Two sizes in three are the record's own size; the others are anywhere from 1 to
                // 600 bytes.
                const std::size_t size = any(0, 2) ? blockSizes[which] : std::size_t(any(1, 600));
                if (block.Create(BlockName(blockNames[which]), size) == platform::SharedBlock::Result::Ok) {
                    for (std::size_t b = 0; b < size; ++b)
                        block.Data()[b] = uint8_t(any(0, 3) ? any(0, 255) : 0);
                    // Half of the Start blocks are overwritten from offset 0 with an encoded
                    // record, trimmed to the block's size.
                    if (which == 0 && any(0, 1))
                        block.Write(
                            0, EncodeStart({int16_t(any(-1, 3)), 0, anyInt(), anyInt(), anyInt(), anyInt()}).data(),
                            std::min(size, StartBlockSize));
                }
            }
            const auto result = sender.Send(window, command, code, uint32_t(anyInt()), 10s);
            ASSERT_TRUE(result) << "command " << code << " at " << i << " not answered";
            // Any answer other than 0 or 1 fails the test.
            ASSERT_TRUE(*result == 0 || *result == 1) << *result;
        } else {
            // The draw from 0 to 12 covers all thirteen method names.
            const QString method = methods[any(0, 12)];
            QVariantList arguments;
            if (method == "Start")
                arguments = {Short(any(-3, 5)), anyInt(), anyInt(), anyInt(), anyInt(), anyInt()};
            else if (method == "Draw")
                arguments = {bool(any(0, 1))};
            else if (method == "SwitchtoMonitor")
                arguments = {anyInt(), anyInt()};
            else if (method == "AreaChange")
                arguments = {anyInt(), anyInt(), anyInt(), anyInt()};
            else if (method == "SetPointer")
                arguments = {Short(any(-2, 5)), anyInt(), anyInt(), anyPath(),
                             Short(any(-2, 5)), anyInt(), anyInt(), anyInt()};
            else if (method == "SetZoomFit" || method == "ZoomToBetterView")
                arguments = {anyInt()};
            const QString reply = Call(method, arguments);
            ASSERT_TRUE(reply == "0" || reply == "1" || reply == "org.freedesktop.DBus.Error.InvalidArgs")
                << method.toStdString() << " at " << i << ": " << reply.toStdString();
        }
        // The counter only grows when both ASSERTs passed, because a failing ASSERT returns from
        // the test early.
        ++answered;
    }
    EXPECT_EQ(answered, 10000);
    // After the loop the viewer must still be running, and Stop must still answer 0 on both paths.
    EXPECT_EQ(viewer.state(), QProcess::Running);
    EXPECT_EQ(Send(CodeStop), 0);
    EXPECT_EQ(Call("Stop"), "0");
}

} // namespace
