/*
 * Closing the main window when there is no view quits the application's event loop.
 */
#include "viewer/CNoViewCommandTarget.h"

#include <QCoreApplication>

void CNoViewCommandTarget::CloseMainWindow() {
    QCoreApplication::quit();
}
