/*
 * Finds a private folder for lock files and builds display-scoped lock names. It holds an flock on
 * "<name>.lock" through the open descriptor kept in m_fd until Release or destruction.
 */
#include "shared/CInstanceLock.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the folder belongs to this user alone: a real folder (not a link), owned by the user, closed to others.
bool IsPrivateFolder(const QString& strPath) {
    struct stat st;
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString LockFolder() {
    // Only an absolute runtime path is considered.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const QString strRuntime = QDir::cleanPath(QString::fromLocal8Bit(runtime));
        if (IsPrivateFolder(strRuntime))
            return strRuntime;
    }
    const QString strFallback = QDir::tempPath() + QStringLiteral("/orvanta-%1").arg(::geteuid());
    // The folder is checked again after MakePrivateFolder, so a folder that fails the ownership or
    // mode test is not used.
    if (platform::MakePrivateFolder(strFallback) && IsPrivateFolder(strFallback))
        return strFallback;
    return {};
}

} // namespace

CInstanceLock::CInstanceLock(const QString& strName) : m_strName(strName) {}

CInstanceLock::~CInstanceLock() {
    Release();
}

QString CInstanceLock::Path() const {
    // The folder is looked up again on each call, so the path can differ between calls.
    const QString strFolder = LockFolder();
    return strFolder.isEmpty() ? QString() : strFolder + '/' + m_strName + QStringLiteral(".lock");
}

CInstanceLock::Result CInstanceLock::TryAcquire() {
    if (m_fd >= 0)
        return Acquired;
    const QString strPath = Path();
    if (strPath.isEmpty())
        return Failed;
    // O_NOFOLLOW refuses a link in place of the lock file, and O_CLOEXEC keeps the descriptor, and
    // with it the lock, from passing to programs this process executes.
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may change it.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? HeldElsewhere : Failed;
    }
    m_fd = fd;
    return Acquired;
}

void CInstanceLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

namespace {

// The mutex name followed by the display's name, as in the lock names below.
QString DisplayScopedName(QString strName, const QString& strDisplay) {
    if (strDisplay.isEmpty())
        return strName;
    strName += '-';
    for (QChar c : strDisplay)
        strName += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : QChar(u'_');
    return strName;
}

} // namespace

QString CInstanceLock::ViewerLockName(const QString& strDisplay) {
    return DisplayScopedName(QStringLiteral("Orvanta-Viewer-46E5F037-5C31-4fbf-8265-2F0AA7A4A547"), strDisplay);
}

QString CInstanceLock::ControllerLockName(const QString& strDisplay) {
    return DisplayScopedName(QStringLiteral("OrvantaControl-46E5F037-5C31-4fbf-8265-2F0AA7A4A547"), strDisplay);
}
