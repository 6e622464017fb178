// A main window keeps the X class the desktop entry names, also when Qt makes its native window anew (which writes
// Qt's own class again).
#include "widgets/WindowClass.h"

#include <QDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The instance name and the class of the widget's window, as desktops read them.
std::pair<QByteArray, QByteArray> ClassOf(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const auto cookie = xcb_get_property(connection, 0, xcb_window_t(window.winId()), XCB_ATOM_WM_CLASS,
                                         XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    const QList<QByteArray> parts =
        QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply))
            .split('\0');
    std::free(reply);
    return parts.size() >= 2 ? std::pair(parts[0], parts[1]) : std::pair<QByteArray, QByteArray>();
}

// A dialog whose native window can be made anew, as the desk bar does when its window type changes.
struct RemakeableDialog : QDialog {
    void Remake() {
        hide();
        destroy(true, true);
        show();
    }
};

TEST(WindowClass, KeptBeforeAndAfterTheWindowExistsAndWhenItIsMadeAnew) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs the X display";
    for (const bool createdFirst : {false, true}) {
        RemakeableDialog window;
        if (createdFirst)
            window.winId();
        widgets::KeepWindowClass(&window, "OrvantaControl");
        window.show();
        EXPECT_EQ(ClassOf(window).second, "OrvantaControl") << createdFirst;
        EXPECT_EQ(ClassOf(window).first, QCoreApplication::applicationName().toLocal8Bit());

        const WId before = window.winId();
        window.Remake();
        ASSERT_NE(window.winId(), before) << "the window was not made anew";
        EXPECT_EQ(ClassOf(window).second, "OrvantaControl") << createdFirst;
    }
}

} // namespace
