/*
 * Turns the arguments into flags; "--quit" must match exactly. Other flags need a leading slash or
 * dash and are compared without regard to case; unknown ones are ignored. Example: "/REGSERVER"
 * sets bRegister, but "--Embedding" leaves the flag "-Embedding", which matches nothing.
 */
#include "viewer/CViewerCommandLine.h"

CViewerCommandLine CViewerCommandLine::Parse(const QStringList& arguments) {
    CViewerCommandLine result;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--quit")) {
            result.bQuit = true;
            continue;
        }
        if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
            continue;
        const QString flag = argument.mid(1);
        auto is = [&](const char* name) { return flag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("Register") || is("Regserver"))
            result.bRegister = true;
        else if (is("Unregister") || is("Unregserver"))
            result.bUnregister = true;
        else if (is("Embedding"))
            result.bEmbedding = true;
        else if (is("Automation"))
            result.bAutomation = true;
    }
    return result;
}
