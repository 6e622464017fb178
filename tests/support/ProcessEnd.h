// How a child process ended, for the messages of tests that end one: a viewer that does not answer its last command
// has often been ended from outside (a signal), which is worth telling apart from one that hangs.
#pragma once

#include <QProcess>

#include <string>

inline std::string HowItEnded(const QProcess& process) {
    if (process.state() != QProcess::NotRunning)
        return "it still runs";
    if (process.exitStatus() == QProcess::CrashExit)
        return "it was ended by signal " + std::to_string(process.exitCode()) + " (9 and 15 come from outside the test)";
    return "it ended with exit code " + std::to_string(process.exitCode());
}
