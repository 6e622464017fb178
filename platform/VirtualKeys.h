// Virtual-key codes: the key numbers that records keep (the hot-key records, the canvas's key handling) are the
// Windows virtual-key codes, so files stay readable on both systems. This table turns them into X key symbols and
// back, names them as a Windows keyboard layout does, and turns Qt key codes into them.
//
// The extended flag matters where one virtual key stands for two physical keys: VK_HOME is "Home" on the editing
// block (extended) and "Num 7" on the keypad with NumLock off (not extended); VK_RETURN is "Enter" or "Num Enter".
// For every other key the flag changes nothing.
#pragma once

#include <QString>
#include <qnamespace.h>

#include <cstdint>

namespace platform {

// The virtual-key codes the system uses by name; letters and digits are their upper-case ASCII codes.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; // Alt
inline constexpr int Pause = 0x13;
inline constexpr int Capital = 0x14;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Snapshot = 0x2C;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Help = 0x2F;
inline constexpr int LWin = 0x5B;
inline constexpr int RWin = 0x5C;
inline constexpr int Apps = 0x5D;
inline constexpr int Numpad0 = 0x60; // to Numpad9 = 0x69
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70; // to F24 = 0x87
inline constexpr int NumLock = 0x90;
inline constexpr int Scroll = 0x91;
inline constexpr int Oem1 = 0xBA; // ;
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int Oem2 = 0xBF;   // /
inline constexpr int Oem3 = 0xC0;   // `
inline constexpr int Oem4 = 0xDB;   // [
inline constexpr int Oem5 = 0xDC;   // backslash
inline constexpr int Oem6 = 0xDD;   // ]
inline constexpr int Oem7 = 0xDE;   // '
inline constexpr int Oem102 = 0xE2; // the extra key beside left Shift on ISO keyboards
} // namespace vk

// A virtual key with its extended flag; code 0 means no key.
struct VirtualKey {
    int code = 0;
    bool extended = false;
    friend bool operator==(const VirtualKey&, const VirtualKey&) = default;
};

// The X key symbol a hot key on this virtual key grabs (the editing-block key for the keys the keypad shares);
// 0 when the virtual key has none (0 among them).
uint32_t VirtualKeyToKeysym(int virtualKey);

// The virtual key that an X key symbol stands for (shifted US punctuation included); code 0 when none.
VirtualKey VirtualKeyFromKeysym(uint32_t keysym);

// The key's display name ("9", "A", "F5", "Space", "Num 5", "Num Enter"); empty for 0 and unknown keys.
QString VirtualKeyName(int virtualKey, bool extended);

// The virtual key of a Qt key code (QKeyEvent::key()) with the event's modifiers: Qt::KeypadModifier picks the keypad
// forms. Shifted punctuation maps to its key on a US layout. Code 0 when there is none.
VirtualKey VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace platform
