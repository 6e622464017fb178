// The ORVViewer program as the session bus, an installer or a presenter starts it: every start writes the service
// file for the running program, "Register" and "Unregister" do their work and end without waiting, and a second
// viewer ends by itself while the first one runs.
#include "support/ProcessSignals.h"
#include "shared/CInstanceLock.h"
#include "viewer/CServerRegistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString ViewerPath() {
    return QCoreApplication::applicationDirPath() + "/ORVViewer";
}

void Start(QProcess& process, const QStringList& arguments) {
    ASSERT_TRUE(QFileInfo(ViewerPath()).isExecutable()) << "ORVViewer is not built";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(ViewerPath(), arguments);
    ASSERT_TRUE(process.waitForStarted(30000));
}

// Runs the viewer to its end; its exit code, or -1 when it did not end by itself.
int RunToEnd(const QStringList& arguments) {
    QProcess process;
    Start(process, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(10000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray ServiceFile() {
    QFile file(CServerRegistration::ServiceFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ViewerProgram, RegisterAndUnregisterEndAfterTheirWork) {
    QFile::remove(CServerRegistration::ServiceFilePath());
    EXPECT_EQ(RunToEnd({"/RegServer"}), 0);
    const std::optional<QByteArray> expected =
        CServerRegistration::ServiceFileContent(QFileInfo(ViewerPath()).canonicalFilePath());
    ASSERT_TRUE(expected);
    EXPECT_EQ(ServiceFile(), *expected);

    EXPECT_EQ(RunToEnd({"-unregister"}), 0);
    EXPECT_FALSE(QFileInfo::exists(CServerRegistration::ServiceFilePath()));

    // A plain start registers again.
    EXPECT_EQ(RunToEnd({"--quit"}), 0);
    EXPECT_EQ(ServiceFile(), *expected);
}

TEST(ViewerProgram, SecondViewerEndsWhileTheFirstRuns) {
    QProcess first;
    Start(first, {});
    // Bounded wait until the first viewer has started (it took the lock before it set up its event loop).
    for (int i = 0; i < 600 && first.state() == QProcess::Running && !CatchesSignal(first.processId(), SIGTERM); ++i)
        first.waitForFinished(50);
    ASSERT_TRUE(CatchesSignal(first.processId(), SIGTERM));
    CInstanceLock probe(CInstanceLock::ViewerLockName(QString::fromLocal8Bit(qgetenv("DISPLAY"))));
    EXPECT_EQ(probe.TryAcquire(), CInstanceLock::HeldElsewhere);

    EXPECT_EQ(RunToEnd({}), 0);
    EXPECT_EQ(RunToEnd({"-Embedding"}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    // The lock is free again for the next viewer.
    EXPECT_EQ(probe.TryAcquire(), CInstanceLock::Acquired);
}

} // namespace
