// The files that make the viewer a server of the session bus, in place of the registry entries and the type
// library: the bus's service file, which lets the bus start the viewer when a client asks for its name, and the
// description of the remote-control interface (introspection XML), copied from the resource folder.
//
// - service file: $XDG_DATA_HOME/dbus-1/services/ORVViewer.ORVVControl.service (default ~/.local/share), the bus
//   name and the command line "<program> -Embedding", the program path quoted for the bus's command-line parser;
// - interface description: $XDG_DATA_HOME/dbus-1/interfaces/ORVViewer.IORVVControl.xml.
//
// The viewer writes both at every start (so the bus always starts the program that ran last) and on "Register";
// "Unregister" removes them. Both are written atomically; a failure keeps the old file.
#pragma once

#include "shared/ViewerCommandBlocks.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CServerRegistration {
public:
    // The service file's text for the program, or nothing when the path cannot be written into it (a relative path,
    // or one with a line break or another control character, or with bytes that are not UTF-8).
    static std::optional<QByteArray> ServiceFileContent(const QString& strProgramPath);
    // The two files (see the top of this file).
    static QString ServiceFilePath();
    static QString InterfaceFilePath();

    // Writes the service file for the program and copies the interface description from the resource folder. False
    // when either could not be written (the caller may ignore it, as the start-up does).
    static bool Register(const QString& strProgramPath);
    // Removes both files; false when one of them is still there afterwards.
    static bool Unregister();
};
