/*
 * Converts between Windows virtual-key codes, X key symbols and Qt key codes, and names the keys.
 * Letters, digits, keypad digits and the function keys form contiguous ranges in each code set and
 * are handled by arithmetic. Every other key is looked up in kFixedKeys, whose rows pair a virtual
 * key and extended flag with one key symbol and one display name. kAliases holds key symbols that
 * only lead into a virtual key, and VirtualKeyFromQtKey keeps tables of its own.
 */
#include "platform/VirtualKeys.h"

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

namespace platform {

namespace {

// One physical key: its virtual-key code, whether it is the extended key of a pair, its key symbol
// and its display name.
struct KeyRow {
    int vk;
    bool extended;
    uint32_t keysym;
    const char* name;
};

// One row per physical key. The first row of a virtual key gives the key symbol its hot key grabs.
constexpr KeyRow kFixedKeys[] = {
    {vk::Back, false, XK_BackSpace, "Backspace"},
    {vk::Tab, false, XK_Tab, "Tab"},
    {vk::Clear, false, XK_KP_Begin, "Num 5"},
    {vk::Return, false, XK_Return, "Enter"},
    {vk::Return, true, XK_KP_Enter, "Num Enter"},
    {vk::Shift, false, XK_Shift_L, "Shift"},
    {vk::Control, false, XK_Control_L, "Ctrl"},
    {vk::Control, true, XK_Control_R, "Right Ctrl"},
    {vk::Menu, false, XK_Alt_L, "Alt"},
    {vk::Menu, true, XK_Alt_R, "Right Alt"},
    {vk::Pause, false, XK_Pause, "Pause"},
    {vk::Capital, false, XK_Caps_Lock, "Caps Lock"},
    {vk::Escape, false, XK_Escape, "Esc"},
    {vk::Space, false, XK_space, "Space"},
    {vk::Prior, true, XK_Prior, "Page Up"},
    {vk::Prior, false, XK_KP_Prior, "Num 9"},
    {vk::Next, true, XK_Next, "Page Down"},
    {vk::Next, false, XK_KP_Next, "Num 3"},
    {vk::End, true, XK_End, "End"},
    {vk::End, false, XK_KP_End, "Num 1"},
    {vk::Home, true, XK_Home, "Home"},
    {vk::Home, false, XK_KP_Home, "Num 7"},
    {vk::Left, true, XK_Left, "Left"},
    {vk::Left, false, XK_KP_Left, "Num 4"},
    {vk::Up, true, XK_Up, "Up"},
    {vk::Up, false, XK_KP_Up, "Num 8"},
    {vk::Right, true, XK_Right, "Right"},
    {vk::Right, false, XK_KP_Right, "Num 6"},
    {vk::Down, true, XK_Down, "Down"},
    {vk::Down, false, XK_KP_Down, "Num 2"},
    {vk::Snapshot, true, XK_Print, "Prnt Scrn"},
    {vk::Insert, true, XK_Insert, "Insert"},
    {vk::Insert, false, XK_KP_Insert, "Num 0"},
    {vk::Delete, true, XK_Delete, "Delete"},
    {vk::Delete, false, XK_KP_Delete, "Num Del"},
    {vk::Help, true, XK_Help, "Help"},
    {vk::LWin, true, XK_Super_L, "Left Windows"},
    {vk::RWin, true, XK_Super_R, "Right Windows"},
    {vk::Apps, true, XK_Menu, "Application"},
    {vk::Multiply, false, XK_KP_Multiply, "Num *"},
    {vk::Add, false, XK_KP_Add, "Num +"},
    {vk::Subtract, false, XK_KP_Subtract, "Num -"},
    {vk::Decimal, false, XK_KP_Decimal, "Num Del"},
    {vk::Divide, true, XK_KP_Divide, "Num /"},
    {vk::NumLock, true, XK_Num_Lock, "Num Lock"},
    {vk::Scroll, false, XK_Scroll_Lock, "Scroll Lock"},
    {vk::Oem1, false, XK_semicolon, ";"},
    {vk::OemPlus, false, XK_equal, "="},
    {vk::OemComma, false, XK_comma, ","},
    {vk::OemMinus, false, XK_minus, "-"},
    {vk::OemPeriod, false, XK_period, "."},
    {vk::Oem2, false, XK_slash, "/"},
    {vk::Oem3, false, XK_grave, "`"},
    {vk::Oem4, false, XK_bracketleft, "["},
    {vk::Oem5, false, XK_backslash, "\\"},
    {vk::Oem6, false, XK_bracketright, "]"},
    {vk::Oem7, false, XK_apostrophe, "'"},
    {vk::Oem102, false, XK_less, "<"},
};

// Further key symbols that stand for a key above: the shifted forms of a US layout and a few aliases. Only read
// when turning a key symbol into a virtual key.
struct AliasRow {
    uint32_t keysym;
    VirtualKey key;
};
// Each symbol lands on the key that types it on a US layout: XK_at gives '2', XK_braceleft gives
// Oem4. The flags follow kFixedKeys, so XK_Meta_R gives the same key as Right Alt.
constexpr AliasRow kAliases[] = {
    {XK_ISO_Left_Tab, {vk::Tab, false}},
    {XK_Shift_R, {vk::Shift, false}},
    {XK_Clear, {vk::Clear, false}},
    {XK_Sys_Req, {vk::Snapshot, true}},
    {XK_KP_Space, {vk::Space, false}},
    {XK_Meta_L, {vk::Menu, false}},
    {XK_Meta_R, {vk::Menu, true}},
    {XK_exclam, {'1', false}},
    {XK_at, {'2', false}},
    {XK_numbersign, {'3', false}},
    {XK_dollar, {'4', false}},
    {XK_percent, {'5', false}},
    {XK_asciicircum, {'6', false}},
    {XK_ampersand, {'7', false}},
    {XK_asterisk, {'8', false}},
    {XK_parenleft, {'9', false}},
    {XK_parenright, {'0', false}},
    {XK_colon, {vk::Oem1, false}},
    {XK_plus, {vk::OemPlus, false}},
    {XK_underscore, {vk::OemMinus, false}},
    {XK_question, {vk::Oem2, false}},
    {XK_asciitilde, {vk::Oem3, false}},
    {XK_braceleft, {vk::Oem4, false}},
    {XK_bar, {vk::Oem5, false}},
    {XK_braceright, {vk::Oem6, false}},
    {XK_quotedbl, {vk::Oem7, false}},
};

// F1 to F24: vk::F1 is 0x70, so the last is 0x70 + 23 = 0x87. The X key symbols and Qt key codes
// for F1 to F24 also run without gaps, which the range checks below rely on.
constexpr int kFunctionKeys = 24;

// Returns the row with the flag asked for, else the first row of that virtual key whatever its
// flag, else null. vk::Return with true finds "Num Enter"; vk::Shift with true has no extended row
// and falls back to "Shift".
const KeyRow* FindRow(int virtualKey, bool extended) {
    const KeyRow* first = nullptr;
    for (const KeyRow& row : kFixedKeys) {
        if (row.vk != virtualKey)
            continue;
        if (row.extended == extended)
            return &row;
        if (!first)
            first = &row;
    }
    return first;
}

bool IsLetter(int virtualKey) {
    return virtualKey >= 'A' && virtualKey <= 'Z';
}
bool IsDigit(int virtualKey) {
    return virtualKey >= '0' && virtualKey <= '9';
}
// 0x60 to 0x69 inclusive; the codes from 0x6A on are keypad operators found in kFixedKeys.
bool IsNumpadDigit(int virtualKey) {
    return virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9;
}
bool IsFunctionKey(int virtualKey) {
    return virtualKey >= vk::F1 && virtualKey < vk::F1 + kFunctionKeys;
}

} // namespace

// Ranges come first, so a letter maps to its lower-case symbol: 'C' (0x43) gives XK_a + 2, XK_c.
// Other keys take the symbol of their first row, so vk::Home gives XK_Home, never XK_KP_Home. A
// code found nowhere, 0 included, gives 0.
uint32_t VirtualKeyToKeysym(int virtualKey) {
    if (IsLetter(virtualKey))
        return XK_a + static_cast<uint32_t>(virtualKey - 'A');
    if (IsDigit(virtualKey))
        return XK_0 + static_cast<uint32_t>(virtualKey - '0');
    if (IsNumpadDigit(virtualKey))
        return XK_KP_0 + static_cast<uint32_t>(virtualKey - vk::Numpad0);
    if (IsFunctionKey(virtualKey))
        return XK_F1 + static_cast<uint32_t>(virtualKey - vk::F1);
    for (const KeyRow& row : kFixedKeys)
        if (row.vk == virtualKey)
            return row.keysym;
    return 0;
}

VirtualKey VirtualKeyFromKeysym(uint32_t keysym) {
    // Both cases lead to the same letter key, since a letter's virtual key carries no Shift: XK_q
    // and XK_Q both give 'Q'.
    if (keysym >= XK_a && keysym <= XK_z)
        return {static_cast<int>('A' + (keysym - XK_a)), false};
    if (keysym >= XK_A && keysym <= XK_Z)
        return {static_cast<int>('A' + (keysym - XK_A)), false};
    if (keysym >= XK_0 && keysym <= XK_9)
        return {static_cast<int>('0' + (keysym - XK_0)), false};
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return {static_cast<int>(vk::Numpad0 + (keysym - XK_KP_0)), false};
    if (keysym >= XK_F1 && keysym < XK_F1 + kFunctionKeys)
        return {static_cast<int>(vk::F1 + (keysym - XK_F1)), false};
    // Fixed rows are searched before the aliases and the first row holding the symbol wins, so
    // XK_KP_Enter gives extended Return and XK_Return the plain one.
    for (const KeyRow& row : kFixedKeys)
        if (row.keysym == keysym)
            return {row.vk, row.extended};
    for (const AliasRow& alias : kAliases)
        if (alias.keysym == keysym)
            return alias.key;
    return {};
}

// Range keys get built names whatever the flag: 0x63 gives "Num 3", and 0x74 gives "F5" since
// function keys count from 1. Other keys are named through FindRow, so the flag only chooses
// between two rows of one virtual key, and vk::Clear, with a single row, is "Num 5" either way.
QString VirtualKeyName(int virtualKey, bool extended) {
    if (IsLetter(virtualKey) || IsDigit(virtualKey))
        return QString(QChar(virtualKey));
    if (IsNumpadDigit(virtualKey))
        return QStringLiteral("Num %1").arg(virtualKey - vk::Numpad0);
    if (IsFunctionKey(virtualKey))
        return QStringLiteral("F%1").arg(virtualKey - vk::F1 + 1);
    if (const KeyRow* row = FindRow(virtualKey, extended))
        return QString::fromLatin1(row->name);
    return {};
}

// Tries the cases in order and returns at the first match: letters, digits, function keys, keys
// shared with the editing block, keys that ignore the keypad flag, keypad operators, then US
// punctuation. The order matters where one Qt code stands for two keys, as Key_Asterisk for the
// keypad's * and for Shift+8.
VirtualKey VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return {'A' + (qtKey - Qt::Key_A), false};
    // With the keypad modifier a digit becomes a keypad digit: Key_7 gives 0x60 + 7 = 0x67;
    // without it, '7' (0x37).
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? VirtualKey{vk::Numpad0 + (qtKey - Qt::Key_0), false}
                      : VirtualKey{'0' + (qtKey - Qt::Key_0), false};
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
        return {vk::F1 + (qtKey - Qt::Key_F1), false};

    // Keys the keypad shares with the editing block: extended unless they come from the keypad.
    struct SharedKey {
        int qtKey;
        int vk;
    };
    static constexpr SharedKey kShared[] = {
        {Qt::Key_Home, vk::Home},     {Qt::Key_End, vk::End},   {Qt::Key_PageUp, vk::Prior},
        {Qt::Key_PageDown, vk::Next}, {Qt::Key_Left, vk::Left}, {Qt::Key_Right, vk::Right},
        {Qt::Key_Up, vk::Up},         {Qt::Key_Down, vk::Down}, {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete},
    };
    // Key_Home without the keypad modifier gives extended Home, the editing-block key; with it,
    // non-extended Home, named "Num 7".
    for (const SharedKey& key : kShared)
        if (key.qtKey == qtKey)
            return {key.vk, !keypad};

    // Keys that keep their code whatever the keypad flag says.
    struct PlainKey {
        int qtKey;
        VirtualKey key;
    };
    // Key_Enter gives extended Return, the keypad's Enter, and Key_Return the plain one; Key_AltGr
    // gives extended Menu, Right Alt, while Key_Shift and Key_Control always give the non-extended
    // form.
    static constexpr PlainKey kPlain[] = {
        {Qt::Key_Backspace, {vk::Back, false}},    {Qt::Key_Tab, {vk::Tab, false}},
        {Qt::Key_Backtab, {vk::Tab, false}},       {Qt::Key_Clear, {vk::Clear, false}},
        {Qt::Key_Return, {vk::Return, false}},     {Qt::Key_Enter, {vk::Return, true}},
        {Qt::Key_Shift, {vk::Shift, false}},       {Qt::Key_Control, {vk::Control, false}},
        {Qt::Key_Alt, {vk::Menu, false}},          {Qt::Key_AltGr, {vk::Menu, true}},
        {Qt::Key_Pause, {vk::Pause, false}},       {Qt::Key_CapsLock, {vk::Capital, false}},
        {Qt::Key_Escape, {vk::Escape, false}},     {Qt::Key_Space, {vk::Space, false}},
        {Qt::Key_Print, {vk::Snapshot, true}},     {Qt::Key_SysReq, {vk::Snapshot, true}},
        {Qt::Key_Help, {vk::Help, true}},          {Qt::Key_Meta, {vk::LWin, true}},
        {Qt::Key_Super_L, {vk::LWin, true}},       {Qt::Key_Super_R, {vk::RWin, true}},
        {Qt::Key_Menu, {vk::Apps, true}},          {Qt::Key_NumLock, {vk::NumLock, true}},
        {Qt::Key_ScrollLock, {vk::Scroll, false}},
    };
    for (const PlainKey& key : kPlain)
        if (key.qtKey == qtKey)
            return key.key;

    // Punctuation: the keypad operators first, then the US layout's keys in their plain and shifted forms.
    if (keypad) {
        // Only keypad keys reach this switch; one not listed falls through to the table below. The
        // keypad's comma and period both give Decimal.
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return {vk::Multiply, false};
        case Qt::Key_Plus:
            return {vk::Add, false};
        case Qt::Key_Minus:
            return {vk::Subtract, false};
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return {vk::Decimal, false};
        case Qt::Key_Slash:
            return {vk::Divide, true};
        default:
            break;
        }
    }
    // Shifted symbols map to the key that types them on a US layout: Key_Colon gives Oem1 like
    // Key_Semicolon, Key_Less gives OemComma, and Key_Asterisk without the keypad modifier gives
    // '8'.
    static constexpr PlainKey kPunctuation[] = {
        {Qt::Key_Semicolon, {vk::Oem1, false}},
        {Qt::Key_Colon, {vk::Oem1, false}},
        {Qt::Key_Equal, {vk::OemPlus, false}},
        {Qt::Key_Plus, {vk::OemPlus, false}},
        {Qt::Key_Comma, {vk::OemComma, false}},
        {Qt::Key_Minus, {vk::OemMinus, false}},
        {Qt::Key_Underscore, {vk::OemMinus, false}},
        {Qt::Key_Period, {vk::OemPeriod, false}},
        {Qt::Key_Slash, {vk::Oem2, false}},
        {Qt::Key_Question, {vk::Oem2, false}},
        {Qt::Key_QuoteLeft, {vk::Oem3, false}},
        {Qt::Key_AsciiTilde, {vk::Oem3, false}},
        {Qt::Key_BracketLeft, {vk::Oem4, false}},
        {Qt::Key_BraceLeft, {vk::Oem4, false}},
        {Qt::Key_Backslash, {vk::Oem5, false}},
        {Qt::Key_Bar, {vk::Oem5, false}},
        {Qt::Key_BracketRight, {vk::Oem6, false}},
        {Qt::Key_BraceRight, {vk::Oem6, false}},
        {Qt::Key_Apostrophe, {vk::Oem7, false}},
        {Qt::Key_QuoteDbl, {vk::Oem7, false}},
        {Qt::Key_Less, {vk::OemComma, false}},
        {Qt::Key_Greater, {vk::OemPeriod, false}},
        {Qt::Key_Exclam, {'1', false}},
        {Qt::Key_At, {'2', false}},
        {Qt::Key_NumberSign, {'3', false}},
        {Qt::Key_Dollar, {'4', false}},
        {Qt::Key_Percent, {'5', false}},
        {Qt::Key_AsciiCircum, {'6', false}},
        {Qt::Key_Ampersand, {'7', false}},
        {Qt::Key_Asterisk, {'8', false}},
        {Qt::Key_ParenLeft, {'9', false}},
        {Qt::Key_ParenRight, {'0', false}},
    };
    for (const PlainKey& key : kPunctuation)
        if (key.qtKey == qtKey)
            return key.key;
    return {};
}

} // namespace platform
