/*
 * Holds the shared parts of WindowTracker: the monitor and program-file lookups built on the
 * virtual queries, and the choice of the process's tracker, an installed one before the one Create
 * makes.
 */
#include "platform/WindowTracker.h"

#include "platform/NullWindowTracker.h"
#include "platform/X11WindowTracker.h"
#include "platform/XConnection.h"

#include <QFileInfo>

#include <atomic>

namespace platform {

namespace {

// Not owned; null when nothing is installed, which sends Current back to the tracker it made.
std::atomic<WindowTracker*> g_installed{nullptr};

} // namespace

MonitorHandle WindowTracker::MonitorOf(WindowId window) {
    const std::optional<Rect> rect = WindowRect(window);
    if (!rect)
        return 0;
    const std::optional<MonitorInfo> monitor = ScreenSource::Current().NearestToRect(*rect);
    return monitor ? monitor->handle : 0;
}

QString WindowTracker::ProcessImagePath(uint32_t processId) {
    if (processId == 0)
        return {};
    // The kernel's link to the program file; readable for our own user's processes.
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).symLinkTarget();
}

std::unique_ptr<WindowTracker> WindowTracker::Create() {
    if (std::shared_ptr<XConnection> connection = XConnection::Open()) {
        auto tracker = std::make_unique<X11WindowTracker>(std::move(connection));
        // An opened connection is not enough: a tracker that reports itself unusable gives way to
        // the null one.
        if (tracker->IsUsable())
            return tracker;
    }
    return std::make_unique<NullWindowTracker>();
}

WindowTracker& WindowTracker::Current() {
    if (WindowTracker* installed = g_installed.load())
        return *installed;
    // Made only once, on the first call that finds nothing installed; later Install calls switch
    // away from it and back without making it again.
    static const std::unique_ptr<WindowTracker> made = Create();
    return *made;
}

void WindowTracker::Install(WindowTracker* tracker) {
    g_installed.store(tracker);
}

} // namespace platform
