// The session-bus client program (RemoteControlClient.cpp) as a process the X tests start, read and kill; also the
// client by message (MessageClient.cpp), which takes no arguments and prints the same lines.
#pragma once

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <memory>

namespace test {

class RemoteClientProcess {
public:
    RemoteClientProcess(const QString& service, const QStringList& methods)
        : RemoteClientProcess(Program{"orv_remote_client"}, QStringList{service} + methods) {}
    static std::unique_ptr<RemoteClientProcess> ByMessage() {
        return std::unique_ptr<RemoteClientProcess>(new RemoteClientProcess(Program{"orv_message_client"}, {}));
    }
    ~RemoteClientProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // The lines printed so far.
    const QStringList& Lines() {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        return m_lines;
    }
    bool WaitForLine(const QString& line, int limitMs = 30000) {
        return WaitUntil([&] { return Lines().contains(line); }, limitMs);
    }
    // The object path it printed; empty before.
    QString ObjectPath() {
        for (const QString& line : Lines())
            if (line.startsWith("object "))
                return line.mid(7);
        return {};
    }
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Ends it the gentle way: its input closes and it leaves the bus.
    void CloseInput() { m_process.closeWriteChannel(); }
    bool WaitForEnd(int limitMs = 10000) {
        return WaitUntil([&] { return m_process.state() == QProcess::NotRunning; }, limitMs);
    }

private:
    struct Program {
        const char* name;
    };
    RemoteClientProcess(Program program, const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(QCoreApplication::applicationDirPath() + "/" + program.name, arguments);
    }

    QProcess m_process;
    QStringList m_lines;
};

} // namespace test
