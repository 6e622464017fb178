#include "viewer/CServerRegistration.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

// $XDG_DATA_HOME when it holds an absolute path (relative ones are to be ignored), else ~/.local/share.
QString DataHome() {
    if (const char* value = std::getenv("XDG_DATA_HOME"); value && *value == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// The argument as the Exec value gives it to the bus's command-line parser. Two layers: the parser's shell-like
// quoting (in single quotes nothing is special; a single quote itself is closed, escaped and reopened as '\''), then
// the service file's own escapes, in which a backslash is written twice.
QByteArray Quoted(const QByteArray& argument) {
    QByteArray quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\\\''";
        else if (c == '\\')
            quoted += "\\\\";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool WriteFile(const QString& strPath, const QByteArray& bytes) {
    return QDir().mkpath(QFileInfo(strPath).absolutePath()) && platform::WriteFileAtomically(strPath, bytes);
}

bool RemoveFile(const QString& strPath) {
    QFile::remove(strPath);
    return !QFileInfo::exists(strPath);
}

} // namespace

std::optional<QByteArray> CServerRegistration::ServiceFileContent(const QString& strProgramPath) {
    if (!QDir::isAbsolutePath(strProgramPath))
        return std::nullopt;
    // The file is one key per line, in UTF-8: a line break would end the command line, a path that does not come
    // back from UTF-8 would name another file.
    for (QChar c : strProgramPath) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    const QByteArray path = strProgramPath.toUtf8();
    if (QString::fromUtf8(path) != strProgramPath || strProgramPath.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    QByteArray content = "[D-BUS Service]\n";
    content += "Name=" + QByteArray(ViewerBus::ServiceName) + "\n";
    content += "Exec=" + Quoted(path) + " -Embedding\n";
    return content;
}

QString CServerRegistration::ServiceFilePath() {
    return DataHome() + "/dbus-1/services/" + QLatin1String(ViewerBus::ServiceName) + ".service";
}

QString CServerRegistration::InterfaceFilePath() {
    return DataHome() + "/dbus-1/interfaces/" + QLatin1String(ViewerBus::InterfaceName) + ".xml";
}

bool CServerRegistration::Register(const QString& strProgramPath) {
    const std::optional<QByteArray> service = ServiceFileContent(strProgramPath);
    bool bDone = service && WriteFile(ServiceFilePath(), *service);
    QFile description(platform::ResourceFolder() + "dbus/" + QLatin1String(ViewerBus::InterfaceName) + ".xml");
    // The description is a small file of our own; anything much larger is not it.
    constexpr qint64 kMaxDescriptionSize = 1 << 20;
    if (description.open(QIODevice::ReadOnly) && description.size() <= kMaxDescriptionSize)
        bDone = WriteFile(InterfaceFilePath(), description.readAll()) && bDone;
    else
        bDone = false;
    return bDone;
}

bool CServerRegistration::Unregister() {
    const bool bService = RemoveFile(ServiceFilePath());
    return RemoveFile(InterfaceFilePath()) && bService;
}
