#include "controller/MessageBoxes.h"

namespace ControllerBox {

QMessageBox* Make(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    KeepAbove(box);
    return box;
}

void KeepAbove(QWidget* dialog) {
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
}

void Run(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
    Make(icon, title, text, parent)->exec();
}

} // namespace ControllerBox
