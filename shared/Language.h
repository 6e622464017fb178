// The language module's menu and dialog half: choosing the language (InitLanguage, the language menu) and
// localising menus and dialogs. The texts themselves are the string table's (text/StringTable.h), which the
// annotation libraries use without this half.
//
// The built-in texts are English; a language file ("*.lng", an INI file) in the "Language" folder of the resource
// folder supplies another language: [Language] Language (its language id), FontName, FontSize; [Text] texts by key;
// [String] texts by number; a section per dialog (control number -> text, 0 for the dialog itself) and per menu
// (command number -> text, "|pos|pos..." -> text of a pop-up item). The chosen language id is kept in "Config.ini"
// of the data folder, [Main] Language (0: built-in texts).
//
// Process-wide state, UI thread only. A language file is outside input: a missing, malformed or oversized file gives
// the built-in texts. Texts from a file are never used as printf formats; texts that take arguments go through
// FormatText. The file behind an item of the language menu is kept in a table keyed by its command number, never
// derived from the item's visible text (which a language file can change).
//
// Qt mapping: a menu is a QMenu (or QMenuBar) whose items are its actions(), separators included in the positions;
// a command's number is in QAction::data() (int), an item with a sub-menu is a pop-up. A dialog's controls carry
// their control number in the dynamic property "ctrlId" (int). A top-level dialog is looked up under 0, whatever
// "ctrlId" it carries; a dialog inside another window under its own "ctrlId", 0 when it has none.
#pragma once

#include "text/StringTable.h"

#include <QFont>
#include <QString>

class QMenu;
class QWidget;

// Starts the language module; returns the language id in use (low 16 bits), 0 for the built-in texts.
// folderName and extension replace "Language" and ".lng" when not empty; configFolder is the folder of
// "Config.ini" (the data folder when empty).
unsigned InitLanguage(unsigned firstCommand, unsigned spareCommand, const QString& folderName, const QString& extension,
                      const QString& configFolder, bool englishBuiltIn);

// With a menu: the command number of a language-menu item (the first command or an unknown number selects the
// built-in texts). Without a menu: the language id to remember, the current file unchanged. Writes the id to
// "Config.ini" and makes the language font; false when "Config.ini" could not be written.
bool SelectLanguage(QMenu* menu, unsigned commandOrLanguageId);

// Rebuilds the language items of the menu (after its built-in item) from the language files; returns the checked
// command number.
unsigned BuildLanguageMenu(QMenu* menu);

// menu: a QMenu or QMenuBar.
void LocalizeMenu(QWidget* menu, unsigned menuNumber);
void LocalizeMenu(QWidget* menu, const QString& menuName);
void LocalizeMenuItems(QWidget* menu, const QString& section, const QString& parentKey);
// By position: item is the position among the menu's actions; else the command number, searched in sub-menus too.
bool SetMenuItemText(QWidget* menu, unsigned item, const QString& text, bool byPosition);

void LocalizeDialog(QWidget* dialog, unsigned dialogNumber);
void LocalizeDialog(QWidget* dialog, const QString& dialogName);
bool LocalizeControlProc(QWidget* window, const QString& section);

// State of the module.
QString ConfigurationPath();
unsigned FirstCommand();
unsigned LastCommand();
unsigned CheckedCommand();
const QFont* LanguageFont(); // null when the current language file names no font
