// Turns SIGINT and SIGTERM into a Qt signal on the thread that created the watcher: the handler only writes a byte
// into a self-pipe, and a socket notifier on the pipe's other end emits quitRequested from the event loop.
// One watcher at a time in a process; the destructor puts the previous handlers back.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// From now on SIGINT and SIGTERM also write one byte into fd (a pipe's write end, non-blocking), from the handler, so
// that a thread of the program hears of them at once, whatever the thread that owns the watcher is doing; -1 stops
// that. Works while a watcher is active (its handler does the writing).
void ForwardQuitSignals(int fd);
// Whether SIGINT or SIGTERM has arrived since the active watcher began (for a thread whose event loop is held up).
bool QuitSignalArrived();

class QuitSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit QuitSignalWatcher(QObject* parent = nullptr);
    ~QuitSignalWatcher() override;

    // False when the handlers could not be installed (a second watcher, or no pipe).
    bool IsActive() const { return m_active; }

signals:
    void quitRequested();

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};

} // namespace platform
