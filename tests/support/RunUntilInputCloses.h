// The event loop of a helper program that a test drives through its standard input: it runs until the test closes
// that input (or ends).
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <unistd.h>

namespace test {

inline int RunUntilInputCloses(QCoreApplication& app) {
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

} // namespace test
