// The base of each program's application core: the daily log and the two-step initialisation (bInitialize asks
// bGetAllConfigs, which switches logging on).
//
// The log: one file a day, "<log folder>/<product>_YYYY-MM-DD.log" (local date), in the "Log" folder under the
// log root (platform::LogRootFolder(), so both programs append to the same file of the day). Each line is
// "HH:MM:SS <entry>\n", written with one write() on a private file; the entry is written literally.
//
// The catch convention: every guarded method wraps its body in ORV_GUARDED (or GuardedCall); a caught failure
// becomes "Exception Reason: <what>; At: <class>::<method>\n" (standard exception) or "Exception At:
// <class>::<method>\n" (any other), which goes to stderr and to the log as kind 0x20000, and the method returns
// the result it had preset.
#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

class CFAppAssist {
public:
    // Log kinds: single bits. A value with several bits passes the mask test bit by bit but is tagged "[Other".
    enum : uint32_t {
        LogFuncEntry = 0x1,
        LogFuncReturn = 0x2,
        LogVarChanged = 0x4,
        LogReceiveMsg = 0x100,
        LogSendMsg = 0x200,
        LogPrompt = 0x400,
        LogCallFail = 0x10000,
        LogException = 0x20000,
        LogFatal = 0x40000,
        LogOtherError = 0x80000,
    };

    CFAppAssist();
    virtual ~CFAppAssist();
    CFAppAssist(const CFAppAssist&) = delete;
    CFAppAssist& operator=(const CFAppAssist&) = delete;

    // TRUE when bGetAllConfigs succeeds.
    virtual bool bInitialize();
    virtual bool bReserved1();
    // Names the daily log file.
    virtual QString GetProductName() const = 0;
    virtual bool bGetAllConfigs() = 0;
    virtual bool bReserved2();

    // Writes one entry when logging is on and kind AND mask is not 0. A null QString stands for an absent part
    // (an empty, non-null text is present); line -1 for none. FALSE only when the log folder is missing and cannot
    // be created; TRUE also when the entry is skipped.
    bool LogEvent(uint32_t kind, const QString& value, const QString& className = QString(),
                  const QString& methodName = QString(), const QString& fileName = QString(), int line = -1,
                  const QString& subName = QString());
    // Appends "HH:MM:SS <entry>\n" to the file of the day. FALSE only when the log folder is missing and cannot be
    // created; a file that does not open writes nothing and still gives TRUE.
    bool WriteLogLine(const QString& entry);

    // The tag of a kind, chosen by the whole value.
    static const char* KindTag(uint32_t kind);
    // The log folder: the log folder text (or, when it is empty, platform::LogRootFolder()) followed by "/Log".
    QString LogFolder() const;

    // The process-wide logger: the most recently constructed core that still lives (null when none).
    static CFAppAssist* GetLogger() { return s_logger.load(); }

    // The catch convention's report (see the top of this file). e is null for an exception that is not a standard
    // one. Does nothing while no logger is set.
    static void ReportCaughtException(const char* className, const char* methodName, const std::exception* e);
    // The text of that report.
    static QString CaughtExceptionText(const char* className, const char* methodName, const std::exception* e);

protected:
    // Makes this object the logger (the derived cores register themselves again when they are constructed).
    void RegisterLogger() { s_logger.store(this); }
    // For tests: the log root (the folder under which "Log" lives) and the clock. An empty root means
    // platform::LogRootFolder(); a null clock means the current local time.
    void SetLogRoot(const QString& root) { m_strLogFolder = root; }
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QString m_strLogFolder;         // empty: the platform's log root
    uint32_t m_nKindMask = 0xF0000; // the kinds that are written
    bool m_bLogging = false;        // nothing is written while false; bGetAllConfigs sets it

private:
    QDateTime Now() const;

    std::function<QDateTime()> m_clock;
    static std::atomic<CFAppAssist*> s_logger;
};

// Runs body; a caught exception is reported by the catch convention and GuardedCall returns false.
template <typename Body> bool GuardedCall(const char* className, const char* methodName, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        CFAppAssist::ReportCaughtException(className, methodName, &e);
    } catch (...) {
        CFAppAssist::ReportCaughtException(className, methodName, nullptr);
    }
    return false;
}

// A guarded block inside a method: ORV_GUARDED("CDeskBarDlg", "DockBar", { ...; result = TRUE; }); A return inside
// the block returns from the method.
#define ORV_GUARDED(className, methodName, ...)                                                                        \
    do {                                                                                                               \
        try {                                                                                                          \
            __VA_ARGS__                                                                                                \
        } catch (const std::exception& orvCaught_) {                                                                   \
            CFAppAssist::ReportCaughtException(className, methodName, &orvCaught_);                                    \
        } catch (...) {                                                                                                \
            CFAppAssist::ReportCaughtException(className, methodName, nullptr);                                        \
        }                                                                                                              \
    } while (0)
