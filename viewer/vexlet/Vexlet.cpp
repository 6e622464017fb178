#include "viewer/vexlet/Vexlet.h"

#include "platform/DesktopWatcher.h"
#include "platform/MessageChannel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// The installed hook: a desktop watcher whose changes go out as posts from an endpoint of its own. A child of the
// application object, so it ends with it when nobody uninstalls it.
class Hook : public QObject {
public:
    explicit Hook(QObject* parent) : QObject(parent), m_watcher(this), m_poster(this) {}

    bool Start(std::uint32_t window) {
        m_target = window;
        m_cursorMessage = platform::RegisterMessage(QStringLiteral("WM_USER_SAVECURSOR_MSG"));
        m_activeMessage = platform::RegisterMessage(QStringLiteral("WM_USER_WINACTIVE_MSG"));
        if (!m_cursorMessage || !m_activeMessage || !m_poster.IsValid())
            return false;
        m_watcher.SetCursorCallback([this](std::uint32_t serial) { Post(m_cursorMessage, serial); });
        m_watcher.SetActiveWindowCallback([this](std::uint32_t active) { Post(m_activeMessage, active); });
        return m_watcher.Start();
    }

    void SetTarget(std::uint32_t window) { m_target = window; }

private:
    // A target that is gone refuses the post; the hook stays installed until it is uninstalled.
    void Post(platform::MessageId message, std::uint32_t value) { m_poster.Post(m_target, message, value, 0); }

    platform::DesktopWatcher m_watcher;
    platform::MessageEndpoint m_poster;
    std::uint32_t m_target = 0;
    platform::MessageId m_cursorMessage = 0;
    platform::MessageId m_activeMessage = 0;
};

QPointer<Hook> g_hook;

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

extern "C" {

bool InstallMyHook(std::uint32_t window) {
    if (!window || !OnMainThread())
        return false;
    if (g_hook) {
        g_hook->SetTarget(window);
        return true;
    }
    auto* hook = new Hook(QCoreApplication::instance());
    if (!hook->Start(window)) {
        delete hook;
        return false;
    }
    g_hook = hook;
    return true;
}

void UninstallMyHook() {
    if (!OnMainThread())
        return;
    delete g_hook.data();
}
}
