// The daily log and the catch convention of the application core's base.
#include "shared/CFAppAssist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>
#include <sys/stat.h>

namespace {

// Sets every bit of the kind mask and turns logging on, so every kind except 0 is written; the 0x0
// row relies on this. The product name becomes the prefix of each day's log file name.
class TestCore : public CFAppAssist {
public:
    QString GetProductName() const override { return QStringLiteral("Orvanta"); }
    bool bGetAllConfigs() override {
        m_nKindMask = 0xFFFFFFFF;
        m_bLogging = true;
        return true;
    }
    using CFAppAssist::SetClock;
    using CFAppAssist::SetLogRoot;
};

class CFAppAssistTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_core.SetLogRoot(m_root.path());
        // The lambda reads m_now through this on each call, so a test moves the logger's clock
        // just by assigning m_now.
        m_core.SetClock([this] { return m_now; });
    }

    // The day file lives at <root>/Log/<product>_<date>.log.
    QString LogFile(const char* date) const { return m_root.path() + "/Log/Orvanta_" + date + ".log"; }
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_root;
    QDateTime m_now{QDate(2024, 3, 5), QTime(13, 4, 9)};
    TestCore m_core;
};

// Before bInitialize, LogEvent still reports success but creates no Log folder.
TEST_F(CFAppAssistTest, NothingIsWrittenBeforeInitialisation) {
    for (uint32_t kind : {0x1u, 0x20000u, 0x30000u, 0xFFFFFFFFu})
        EXPECT_TRUE(m_core.LogEvent(kind, "value", "Class", "Method"));
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/Log"));
}

// A line of -1 and empty strings mean the field is left out. An empty line_written means the entry
// must write nothing.
struct EntryCase {
    uint32_t kind;
    QString value, className, methodName, fileName;
    int line;
    QString subName;
    QByteArray line_written;
};

// The values are written literally, printf-style specifiers included. A file name adds a
// "FileName:" line (with " Line:" when a line is given) before the tagged entry. Class, method and
// sub-name join with "::". An empty but non-null value still writes "=", while a null one writes
// nothing after the names.
TEST_F(CFAppAssistTest, EntriesAreFormattedAndWrittenLiterally) {
    const QString none;
    const EntryCase cases[] = {
        {0x30000, "v", none, none, none, -1, none, "[Other=v"},
        {0x20000, none, "CDeskBarDlg", "DockBar", none, -1, none, "[Exception]CDeskBarDlg::DockBar"},
        {0x400, none, none, none, "dlg.cpp", -1, none, "FileName: dlg.cpp\n[Prompt]"},
        {0x1, "7", "C", "M", "a.cpp", 42, "Sub", "FileName: a.cpp Line: 42\n[Func Entry]C::M::Sub=7"},
        {0x40000, "%s %d %n %% %ls", none, none, none, -1, none, "[Fatal]=%s %d %n %% %ls"},
        {0x80000, "", none, none, none, -1, none, "[Other Error]="}, // an empty value is still a value
        {0x0, "never", none, none, none, -1, none, ""},              // no bit in the mask: skipped
    };
    ASSERT_TRUE(m_core.bInitialize());
    QByteArray expected;
    for (const EntryCase& c : cases) {
        EXPECT_TRUE(m_core.LogEvent(c.kind, c.value, c.className, c.methodName, c.fileName, c.line, c.subName));
        // Every written entry starts with the fixed clock's 13:04:09 and ends with a newline.
        if (!c.line_written.isEmpty())
            expected += "13:04:09 " + c.line_written + "\n";
    }
    EXPECT_EQ(Read(LogFile("2024-03-05")), expected);
}

// The day file is chosen per entry from the clock, so one second either side of midnight lands in
// two files.
TEST_F(CFAppAssistTest, EntriesEitherSideOfMidnightGoToTwoFiles) {
    ASSERT_TRUE(m_core.bInitialize());
    m_now = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    m_core.LogEvent(0x20000, "late");
    m_now = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
    m_core.LogEvent(0x20000, "early");
    EXPECT_EQ(Read(LogFile("2024-12-31")), QByteArray("23:59:59 [Exception]=late\n"));
    EXPECT_EQ(Read(LogFile("2025-01-01")), QByteArray("00:00:00 [Exception]=early\n"));
}

TEST_F(CFAppAssistTest, LogFolderAndFileArePrivate) {
    // Neither state nor state/Orvanta exists yet. The test checks that they get created along with
    // Log.
    const QString root = m_root.path() + "/state/Orvanta"; // parents missing too
    m_core.SetLogRoot(root);
    ASSERT_TRUE(m_core.bInitialize());
    ASSERT_TRUE(m_core.LogEvent(0x20000, "x"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(root + "/Log").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(root + "/Log/Orvanta_2024-03-05.log").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CFAppAssistTest, LogFolderThatCannotBeMadeFailsWithoutWriting) {
    QFile blocker(m_root.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Because the root is a plain file, the Log folder cannot be made. Both LogEvent and
    // WriteLogLine then report failure.
    m_core.SetLogRoot(blocker.fileName()); // "Log" would have to live inside a plain file
    ASSERT_TRUE(m_core.bInitialize());
    EXPECT_FALSE(m_core.LogEvent(0x20000, "x"));
    EXPECT_FALSE(m_core.WriteLogLine("y"));
}

TEST_F(CFAppAssistTest, DayFileIsNotFollowedThroughALink) {
    ASSERT_TRUE(m_core.bInitialize());
    ASSERT_TRUE(QDir().mkpath(m_root.path() + "/Log"));
    const QString target = m_root.path() + "/target";
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, LogFile("2024-03-05")));
    // The day file is a link to target. The link is not followed, so target stays empty, yet
    // LogEvent still reports success.
    EXPECT_TRUE(m_core.LogEvent(0x20000, "x")); // the file does not open: nothing written, still TRUE
    EXPECT_EQ(Read(target), QByteArray());
}

// A guarded method as the programs write them: preset result, guarded body.
bool GuardedMethod(bool standard) {
    // The result is preset to false, so when the guarded body throws, the method returns false.
    bool result = false;
    ORV_GUARDED("", "bInitialize", {
        if (standard)
            throw std::runtime_error("disk 100% full");
        throw 42;
        result = true;
    });
    return result;
}

// A std exception is reported as "Exception Reason: <what>; At: <class>::<method>". Any other
// thrown value drops the Reason part. An empty class name still leaves the leading "::". The log
// gets each report plus a blank line; stderr gets each report once. GuardedCall returns false when
// its body throws and true otherwise, and a body that does not throw writes nothing.
TEST_F(CFAppAssistTest, CaughtFailuresAreReportedByTheConvention) {
    ASSERT_TRUE(m_core.bInitialize());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GuardedMethod(true));
    EXPECT_FALSE(GuardedMethod(false));
    EXPECT_FALSE(GuardedCall("CDeskBarDlg", "DockBar", [] { throw std::logic_error("bad"); }));
    EXPECT_TRUE(GuardedCall("CDeskBarDlg", "DockBar", [] {}));
    const std::string err = ::testing::internal::GetCapturedStderr();

    const QByteArray expected = "13:04:09 [Exception]=Exception Reason: disk 100% full; At: ::bInitialize\n\n"
                                "13:04:09 [Exception]=Exception At: ::bInitialize\n\n"
                                "13:04:09 [Exception]=Exception Reason: bad; At: CDeskBarDlg::DockBar\n\n";
    EXPECT_EQ(Read(LogFile("2024-03-05")), expected);
    EXPECT_EQ(err, "Exception Reason: disk 100% full; At: ::bInitialize\n"
                   "Exception At: ::bInitialize\n"
                   "Exception Reason: bad; At: CDeskBarDlg::DockBar\n");
}

// Each newly built core becomes the logger. Destroying the inner one leaves no logger at all,
// rather than falling back to the outer core.
TEST(CFAppAssistLoggerTest, LoggerIsTheLatestLivingCore) {
    ASSERT_EQ(CFAppAssist::GetLogger(), nullptr);
    {
        TestCore first;
        EXPECT_EQ(CFAppAssist::GetLogger(), &first);
        {
            TestCore second;
            EXPECT_EQ(CFAppAssist::GetLogger(), &second);
        }
        EXPECT_EQ(CFAppAssist::GetLogger(), nullptr);
    }
    // No logger: a caught failure goes nowhere and nothing breaks.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GuardedMethod(false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
