#include "shared/CFSysAssist.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

void CFSysAssist::SplitString(const QString& text, const QString& separator, QStringList& list) {
    if (separator.isEmpty()) {
        // Nothing can be split off at an empty separator (searching for it would find it at once, forever).
        if (!text.isEmpty())
            list.append(text);
        return;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0) {
            list.append(text.mid(start));
            return;
        }
        list.append(text.mid(start, found - start));
        start = found + separator.size();
    }
}

void CFSysAssist::GetLastErrorText(QString& text, int& errorCode) {
    errorCode = errno;
    // The system knows a code when it has a name for it; for others strerror only makes up "Unknown error N".
    if (errorCode != 0 && !::strerrorname_np(errorCode)) {
        text.clear();
        return;
    }
    char buffer[256];
    text = QString::fromLocal8Bit(::strerror_r(errorCode, buffer, sizeof buffer));
}

bool CFSysAssist::GetVersionStrings(const QString& filePath, QString& productName, QString& internalName,
                                    QString& productVersion) {
    if (!filePath.isNull())
        return false;
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                   : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    productName = QStringLiteral("Orvanta");
    internalName = QFileInfo(program).fileName();
    productVersion = QStringLiteral("%1, %2, %3, %4")
                         .arg(ORV_VERSION_MAJOR)
                         .arg(ORV_VERSION_MINOR)
                         .arg(ORV_VERSION_PATCH)
                         .arg(ORV_VERSION_TWEAK);
    return true;
}
