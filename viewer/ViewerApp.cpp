#include "viewer/ViewerApp.h"

#include "annotation/canvas/FOQtPrintSystem.h"
#include "platform/QuitSignals.h"
#include "viewer/CZephraApp.h"
#include "widgets/PopupKeyboard.h"
#include "widgets/ToolPictures.h"

#include <QApplication>
#include <QStringList>

int RunViewer(int argc, char** argv) {
    // One logical pixel is one screen pixel: the captured picture and the audience monitor are in device pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The frame is hidden most of the time; the program ends on Exit or a signal, not with its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(widgets::ProgramIcon());
    // The controller's hot keys work while a menu of the viewer is open.
    widgets::LeaveKeyboardToHotKeysInPopups(app);
    // The models read the system's printers through the canvas's print system.
    FOQtPrintSystem printSystem;
    FOAppPrinter::SetPrintSystem(&printSystem);
    struct PrintSystemReset {
        ~PrintSystemReset() { FOAppPrinter::SetPrintSystem(nullptr); }
    } printSystemReset;

    CZephraApp viewer;
    if (!viewer.InitInstance(QApplication::arguments().mid(1)))
        return viewer.ExitInstance();
    if (viewer.GetCommandLine().bQuit)
        return viewer.ExitInstance();

    platform::QuitSignalWatcher quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignalWatcher::quitRequested, &app, [&viewer] { viewer.EndProgram(); });
    QApplication::exec();
    return viewer.ExitInstance();
}
