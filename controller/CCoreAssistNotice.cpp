// Notices: short balloon messages about something the controller did on its own, each shown at most once per run
// and, once suppressed in the options, never again.
//
// One notice balloon exists at a time: a new notice closes and deletes the one still shown. The balloon belongs to
// this file's holder, which deletes it when the application quits.
#include "controller/CCoreAssist.h"

#include "widgets/CBalloonHelp.h"
#include "widgets/ToolPictures.h"
#include "shared/Language.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include <mutex>

namespace {

constexpr int kProgramIcon = 128;
constexpr uint32_t kNoticeOptions =
    CBalloonHelp::BH_CLOSE_ON_LEFT_UP | CBalloonHelp::BH_CLOSE_ON_KEY | CBalloonHelp::BH_CLOSE_BUTTON;

std::mutex& NoticeLock() {
    static std::mutex lock;
    return lock;
}

QPointer<CBalloonHelp>& CurrentNoticeBalloon() {
    static QPointer<CBalloonHelp> current;
    return current;
}

// The picture of an icon number: 128 the program's icon, 0 the information icon; null for any other.
QPixmap LoadNoticeIcon(int number) {
    if (number == kProgramIcon)
        return widgets::ProgramIcon().pixmap(32, 32);
    if (number == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    return QPixmap();
}

}  // namespace

bool GetAutoHideNoticeTexts(int32_t nNoticeId, int& nIcon, QString& strTitle, QString& strContent) {
    if (nNoticeId != 0)
        return false;
    // Language texts are never formats of their own: FormatText puts the product name in place of "%s".
    const QStringList product{CCoreAssist::GetInstance().GetProductName()};
    strTitle = FormatText(GetMultiLineText(QStringLiteral("68"), QStringLiteral("%s has hidden")), product);
    strContent = FormatText(GetMultiLineText(QStringLiteral("19"),
                                             QStringLiteral("%s hides on the edge \n of the screen. Move the mouse "
                                                            "cursor over that \n location again to reshow it.")),
                            product);
    nIcon = kProgramIcon;
    return true;
}

void CCoreAssist::ShowNotice(int32_t nNoticeId, int32_t x, int32_t y, bool bForce, QWidget* pParent,
                             uint32_t nTimeout) {
    if (!bForce && GetOptions().ShouldShowNotice(nNoticeId) == 0)
        return;
    int nIcon = 0;
    QString strTitle;
    QString strContent;
    if (!GetAutoHideNoticeTexts(nNoticeId, nIcon, strTitle, strContent))
        return;

    const std::lock_guard<std::mutex> guard(NoticeLock());
    QPointer<CBalloonHelp>& current = CurrentNoticeBalloon();
    if (current) {
        if (current->HasWindow())
            current->close();
        delete current.data();
    }
    current = new CBalloonHelp;
    static bool cleanupConnected = false;
    if (!cleanupConnected && QCoreApplication::instance()) {
        cleanupConnected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { delete CurrentNoticeBalloon().data(); });
    }
    current->SetIcon(LoadNoticeIcon(nIcon));
    current->Create(strTitle, strContent, platform::Point(x, y), kNoticeOptions, pParent, QString(), nTimeout);
}

void CCoreAssist::CloseNotice() {
    const std::lock_guard<std::mutex> guard(NoticeLock());
    QPointer<CBalloonHelp>& current = CurrentNoticeBalloon();
    if (current && current->HasWindow())
        current->close();
}
