// The keyboard while a pop-up (a menu, a drop-down list) is open. Opening one, the toolkit grabs the keyboard for it,
// and while a program holds the keyboard grabbed the X server fires no other program's hot key: the controller's
// Start/Pause and Stop keys would do nothing while the viewer shows a menu. A program that has the input focus does
// not need the grab: its keys come to its focused window, which hands them to the open pop-up. So its pop-ups let
// the keyboard go again once they are open. Without the focus a pop-up keeps the grab, or it would get no keys.
#pragma once

class QApplication;
class QWidget;

namespace widgets {

// Lets the keyboard go for the open pop-up when the program has the input focus; nothing otherwise.
void LeaveKeyboardToHotKeys(QWidget* popup);

// Does so for every pop-up the application opens from now on, as soon as the toolkit has grabbed for it.
void LeaveKeyboardToHotKeysInPopups(QApplication& app);

} // namespace widgets
