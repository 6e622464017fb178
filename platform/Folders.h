// The folders of the system, as they are laid out on this platform:
// - module folder: the folder of the running executable;
// - resource folder: one folder beside the executables, the same for both programs (../share/orvanta from bin/);
// - data folder: $XDG_CONFIG_HOME/Orvanta (default ~/.config/Orvanta), shared by both programs;
// - log folder: $XDG_STATE_HOME/Orvanta/Log (default ~/.local/state/Orvanta/Log), created with mode 0700.
// Folder texts end with a '/' where the callers append file names directly (module, resource and data folders).
// ORV_RESOURCE_DIR in the environment overrides the resource folder (tests).
#pragma once

#include <QString>

namespace platform {

QString ModuleFolder();    // with trailing '/'
QString ResourceFolder();  // with trailing '/'
QString DataFolder();      // with trailing '/'; created (mode 0700) when missing
QString LogRootFolder();   // $XDG_STATE_HOME/Orvanta, without trailing '/': the log folder is its "Log" child

// The pointer picture both programs fall back to when the options name no readable picture: pointer/hand-0.png in
// the resource folder given (with or without its trailing '/').
QString DefaultPointerPicture(const QString& resourceFolder = ResourceFolder());

}  // namespace platform
