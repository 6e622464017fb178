// Which of the programs' own drawings (resources/pictures) each controller command, tray state and window shows.
#pragma once

#include <QString>

#include <span>

namespace ControlDlg {

struct CommandPicture {
    unsigned command;
    const char* picture; // the drawing's file name without ".svg"
};

// The commands of the "Control Tools" tool bar, in bar order; 0 stands for a separator.
std::span<const unsigned> ToolBarCommands();

// Every command that has a picture: the tool bar's commands and the share networks 32023-32032. Menus and the tray
// menus show the same picture beside the same command.
std::span<const CommandPicture> CommandPictures();

// The drawing of a command; empty when it has none.
QString PictureOf(unsigned command);

// The notification-area icon's drawing for a presenting state (0 stopped, 1 presenting, 2 paused): the program's icon
// while stopped, tinted green with a start mark while presenting and amber with a pause mark while paused.
QString TrayPicture(int nState);

// The share dialog's Share button shows this drawing beside its text.
constexpr const char* SharePicture = "share";

// The tool bar's and the share pop-up's pictures are 32 × 32.
constexpr int BarPictureSize = 32;

} // namespace ControlDlg
