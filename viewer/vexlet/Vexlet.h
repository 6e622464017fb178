// The hook library: while installed, it tells one window of ours what changes on the desktop, as two registered
// messages posted to that window through the message transport (platform/MessageChannel.h):
//   "WM_USER_SAVECURSOR_MSG"  wparam: the serial of the cursor now shown (the XFixes cursor serial), lparam 0
//   "WM_USER_WINACTIVE_MSG"   wparam: the window now active (_NET_ACTIVE_WINDOW; 0 when none), lparam 0
// Only changes are posted, nothing on installing. The window is the X window of a platform::MessageEndpoint that
// has handlers for the two messages.
//
// Both functions are called on the application's main thread, with a QCoreApplication in place: the watching runs
// on that thread's event loop (no threads of its own) and ends at the latest with the application object.
#pragma once

#include <cstdint>

#define VEXLET_API __attribute__((visibility("default")))

extern "C" {

// Starts watching and posting to the window; when already installed, only the target changes. False (and nothing
// installed) when the window is 0, there is no display or no XFixes extension, or it is not called on the
// application's main thread.
VEXLET_API bool InstallMyHook(std::uint32_t window);

// Stops watching; nothing is posted afterwards. Harmless when not installed.
VEXLET_API void UninstallMyHook();
}
