#include "controller/ControllerApp.h"

#include "controller/CORVControlApp.h"
#include "platform/AudienceGuard.h"
#include "platform/MessageChannel.h"
#include "platform/QuitSignals.h"
#include "shared/ViewerCommandBlocks.h"
#include "widgets/ToolPictures.h"

#include <QApplication>
#include <QStringList>

int RunController(int argc, char** argv) {
    // One logical pixel is one screen pixel: window and screen geometry are in device pixels throughout.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The main dialog may be hidden for the whole run; only the Exit command or a quit signal ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(widgets::ProgramIcon());

    const bool bQuit = QApplication::arguments().contains(QStringLiteral("--quit"));
    CORVControlApp controller;
    switch (controller.InitInstance(!bQuit)) {
    case CORVControlApp::StartResult::Running:
        break;
    case CORVControlApp::StartResult::OtherInstance:
        return 0;
    case CORVControlApp::StartResult::Failed:
        return 1;
    }

    int result = 0;
    if (!bQuit) {
        platform::QuitSignalWatcher quitSignals;
        // The loop ends without closing the windows first: the main dialog's close button asks the presenter, a
        // signal must not.
        QObject::connect(&quitSignals, &platform::QuitSignalWatcher::quitRequested, &app, [] {
            // The audience goes dark now; the viewer is told the rest on the way out, when it answers.
            platform::UnmapPublishedAudience(platform::FindWindowByClass(ViewerChannel::ViewerWindowClass));
            QCoreApplication::exit(0);
        });
        result = QApplication::exec();
    }
    controller.ExitInstance();
    return result;
}
