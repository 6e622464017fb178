#include "controller/Help.h"

#include "controller/CCoreAssist.h"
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

bool OpenHelp(int command, int context) {
    const QString page = HelpTopicPage(command, context);
    if (page.isEmpty())
        return false;
    QString contents = CCoreAssist::GetInstance().GetHelpFilePath();
    if (contents.isEmpty())
        contents = platform::ResourceFolder() + QStringLiteral("help/ORVControl.html");
    const QString folder = QFileInfo(contents).absolutePath();
    return OpenLocalPage(QUrl::fromLocalFile(folder + QLatin1Char('/') + page));
}
