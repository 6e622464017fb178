/*
 * Shows the result of an update check. For a new version it shows download and history links with
 * Update Now, Skip Version and Close buttons; otherwise it shows an up-to-date message with only
 * Close. AnnounceUpdate uses ShouldAnnounceUpdate to decide whether to show the dialog, fills the
 * dialog's public fields before exec, and afterwards records a skipped release in the options.
 * OnInitDialog reads those fields, so they must be set before the dialog is run.
 */
#include "controller/CDlgUpgrade.h"

#include "controller/CAutoUpdate.h"
#include "controller/CHLinkCtrl.h"
#include "widgets/WebAddress.h"
#include "shared/COptions.h"
#include "shared/Language.h"
#include "text/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kStatusColour(0xFF, 0x33, 0x00);  // red-orange
const QColor kBlue(0, 0, 0xFF);

// Creates a control of type W with the given id in its ctrlId property and its starting text.
template <typename W>
W* Control(QWidget* parent, unsigned id, const QString& text) {
    auto* control = new W(parent);
    control->setProperty("ctrlId", id);
    control->setText(text);
    return control;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette look = widget->palette();
    look.setColor(QPalette::WindowText, colour);
    widget->setPalette(look);
}
} // namespace

CDlgUpgrade::CDlgUpgrade(QWidget* parent) : CSkinDialog(TemplateId, parent) {
    m_pIcon = new QLabel(this);
    m_pIcon->setProperty("ctrlId", 4470);
    m_pTitle = Control<QLabel>(this, 4474, QStringLiteral("Upgrade Status"));
    m_pStatus = Control<QLabel>(this, 1019, QStringLiteral("New Version Available!"));
    m_pText = Control<QLabel>(this, 1020, QStringLiteral("A new upgrade is available for download."));
    // The download link starts without text; OnInitDialog gives it m_strDownloadText.
    m_pDownload = Control<CHLinkCtrl>(this, 1014, QString());
    m_pHistory = Control<CHLinkCtrl>(this, 1018, QStringLiteral("Check out the latest features in this release."));
    m_pUpdateNow = Control<QPushButton>(this, 1015, QStringLiteral("&Update Now"));
    m_pSkip = Control<QPushButton>(this, 4466, QStringLiteral("&Skip Version"));
    m_pClose = Control<QPushButton>(this, 1013, QStringLiteral("&Close"));
    m_pClose->setDefault(true);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_pIcon);
    heading->addWidget(m_pTitle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pUpdateNow);
    buttons->addWidget(m_pSkip);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pText);
    layout->addWidget(m_pDownload);
    layout->addWidget(m_pHistory);
    layout->addLayout(buttons);

    connect(m_pUpdateNow, &QPushButton::clicked, this, &CDlgUpgrade::OnUpdateNow);
    connect(m_pSkip, &QPushButton::clicked, this, [this] {
        m_bSkip = true;
        accept();
    });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    // A link closes the dialog after a click, whether or not its address could be opened.
    for (CHLinkCtrl* link : {m_pDownload, m_pHistory})
        link->m_onClick = [this] { done(ResultOpened); };
}

bool CDlgUpgrade::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    LocalizeDialog(this, TemplateId);
    m_pTitle->setFont(GetLargestBoldFont());
    SetTextColour(m_pTitle, kStatusColour);
    m_pStatus->setFont(GetLargerBoldFont());
    SetTextColour(m_pStatus, kStatusColour);
    if (!m_icon.isNull())
        m_pIcon->setPixmap(m_icon.pixmap(32, 32));
    // The product name goes before the localized title, giving for example "Orvanta Upgrade
    // Status" for both the heading and the window title.
    const QString title = QStringLiteral("%1 %2").arg(m_strProductName, m_pTitle->text());
    m_pTitle->setText(title);
    setWindowTitle(title);
    // The up-to-date view keeps only the heading, the blue status text and Close; the links and
    // their addresses are never set up.
    if (m_bUpToDate) {
        SetTextColour(m_pStatus, kBlue);
        m_pStatus->setText(m_strUpToDateText);
        for (QWidget* hidden : {static_cast<QWidget*>(m_pDownload), static_cast<QWidget*>(m_pHistory),
                                static_cast<QWidget*>(m_pSkip), static_cast<QWidget*>(m_pUpdateNow),
                                static_cast<QWidget*>(m_pText)})
            hidden->hide();
        return true;
    }
    m_pDownload->SetURL(m_strDownloadAddress);
    m_pDownload->setText(m_strDownloadText);
    m_pHistory->SetURL(m_strHistoryAddress);
    m_pDownload->SetLinkColor(kBlue);
    m_pHistory->SetLinkColor(kBlue);
    return true;
}

void CDlgUpgrade::OnUpdateNow() {
    if (m_strDownloadAddress.isEmpty())
        return;
    // A message about an address that cannot be opened goes to the parent when there is one.
    OpenWebAddressOrSay(m_strDownloadAddress, parentWidget() ? parentWidget() : this);
    // The dialog closes with ResultOpened only when this flag is set; otherwise it stays open
    // after the attempt.
    if (m_bCloseAfterOpening)
        done(ResultOpened);
}

bool ShouldAnnounceUpdate(const UpdateInfo& info, bool bAskedByPresenter, const QString& skippedRelease) {
    // A check the presenter asked for is always shown, even with no new version, in which case the
    // dialog shows the up-to-date view.
    if (bAskedByPresenter)
        return true;
    // An automatic check is shown only for a new version marked for notice whose release date
    // differs, ignoring letter case, from the skipped one.
    return info.bNewVersion && info.bNotify && info.strReleaseDate.compare(skippedRelease, Qt::CaseInsensitive) != 0;
}

int AnnounceUpdate(const UpdateInfo& info, bool bAskedByPresenter, COptions& options, const QString& productPage,
                   QWidget* parent) {
    // A return of -1 means nothing was shown.
    if (!ShouldAnnounceUpdate(info, bAskedByPresenter, options.m_strSkipVersion))
        return -1;
    CDlgUpgrade dialog(parent);
    dialog.m_strProductName = QStringLiteral("Orvanta");
    // Without a download address from the check, Update Now and the download link open the product
    // page.
    dialog.m_strDownloadAddress = info.strDownloadAddress.isEmpty() ? productPage : info.strDownloadAddress;
    dialog.m_strHistoryAddress = info.strHistoryLink;
    dialog.m_strDownloadText = GetText(QStringLiteral("1029"), QStringLiteral("Download the new version."));
    dialog.m_icon = parent ? parent->windowIcon() : QIcon();
    dialog.m_bCloseAfterOpening = true;
    dialog.m_bUpToDate = !info.bNewVersion;
    dialog.m_strUpToDateText = GetText(QStringLiteral("1031"), QStringLiteral("The current version is up to date."));
    // exec returns Accepted for Close and Skip Version, ResultOpened after a link or Update Now,
    // and Rejected for Escape.
    const int result = dialog.exec();
    // Skipping stores the release date, so later automatic checks for that same release return -1.
    if (dialog.m_bSkip)
        options.m_strSkipVersion = info.strReleaseDate;
    return result;
}
