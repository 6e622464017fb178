// The test display harness must give what the X tests rely on: two RandR monitors side by side, a window manager
// with EWMH, a session bus; and unplugging the second monitor must be visible to RandR clients.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// "WxH+X+Y" geometries of the active RandR monitors, as xrandr --listmonitors prints them.
QStringList Monitors() {
    QStringList result;
    static const QRegularExpression line(R"(^\s*\d+: \S+ (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)\s+(\S+))");
    for (const QString& l : RunTool("xrandr", {"--listmonitors"}).split('\n')) {
        const auto m = line.match(l);
        if (m.hasMatch())
            result << QString("%1 %2x%3+%4+%5").arg(m.captured(5), m.captured(1), m.captured(2), m.captured(3),
                                                    m.captured(4));
    }
    return result;
}

class Harness : public ::testing::Test {
protected:
    void TearDown() override {
        // Other X tests share the display: always plug the second monitor back in.
        RunTool("xrandr", {"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"});
    }
};

TEST_F(Harness, GivesTwoMonitorsSideBySide) {
    EXPECT_EQ(Monitors(), (QStringList{"DUMMY0 1280x1024+0+0", "DUMMY1 1024x768+1280+0"}));
}

TEST_F(Harness, UnpluggingTheSecondMonitorIsSeen) {
    ASSERT_EQ(Monitors().size(), 2);
    RunTool("xrandr", {"--output", "DUMMY1", "--off"});
    EXPECT_EQ(Monitors(), QStringList{"DUMMY0 1280x1024+0+0"});
}

TEST_F(Harness, HasAWindowManagerAndASessionBus) {
    EXPECT_TRUE(RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"));
    EXPECT_TRUE(RunTool("xprop", {"-root", "_NET_WORKAREA"}).contains("CARDINAL"));
    EXPECT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
}

}  // namespace
