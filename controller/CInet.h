// The HTTP client of the update check: fetches one small file into memory, with its own rules for retries,
// redirects and size. Used from one thread at a time; every call is blocking and runs its own event loop, so the
// update check makes its calls on its worker thread.
//
// Only http and https are fetched, on the port the address names; an address without a scheme gets "http://".
// A redirect is followed only to another http or https address. The body is bounded by the size it announces and
// by the size limit, counted as it arrives, and a request that takes longer than the receive time-out is abandoned.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QNetworkAccessManager;
class QNetworkReply;

class CInet {
public:
    // Results of HttpGet, OpenUrlGet and Download.
    enum Result {
        Fetched = 0,        // the body, at least one byte
        NotOpen = 1,        // the client was not opened
        BadAddress = 2,     // the address cannot be fetched (no server, or a scheme other than http and https)
        Reopen = 4,         // the client must be opened again
        Redirected = 5,     // the caller's address now holds the new location
        Failed = 6,         // connection, sending, status or reading failed, or the body was empty
        NotThere = 8,       // 404, 408 or 504
        AuthRequired = 9,   // 401 or 407
        TooLarge = 10,      // the body is larger than the size limit
        OtherStatus = 11,   // another status code, in strict mode
    };

    CInet();
    ~CInet();
    CInet(const CInet&) = delete;
    CInet& operator=(const CInet&) = delete;

    // Opens the client (system proxy settings); 0, or 1 when it cannot be made.
    int Open(bool offline);
    void CloseAll();

    // Fetches the address into the buffer with retries (Download), one GET (HttpGet: lenient accepts the body of
    // any status), or one plain fetch that takes whatever body comes (OpenUrlGet).
    int Download(QString& address, QByteArray& buffer, qint64& size, bool followRedirects, bool reload);
    int HttpGet(QString& address, QByteArray& buffer, qint64& size, bool lenient, bool reload);
    int OpenUrlGet(const QString& address, QByteArray& buffer, qint64& size);

    // True when the address begins, without regard to case, with a scheme the client recognises (more than it
    // fetches: those others are refused).
    static bool HasKnownScheme(const QString& address);

    // Ends the transfer under way and every later one of this client; callable from any thread. The blocking call
    // returns Failed at once (pauses between attempts end as well).
    void Cancel();
    bool IsCancelled() const { return m_bCancelled; }

    int GetStatus() const { return m_nStatus; }
    const QString& GetErrorText() const { return m_strError; }

    // Settings; the defaults are those of the update check.
    int m_nAttempts = 3;
    bool m_bRetryWithoutEnd = false;
    int m_nSizeLimitK = 2048;            // thousands of bytes
    int m_nConnectTimeoutSeconds = 90;
    int m_nReceiveTimeoutSeconds = 90;
    int m_nRetryPauseMs = 5000;          // before an attempt that follows NotThere
    int m_nNotTherePauseMs = 500;        // after a 404, 408 or 504

private:
    struct Reply;
    int Fetch(const QString& address, bool anyStatus, bool reload, Reply& reply);
    void RecordError(const QString& text);
    // Waits the time unless the client is cancelled meanwhile; false when cancelled.
    bool Pause(int ms);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    bool m_bOffline = false;
    bool m_bReload = false;  // once asked, every later request bypasses caches
    int m_nStatus = 0;
    QString m_strError;

    std::atomic<bool> m_bCancelled{false};
    std::mutex m_cancelLock;                // guards m_pReply and the wake-up of Pause
    std::condition_variable m_cancelWake;
    QNetworkReply* m_pReply = nullptr;      // the request under way, on the calling thread
};
