#include "controller/ControllerApp.h"

#include "controller/CCoreAssist.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QStringList>

int RunController(int argc, char** argv) {
    // One logical pixel is one screen pixel: window and screen geometry are in device pixels throughout.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);

    CCoreAssist& core = CCoreAssist::GetInstance();
    if (!core.bInitialize())
        return 1;

    int result = 0;
    if (!QApplication::arguments().contains(QStringLiteral("--quit"))) {
        platform::QuitSignalWatcher quitSignals;
        QObject::connect(&quitSignals, &platform::QuitSignalWatcher::quitRequested, &app, &QApplication::quit);
        result = QApplication::exec();
    }

    core.SaveOptions(true);
    return result;
}
