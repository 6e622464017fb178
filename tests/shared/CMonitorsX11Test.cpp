// The monitor list on the test display: two RandR monitors, DUMMY0 1280x1024 at 0,0 (primary) and DUMMY1 1024x768
// at 1280,0, with openbox managing the work area.
#include "platform/X11ScreenSource.h"
#include "shared/CMonitors.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "support/WaitUntil.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::WaitUntil;

using platform::Rect;

bool RunTool(const QString& program, const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

// The atom of a name as another client of the display sees it (0 when it has none).
platform::MonitorHandle AtomInAnotherProcess(const QString& name) {
    QString out;
    if (!RunTool("xlsatoms", {"-name", name}, &out))
        return 0;
    return out.section('\t', 0, 0).trimmed().toUInt();
}

// The handles of the monitors, left to right, as a freshly forked process with its own connection lists them.
std::vector<platform::MonitorHandle> HandlesInAChildProcess() {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The parent's connections must not be touched from here: a source and connection of the child's own.
        platform::X11ScreenSource own;
        platform::ScreenSource::Install(&own);
        const CMonitors monitors;
        for (int i = 0; i < monitors.GetCount(); ++i) {
            const platform::MonitorHandle h = monitors.GetMonitor(i).GetHandle();
            if (::write(fds[1], &h, sizeof h) != sizeof h)
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<platform::MonitorHandle> handles;
    platform::MonitorHandle h = 0;
    while (pid > 0 && ::read(fds[0], &h, sizeof h) == sizeof h)
        handles.push_back(h);
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return handles;
}

Rect RectOf(const CMonitor& m) {
    Rect r;
    m.GetMonitorRect(r);
    return r;
}

class MonitorsX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("ORV_TEST_DISPLAY"))
            GTEST_SKIP() << "needs the test display";
        platform::ScreenSource::Install(nullptr);
    }
    void TearDown() override {
        // Other X tests share the display: the second monitor always comes back.
        RunTool("xrandr", {"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"});
    }
};

TEST_F(MonitorsX11, ListsTheTwoMonitorsWithTheirNameAtomsAsHandles) {
    const CMonitors monitors;
    ASSERT_EQ(monitors.GetCount(), 2);
    EXPECT_EQ(CMonitors::GetMonitorCount(), 2);
    const CMonitor left = monitors.GetMonitor(0);
    const CMonitor right = monitors.GetMonitor(1);

    EXPECT_EQ(RectOf(left), Rect(0, 0, 1280, 1024));
    EXPECT_EQ(RectOf(right), Rect(1280, 0, 2304, 768));
    EXPECT_TRUE(left.IsPrimary());
    EXPECT_FALSE(right.IsPrimary());
    EXPECT_EQ(CMonitors::GetPrimaryMonitor(), left);

    Rect desktop;
    CMonitors::GetVirtualDesktopRect(desktop);
    EXPECT_EQ(desktop, Rect(0, 0, 2304, 1024));

    // The handles are the monitors' name atoms, which another process of the display finds alike.
    EXPECT_EQ(left.GetHandle(), AtomInAnotherProcess("DUMMY0"));
    EXPECT_EQ(right.GetHandle(), AtomInAnotherProcess("DUMMY1"));
    EXPECT_NE(left.GetHandle(), 0u);
    EXPECT_NE(left.GetHandle(), right.GetHandle());

    // Each work area lies within its monitor.
    for (const CMonitor& m : {left, right}) {
        Rect work;
        m.GetWorkAreaRect(work);
        Rect inside;
        EXPECT_TRUE(inside.IntersectRect(work, RectOf(m)));
        EXPECT_EQ(inside, work);
    }
}

TEST_F(MonitorsX11, HandlesFromAnotherProcessAreValidHere) {
    const std::vector<platform::MonitorHandle> theirs = HandlesInAChildProcess();
    const CMonitors ours;
    ASSERT_EQ(theirs.size(), 2u);
    ASSERT_EQ(ours.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(theirs[size_t(i)], ours.GetMonitor(i).GetHandle());
        EXPECT_TRUE(CMonitors::IsMonitor(theirs[size_t(i)]));
    }
}

TEST_F(MonitorsX11, UnpluggingAMonitorLeavesOneAndInvalidatesItsHandle) {
    const CMonitors before;
    ASSERT_EQ(before.GetCount(), 2);
    const CMonitor gone = before.GetMonitor(1);
    ASSERT_TRUE(gone.IsValid());

    ASSERT_TRUE(RunTool("xrandr", {"--output", "DUMMY1", "--off"}));

    const CMonitors after;
    ASSERT_EQ(after.GetCount(), 1);
    EXPECT_EQ(RectOf(after.GetMonitor(0)), Rect(0, 0, 1280, 1024));
    EXPECT_FALSE(gone.IsValid());
    EXPECT_FALSE(CMonitors::IsMonitor(gone.GetHandle()));
    EXPECT_TRUE(after.GetMonitor(0).IsValid());

    // The old snapshot still walks safely to its own end; the system's count has moved on.
    EXPECT_EQ(CMonitors::GetMonitorCount(), 1);
    for (int i = 0; i < before.GetCount(); ++i)
        EXPECT_NO_THROW(before.GetMonitor(i));
    // A gone monitor answers with the desktop as it is now.
    EXPECT_EQ(RectOf(gone), Rect(0, 0, 1280, 1024));
}

TEST_F(MonitorsX11, NearestMonitorOfAWindowAndAStrutInTheWorkArea) {
    // A dock along the top of the left monitor, 40 pixels high, reserving that band.
    QWidget dock;
    dock.setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    dock.setGeometry(0, 0, 1280, 40);
    dock.show();
    ASSERT_TRUE(WaitUntil([&] { return dock.windowHandle() && dock.windowHandle()->isExposed(); }));
    const QString id = QString::number(dock.winId());
    ASSERT_TRUE(RunTool("xprop", {"-id", id, "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
                                  "0,0,40,0,0,0,0,0,0,1279,0,0"}));

    const CMonitors monitors;
    ASSERT_EQ(monitors.GetCount(), 2);
    const CMonitor left = monitors.GetMonitor(0);
    Rect work;
    WaitUntil([&] {
        left.GetWorkAreaRect(work);
        return work.top == 40;
    });
    EXPECT_EQ(work, Rect(0, 40, 1280, 1024));

    EXPECT_EQ(CMonitors::GetNearestMonitor(static_cast<platform::WindowId>(dock.winId())), left);
    EXPECT_EQ(CMonitors::GetNearestMonitor(0).GetHandle(), 0u);

    // Give the band back before the next test looks at the work area.
    dock.close();
    EXPECT_TRUE(WaitUntil([&] {
        left.GetWorkAreaRect(work);
        return work == Rect(0, 0, 1280, 1024);
    }));
}

}  // namespace
