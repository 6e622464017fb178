// The new-version dialog of the update check: either "up to date", or the new version with a download link, a
// link to the release history and the buttons "&Update Now", "&Skip Version" and "&Close". The links and "Update Now"
// open web addresses only. Result: Accepted for "Skip Version" and "Close", ResultOpened after a link or "Update Now"
// with an address.
//
// AnnounceUpdate is what the main dialog does with a finished check: decide whether to show the dialog, show it,
// and remember a skipped release in the options.
#pragma once

#include "widgets/CSkinDialog.h"

#include <QIcon>
#include <QString>

class CHLinkCtrl;
class COptions;
class QLabel;
class QPushButton;
struct UpdateInfo;

class CDlgUpgrade : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 4465;
    static constexpr int ResultOpened = 6;

    explicit CDlgUpgrade(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Set before the dialog is shown.
    QString m_strProductName;
    QString m_strDownloadAddress;  // the download link and "Update Now"
    QString m_strHistoryAddress;
    QString m_strDownloadText;     // the download link's text
    QIcon m_icon;
    bool m_bCloseAfterOpening = true;
    bool m_bUpToDate = false;
    QString m_strUpToDateText;
    // Read after it closed.
    bool m_bSkip = false;

    CHLinkCtrl* DownloadLink() const { return m_pDownload; }
    CHLinkCtrl* HistoryLink() const { return m_pHistory; }
    QPushButton* UpdateNowButton() const { return m_pUpdateNow; }
    QPushButton* SkipButton() const { return m_pSkip; }
    QPushButton* CloseButton() const { return m_pClose; }
    QLabel* StatusLabel() const { return m_pStatus; }

private:
    void OnUpdateNow();

    QLabel* m_pIcon;
    QLabel* m_pTitle;
    QLabel* m_pStatus;
    QLabel* m_pText;
    CHLinkCtrl* m_pDownload;
    CHLinkCtrl* m_pHistory;
    QPushButton* m_pUpdateNow;
    QPushButton* m_pSkip;
    QPushButton* m_pClose;
};

// Whether a finished check is shown: always when the presenter asked for it; otherwise only a new version that the
// file allows to announce and whose release is not the skipped one.
bool ShouldAnnounceUpdate(const UpdateInfo& info, bool bAskedByPresenter, const QString& skippedRelease);

// Shows the dialog for a finished check when ShouldAnnounceUpdate says so; a skipped release becomes the options'
// skipped-release marker. productPage: opened for download when the file names no download address (may be empty).
// Returns the dialog's result, or -1 when nothing was shown.
int AnnounceUpdate(const UpdateInfo& info, bool bAskedByPresenter, COptions& options, const QString& productPage,
                   QWidget* parent);
