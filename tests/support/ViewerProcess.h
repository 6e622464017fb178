// Starts the viewer program beside the test program, on the X display, and waits until it serves: its window is
// found by class and its name is on the session bus.
#pragma once

#include "platform/MessageChannel.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

inline bool StartServingViewer(QProcess& viewer, const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QFileInfo(QCoreApplication::applicationDirPath() + "/ORVViewer").canonicalFilePath(), arguments);
    if (!viewer.waitForStarted(30000))
        return false;
    return test::WaitUntil(
        [&] {
            return platform::FindWindowByClass(ViewerChannel::ViewerWindowClass) != 0 &&
                   QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(ViewerBus::ServiceName)).value();
        },
        60000);
}
