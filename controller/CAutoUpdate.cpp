/*
 * Checks a remote INI file for a new version and for news, one check at a time. Run calls Check
 * either at once or on a worker thread. Check downloads the file and passes it through a temporary
 * file to ReadInformation, which fills m_pending and the pending flags. Finish is queued back to
 * the object's thread, joins the worker, copies m_pending into m_info and emits the signals the
 * flags call for.
 */
#include "controller/CAutoUpdate.h"

#include "controller/CInet.h"
#include "platform/Folders.h"
#include "shared/CFSysAssist.h"
#include "text/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QTemporaryFile>

namespace {
QString Cut(const std::optional<QString>& value, int length) {
    return value ? value->left(length) : QString();
}
} // namespace

CAutoUpdate::CAutoUpdate() : m_client(std::make_unique<CInet>()) {}

CAutoUpdate& CAutoUpdate::GetInstance() {
    static CAutoUpdate instance;
    return instance;
}

// An empty configPath means Config.ini in the data folder; a file that fails to load, or a missing
// key, gives an empty string.
void CAutoUpdate::ReadSettings(QString& address, QString& productPage, const QString& configPath) {
    const QString path = configPath.isEmpty() ? platform::DataFolder() + QStringLiteral("Config.ini") : configPath;
    const std::optional<IniFile> config = IniFile::Load(path);
    const QString section = QStringLiteral("Update");
    address = config ? config->Value(section, QStringLiteral("Address")).value_or(QString()) : QString();
    productPage = config ? config->Value(section, QStringLiteral("ProductPage")).value_or(QString()) : QString();
}

// Stop joins the worker, since destroying a joinable std::thread terminates the program.
CAutoUpdate::~CAutoUpdate() {
    Stop();
}

// The stop flag is set first so that a Finish still queued returns before emitting, and the
// transfer is cancelled before the join so the join does not wait it out.
void CAutoUpdate::Stop() {
    m_bStopped = true;
    m_client->Cancel();
    if (m_worker.joinable())
        m_worker.join();
    m_bRunning = false;
}

QString CAutoUpdate::CurrentVersionText() {
    QString productName;
    QString internalName;
    QString productVersion;
    CFSysAssist::GetVersionStrings(QString(), productName, internalName, productVersion);
    // A product version such as "2, 1, 0, 5" gives "V2.1.0"; missing parts stay empty, so "2"
    // gives "V2..".
    const QStringList parts = productVersion.split(QStringLiteral(", "));
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    return QStringLiteral("V%1.%2.%3").arg(part(0), part(1), part(2));
}

bool CAutoUpdate::Run(bool onThread, const QString& section, const QString& address, const QString& currentVersion) {
    // While a check runs, or after Stop, nothing starts and the current flag is returned.
    if (m_bRunning || m_bStopped)
        return m_info.bNewVersion;
    if (m_worker.joinable())
        m_worker.join();
    m_bRunning = true;
    if (!onThread) {
        Check(section, address, currentVersion);
        Finish();
        return m_info.bNewVersion;
    }
    // The threaded path returns the previous check's flag, since the new one is not known yet.
    const bool previous = m_info.bNewVersion;
    m_worker = std::thread([this, section, address, currentVersion] {
        Check(section, address, currentVersion);
        // Queued so that Finish, and with it the signals, runs on the object's thread after Check
        // has written m_pending.
        QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
    });
    return previous;
}

void CAutoUpdate::Finish() {
    if (m_worker.joinable())
        m_worker.join();
    m_bRunning = false;
    if (m_bStopped)
        return;
    // A failed download or an unreadable file sets neither flag, so m_info keeps the last results
    // read.
    if (!m_bPendingUpdate && !m_bPendingNews)
        return;
    m_info = m_pending;
    if (m_bPendingUpdate)
        emit UpdateRead();
    if (m_bPendingNews)
        emit NewsRead();
}

UpdateInfo CAutoUpdate::ReadInformation(const IniFile& file, const QString& section, const QString& currentVersion,
                                        bool& bUpdateRead, bool& bNewsRead) {
    UpdateInfo info;
    bUpdateRead = false;
    bNewsRead = false;
    if (const auto version = file.Value(section, QStringLiteral("Version"))) {
        info.strLatestVersion = version->left(MaxValueLength);
        // Any case-insensitive difference counts as new, not only a higher number: against
        // "V2.1.0", "v2.1.0" is not new but "V2.0.9" is.
        info.bNewVersion = info.strLatestVersion.compare(currentVersion, Qt::CaseInsensitive) != 0;
        const auto notify = file.Value(section, QStringLiteral("Notify"));
        info.bNotify = !(notify && notify->compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
        info.strDownloadAddress = Cut(file.Value(section, QStringLiteral("NewVerFile")), MaxValueLength);
        info.strReleaseDate = Cut(file.Value(section, QStringLiteral("ReleaseDate")), MaxValueLength);
        info.strUpgradeLink = Cut(file.Value(section, QStringLiteral("UpgradeLink")), MaxValueLength);
        info.strHistoryLink = Cut(file.Value(section, QStringLiteral("HistoryLink")), MaxValueLength);
        info.strNewsText = Cut(file.Value(section, QStringLiteral("NewInfo")), MaxNewsLength);
        bUpdateRead = true;
    }
    const QString news = QStringLiteral("Info");
    const auto valid = file.Value(news, QStringLiteral("Valid"));
    // The news block is read only when the version is not new, and that includes a file without a
    // Version key.
    if (!info.bNewVersion && valid && valid->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        info.strNewsId = Cut(file.Value(news, QStringLiteral("InfoID")), MaxValueLength);
        info.strNewsAddress = Cut(file.Value(news, QStringLiteral("NewVerFile")), MaxValueLength);
        info.strNewsInfo = Cut(file.Value(news, QStringLiteral("NewInfo")), MaxNewsLength);
        bNewsRead = true;
    }
    return info;
}

void CAutoUpdate::Check(const QString& section, const QString& address, const QString& currentVersion) {
    // Cleared first, so a check that returns early leaves both flags false.
    m_bPendingUpdate = false;
    m_bPendingNews = false;
    m_client->Open(false);
    QString target = address;
    QByteArray buffer;
    qint64 size = 0;
    const int result = m_client->Download(target, buffer, size, true, true);
    m_client->CloseAll();  // the client's objects belong to this thread
    if (result != CInet::Fetched)
        return;

    // The file passes through a private temporary file of its own (created exclusively, readable by us only).
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zentravoke-XXXXXX.ini"));
    // Flushing puts the bytes in the file before IniFile::Load opens it by name.
    if (!file.open() || file.write(buffer) != buffer.size() || !file.flush())
        return;
    buffer.clear();
    const std::optional<IniFile> ini = IniFile::Load(file.fileName());
    if (ini)
        m_pending = ReadInformation(*ini, section, currentVersion, m_bPendingUpdate, m_bPendingNews);
}
