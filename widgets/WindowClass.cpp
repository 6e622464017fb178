/*
 * Writes the X WM_CLASS property of a top-level window through XCB and writes it again whenever
 * the window gets a new native window. KeepWindowClass creates a keeper that is a child of the
 * window, so it is deleted with it, and that filters the window's events for WinIdChange.
 */
#include "widgets/WindowClass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace widgets {
namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void WriteClass(QWidget* window, const QByteArray& className)
{
    xcb_connection_t* connection = Connection();
    // With no X connection or no native window yet, nothing is written now; the WinIdChange that
    // follows creation writes it later.
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // Two strings, each ended by a NUL: the instance name, then the class.
    QByteArray value = QCoreApplication::applicationName().toLocal8Bit();
    // For application name "app" and class "App" this gives "app\0App\0", eight bytes, all sent as
    // the property's length.
    value.append('\0').append(className).append('\0');
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
    xcb_flush(connection);
}

class WindowClassKeeper final : public QObject {
public:
    WindowClassKeeper(QWidget* window, QByteArray className) : QObject(window), m_className(std::move(className))
    {
        window->installEventFilter(this);
        WriteClass(window, m_className);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange)
            WriteClass(static_cast<QWidget*>(watched), m_className);
        // Returning false lets the event go on to the widget itself.
        return false;
    }

private:
    QByteArray m_className;
};

}  // namespace

void KeepWindowClass(QWidget* window, const QByteArray& className)
{
    if (window)
        new WindowClassKeeper(window, className);
}

}  // namespace widgets
