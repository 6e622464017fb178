// Whether a child process has reached its event loop's set-up: it then has a handler for the signal (its "SigCgt"
// mask in /proc). Tests of the programs wait on this, bounded, instead of sleeping.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline bool CatchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ull << (signal - 1)));
        }
    }
    return false;
}
