#include "viewer/ViewerApp.h"

#include "annotation/canvas/FOQtPrintSystem.h"
#include "platform/QuitSignals.h"
#include "viewer/CCoreAssist.h"

#include <QApplication>
#include <QStringList>

int RunViewer(int argc, char** argv) {
    // One logical pixel is one screen pixel: the captured picture and the audience monitor are in device pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The models read the system's printers through the canvas's print system.
    FOQtPrintSystem printSystem;
    FOAppPrinter::SetPrintSystem(&printSystem);
    struct PrintSystemReset {
        ~PrintSystemReset() { FOAppPrinter::SetPrintSystem(nullptr); }
    } printSystemReset;

    CCoreAssist& core = CCoreAssist::GetInstance();
    if (!core.bInitialize())
        return 1;

    if (QApplication::arguments().contains(QStringLiteral("--quit")))
        return 0;
    platform::QuitSignalWatcher quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignalWatcher::quitRequested, &app, &QApplication::quit);
    return QApplication::exec();
}
