// Named shared memory between two processes of one user, and the checks that keep other users' objects and objects
// of the wrong shape out.
#include "shared/CFileMapping.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A name no other test run uses at the same time.
QString UniqueName(const char* what) {
    static int counter = 0;
    return QStringLiteral("orv-test-%1-%2-%3").arg(what).arg(::getpid()).arg(++counter);
}

std::string SystemName(const QString& name) {
    return platform::SharedBlock::SystemName(name.toStdString());
}

bool Exists(const QString& name) {
    const int fd = ::shm_open(SystemName(name).c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Creates the system object directly, as another program (or another user) might have.
void MakeForeignObject(const QString& name, off_t size, mode_t mode) {
    const int fd = ::shm_open(SystemName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, mode), 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Runs child in a forked process and returns its exit code (-1 when it did not exit normally).
template <typename Child> int RunInChild(Child&& child) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(CFileMappingTest, SecondProcessSeesTheCreatorsBytesAndWritesBack) {
    const QString name = UniqueName("pair");
    CFileMapping sender;
    ASSERT_TRUE(sender.Open(name, 24));
    EXPECT_TRUE(sender.IsCreator());
    const std::array<uint8_t, 24> sent = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    ASSERT_TRUE(sender.Write(sent.data(), 24));

    const int code = RunInChild([&] {
        CFileMapping receiver;
        if (!receiver.Open(name, 24) || receiver.IsCreator())
            return 1;
        if (std::memcmp(receiver.GetView(), sent.data(), 24) != 0)
            return 2;
        receiver.GetView()[0] = 0xAB;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sender.GetView()[0], 0xAB);
    // The opener does not remove the name; the creator does, when it goes.
    EXPECT_TRUE(Exists(name));
}

TEST(CFileMappingTest, CreatorRemovesTheNameWhenDestroyed) {
    const QString name = UniqueName("life");
    {
        CFileMapping block;
        ASSERT_TRUE(block.Open(name, 8));
        EXPECT_TRUE(Exists(name));
    }
    EXPECT_FALSE(Exists(name));
}

TEST(CFileMappingTest, CreatedBlockIsPrivateWhateverTheUmask) {
    const QString name = UniqueName("mode");
    const mode_t old = ::umask(0);
    CFileMapping block;
    const bool opened = block.Open(name, 16);
    ::umask(old);
    ASSERT_TRUE(opened);
    const int fd = ::shm_open(SystemName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

struct RefusedCase {
    const char* what;
    off_t size; // of the object that exists
    mode_t mode;
};

class CFileMappingRefusal : public ::testing::TestWithParam<RefusedCase> {};

// An existing object is mapped only when it is private and exactly as large as asked: a shorter one would fault when
// read past its end, a readable one could have been planted or read by others.
TEST_P(CFileMappingRefusal, ExistingObjectIsRefused) {
    const RefusedCase& c = GetParam();
    const QString name = UniqueName(c.what);
    MakeForeignObject(name, c.size, c.mode);
    {
        CFileMapping block;
        EXPECT_FALSE(block.Open(name, 24));
        EXPECT_EQ(block.GetView(), nullptr);
        EXPECT_FALSE(block.Write("x", 1));
    }
    // Refusing does not remove someone else's object.
    EXPECT_TRUE(Exists(name));
    ::shm_unlink(SystemName(name).c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, CFileMappingRefusal,
                         ::testing::Values(RefusedCase{"short", 16, 0600}, RefusedCase{"long", 32, 0600},
                                           RefusedCase{"empty", 0, 0600}, RefusedCase{"groupreadable", 24, 0640},
                                           RefusedCase{"worldwritable", 24, 0606}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CFileMappingTest, ObjectOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give an object to another user";
    const QString name = UniqueName("owner");
    MakeForeignObject(name, 24, 0600);
    const int fd = ::shm_open(SystemName(name).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ::close(fd);

    CFileMapping block;
    EXPECT_FALSE(block.Open(name, 24));
    EXPECT_EQ(block.GetView(), nullptr);
    ::shm_unlink(SystemName(name).c_str());
}

TEST(CFileMappingTest, WriteIsBoundedByTheSize) {
    CFileMapping unopened;
    const char bytes[9] = "abcdefgh";
    EXPECT_FALSE(unopened.Write(bytes, 1));

    CFileMapping block;
    ASSERT_TRUE(block.Open(UniqueName("bound"), 8));
    std::memset(block.GetView(), 0x5A, 8);
    EXPECT_FALSE(block.Write(bytes, 9));
    EXPECT_EQ(block.GetView()[0], 0x5A); // a refused write copies nothing
    EXPECT_TRUE(block.Write(bytes, 8));
    EXPECT_EQ(std::memcmp(block.GetView(), bytes, 8), 0);
}

TEST(CFileMappingTest, BadNamesAndSizesFail) {
    for (const QString& name : {QString(), QStringLiteral("a/b"), QString(300, 'n')}) {
        CFileMapping block;
        EXPECT_FALSE(block.Open(name, 8)) << name.size();
    }
    CFileMapping empty;
    EXPECT_FALSE(empty.Open(UniqueName("zero"), 0));
}

} // namespace

// Another process of the user may cut the object short after it was opened. Reading it then must refuse the block,
// as a block of the wrong size is refused, instead of faulting on the pages past the new end; writing too.
TEST(CFileMappingTest, BlockCutShortAfterOpeningIsRefusedNotFaulted) {
    const QString name = UniqueName("shrink");
    CFileMapping sender;
    ASSERT_TRUE(sender.Open(name, 64 * 1024));
    std::vector<uint8_t> sent(64 * 1024, 0x42);
    ASSERT_TRUE(sender.Write(sent.data(), uint32_t(sent.size())));

    platform::SharedBlock receiver;
    ASSERT_EQ(receiver.Open(name.toStdString(), sent.size()), platform::SharedBlock::Result::Ok);
    CFileMapping mapping;
    ASSERT_TRUE(mapping.OpenExisting(name, uint32_t(sent.size())));
    std::vector<uint8_t> got(sent.size());
    ASSERT_TRUE(mapping.Read(got.data(), uint32_t(got.size())));
    EXPECT_EQ(got, sent);

    const int fd = ::shm_open(SystemName(name).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 100), 0);
    ::close(fd);

    EXPECT_FALSE(receiver.Read(0, got.data(), got.size()));
    EXPECT_FALSE(receiver.Read(8 * 1024, got.data(), 16));
    EXPECT_FALSE(receiver.Read(0, got.data(), 16)); // the part still there is no sound block either
    EXPECT_FALSE(mapping.Read(got.data(), uint32_t(got.size())));
    EXPECT_FALSE(sender.Write(sent.data(), uint32_t(sent.size())));
    EXPECT_FALSE(receiver.Write(0, sent.data(), 16)); // nor is it grown back by a write
    struct stat st;
    const int check = ::shm_open(SystemName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(check, 0);
    ASSERT_EQ(::fstat(check, &st), 0);
    ::close(check);
    EXPECT_EQ(st.st_size, 100);
}
