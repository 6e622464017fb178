// Global hot keys on the test display: key presses are made with XTest on a connection of the test's own.
#include "platform/HotKeyRegistrar.h"
#include "platform/X11HotKeyRegistrar.h"
#include "support/WaitUntil.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using platform::HotKeyRegistrar;
using platform::X11HotKeyRegistrar;

constexpr unsigned kCtrlShift = HotKeyRegistrar::ModControl | HotKeyRegistrar::ModShift;

// A keyboard driven through XTest on its own connection.
class FakeKeyboard {
public:
    FakeKeyboard() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(m_connection))
            m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~FakeKeyboard() {
        if (m_symbols)
            xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    bool Ok() const { return m_symbols != nullptr; }

    // Presses the keys in order and releases them in reverse.
    void Chord(std::initializer_list<xcb_keysym_t> keysyms) {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t keysym : keysyms)
            codes.push_back(Keycode(keysym));
        for (xcb_keycode_t code : codes)
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        Sync();
    }

    // The keyboard's modifier and lock state as the server has it.
    uint16_t State() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root), nullptr), &std::free);
        return reply ? reply->mask : 0;
    }

    // Grabs (or releases) one key with exactly these X modifiers on the root, as another program might; true when
    // the server agreed.
    bool GrabExactly(xcb_keysym_t keysym, uint16_t modifiers, bool grab) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_void_cookie_t cookie = grab ? xcb_grab_key_checked(m_connection, 1, root, modifiers, Keycode(keysym),
                                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                                              : xcb_ungrab_key_checked(m_connection, Keycode(keysym), root, modifiers);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(m_connection, cookie),
                                                                         &std::free);
        return !error;
    }

private:
    xcb_keycode_t Keycode(xcb_keysym_t keysym) {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(m_symbols, keysym),
                                                                   &std::free);
        return codes ? codes.get()[0] : 0;
    }
    void Sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection = nullptr;
    xcb_key_symbols_t* m_symbols = nullptr;
};

// Waits, with a time-out, until the registrar reports the id; true when it did.
bool WaitForActivation(HotKeyRegistrar& registrar, int id, const std::function<void()>& press) {
    QEventLoop loop;
    bool seen = false;
    QObject::connect(&registrar, &HotKeyRegistrar::activated, &loop, [&](int activated) {
        if (activated == id) {
            seen = true;
            loop.quit();
        }
    });
    QTimer::singleShot(test::kWaitLimitMs, &loop, &QEventLoop::quit);
    press();
    if (!seen)
        loop.exec();
    return seen;
}

class HotKeyX11 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(keyboard.Ok());
        ASSERT_TRUE(first.IsConnected());
    }
    bool PressCtrlShift9Reaches(HotKeyRegistrar& registrar, int id) {
        return WaitForActivation(registrar, id, [this] { keyboard.Chord({XK_Control_L, XK_Shift_L, XK_9}); });
    }

    FakeKeyboard keyboard;
    X11HotKeyRegistrar first;
};

TEST_F(HotKeyX11, RegisteredCombinationIsDelivered) {
    ASSERT_TRUE(first.Register(1, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
    // Registering the same combination again under the same id keeps it.
    EXPECT_TRUE(first.Register(1, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
}

TEST_F(HotKeyX11, SecondClientIsRefusedAndTheFirstKeepsTheKey) {
    ASSERT_TRUE(first.Register(1, kCtrlShift, '9'));
    X11HotKeyRegistrar second;
    ASSERT_TRUE(second.IsConnected());
    EXPECT_FALSE(second.Register(7, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
    // The refused registration left no grab behind: once the first lets go, the second gets the key.
    ASSERT_TRUE(first.Unregister(1));
    EXPECT_FALSE(first.Unregister(1));
    ASSERT_TRUE(second.Register(7, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(second, 7));
}

// Another program holding only the CapsLock form of the combination makes the whole registration fail, and the
// forms grabbed before the refusal are released again.
TEST_F(HotKeyX11, PartlyHeldCombinationIsRefusedWhole) {
    const uint16_t ctrlShiftCaps = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK;
    ASSERT_TRUE(keyboard.GrabExactly(XK_9, ctrlShiftCaps, true));
    EXPECT_FALSE(first.Register(1, kCtrlShift, '9'));
    ASSERT_TRUE(keyboard.GrabExactly(XK_9, ctrlShiftCaps, false));

    X11HotKeyRegistrar second;
    EXPECT_TRUE(second.Register(7, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(second, 7));
}

TEST_F(HotKeyX11, DeliveredWithNumLockOrCapsLockOn) {
    ASSERT_TRUE(first.Register(1, kCtrlShift, '9'));
    for (xcb_keysym_t lock : {XK_Num_Lock, XK_Caps_Lock}) {
        SCOPED_TRACE(lock);
        const uint16_t before = keyboard.State();
        keyboard.Chord({lock});
        const uint16_t after = keyboard.State();
        ASSERT_NE(after & ~before, 0) << "the lock did not turn on";
        EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
        keyboard.Chord({lock});
        EXPECT_EQ(keyboard.State(), before);
    }
}

TEST_F(HotKeyX11, DestroyingTheRegistrarReleasesItsGrabs) {
    {
        X11HotKeyRegistrar holder;
        ASSERT_TRUE(holder.Register(3, kCtrlShift, '9'));
        EXPECT_FALSE(first.Register(1, kCtrlShift, '9'));
    }
    EXPECT_TRUE(first.Register(1, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
}

TEST_F(HotKeyX11, RefusesWhatItCannotGrab) {
    EXPECT_FALSE(first.Register(1, kCtrlShift, 0)); // would be AnyKey
    EXPECT_FALSE(first.Register(1, 0, 0));
    EXPECT_FALSE(first.Register(1, kCtrlShift, 0x07)); // no key
    EXPECT_FALSE(first.Register(1, 0x4000 | kCtrlShift, '9'));
    ASSERT_TRUE(first.Register(1, kCtrlShift, '9'));
    EXPECT_FALSE(first.Register(2, kCtrlShift, '9')); // another id holds it
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 1));
    // Moving id 1 to another key frees the old one for id 2.
    ASSERT_TRUE(first.Register(1, kCtrlShift, '8'));
    ASSERT_TRUE(first.Register(2, kCtrlShift, '9'));
    EXPECT_TRUE(PressCtrlShift9Reaches(first, 2));
}

TEST(HotKeyX11NoDisplay, UnreachableDisplayRegistersNothing) {
    X11HotKeyRegistrar registrar(":999");
    EXPECT_FALSE(registrar.IsConnected());
    EXPECT_FALSE(registrar.Register(1, kCtrlShift, '9'));
    EXPECT_FALSE(registrar.Unregister(1));
}

} // namespace
