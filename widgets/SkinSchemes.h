// The skins' colour schemes, shared by the controller's skinned dialogs and the viewer's bars: a scheme is
// resources/styles/<name>.ini, whose [Skin] StyleSheet names a style-sheet template in the same folder and whose
// [Colors] fill the template's "@Name@" placeholders.
//
// The files come from the installed resources but are read as outside input: the template must be a plain file name
// in the styles folder and at most MaxStyleSheetSize bytes, and every colour a "#rgb" or "#rrggbb" value.
#pragma once

#include <QString>

class IniFile;

namespace SkinSchemes {

constexpr qint64 MaxStyleSheetSize = 256 * 1024;

// The filled style sheet of the scheme; empty for an empty name, a missing or invalid scheme (the plain look).
QString StyleSheet(const QString& schemeName);
// The template with every "@Name@" replaced by the scheme's colour Name; empty when one is missing or invalid.
QString Fill(const QString& styleTemplate, const IniFile& scheme);

} // namespace SkinSchemes
