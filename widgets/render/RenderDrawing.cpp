// Build tool: renders one of the programs' SVG drawings into a PNG of the given size (the installed application icon
// at the fixed sizes desktops look for).
//   orv_render_drawing <drawing.svg> <size> <out.png>
#include "widgets/ToolPictures.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ok = false;
    const int size = args.size() == 4 ? args[2].toInt(&ok) : 0;
    if (!ok || size <= 0) {
        std::fprintf(stderr, "usage: orv_render_drawing <drawing.svg> <size> <out.png>\n");
        return 2;
    }
    const QImage image = widgets::RenderDrawing(args[1], size);
    if (image.isNull()) {
        std::fprintf(stderr, "orv_render_drawing: %s is no drawing\n", qPrintable(args[1]));
        return 1;
    }
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "orv_render_drawing: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
