// The X window class (WM_CLASS) of a program's main window: the name by which desktops match the window to the
// program's menu entry (StartupWMClass) and group it in their task bars.
#pragma once

#include <QByteArray>

class QWidget;

namespace widgets {

// Gives the top-level widget's window the class `className`, the instance name staying the program's own, now when
// its window exists and again each time its native window is made anew (Qt writes its own class then). Without an X
// display nothing happens.
void KeepWindowClass(QWidget* window, const QByteArray& className);

}  // namespace widgets
