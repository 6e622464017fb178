// Top-level windows placed before they show (by the program or by Qt, as a dialog centred on its owner) keep the
// place Qt believes they have: their drop-downs and menus open where Qt believes the window stands, and the
// accessibility bus reports that place.
//
// A window manager that reparents a new window into a frame of its own and puts it where the window asked need not
// say so: the only real ConfigureNotify the window then gets can come while the frame is still being placed (at the
// screen's corner under load), Qt keeps that place as the window's position, and no later event corrects it. So each
// time such a window has been mapped, the window manager is asked once more for the place the window was shown at: a
// request that changes nothing is answered with a synthetic ConfigureNotify of where the window stands (ICCCM 4.1.5),
// after everything the window manager did to show it. Without a window manager the request moves the window itself,
// which then reports where it is. Windows the window manager places itself (never moved before they show), pop-ups
// and windows that bypass the window manager are left alone. Positions are X's: the programs run without high-DPI
// scaling.
//
// UI thread only. Without an X display nothing happens.
#pragma once

class QObject;

namespace widgets {

// From now on, each time a top-level window of the application that was placed before it shows is shown, confirms
// its place. The keeper watches the whole application while it lives; it is a child of owner.
void KeepShownWindowsPlaced(QObject* owner);

} // namespace widgets
