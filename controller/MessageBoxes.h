// Message boxes of the controller. Its main dialog stays on top of other windows and raises itself now and then, so
// every box stays on top as well: it comes up above the dialog and is not covered by it while it waits.
#pragma once

#include <QMessageBox>

namespace ControllerBox {

// A box with an OK button that deletes itself when closed; the caller shows it (open() or exec()).
QMessageBox* Make(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

// Gives a dialog of the main dialog the same place above it (before it is shown).
void KeepAbove(QWidget* dialog);

// Shows such a box and returns when it is closed.
void Run(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

} // namespace ControllerBox
