// The bounded whole-file reader: a regular file up to the cap is read whole; anything else gives no bytes and says
// why, without opening what is not a regular file (a pipe would block).
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

using platform::BoundedFile;
using platform::ReadFileBounded;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The process's address space in use now, in bytes (VmSize of /proc/self/status); 0 when unknown.
qint64 AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return qint64(std::stoll(line.substr(7))) * 1024;
    return 0;
}

} // namespace

TEST(ReadFileBoundedTest, ReadsRegularFilesUpToTheCapWholeAndRefusesTheRest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("empty"), QByteArray());
    Write(dir.filePath("full"), QByteArray(16, 'x'));
    Write(dir.filePath("over"), QByteArray(17, 'x'));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("full"), dir.filePath("link")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));

    const struct {
        const char* name;
        BoundedFile::Status status;
        qsizetype size;
    } cases[] = {
        {"empty", BoundedFile::Ok, 0},      {"full", BoundedFile::Ok, 16},         {"link", BoundedFile::Ok, 16},
        {"over", BoundedFile::TooLarge, 0}, {"missing", BoundedFile::Missing, 0},  {"folder", BoundedFile::NotAFile, 0},
        {"pipe", BoundedFile::NotAFile, 0}, {"dangling", BoundedFile::Missing, 0},
    };
    for (const auto& c : cases) {
        const BoundedFile file = ReadFileBounded(dir.filePath(c.name), 16);
        EXPECT_EQ(file.status, c.status) << c.name;
        EXPECT_EQ(file.ok(), c.status == BoundedFile::Ok) << c.name;
        EXPECT_EQ(file.bytes.size(), c.size) << c.name;
    }
}

// The caps are far above what the files hold (a model file may have 256 MB): a small file is read in a buffer of its
// own size, so a process with little address space left still reads it. The child gets 64 MB more address space than
// it uses and reads a 3-byte file with a 1 GB cap.
TEST(ReadFileBoundedTest, SmallFileWithAHugeCapNeedsNoRoomForTheCap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit this test sets";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit this test sets";
#endif
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("small");
    Write(path, "abc");
    const qint64 inUse = AddressSpaceInUse();
    ASSERT_GT(inUse, 0);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlim_t limit = rlim_t(inUse) + (64 << 20);
        const rlimit lowered{limit, limit};
        if (::setrlimit(RLIMIT_AS, &lowered) != 0)
            ::_exit(3);
        try {
            const BoundedFile file = ReadFileBounded(path, qint64(1) << 30);
            ::_exit(file.ok() && file.bytes == "abc" ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A file that holds more than its size said when it was looked at (it grew; the files of /proc always say 0) is read
// on to its end, and refused once it holds more than the cap.
TEST(ReadFileBoundedTest, FileHoldingMoreThanItsSizeSaysIsReadOnUpToTheCap) {
    const QString path = QStringLiteral("/proc/self/maps");
    ASSERT_EQ(QFileInfo(path).size(), 0);
    const BoundedFile whole = ReadFileBounded(path, qint64(1) << 30);
    ASSERT_TRUE(whole.ok());
    EXPECT_GT(whole.bytes.size(), 1000);
    EXPECT_TRUE(whole.bytes.endsWith('\n'));

    const BoundedFile capped = ReadFileBounded(path, 100);
    EXPECT_EQ(capped.status, BoundedFile::TooLarge);
    EXPECT_TRUE(capped.bytes.isEmpty());
}
