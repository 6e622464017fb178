// Turns SIGINT and SIGTERM into a Qt signal on the thread that created the watcher: the handler only writes a byte
// into a self-pipe, and a socket notifier on the pipe's other end emits quitRequested from the event loop.
// One watcher at a time in a process; the destructor puts the previous handlers back.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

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
