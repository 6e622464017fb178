#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The write end of the self-pipe, read by the signal handler: -1 while no watcher is active.
std::atomic<int> g_writeFd{-1};
// Where the signals are forwarded too (ForwardQuitSignals): -1 for nowhere.
std::atomic<int> g_forwardFd{-1};
std::atomic<bool> g_quitArrived{false};
int g_readFd = -1;
struct sigaction g_oldInt;
struct sigaction g_oldTerm;

extern "C" void OnQuitSignal(int) {
    const int saved = errno;
    g_quitArrived.store(true);
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    }
    const int forward = g_forwardFd.load();
    if (forward >= 0) {
        const char byte = 'q';
        [[maybe_unused]] ssize_t ignored = ::write(forward, &byte, 1);
    }
    errno = saved;
}

} // namespace

void ForwardQuitSignals(int fd) {
    g_forwardFd.store(fd);
}

bool QuitSignalArrived() {
    return g_quitArrived.load();
}

QuitSignalWatcher::QuitSignalWatcher(QObject* parent) : QObject(parent) {
    if (g_writeFd.load() >= 0)
        return;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    g_readFd = fds[0];
    g_writeFd.store(fds[1]);
    // A new watch: what an earlier one heard is its own.
    g_quitArrived.store(false);

    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_oldInt);
    ::sigaction(SIGTERM, &action, &g_oldTerm);

    m_notifier = new QSocketNotifier(g_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalWatcher::OnReadable);
    m_active = true;
}

QuitSignalWatcher::~QuitSignalWatcher() {
    if (!m_active)
        return;
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    delete m_notifier;
    const int writeFd = g_writeFd.exchange(-1);
    ::close(writeFd);
    ::close(g_readFd);
    g_readFd = -1;
}

void QuitSignalWatcher::OnReadable() {
    char buffer[64];
    while (::read(g_readFd, buffer, sizeof buffer) > 0) {
    }
    emit quitRequested();
}

} // namespace platform
