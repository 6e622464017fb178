// Runs the built programs (beside this test program, in the build's bin/) as a person or an installation check
// would: "--quit" starts, initialises and ends cleanly; SIGTERM ends a running program through its normal end, also
// while the controller's update check waits for a server that never answers.
#include "support/ProcessSignals.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace {

QString ProgramPath(const char* name) {
    return QCoreApplication::applicationDirPath() + '/' + QLatin1String(name);
}

QString OptionsFile() {
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Orvanta/AppOption.data";
}

void Start(QProcess& process, const char* name, const QStringList& arguments) {
    const QString path = ProgramPath(name);
    ASSERT_TRUE(QFileInfo(path).isExecutable()) << path.toStdString() << " is not built";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A unit test reaches neither the test display nor its session bus: a controller started here would start a real
    // viewer there, which outlives the test and holds the bus name the X tests of the viewer need.
    env.remove("DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, arguments);
    ASSERT_TRUE(process.waitForStarted(30000));
}

void ExpectCleanExit(QProcess& process) {
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

class ProgramsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramsTest, QuitSwitchInitialisesAndEnds) {
    QFile::remove(OptionsFile());
    QProcess process;
    Start(process, GetParam(), {"--quit"});
    ExpectCleanExit(process);
    // Only the controller writes the options file; the viewer only reads it.
    EXPECT_EQ(QFileInfo::exists(OptionsFile()), QString(GetParam()) == "ORVControl");
}

TEST_P(ProgramsTest, TermSignalEndsTheEventLoopCleanly) {
    QFile::remove(OptionsFile());
    QProcess process;
    Start(process, GetParam(), {});
    // Bounded wait for the handler; a program that ends first fails below.
    for (int i = 0; i < 600 && process.state() == QProcess::Running && !CatchesSignal(process.processId(), SIGTERM);
         ++i)
        process.waitForFinished(50);
    ASSERT_EQ(process.state(), QProcess::Running);
    ASSERT_TRUE(CatchesSignal(process.processId(), SIGTERM));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ExpectCleanExit(process);
    EXPECT_EQ(QFileInfo::exists(OptionsFile()), QString(GetParam()) == "ORVControl");
}

TEST(ControllerEnd, DoesNotWaitForAnUpdateServerThatNeverAnswers) {
    // The server takes the request and stays silent; the start-up's automatic check asks it.
    TestHttpServer server([](const QByteArray&) { return TestHttpServer::Answer{{}, false, true}; });
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Orvanta/Config.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(config).absolutePath()));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Update]\nAddress=" + server.Base() + "/stalled.ini\n");
    file.close();
    QFile::remove(OptionsFile());  // fresh options: the check for new versions is on

    QProcess process;
    Start(process, "ORVControl", {});
    for (int i = 0; i < 1200 && process.state() == QProcess::Running && server.Requests("/stalled.ini") == 0; ++i)
        process.waitForFinished(50);
    QFile::remove(config);
    ASSERT_EQ(server.Requests("/stalled.ini"), 1) << "the check is waiting for the server";
    ASSERT_TRUE(CatchesSignal(process.processId(), SIGTERM));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // Gone within a few seconds (the check's own limits are minutes): the transfer was cancelled, not waited for.
    const bool ended = process.waitForFinished(5000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, ProgramsTest, ::testing::Values("ORVControl", "ORVViewer"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
