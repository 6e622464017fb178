#include "widgets/PopupKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace widgets {

namespace {

// Whether the X server's input focus is on a window of this program. Asked of the server: the toolkit's own record
// of the focus goes while a pop-up grabs the keyboard, though the focus stays where it was.
bool HasInputFocus() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return false;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && xcb_window_t(window->winId()) == focus)
            return true;
    return false;
}

class PopupWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* e) override {
        if (e->type() == QEvent::Show && pWatched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(pWatched);
            // The show event comes before the toolkit's grab for the pop-up: the grab is let go once it is made.
            if (widget->windowType() == Qt::Popup)
                QTimer::singleShot(0, widget, [popup = QPointer<QWidget>(widget)] { LeaveKeyboardToHotKeys(popup); });
        }
        return false;
    }
};

} // namespace

void LeaveKeyboardToHotKeys(QWidget* popup) {
    if (!popup || !popup->isVisible() || popup->windowType() != Qt::Popup || !HasInputFocus())
        return;
    if (QWindow* window = popup->windowHandle())
        window->setKeyboardGrabEnabled(false);
}

void LeaveKeyboardToHotKeysInPopups(QApplication& app) {
    app.installEventFilter(new PopupWatcher(&app));
}

} // namespace widgets
