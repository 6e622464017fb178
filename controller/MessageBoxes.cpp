#include "controller/MessageBoxes.h"

#include "controller/CDeskBarDlg.h"
#include "platform/ScreenSource.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace ControllerBox {

namespace {

// Room for the window manager's frame around a dialog that is not mapped yet (its title bar and borders).
constexpr int kFrameAllowance = 40;

bool IsDialogWindow(const QWidget* widget) {
    return widget->isWindow() && widget->windowType() == Qt::Dialog;
}

} // namespace

QMessageBox* Make(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void Run(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
    Make(icon, title, text, parent)->exec();
}

DialogKeeper::DialogKeeper(CDeskBarDlg* pBar) : QObject(pBar), m_pBar(pBar) {
    qApp->installEventFilter(this);
}

DialogKeeper::~DialogKeeper() {
    if (qApp)
        qApp->removeEventFilter(this);
}

QPoint DialogKeeper::FreePlace(const QRect& proposed, const QRect& workArea, const QRect& bar) {
    if (bar.isEmpty() || !proposed.intersects(bar) || workArea.isEmpty())
        return proposed.topLeft();
    // The parts of the work area above, below, left and right of the bar; the largest one takes the window.
    const QRect parts[] = {
        QRect(QPoint(workArea.left(), workArea.top()),
              QPoint(workArea.right(), std::min(workArea.bottom(), bar.top() - 1))),
        QRect(QPoint(workArea.left(), std::max(workArea.top(), bar.bottom() + 1)),
              QPoint(workArea.right(), workArea.bottom())),
        QRect(QPoint(workArea.left(), workArea.top()),
              QPoint(std::min(workArea.right(), bar.left() - 1), workArea.bottom())),
        QRect(QPoint(std::max(workArea.left(), bar.right() + 1), workArea.top()),
              QPoint(workArea.right(), workArea.bottom())),
    };
    const QRect* best = nullptr;
    for (const QRect& part : parts) {
        if (part.isEmpty())
            continue;
        if (!best || qint64(part.width()) * part.height() > qint64(best->width()) * best->height())
            best = &part;
    }
    if (!best)
        return proposed.topLeft();
    // In the middle of that part; a window larger than the part keeps its top-left corner inside it.
    const int x = best->left() + std::max(0, (best->width() - proposed.width()) / 2);
    const int y = best->top() + std::max(0, (best->height() - proposed.height()) / 2);
    return QPoint(x, y);
}

void DialogKeeper::Place(QWidget* dialog, bool bMapped) {
    if (!m_pBar || !m_pBar->isVisible() || !m_pBar->IsRegistered())
        return;
    // Where the bar shows: a bar slid away at its edge comes back there (under the pointer, or when activated).
    platform::Rect shown = m_pBar->WindowRect();
    m_pBar->AdjustLocationForAutohide(true, shown);
    const QRect bar = shown.ToQRect();
    // Before it is mapped the dialog has no frame yet: its frame's top-left corner is where it was moved to.
    const QRect proposed = bMapped ? dialog->frameGeometry()
                                   : QRect(dialog->pos(), dialog->size() + QSize(kFrameAllowance / 4, kFrameAllowance));
    const std::optional<platform::MonitorInfo> monitor =
        platform::ScreenSource::Current().NearestToRect(platform::Rect::FromQRect(proposed));
    if (!monitor)
        return;
    const QPoint place = FreePlace(proposed, monitor->workArea.ToQRect(), bar);
    if (place != proposed.topLeft())
        dialog->move(place);
}

bool DialogKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* dialog = static_cast<QWidget*>(watched);
    if (!IsDialogWindow(dialog) || dialog == m_pBar)
        return false;
    // The show event comes before the window is mapped: the window manager takes it on with these.
    if (!dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        dialog->overrideWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
        if (QWindow* window = dialog->windowHandle())
            window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
    }
    Place(dialog, false);
    // Once shown (its initialisation may have changed its size) it is placed again when it still meets the bar.
    QPointer<QWidget> shown(dialog);
    QTimer::singleShot(0, dialog, [this, shown] {
        if (!shown || !shown->isVisible())
            return;
        Place(shown, true);
        shown->raise();
        shown->activateWindow();
    });
    return false;
}

} // namespace ControllerBox
