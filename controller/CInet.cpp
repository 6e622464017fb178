/*
 * Runs the update check's blocking downloads on Qt networking. Download handles retries and calls
 * HttpGet (one GET that judges the status) or OpenUrlGet (a plain fetch that keeps any body). Both
 * of those go through Fetch, which runs one request inside a local event loop, with a size bound
 * and a deadline. Fetch records the reply under m_cancelLock so that Cancel, called from another
 * thread, can abort it on the reply's own thread. The status, the error text and the sticky reload
 * flag are members, so each call sees what earlier calls set.
 */
#include "controller/CInet.h"

#include "widgets/WebAddress.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <array>

namespace {
constexpr qint64 kAssumedLength = 10000;  // taken for a missing or zero Content-Length

QString NoServiceText() {
    return QStringLiteral("The URL is empty or does not contain a known Internet service type.");
}

bool IsPlainUrlScheme(const QString& address) {
    return address.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("gopher://"), Qt::CaseInsensitive);
}
} // namespace

struct CInet::Reply {
    int status = 0;           // 0: no HTTP answer
    QByteArray body;
    QString location;
    bool tooLarge = false;
    QString error;
};

CInet::CInet() = default;

CInet::~CInet() {
    CloseAll();
}

// The proxy factory is set only before the first manager exists; a second Open keeps the existing
// manager and only updates the offline flag.
int CInet::Open(bool offline) {
    m_bOffline = offline;
    if (!m_manager) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        m_manager = std::make_unique<QNetworkAccessManager>();
    }
    return 0;
}

void CInet::CloseAll() {
    m_manager.reset();
}

bool CInet::HasKnownScheme(const QString& address) {
    static const std::array<QLatin1String, 11> schemes{
        QLatin1String("http://"), QLatin1String("https://"), QLatin1String("file://"), QLatin1String("ftp://"),
        QLatin1String("gopher://"), QLatin1String("mailto:"), QLatin1String("news:"), QLatin1String("telnet:"),
        QLatin1String("wais:"), QLatin1String("mk:"), QLatin1String("ms-help://")};
    for (const QLatin1String& scheme : schemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void CInet::RecordError(const QString& text) {
    m_strError = text;
}

void CInet::Cancel() {
    // Reading m_pReply under the same lock Fetch uses to set and clear it means Cancel sees either
    // the reply under way or none.
    const std::lock_guard<std::mutex> lock(m_cancelLock);
    m_bCancelled = true;
    // The request belongs to the calling thread's event loop: it is aborted there.
    if (QNetworkReply* reply = m_pReply)
        QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
    m_cancelWake.notify_all();
}

// The predicate ends the wait as soon as a cancel arrives, and also returns at once if the client
// is already cancelled; negative times count as zero.
bool CInet::Pause(int ms) {
    std::unique_lock<std::mutex> lock(m_cancelLock);
    return !m_cancelWake.wait_for(lock, std::chrono::milliseconds(std::max(0, ms)),
                                  [this] { return m_bCancelled.load(); });
}

// One GET of a web address; keeps the body when the status is 200 or anyStatus is set, bounded by the announced
// length and the size limit. Redirects are left to the caller unless anyStatus (the plain fetch) is set.
int CInet::Fetch(const QString& address, bool anyStatus, bool reload, Reply& reply) {
    const QUrl url(address, QUrl::StrictMode);
    if (!IsWebAddress(url)) {
        RecordError(NoServiceText());
        return BadAddress;
    }
    if (!m_manager)
        return NotOpen;
    // Cancellation is never reset here, so after Cancel every later fetch fails at this point
    // without sending a request.
    if (m_bCancelled) {
        RecordError(QStringLiteral("The transfer was cancelled."));
        return Failed;
    }
    if (m_bOffline) {
        RecordError(QStringLiteral("The client is offline."));
        return Failed;
    }
    // One reload request makes every later request of this client go to the network, because
    // m_bReload is never cleared.
    if (reload)
        m_bReload = true;

    QNetworkRequest request(url);
    // The plain fetch lets Qt follow redirects that do not lower security; the strict GET gets the
    // 3xx answer back so HttpGet can resolve it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         anyStatus ? QNetworkRequest::NoLessSafeRedirectPolicy
                                   : QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (m_bReload)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const int receiveMs = std::max(1, m_nReceiveTimeoutSeconds) * 1000;
    request.setTransferTimeout(receiveMs);

    // With the default of 2048 the limit is 2,048,000 bytes; an announced length below that
    // narrows the bound further.
    const qint64 limit = qint64(m_nSizeLimitK) * 1000;
    qint64 bound = limit;
    QNetworkReply* network = m_manager->get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;

    auto keepsBody = [&] { return anyStatus || reply.status == 200; };
    QObject::connect(network, &QNetworkReply::metaDataChanged, &loop, [&] {
        reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!keepsBody())
            return;
        const QVariant length = network->header(QNetworkRequest::ContentLengthHeader);
        const qint64 announced = length.isValid() ? length.toLongLong() : 0;
        // In strict mode the announced length, or 10000 when there is none, is checked before any
        // body arrives. Example: a Content-Length of 3,000,000 is above 2,048,000, so the request
        // is aborted with tooLarge.
        if (!anyStatus && (announced == 0 ? kAssumedLength : announced) > limit) {
            reply.tooLarge = true;
            network->abort();
            return;
        }
        if (announced > 0)
            bound = std::min(bound, announced);
    });
    QObject::connect(network, &QNetworkReply::readyRead, &loop, [&] {
        if (reply.tooLarge)
            return;
        // The data is drained even when it will not be kept, so it does not pile up in the reply.
        const QByteArray piece = network->isOpen() ? network->readAll() : QByteArray();
        if (!keepsBody())
            return;
        // The check runs on the total received so far, so a server that sends more than it
        // announced is cut off once the total passes the bound.
        if (reply.body.size() + piece.size() > bound) {
            reply.tooLarge = true;
            network->abort();
            return;
        }
        reply.body += piece;
    });
    QObject::connect(network, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        network->abort();
    });
    // The overall deadline is the receive time-out plus the connect time-out; with the defaults,
    // 90 + 90, it fires after 180 s.
    deadline.start(receiveMs + std::max(1, m_nConnectTimeoutSeconds) * 1000);
    {
        // Publishing the reply closes the gap after the cancel check above: a Cancel that ran in
        // between found no reply to abort, so the abort is done here instead.
        const std::lock_guard<std::mutex> lock(m_cancelLock);
        m_pReply = network;
        if (m_bCancelled)
            network->abort();
    }
    // A reply that is already finished, for example one aborted just above, would not emit
    // finished again, so the loop is not entered.
    if (!network->isFinished())
        loop.exec();
    deadline.stop();
    {
        const std::lock_guard<std::mutex> lock(m_cancelLock);
        m_pReply = nullptr;
    }

    // Keeps data that was still unread when the loop ended.
    if (!reply.tooLarge && keepsBody() && network->isOpen())
        reply.body += network->readAll();
    // The status is read again because, when redirects are followed, it belongs to the final
    // answer; it is 0 when no HTTP answer came.
    reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply.location = network->header(QNetworkRequest::LocationHeader).toUrl().toString();
    // When Qt cannot parse Location as a URL, the raw header text is used instead.
    if (reply.location.isEmpty())
        reply.location = QString::fromUtf8(network->rawHeader("Location"));
    reply.error = timedOut ? QStringLiteral("The server did not answer in time.") : network->errorString();
    network->deleteLater();
    return Fetched;
}

int CInet::HttpGet(QString& address, QByteArray& buffer, qint64& size, bool lenient, bool reload) {
    buffer.clear();
    m_nStatus = 0;
    size = 0;
    if (!HasKnownScheme(address))
        address.prepend(QStringLiteral("http://"));
    // Drops any fragment; with no '#', indexOf returns -1, and left(-1) keeps the whole string.
    const QString target = address.left(address.indexOf(QLatin1Char('#')));

    Reply reply;
    const int started = Fetch(target, lenient, reload, reply);
    if (started != Fetched)
        return started;
    m_nStatus = reply.status;
    if (reply.tooLarge)
        return TooLarge;
    if (reply.status == 0) {
        RecordError(reply.error);
        return Failed;
    }
    switch (reply.status) {
    case 401:
    case 407:
        RecordError(QStringLiteral("Proxy authentication required."));
        return AuthRequired;
    case 301:
    case 302:
    case 303: {
        const QUrl location(reply.location);
        if (reply.location.isEmpty() || !location.isValid()) {
            RecordError(QStringLiteral("The redirection names no location."));
            return Failed;
        }
        // A relative location stays on the current server.
        address = QUrl(target).resolved(location).toString();
        return Redirected;
    }
    case 404:
    case 408:
    case 504:
        // The pause happens before returning, so repeated NotThere answers are spaced out even
        // when the caller retries at once.
        Pause(m_nNotTherePauseMs);
        return NotThere;
    default:
        break;
    }
    // In lenient mode the body of any status is accepted; for example, a 500 page with text comes
    // back as Fetched.
    if (reply.status != 200 && !lenient)
        return OtherStatus;
    buffer = std::move(reply.body);
    size = buffer.size();
    return size == 0 ? Failed : Fetched;
}

int CInet::OpenUrlGet(const QString& address, QByteArray& buffer, qint64& size) {
    buffer.clear();
    size = 0;
    Reply reply;
    const int started = Fetch(address, true, m_bReload, reply);
    if (started != Fetched)
        return started == NotOpen ? Failed : started;
    m_nStatus = reply.status;
    if (reply.tooLarge)
        return TooLarge;
    // A missing status is not a failure here by itself: whatever body arrived is kept, and only an
    // empty body fails.
    if (reply.status == 0)
        RecordError(reply.error);
    buffer = std::move(reply.body);
    size = buffer.size();
    return size == 0 ? Failed : Fetched;
}

int CInet::Download(QString& address, QByteArray& buffer, qint64& size, bool followRedirects, bool reload) {
    int result = NotOpen;
    bool lenient = false;
    // m_bRetryWithoutEnd removes the cap on attempts; the loop also ends when the manager is gone.
    for (int attempt = 0; (m_bRetryWithoutEnd || attempt < m_nAttempts) && m_manager; ++attempt) {
        // Only a NotThere result is followed by the retry pause; a cancel during that pause ends
        // the download.
        if (attempt > 0 && result == NotThere && !Pause(m_nRetryPauseMs))
            return Failed;
        if (m_bCancelled)
            return Failed;
        result = IsPlainUrlScheme(address) ? OpenUrlGet(address, buffer, size)
                                           : HttpGet(address, buffer, size, lenient, reload);
        if (result == Reopen) {
            CloseAll();
            Open(m_bOffline);
        } else if (result == Failed) {
            // Each failure escalates one step. Trace: attempt 0 (strict) fails and sets lenient;
            // attempt 1 (lenient) fails and runs OpenUrlGet at once. If that fetches a body,
            // Fetched is returned; otherwise lenient is reset and the next attempt is strict
            // again.
            if (!lenient) {
                lenient = true;
            } else {
                result = OpenUrlGet(address, buffer, size);
                lenient = false;
            }
        }
        // A Redirected result retries with the address HttpGet rewrote, which uses up one attempt;
        // without followRedirects it is returned to the caller.
        if (result == Reopen || result == Failed || result == NotThere ||
            (result == Redirected && followRedirects))
            continue;
        return result;
    }
    return result;
}
