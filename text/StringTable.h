// The program's texts: the string table the annotation libraries and both programs take their texts from, looked up
// first in the current language file ([Text] texts by key, [String] texts by number, dialog sections by control
// number), then in the built-in English texts registered by the program (RegisterStringTable). Which language file is
// current is chosen by the language module (shared/Language.h), which also localises menus and dialogs.
//
// Process-wide state, UI thread only. A language file is outside input: a missing, malformed or oversized file gives
// the built-in texts, and an empty value counts as missing. Texts from a file are never used as printf formats; texts
// that take arguments go through FormatText.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class IniFile;

QString GetText(const QString& key, const QString& defaultText);
QString GetMultiLineText(const QString& key, const QString& defaultText);
QString GetString(unsigned number);
void LoadTwoPartString(unsigned number, QString& firstPart, QString& secondPart);
QString GetControlText(unsigned dialogNumber, unsigned controlNumber);

// The program's own string table (text number -> English text), the fallback of GetString. Entries are added;
// a number registered again takes the new text.
void RegisterStringTable(const std::map<unsigned, QString>& table);
// The same for texts that are only defaults: a number that already has a text keeps it.
void RegisterDefaultStrings(const std::map<unsigned, QString>& table);

// The text with its printf-style conversions (%s, %d, %u, %i, %x, %c, %f ..., with any flags, width, precision and
// length letters) replaced in order by the arguments, already formatted by the caller; "%%" gives "%". A conversion
// without an argument left and "%n" give nothing; an unknown conversion stays as it is.
QString FormatText(const QString& text, const QStringList& args);

// The Windows language id of a locale (language and country; the language's main country when the country is not
// in the table), 1033 for a language the table does not know.
unsigned LanguageIdFromLocale(const QLocale& locale);
unsigned UserDefaultLanguageId();

// The current language file; empty: built-in texts.
QString CurrentLanguageFile();
// Makes the file current (read once, now); an empty path or one longer than MaxLanguagePathLength selects the
// built-in texts.
void SetCurrentLanguageFile(const QString& path);
// The current file as read when it became current; null with the built-in texts or when it could not be read.
const IniFile* CurrentLanguageIni();
// A text of the current language file; none when there is no file, no entry or an empty one.
std::optional<QString> LookUpLanguageText(const QString& section, const QString& key);

constexpr int MaxLanguagePathLength = 259;
