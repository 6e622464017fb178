/*
 * Checks each address against its own rule before opening it, so that only http/https addresses
 * with a host, bare "mailto:" links and existing local files reach the opener. Every opening goes
 * through Open, which uses the function set by SetAddressOpenerForTest when one is set and the
 * desktop's handler otherwise. OpenWebAddressOrSay chains OpenWebAddress with SayNotOpened, whose
 * warning box is shown without blocking.
 */
#include "widgets/WebAddress.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace {
std::function<bool(const QUrl&)>& Opener() {
    // Function-local static shared by Open and SetAddressOpenerForTest; it starts empty, so the
    // desktop's handler is used until a test sets one.
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

bool Open(const QUrl& url) {
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}
} // namespace

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
    // Trimming keeps surrounding blanks from failing the parse; StrictMode turns malformed input
    // into an invalid URL, which IsWebAddress then rejects.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(url))
        return false;
    return Open(url);
}

bool OpenMailLink(const QUrl& link) {
    if (!link.isValid() || link.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 ||
        !link.path().isEmpty())
        return false;
    return Open(link);
}

bool OpenLocalPage(const QUrl& fileUrl) {
    if (!fileUrl.isLocalFile() || !QFileInfo(fileUrl.toLocalFile()).isFile())
        return false;
    return Open(fileUrl);
}

void SayNotOpened(const QString& address, QWidget* parent) {
    // mid(7) drops the seven characters of "mailto:", so "mailto:?subject=Hi" is shown as
    // "?subject=Hi".
    const QString text = address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                             ? QStringLiteral("No mail program could be started to write to %1.").arg(address.mid(7))
                             : QStringLiteral("No web browser could be started to show %1.").arg(address);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvanta"), text, QMessageBox::Ok,
                                parent ? parent->window() : nullptr);
    box->setObjectName(QStringLiteral("addressNotOpened"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // open() returns at once, and WA_DeleteOnClose frees the box when the user closes it.
    box->open();
}

bool OpenWebAddressOrSay(const QString& address, QWidget* parent) {
    if (OpenWebAddress(address))
        return true;
    SayNotOpened(address, parent);
    return false;
}

void SetAddressOpenerForTest(std::function<bool(const QUrl&)> opener) {
    Opener() = std::move(opener);
}
