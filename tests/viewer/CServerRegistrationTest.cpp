// The session bus's service file: the bus name and the running program's absolute path, quoted so that the bus's
// command-line parser gives back the path whatever characters it holds; paths that cannot be written into the file are
// refused. Register writes the service file and the interface description into $XDG_DATA_HOME/dbus-1, Unregister
// removes both.
#include "viewer/CServerRegistration.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The Exec line's value, with the service file's escapes undone (a doubled backslash stands for one).
QByteArray ExecLine(const QByteArray& content) {
    for (const QByteArray& line : content.split('\n')) {
        if (line.startsWith("Exec="))
            return line.mid(5).replace("\\\\", "\\");
    }
    return {};
}

// The words of a command line as a POSIX shell splits them; the bus parses its Exec lines by the same quoting rules.
QStringList ShellWords(const QByteArray& commandLine) {
    QProcess shell;
    shell.start("/bin/sh", {"-c", "printf '%s\\n' " + QString::fromUtf8(commandLine)});
    if (!shell.waitForFinished(30000))
        return {};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split('\n');
    words.removeLast();
    return words;
}

TEST(CServerRegistration, ServiceFileNamesTheBusNameAndStartsTheProgramForActivation) {
    const std::optional<QByteArray> content = CServerRegistration::ServiceFileContent("/opt/orvanta/bin/ORVViewer");
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, "[D-BUS Service]\nName=ORVViewer.ORVVControl\nExec='/opt/orvanta/bin/ORVViewer' -Embedding\n");
}

TEST(CServerRegistration, ExecLineGivesBackAnyPrintablePath) {
    const QString paths[] = {
        "/home/a b/Orvanta Viewer/ORVViewer",   "/tmp/it's here/ORVViewer", "/tmp/\"quoted\"/ORV$HOME`x`",
        "/tmp/back\\slash/;&|<>*?#~/ORVViewer", "/tmp/Ünïcödé/ORVViewer",   "/tmp/''/ORVViewer",
    };
    for (const QString& path : paths) {
        const std::optional<QByteArray> content = CServerRegistration::ServiceFileContent(path);
        ASSERT_TRUE(content) << path.toStdString();
        EXPECT_EQ(ShellWords(ExecLine(*content)), QStringList({path, "-Embedding"})) << path.toStdString();
    }
}

// The bus itself starts the program of the service file: a private session bus reads the file from
// $XDG_DATA_HOME/dbus-1/services, and a call to the name starts a stand-in program whose path needs quoting; the
// stand-in writes down the arguments it was given.
TEST(CServerRegistration, SessionBusStartsTheProgramOfTheServiceFile) {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() ||
        QStandardPaths::findExecutable("dbus-send").isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QTemporaryDir root;
    const QString folder = root.path() + "/it's a \"folder\" $HOME \\s\\";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/ORV Viewer";
    const QString record = root.path() + "/arguments";
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record.toUtf8() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);

    const std::optional<QByteArray> content = CServerRegistration::ServiceFileContent(program);
    ASSERT_TRUE(content);
    const QString services = root.path() + "/data/dbus-1/services";
    ASSERT_TRUE(QDir().mkpath(services));
    QFile service(services + "/ORVViewer.ORVVControl.service");
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(*content);
    service.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", root.path() + "/data");
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(daemon.waitForStarted(30000));
    for (int i = 0; i < 600 && !daemon.canReadLine(); ++i)
        daemon.waitForReadyRead(50);
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());

    // The stand-in never takes the name, so the call itself fails once the program has ended.
    QProcess call;
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    call.setProcessEnvironment(env);
    call.start("dbus-send", {"--session", "--print-reply", "--reply-timeout=2000", "--dest=ORVViewer.ORVVControl", "/",
                             "org.freedesktop.DBus.Peer.Ping"});
    EXPECT_TRUE(call.waitForFinished(60000));
    test::WaitUntil([&] { return QFileInfo::exists(record); }, 30000);
    daemon.terminate();
    daemon.waitForFinished(30000);

    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), program + "\n-Embedding\n");
}

TEST(CServerRegistration, RefusesPathsThatCannotBeWrittenIntoTheFile) {
    const QString paths[] = {"ORVViewer",
                             "bin/ORVViewer",
                             "",
                             "/tmp/line\nbreak/ORVViewer",
                             "/tmp/cr\r/ORVViewer",
                             QString("/tmp/nul") + QChar(0) + "/ORVViewer",
                             "/tmp/tab\t/ORVViewer"};
    for (const QString& path : paths)
        EXPECT_FALSE(CServerRegistration::ServiceFileContent(path)) << path.toStdString();
}

TEST(CServerRegistration, RegisterWritesBothFilesAndUnregisterRemovesThem) {
    // The interface description comes from the resource folder; give it one of our own.
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath("dbus"));
    QFile xml(resources.path() + "/dbus/ORVViewer.IORVVControl.xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<node/>\n");
    xml.close();
    const QByteArray previous = qgetenv("ORV_RESOURCE_DIR");
    qputenv("ORV_RESOURCE_DIR", resources.path().toLocal8Bit());

    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    EXPECT_EQ(CServerRegistration::ServiceFilePath(), dataHome + "/dbus-1/services/ORVViewer.ORVVControl.service");
    EXPECT_EQ(CServerRegistration::InterfaceFilePath(), dataHome + "/dbus-1/interfaces/ORVViewer.IORVVControl.xml");

    EXPECT_TRUE(CServerRegistration::Register("/opt/orvanta/bin/ORVViewer"));
    QFile service(CServerRegistration::ServiceFilePath());
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    EXPECT_EQ(service.readAll(), *CServerRegistration::ServiceFileContent("/opt/orvanta/bin/ORVViewer"));
    QFile copied(CServerRegistration::InterfaceFilePath());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "<node/>\n");

    // A path that cannot be written keeps the file of the last good start.
    EXPECT_FALSE(CServerRegistration::Register("relative/ORVViewer"));
    EXPECT_TRUE(QFileInfo::exists(CServerRegistration::ServiceFilePath()));

    EXPECT_TRUE(CServerRegistration::Unregister());
    EXPECT_FALSE(QFileInfo::exists(CServerRegistration::ServiceFilePath()));
    EXPECT_FALSE(QFileInfo::exists(CServerRegistration::InterfaceFilePath()));
    EXPECT_TRUE(CServerRegistration::Unregister()); // nothing left to remove is no failure

    qputenv("ORV_RESOURCE_DIR", previous);
}

} // namespace
