// The controller's core: folders, options loaded at initialisation and saved on request, the daily log, and the
// layered look of its windows.
#include "controller/CCoreAssist.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <stdexcept>

namespace {

// A fresh core of its own (the program's one is GetInstance()).
class TestCore : public CCoreAssist {};

// Points the XDG folders at a temporary folder of the test's own.
class CCoreAssistTest : public ::testing::Test {
protected:
    // Each variable's old value is appended in list order, config first and then state, because
    // TearDown restores them by position 0 and 1.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
            m_saved.append(qgetenv(name));
            // Each folder is named after its variable under the temporary root, for example
            // root/XDG_CONFIG_HOME, which DataFolder and LogFolder below rely on.
            qputenv(name, QFile::encodeName(m_root.path() + '/' + name));
        }
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", m_saved.value(0));
        qputenv("XDG_STATE_HOME", m_saved.value(1));
    }

    // Ends in a slash, as GetDataFolder's result must for the comparison in the first test.
    QString DataFolder() const { return m_root.path() + "/XDG_CONFIG_HOME/Orvanta/"; }
    QString LogFolder() const { return m_root.path() + "/XDG_STATE_HOME/Orvanta/Log"; }

    QTemporaryDir m_root;
    QList<QByteArray> m_saved;
};

// The options file is written before the core exists, so the width of 17 read back can only come
// from bInitialize loading it.
TEST_F(CCoreAssistTest, InitialiseSetsFoldersAndLoadsOptions) {
    COptions written;
    written.m_nLineWidth = 17;
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(written.Save(DataFolder()));

    TestCore core;
    EXPECT_FALSE(core.IsInitialized());
    EXPECT_TRUE(core.bInitialize());
    EXPECT_TRUE(core.IsInitialized());
    EXPECT_EQ(core.GetOptions().m_nLineWidth, 17);
    EXPECT_EQ(core.GetDataFolder(), DataFolder());
    EXPECT_EQ(core.GetModuleFolder(), QCoreApplication::applicationDirPath() + '/');
    EXPECT_TRUE(core.GetHelpFilePath().endsWith("/help/ORVControl.html"));
    EXPECT_EQ(core.GetProductName(), QString("Orvanta"));
}

// A save asked for before initialisation still returns true, yet no file appears; after
// initialisation only the true argument writes.
TEST_F(CCoreAssistTest, SaveOptionsWritesOnlyWhenInitialisedAndAsked) {
    const QString file = DataFolder() + "AppOption.data";
    TestCore core;
    core.GetOptions().m_nLineWidth = 9;
    EXPECT_TRUE(core.SaveOptions(true)); // not initialised: nothing written
    EXPECT_FALSE(QFileInfo::exists(file));

    ASSERT_TRUE(core.bInitialize()); // no file yet: the defaults
    core.GetOptions().m_nLineWidth = 9;
    EXPECT_TRUE(core.SaveOptions(false));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(core.SaveOptions(true));
    COptions read;
    read.Load(DataFolder());
    EXPECT_EQ(read.m_nLineWidth, 9);
}

// The new core installs itself as the logger, so GuardedCall's caught exceptions reach it.
TEST_F(CCoreAssistTest, CaughtFailureGoesToTheDailyLogAfterInitialisation) {
    TestCore core;
    EXPECT_EQ(CFAppAssist::GetLogger(), &core);
    ::testing::internal::CaptureStderr();
    GuardedCall("CDeskBarDlg", "SlideBar", [] { throw std::runtime_error("early"); }); // logging is still off
    ASSERT_TRUE(core.bInitialize());
    GuardedCall("CDeskBarDlg", "SlideBar", [] { throw std::runtime_error("late"); });
    ::testing::internal::GetCapturedStderr();

    // Exactly one file is expected: the daily log, begun by the late failure only.
    const QStringList files = QDir(LogFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("Orvanta_")) << files[0].toStdString();
    QFile log(LogFolder() + '/' + files[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The record names the exception's reason and class::method and is followed by a blank line.
    EXPECT_TRUE(text.endsWith(" [Exception]=Exception Reason: late; At: CDeskBarDlg::SlideBar\n\n")) << text.data();
    EXPECT_FALSE(text.contains("early"));
}

// The first call makes the window just short of opaque, 254/255; an opacity already set, 128/255,
// is kept; and a null window must be accepted.
TEST(CCoreAssistLayeredTest, MakeWindowLayeredLeavesALayeredWindowAlone) {
    QWidget window;
    CCoreAssist::MakeWindowLayered(&window);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 254.0 / 255.0);

    window.setWindowOpacity(128.0 / 255.0);
    CCoreAssist::MakeWindowLayered(&window);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 128.0 / 255.0);

    CCoreAssist::MakeWindowLayered(nullptr);
}

} // namespace
