// Message boxes and dialogs of the controller. Its main window stays above other windows: floating, it is always on
// top and raises itself now and then; docked at a screen edge, it is a dock window, which the window manager keeps
// above normal windows. So every dialog and box it opens comes up above it, and not where the docked bar covers the
// screen: DialogKeeper sees every dialog shown in the program and places and raises it.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>

class CDeskBarDlg;

namespace ControllerBox {

// A box with an OK button that deletes itself when closed; the caller shows it (open() or exec()).
QMessageBox* Make(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

// Shows such a box and returns when it is closed.
void Run(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

// Watches the whole program (an event filter of the application) for top-level dialogs being shown (dialogs,
// property sheets, message boxes; not the main window, menus, tool tips or frameless tool windows) and, for each:
// keeps it on top; when its place would overlap the docked bar, moves it to the middle of the largest part of its
// monitor's work area that the bar leaves free; once it is shown, raises it and gives it the keyboard.
class DialogKeeper : public QObject {
    Q_OBJECT
public:
    // pBar: the main window; the keeper is its child and ends with it.
    explicit DialogKeeper(CDeskBarDlg* pBar);
    ~DialogKeeper() override;

    // The place for a window of that frame size whose top-left corner would be at `proposed`, on a monitor with that
    // work area, when `bar` (empty: no bar docked) covers part of the screen; `proposed` itself when it does not
    // overlap the bar.
    static QPoint FreePlace(const QRect& proposed, const QRect& workArea, const QRect& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the dialog off the docked bar; bMapped: it is on screen with its frame.
    void Place(QWidget* dialog, bool bMapped);

    QPointer<CDeskBarDlg> m_pBar;
};

} // namespace ControllerBox
