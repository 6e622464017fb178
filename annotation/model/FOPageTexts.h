// The English texts of the page fields (page name, total, file fields) in the program's string table, looked up
// through the language texts so that a language file replaces them.
#pragma once

#include <QString>

namespace FOPageText {
constexpr unsigned Page = 28090;             // "Page": page names (Page0, ...) and the page-name field
constexpr unsigned File = 28091;             // "File"
constexpr unsigned FileExtension = 28092;    // "File Extension"
constexpr unsigned FileAndExtension = 28093; // "File and Ext"
constexpr unsigned Total = 28185;            // "Total": the page-total field
} // namespace FOPageText

// Adds the page texts to the program's string table (again: the same texts). Called by RegisterModelClasses and,
// once, by the first FOGetPageText.
void RegisterPageTexts();
// The text of a page-text number through the language texts.
QString FOGetPageText(unsigned nStringId);
