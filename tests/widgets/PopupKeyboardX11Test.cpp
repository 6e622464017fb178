// A pop-up of a program that has the input focus lets the keyboard go once it is open, so that another program's
// grab (as the X server makes for a hot key) can take it; without the focus the pop-up keeps its grab. Another client
// trying to grab the keyboard tells which: the server refuses while the pop-up holds it.
#include "widgets/PopupKeyboard.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Another X client: whether it can grab the keyboard now (a grab it gets is let go at once).
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }
    bool Ok() const { return !xcb_connection_has_error(m_connection); }
    bool CanGrabKeyboard() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            m_connection,
            xcb_grab_keyboard(m_connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool got = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (got)
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        return got;
    }
    xcb_window_t FocusWindow() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return focus;
    }

private:
    xcb_connection_t* m_connection;
};

// Runs the event loop until what was queued to run at once before this call has run.
void RunQueued() {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    test::WaitUntil([&ran] { return ran; });
}

TEST(PopupKeyboard, AFocusedProgramsPopupLetsTheKeyboardGoAnUnfocusedOnesKeepsIt) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs the X display";
    OtherClient other;
    ASSERT_TRUE(other.Ok());
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    auto menu = std::make_unique<QMenu>(&window);
    menu->addAction(QStringLiteral("One"));
    menu->addAction(QStringLiteral("Two"));
    const auto open = [&] {
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(test::WaitUntil([&] { return menu->isVisible(); }));
    };
    const auto close = [&] {
        menu->close();
        EXPECT_TRUE(test::WaitUntil([&] { return other.CanGrabKeyboard(); }));
    };

    // The toolkit grabs the keyboard for an open menu.
    open();
    RunQueued();
    EXPECT_FALSE(other.CanGrabKeyboard());
    close();

    widgets::LeaveKeyboardToHotKeysInPopups(*qApp);
    open();
    EXPECT_TRUE(test::WaitUntil([&] { return other.CanGrabKeyboard(); })) << "the focused program's menu let it go";
    EXPECT_TRUE(menu->isVisible());
    close();

    // Without the focus (the program's window hidden) the menu keeps the keyboard: its keys could not reach it
    // otherwise.
    window.hide();
    ASSERT_TRUE(test::WaitUntil([&] { return other.FocusWindow() != xcb_window_t(window.winId()); }));
    open();
    RunQueued();
    EXPECT_FALSE(other.CanGrabKeyboard());
    close();
}

} // namespace
