// The update check: fetches the update information file (INI text) named by the update address, on a worker thread,
// and tells the result object what it found. One check at a time: a check asked for while one runs is not started.
//
// The results are gathered into one record after the whole file was read, and the signals are delivered on the
// thread of the checker (the user-interface thread) only after the worker has finished, so the receiver reads a
// complete, unchanging record.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class CInet;
class IniFile;

struct UpdateInfo {
    bool bNewVersion = false;    // the file names another version than the running one
    bool bNotify = true;         // [product] Notify is not "False"
    QString strLatestVersion;    // [product] Version
    QString strDownloadAddress;  // [product] NewVerFile
    QString strNewsText;         // [product] NewInfo
    QString strReleaseDate;      // [product] ReleaseDate: also the marker of a skipped release
    QString strUpgradeLink;      // [product] UpgradeLink
    QString strHistoryLink;      // [product] HistoryLink
    // The news block ([Info], when Valid is "True" and the version is not new).
    QString strNewsId;
    QString strNewsAddress;
    QString strNewsInfo;
};

class CAutoUpdate : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxNewsLength = 2047;
    static constexpr int MaxValueLength = 259;

    CAutoUpdate();
    ~CAutoUpdate() override;

    // The process-wide checker, living until exit.
    static CAutoUpdate& GetInstance();

    // The settings of the check, in "Config.ini" of the data folder, section [Update]: Address, the address of the
    // update information file (no check while it is empty, as it is by default), and ProductPage, the page opened
    // for download when the file names none.
    static void ReadSettings(QString& address, QString& productPage, const QString& configPath = QString());

    // Starts a check of the address for the product's section against the current version text ("V2.1.0"): on a
    // worker thread when onThread, else before returning. Returns the new-version flag as it stands (on a thread:
    // that of the previous check).
    bool Run(bool onThread, const QString& section, const QString& address, const QString& currentVersion);
    bool IsRunning() const { return m_bRunning; }

    // The program ends: a running check is cancelled (its transfer aborted) and its worker ended, without waiting
    // for the server; no check starts afterwards and no signal is given.
    void Stop();

    // The last check's results; read them when a signal arrives.
    const UpdateInfo& GetInfo() const { return m_info; }

    // The client's settings, for tests (time-outs, pauses); applied to the next check.
    CInet& Client() { return *m_client; }

    // The current version text of the running program: "V" and the first three numbers of its product version.
    static QString CurrentVersionText();
    // What a check finds in the update information file; bUpdateRead and bNewsRead tell which signals it gives.
    static UpdateInfo ReadInformation(const IniFile& file, const QString& section, const QString& currentVersion,
                                      bool& bUpdateRead, bool& bNewsRead);

signals:
    // The update information was read (whether or not the version is new).
    void UpdateRead();
    // The version is not new and the file carries a valid news block.
    void NewsRead();

private:
    void Check(const QString& section, const QString& address, const QString& currentVersion);
    void Finish();

    std::unique_ptr<CInet> m_client;
    std::thread m_worker;
    std::atomic<bool> m_bRunning{false};
    bool m_bStopped = false;
    UpdateInfo m_info;
    UpdateInfo m_pending;  // written by the worker only
    bool m_bPendingUpdate = false;
    bool m_bPendingNews = false;
};
