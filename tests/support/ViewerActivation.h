// The viewer program of this build as the session bus starts it, for the controller's X tests: its path beside the
// test program, whether its bus name has an owner, and the service file with which the bus starts it on demand.
#pragma once

#include "shared/ViewerCommandBlocks.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

namespace test {

// A program of this build, beside the test program.
inline QString ProgramPath(const char* name) {
    return QFileInfo(QCoreApplication::applicationDirPath() + '/' + QLatin1String(name)).canonicalFilePath();
}

inline bool ServiceHasOwner(const QString& service = QLatin1String(ViewerBus::ServiceName)) {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service).value();
}

// The bus starts the viewer of this build with this test's folders: on the test display when bOnDisplay, else on
// Qt's offscreen platform.
inline void MakeViewerActivatable(bool bOnDisplay) {
    const QString service = QLatin1String(ViewerBus::ServiceName);
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/dbus-1/services";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + '/' + service + ".service");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[D-BUS Service]\nName=" + service.toUtf8() + "\nExec=\"" + ProgramPath("ORVViewer").toUtf8() +
               "\" -Embedding\n");
    file.close();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QMap<QString, QString> environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment[name] = qEnvironmentVariable(name);
    if (bOnDisplay) {
        for (const char* name : {"DISPLAY", "XAUTHORITY", "QT_ENABLE_HIGHDPI_SCALING"})
            environment[name] = qEnvironmentVariable(name);
    }
    environment["QT_QPA_PLATFORM"] = bOnDisplay ? "xcb" : "offscreen";
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                      "org.freedesktop.DBus", "ReloadConfig"));
    const QDBusMessage update = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                               "org.freedesktop.DBus", "UpdateActivationEnvironment")
                                << QVariant::fromValue(environment);
    ASSERT_EQ(QDBusConnection::sessionBus().call(update).type(), QDBusMessage::ReplyMessage);
}

} // namespace test
