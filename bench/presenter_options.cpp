// Writes the programs' options file for the presenter's-path benchmark: the defaults a fresh profile gets, with the
// frame rate and the view's zoom (original size or scaled to fit) set as a presenter sets them in the preferences.
// The screen tests use it too, for the exits counted since the share prompt (so that the next Exit shows it).
//
//   presenter_options FOLDER [--fps F] [--zoom actual|fit] [--exits-since-share-prompt N]
#include "shared/COptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [--fps F] [--zoom actual|fit] [--exits-since-share-prompt N]\n",
                     argv[0]);
        return 2;
    }
    COptions options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i], value = argv[i + 1];
        if (a == "--fps")
            options.m_nFramesPerSecond = std::atoi(value.c_str());
        else if (a == "--zoom" && (value == "actual" || value == "fit"))
            options.m_nZoomState = value == "fit" ? 1 : 0;
        else if (a == "--exits-since-share-prompt")
            options.m_nExitsSincePrompt = std::atoi(value.c_str());
        else {
            std::fprintf(stderr, "presenter_options: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder) || !options.Save(folder)) {
        std::fprintf(stderr, "presenter_options: cannot write the options in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
