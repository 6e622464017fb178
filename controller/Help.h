// The controller's help: HTML pages of the program's own in the "help" folder of the resource folder, opened in the
// user's browser at their topic. Commands and context ids are those of the callers: HelpDisplayTopic (0) shows the
// contents page; HelpContext (15) with a context id shows that topic's page.
#pragma once

#include <QString>

class QWidget;

constexpr int HelpDisplayTopic = 0;
constexpr int HelpContext = 15;

constexpr int HelpContextMainWindow = 4008;  // the main window and its Cursor page
constexpr int HelpContextPresenting = 4011;  // the Presenting page of the preferences

// The page file (inside the help folder) of a command and context; empty for an unknown pair.
QString HelpTopicPage(int command, int context);
// Opens the page of the command and context; false, silently, when there is none or it cannot be opened.
bool OpenHelp(int command, int context);
// The help commands of the windows: opens the page of the command and context; when the page is missing or no
// browser could be started to show it, says so in a message box over the parent. An unknown pair opens nothing.
void ShowHelp(int command, int context, QWidget* parent);
