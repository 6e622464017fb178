// Runs xdotool (XTest input on the test display) while this process keeps handling its events, so that its own
// windows see every step of a drag. True when the tool ran and exited with 0.
#pragma once

#include "support/WaitUntil.h"

#include <QProcess>
#include <QStringList>

namespace test {

inline bool XdoTool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForStarted(10000))
        return false;
    if (!WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }))
        return false;
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace test
