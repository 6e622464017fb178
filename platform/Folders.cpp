/*
 * Works out the program's folders from the environment, the running executable and the XDG
 * base-folder rules. The home folder comes from HOME when it is absolute, else from the user's
 * password entry, else from the temporary folder. The resource folder comes from ORV_RESOURCE_DIR
 * when it is set, else from ../share/orvanta beside the module folder. The data and log folders
 * sit under the XDG config and state folders, and only DataFolder asks for its folder to be made.
 */
#include "platform/Folders.h"

#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

QString WithSlash(const QString& path) {
    return path.endsWith('/') ? path : path + '/';
}

QString HomeFolder() {
    // A relative or empty HOME is passed over, and the password entry is tried instead.
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return QString::fromLocal8Bit(home);
    struct passwd pwd;
    struct passwd* found = nullptr;
    char buffer[4096];
    // The lookup fails over to the temporary folder when it reports an error, finds no entry or
    // the entry has no home folder.
    if (::getpwuid_r(::geteuid(), &pwd, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return QString::fromLocal8Bit(found->pw_dir);
    return QDir::tempPath();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be ignored), else the
// default under the home folder.
QString XdgFolder(const char* variable, const char* homeDefault) {
    if (const char* value = std::getenv(variable); value && *value == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::cleanPath(HomeFolder() + '/' + QLatin1String(homeDefault));
}

} // namespace

QString ModuleFolder() {
    // applicationDirPath needs a QCoreApplication; without one the folder comes from the
    // /proc/self/exe link, or from the current folder when that link cannot be resolved.
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return WithSlash(QDir::currentPath());
    return WithSlash(QFileInfo(exe).absolutePath());
}

QString ResourceFolder() {
    if (const char* value = std::getenv("ORV_RESOURCE_DIR"); value && *value)
        return WithSlash(QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(QString::fromLocal8Bit(value))));
    // cleanPath folds the "..": /opt/x/bin/ with ../share/orvanta gives /opt/x/share/orvanta/.
    return WithSlash(QDir::cleanPath(ModuleFolder() + QStringLiteral("../share/orvanta")));
}

QString DefaultPointerPicture(const QString& resourceFolder) {
    return WithSlash(resourceFolder) + QStringLiteral("pointer/hand-0.png");
}

QString DataFolder() {
    const QString folder = XdgFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/Orvanta");
    // This runs on every call, before the path is returned.
    MakePrivateFolder(folder);
    return WithSlash(folder);
}

QString LogRootFolder() {
    // This returns the path without a trailing '/' and does not make the folder.
    return XdgFolder("XDG_STATE_HOME", ".local/state") + QStringLiteral("/Orvanta");
}

} // namespace platform
