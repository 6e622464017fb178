// The UI kit's own texts that both programs show: the floating pane's caption buttons, the tip dialog's button and
// the width list's last row. They are built-in English defaults of the string table, so that a language file's
// [String] texts replace them as they replace the bars' texts. No resource gives them numbers; they take a block of
// their own right after the kit's "More Colors..." (9949).
#pragma once

#include "text/StringTable.h"

namespace KitText {

constexpr unsigned RollUp = 9950;
constexpr unsigned RollOut = 9951;
constexpr unsigned Close = 9952;
constexpr unsigned MoreWidths = 9953;
constexpr unsigned NextTip = 9954;

// The text of one of the numbers above (the language file's, else the built-in one).
inline QString Get(unsigned number) {
    static const bool s_registered = [] {
        RegisterDefaultStrings({
            {RollUp, QStringLiteral("Roll Up")},
            {RollOut, QStringLiteral("Roll Out")},
            {Close, QStringLiteral("Close")},
            {MoreWidths, QStringLiteral("More...")},
            {NextTip, QStringLiteral("&Next Tip")},
        });
        return true;
    }();
    (void)s_registered;
    return GetString(number);
}

} // namespace KitText
