#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace widgets {
namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the window manager takes the window on and the window asked for its place.
bool PlacedByProgram(const QWidget* window) {
    if (!window->isWindow() || !window->testAttribute(Qt::WA_Moved) || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return !(window->windowFlags() & (Qt::X11BypassWindowManagerHint | Qt::BypassWindowManagerHint));
}

// Asks the window manager to confirm the place of the top-level window, which has just been shown (mapped) there.
void ConfirmPlacement(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window || !window->isWindow() || !window->isVisible())
        return;
    // Where the window was shown, as Qt holds it before any event of the window manager came in: the frame's corner
    // for a decorated window, which is where the window asks the window manager to put its frame.
    const QPoint at = window->pos();
    const uint32_t values[] = {uint32_t(int32_t(at.x())), uint32_t(int32_t(at.y()))};
    xcb_configure_window(connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

class PlacementKeeper final : public QObject {
public:
    explicit PlacementKeeper(QObject* owner) : QObject(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShowToParent comes once the widget has been shown, its window's map request already made; Show came before.
        if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (PlacedByProgram(window))
                ConfirmPlacement(window);
        }
        return false;
    }
};

} // namespace

void KeepShownWindowsPlaced(QObject* owner) {
    if (QCoreApplication::instance())
        new PlacementKeeper(owner);
}

} // namespace widgets
