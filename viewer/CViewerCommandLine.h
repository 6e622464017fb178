// The viewer's command line, parsed as the application framework parses it: an argument that starts with '/' or '-'
// is a switch, compared without regard to case; every other argument is a file name, which the viewer ignores (it
// always starts with a new, empty document). "--quit" is the program's check switch (start, initialise, end), kept
// apart from the framework's switches.
#pragma once

#include <QStringList>

struct CViewerCommandLine {
    bool bRegister = false;   // "Register" or "Regserver": write the server's files and end
    bool bUnregister = false; // "Unregister" or "Unregserver": remove them and end
    bool bEmbedding = false;  // "Embedding": started by activation through the session bus
    bool bAutomation = false; // "Automation"
    bool bQuit = false;       // "--quit"

    // The arguments after the program name.
    static CViewerCommandLine Parse(const QStringList& arguments);
};
