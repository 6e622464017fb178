/*
 * Checks the platform key table three ways: a key code plus its extended flag to the name the
 * hot-key page shows, a code to an X keysym and back, and a Qt key plus modifiers to a code and
 * flag. The kKeys rows drive the name check and the keysym check together, so each row must be
 * right on both. The other tests cover codes and keysyms with no entry, shifted symbols, a sweep
 * over every code below 256, and the Qt path. No state is shared between tests; the XK_ defines
 * before keysymdef.h choose which keysym groups that header declares.
 */
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <ostream>

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

namespace platform {
// Lets gtest print a VirtualKey in failure messages, for example {65} or {65, extended}, instead
// of raw bytes; gtest finds it by argument-dependent lookup, so it has to sit in namespace
// platform beside VirtualKey.
void PrintTo(const VirtualKey& key, std::ostream* os) {
    *os << "{" << key.code << (key.extended ? ", extended}" : "}");
}
} // namespace platform

using platform::VirtualKey;
namespace vk = platform::vk;

namespace {

// One table row: a code and extended flag, the name expected for that pair, and the keysym
// expected to map back to exactly that pair.
struct KeyCase {
    int vk;
    bool extended;
    uint32_t keysym; // the symbol that gives this key back; 0 when it is not the key's own symbol
    const char* name;
};

// Names as the hot-key page shows them, and the symbols the keys are grabbed by.
const KeyCase kKeys[] = {
    {'9', false, XK_9, "9"},
    {'0', false, XK_0, "0"},
    {'A', false, XK_a, "A"},
    {'Z', false, XK_z, "Z"},
    {vk::F1 + 4, false, XK_F5, "F5"},
    {vk::F1 + 23, false, XK_F24, "F24"},
    {vk::Space, false, XK_space, "Space"},
    {vk::Back, false, XK_BackSpace, "Backspace"},
    {vk::Escape, false, XK_Escape, "Esc"},
    {vk::Tab, false, XK_Tab, "Tab"},
    {vk::Return, false, XK_Return, "Enter"},
    {vk::Return, true, XK_KP_Enter, "Num Enter"},
    {vk::Home, true, XK_Home, "Home"},
    {vk::Home, false, XK_KP_Home, "Num 7"},
    {vk::End, true, XK_End, "End"},
    {vk::Prior, true, XK_Prior, "Page Up"},
    {vk::Next, false, XK_KP_Next, "Num 3"},
    {vk::Left, true, XK_Left, "Left"},
    {vk::Down, false, XK_KP_Down, "Num 2"},
    {vk::Insert, true, XK_Insert, "Insert"},
    {vk::Delete, true, XK_Delete, "Delete"},
    {vk::Delete, false, XK_KP_Delete, "Num Del"},
    {vk::Clear, false, XK_KP_Begin, "Num 5"},
    {vk::Numpad0 + 5, false, XK_KP_5, "Num 5"},
    {vk::Divide, true, XK_KP_Divide, "Num /"},
    {vk::Multiply, false, XK_KP_Multiply, "Num *"},
    {vk::Pause, false, XK_Pause, "Pause"},
    {vk::Snapshot, true, XK_Print, "Prnt Scrn"},
    {vk::Oem1, false, XK_semicolon, ";"},
    {vk::Oem5, false, XK_backslash, "\\"},
    {vk::Oem7, false, XK_apostrophe, "'"},
    {vk::OemMinus, false, XK_minus, "-"},
};

// Both checks run on every row, and the keysym check compares the whole pair, so XK_Home must give
// the extended Home while XK_KP_Home gives the plain one; names need not be unique, as vk::Clear
// and Numpad 5 are both "Num 5".
TEST(VirtualKeys, NamesAndSymbolsOfTheTable) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::VirtualKeyName(c.vk, c.extended), QString::fromLatin1(c.name));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(platform::VirtualKeyFromKeysym(c.keysym), (VirtualKey{c.vk, c.extended}));
    }
}

// Only keys found on both the main block and the keypad change name with the flag: digits, letters
// and Space keep theirs when it is set, Divide is "Num /" even without it, and Up gets two
// different names.
TEST(VirtualKeys, ExtendedFlagChangesOnlyTheKeysTheKeypadShares) {
    EXPECT_EQ(platform::VirtualKeyName('9', true), "9");
    EXPECT_EQ(platform::VirtualKeyName('Z', true), "Z");
    EXPECT_EQ(platform::VirtualKeyName(vk::Space, true), "Space");
    EXPECT_EQ(platform::VirtualKeyName(vk::Divide, false), "Num /");
    EXPECT_NE(platform::VirtualKeyName(vk::Up, true), platform::VirtualKeyName(vk::Up, false));
}

// Code 0, a negative code, codes with no entry and codes above 255 all give keysym 0 and an empty
// name; keysym 0 and a keysym with no entry give the default VirtualKey{}, so a failed lookup
// equals the default value.
TEST(VirtualKeys, KeyZeroAndUnknownKeysHaveNoSymbolAndNoName) {
    for (int code : {0, -1, 0x07, 0x6C, 0xFF, 0x10000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(platform::VirtualKeyToKeysym(code), 0u);
        EXPECT_TRUE(platform::VirtualKeyName(code, false).isEmpty());
    }
    EXPECT_EQ(platform::VirtualKeyFromKeysym(0), VirtualKey{});
    EXPECT_EQ(platform::VirtualKeyFromKeysym(0x1008FF13), VirtualKey{}); // a media key
}

// Every key with a symbol comes back from it, on the form its symbol belongs to, and has a name on both forms.
TEST(VirtualKeys, EveryKeyRoundTripsThroughItsSymbol) {
    // Counts the codes 1 to 255 that have a symbol; the lower bound catches a table that has lost
    // most of its entries.
    int keys = 0;
    for (int code = 1; code < 256; ++code) {
        const uint32_t keysym = platform::VirtualKeyToKeysym(code);
        if (keysym == 0)
            continue;
        ++keys;
        SCOPED_TRACE(code);
        // back.extended tells which form the symbol belongs to; the code must come back unchanged,
        // and both forms must still have a name.
        const VirtualKey back = platform::VirtualKeyFromKeysym(keysym);
        EXPECT_EQ(back.code, code);
        EXPECT_FALSE(platform::VirtualKeyName(code, back.extended).isEmpty());
        EXPECT_FALSE(platform::VirtualKeyName(code, !back.extended).isEmpty());
    }
    // Letters, digits, keypad digits and function keys alone are 80.
    EXPECT_GT(keys, 80);
}

// Symbols typed with Shift or Caps Lock give the unshifted, non-extended key: upper-case Q gives
// 'Q', '(' gives the '9' key, ':' gives Oem1, and ISO_Left_Tab (Shift+Tab) gives Tab.
TEST(VirtualKeys, ShiftedAndUpperCaseSymbolsGiveTheirKey) {
    EXPECT_EQ(platform::VirtualKeyFromKeysym(XK_Q), (VirtualKey{'Q', false}));
    EXPECT_EQ(platform::VirtualKeyFromKeysym(XK_parenleft), (VirtualKey{'9', false}));
    EXPECT_EQ(platform::VirtualKeyFromKeysym(XK_colon), (VirtualKey{vk::Oem1, false}));
    EXPECT_EQ(platform::VirtualKeyFromKeysym(XK_ISO_Left_Tab), (VirtualKey{vk::Tab, false}));
}

// Modifiers count only where they choose between keypad and main block: KeypadModifier turns 9
// into Numpad 9, Home into the plain Home, Plus into Add and Slash into the extended Divide, while
// Control and Shift on a letter change nothing. Key_unknown and Key_VolumeUp have no entry and
// give VirtualKey{}.
TEST(VirtualKeys, QtKeys) {
    struct QtCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        VirtualKey expected;
    };
    const QtCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, {'A', false}},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, {'A', false}},
        {Qt::Key_9, Qt::NoModifier, {'9', false}},
        {Qt::Key_9, Qt::KeypadModifier, {vk::Numpad0 + 9, false}},
        {Qt::Key_F12, Qt::NoModifier, {vk::F1 + 11, false}},
        {Qt::Key_Home, Qt::NoModifier, {vk::Home, true}},
        {Qt::Key_Home, Qt::KeypadModifier, {vk::Home, false}},
        {Qt::Key_Delete, Qt::NoModifier, {vk::Delete, true}},
        {Qt::Key_Return, Qt::NoModifier, {vk::Return, false}},
        {Qt::Key_Enter, Qt::KeypadModifier, {vk::Return, true}},
        {Qt::Key_Escape, Qt::NoModifier, {vk::Escape, false}},
        {Qt::Key_Backspace, Qt::NoModifier, {vk::Back, false}},
        {Qt::Key_Backtab, Qt::ShiftModifier, {vk::Tab, false}},
        {Qt::Key_Space, Qt::NoModifier, {vk::Space, false}},
        {Qt::Key_Left, Qt::NoModifier, {vk::Left, true}},
        {Qt::Key_Plus, Qt::KeypadModifier, {vk::Add, false}},
        {Qt::Key_Plus, Qt::ShiftModifier, {vk::OemPlus, false}},
        {Qt::Key_Slash, Qt::KeypadModifier, {vk::Divide, true}},
        {Qt::Key_Slash, Qt::NoModifier, {vk::Oem2, false}},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, {'9', false}},
        {Qt::Key_Control, Qt::ControlModifier, {vk::Control, false}},
        {Qt::Key_unknown, Qt::NoModifier, {}},
        {Qt::Key_VolumeUp, Qt::NoModifier, {}},
    };
    for (const QtCase& c : cases) {
        // Prints the Qt key number, so a failing row can be found.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(platform::VirtualKeyFromQtKey(c.key, c.modifiers), c.expected);
    }
}

} // namespace
