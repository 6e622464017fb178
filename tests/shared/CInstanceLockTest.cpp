// The single-instance lock: one holder at a time (a second open of the lock file is refused while the first holds
// it, as a second process would be), free again once released; a runtime folder that others can enter is not used.
#include "shared/CInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CInstanceLock, OneHolderAtATime) {
    CInstanceLock first("orv-test-lock");
    CInstanceLock second("orv-test-lock");
    ASSERT_EQ(first.TryAcquire(), CInstanceLock::Acquired);
    EXPECT_EQ(first.TryAcquire(), CInstanceLock::Acquired);
    EXPECT_EQ(second.TryAcquire(), CInstanceLock::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.TryAcquire(), CInstanceLock::Acquired);
    // Another name is another lock.
    CInstanceLock other("orv-test-lock-2");
    EXPECT_EQ(other.TryAcquire(), CInstanceLock::Acquired);
}

TEST(CInstanceLock, LivesInThePrivateRuntimeFolder) {
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    CInstanceLock lock("orv-test-place");
    EXPECT_EQ(lock.Path(), runtime + "/orv-test-place.lock");
    ASSERT_EQ(lock.TryAcquire(), CInstanceLock::Acquired);
    EXPECT_EQ(QFileInfo(lock.Path()).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

TEST(CInstanceLock, RuntimeFolderOpenToOthersOrMissingFallsBackToAPrivateFolder) {
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray previousTemp = qgetenv("TMPDIR");
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QTemporaryDir open;
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    for (const QByteArray& value : {open.path().toLocal8Bit(), QByteArray("relative/run"), QByteArray()}) {
        if (value.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", value);
        CInstanceLock lock("orv-test-fallback");
        const QString path = lock.Path();
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(path, temp.path() + QStringLiteral("/orvanta-%1/orv-test-fallback.lock").arg(::geteuid()));
        const QFileInfo folder(QFileInfo(path).absolutePath());
        EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup),
                  QFile::Permissions());
        EXPECT_EQ(lock.TryAcquire(), CInstanceLock::Acquired);
    }
    qputenv("XDG_RUNTIME_DIR", previous);
    qputenv("TMPDIR", previousTemp);
}

TEST(CInstanceLock, ViewerLockNameCarriesTheDisplay) {
    const QString base = "Orvanta-Viewer-46E5F037-5C31-4fbf-8265-2F0AA7A4A547";
    EXPECT_EQ(CInstanceLock::ViewerLockName(""), base);
    EXPECT_EQ(CInstanceLock::ViewerLockName(":0"), base + "-_0");
    EXPECT_EQ(CInstanceLock::ViewerLockName("host.lan:10.0"), base + "-host.lan_10.0");
    EXPECT_EQ(CInstanceLock::ViewerLockName("../x/y"), base + "-.._x_y");
    // The controller's lock is another one on the same display.
    EXPECT_EQ(CInstanceLock::ControllerLockName(":0"), "OrvantaControl-46E5F037-5C31-4fbf-8265-2F0AA7A4A547-_0");
}

} // namespace
