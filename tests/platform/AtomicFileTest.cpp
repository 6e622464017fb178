// The bounded whole-file reader: a regular file up to the cap is read whole; anything else gives no bytes and says
// why, without opening what is not a regular file (a pipe would block).
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::BoundedFile;
using platform::ReadFileBounded;

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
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
