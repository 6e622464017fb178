/*
 * Writes the application's log entries into one file per day. Each process-wide logger is reached
 * through the atomic s_logger, which catch blocks use by way of ReportCaughtException. LogEvent
 * filters by the logging switch and the kind mask, then builds an entry from the parts that are
 * not null. WriteLogLine makes the private folder when needed and appends the entry with a time
 * prefix. The clock can be replaced through m_clock, which fixes the date of the file and the time
 * of the line.
 */
#include "shared/CFAppAssist.h"

#include "platform/Folders.h"
#include "platform/PrivateFiles.h"

#include <QFileInfo>

#include <cstdio>

std::atomic<CFAppAssist*> CFAppAssist::s_logger{nullptr};

CFAppAssist::CFAppAssist() {
    RegisterLogger();
}

CFAppAssist::~CFAppAssist() {
    // A logger that is gone must not be reached by a later catch block (the cores live until process exit; this
    // matters for the ones tests make and for catch blocks that run during static destruction).
    CFAppAssist* self = this;
    // Clears the pointer only when it still names this object, so a logger registered later is
    // left in place.
    s_logger.compare_exchange_strong(self, nullptr);
}

bool CFAppAssist::bInitialize() {
    return bGetAllConfigs();
}

bool CFAppAssist::bReserved1() {
    return true;
}

bool CFAppAssist::bReserved2() {
    return true;
}

const char* CFAppAssist::KindTag(uint32_t kind) {
    switch (kind) {
    case LogFuncEntry:
        return "[Func Entry]";
    case LogFuncReturn:
        return "[Func Return]";
    case LogVarChanged:
        return "[Var Changed]";
    case LogReceiveMsg:
        return "[Receive Msg]";
    case LogSendMsg:
        return "[Send Msg]";
    case LogPrompt:
        return "[Prompt]";
    case LogCallFail:
        return "[Call Fail]";
    case LogException:
        return "[Exception]";
    case LogFatal:
        return "[Fatal]";
    case LogOtherError:
        return "[Other Error]";
    default:
        return "[Other";
    }
}

QString CFAppAssist::LogFolder() const {
    // Without a configured folder, the platform's log root is used; entries always go into its Log
    // subfolder.
    const QString root = m_strLogFolder.isEmpty() ? platform::LogRootFolder() : m_strLogFolder;
    return root + QStringLiteral("/Log");
}

QDateTime CFAppAssist::Now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool CFAppAssist::LogEvent(uint32_t kind, const QString& value, const QString& className, const QString& methodName,
                           const QString& fileName, int line, const QString& subName) {
    // Entries that are switched off or masked out still count as success. The kind is tested as
    // bits against m_nKindMask.
    if (!m_bLogging || (kind & m_nKindMask) == 0)
        return true;

    QString entry;
    if (!fileName.isNull()) {
        entry += QStringLiteral("FileName: ") + fileName;
        if (line != -1)
            entry += QStringLiteral(" Line: ") + QString::number(line);
        entry += '\n';
    }
    entry += QLatin1String(KindTag(kind));
    if (!className.isNull())
        entry += className;
    if (!methodName.isNull())
        entry += QStringLiteral("::") + methodName;
    if (!subName.isNull())
        entry += QStringLiteral("::") + subName;
    if (!value.isNull())
        entry += '=' + value;
    return WriteLogLine(entry);
}

bool CFAppAssist::WriteLogLine(const QString& entry) {
    const QString folder = LogFolder();
    if (!QFileInfo(folder).isDir() && !platform::MakePrivateFolder(folder))
        return false;

    const QDateTime now = Now();
    const QDate date = now.date();
    const QTime time = now.time();
    // One file per day, named from the product and the date, so a clock that gives 2024-03-05
    // writes to Product_2024-03-05.log.
    const QString file = folder + '/' + GetProductName() +
                         QString::asprintf("_%04d-%02d-%02d.log", date.year(), date.month(), date.day());
    // The entry is appended as it stands: a percent sign in it is only text.
    const QString text = QString::asprintf("%02d:%02d:%02d ", time.hour(), time.minute(), time.second()) + entry + '\n';
    platform::AppendToPrivateFile(file, text.toUtf8());
    return true;
}

QString CFAppAssist::CaughtExceptionText(const char* className, const char* methodName, const std::exception* e) {
    // Null names become empty strings; a null class, method and exception give "Exception At: ::"
    // and a line break.
    const QString at = QString::fromUtf8(className ? className : "") + QStringLiteral("::") +
                       QString::fromUtf8(methodName ? methodName : "");
    if (e) {
        const char* what = e->what();
        return QStringLiteral("Exception Reason: ") + QString::fromLocal8Bit(what ? what : "") +
               QStringLiteral("; At: ") + at + '\n';
    }
    return QStringLiteral("Exception At: ") + at + '\n';
}

void CFAppAssist::ReportCaughtException(const char* className, const char* methodName, const std::exception* e) {
    CFAppAssist* logger = GetLogger();
    if (!logger)
        return;
    // This runs inside catch blocks: nothing may escape from here.
    try {
        const QString text = CaughtExceptionText(className, methodName, e);
        // The text goes to stderr even when the logger filters it out.
        std::fputs(text.toLocal8Bit().constData(), stderr);
        logger->LogEvent(LogException, text);
    } catch (...) {
    }
}
