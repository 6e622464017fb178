/*
 * Turns help commands into HTML page files and opens them. HelpTopicPage picks the page for a
 * command and context id, and PagePath puts that page in the folder of the contents page. OpenHelp
 * and ShowHelp then open it through OpenLocalPage: OpenHelp fails silently, while ShowHelp reports
 * the failure in a warning box.
 */
#include "controller/Help.h"

#include "controller/CCoreAssist.h"
#include "controller/MessageBoxes.h"
#include "widgets/WebAddress.h"
#include "platform/Folders.h"

#include <QFileInfo>
#include <QUrl>

QString HelpTopicPage(int command, int context) {
    if (command == HelpDisplayTopic)
        return QStringLiteral("ORVControl.html");
    if (command != HelpContext)
        return QString();
    switch (context) {
    case HelpContextMainWindow:
        return QStringLiteral("main-window.html");
    case HelpContextPresenting:
        return QStringLiteral("presenting.html");
    default:
        return QString();
    }
}

namespace {

// The file of a page of the help folder.
QString PagePath(const QString& page) {
    // The folder of the help file path that CCoreAssist reports is used; when that path is empty,
    // the folder of the resource folder's help/ORVControl.html is used instead. For example, with
    // …/help/ORVControl.html, presenting.html becomes …/help/presenting.html.
    QString contents = CCoreAssist::GetInstance().GetHelpFilePath();
    if (contents.isEmpty())
        contents = platform::ResourceFolder() + QStringLiteral("help/ORVControl.html");
    return QFileInfo(contents).absolutePath() + QLatin1Char('/') + page;
}

} // namespace

bool OpenHelp(int command, int context) {
    const QString page = HelpTopicPage(command, context);
    if (page.isEmpty())
        return false;
    return OpenLocalPage(QUrl::fromLocalFile(PagePath(page)));
}

void ShowHelp(int command, int context, QWidget* parent) {
    const QString page = HelpTopicPage(command, context);
    if (page.isEmpty())
        return;
    const QString path = PagePath(page);
    QString problem;
    // A missing file gets its own message, separate from a browser that would not start.
    if (!QFileInfo(path).isFile())
        problem = QStringLiteral("The help page %1 could not be found.").arg(path);
    else if (!OpenLocalPage(QUrl::fromLocalFile(path)))
        problem = QStringLiteral("No web browser could be started to show the help page %1.").arg(path);
    if (problem.isEmpty())
        return;
    QMessageBox* box = ControllerBox::Make(QMessageBox::Warning, QStringLiteral("Orvanta"), problem, parent);
    box->setObjectName(QStringLiteral("helpProblem"));
    // open() returns at once, so the help command does not wait for the box, which deletes itself
    // when it is closed.
    box->open();
}
