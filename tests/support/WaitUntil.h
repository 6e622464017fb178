// Waiting in X tests: the window manager and the X server answer in their own time, so a test runs the event loop
// until what it waits for holds, with a limit, instead of sleeping a fixed time. The limit is generous (a loaded
// two-core CI machine may take seconds for one window-manager round), and costs nothing when things go well: the
// wait ends as soon as the condition holds.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace test {

// The default limit of a wait, in milliseconds.
constexpr int kWaitLimitMs = 30000;

// Runs the event loop of the calling thread until the condition holds or limitMs passed; the condition's last answer.
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = kWaitLimitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace test
