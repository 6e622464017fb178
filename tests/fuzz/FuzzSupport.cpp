#include "FuzzSupport.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/ShapeClasses.h"
#include "platform/DeviceContext.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace fuzz {

namespace {

QTemporaryDir* Root() {
    static QTemporaryDir* root = new QTemporaryDir(QDir::tempPath() + "/orv-fuzz-XXXXXX");
    return root;
}

} // namespace

void Start() {
    static bool started = false;
    if (started) {
        // Qt keeps every font engine made (with its glyph cache, up to megabytes for a large font) until a timer of
        // the event loop purges them, and no event loop runs here: without this every text size an input asked for
        // stayed, and the process grew by tens of kilobytes an input. Dropped every so many inputs, not at each, as
        // making the engines again costs more than most inputs.
        static unsigned inputs = 0;
        if (++inputs % 1024 == 0)
            QFont::cleanup();
        return;
    }
    started = true;
    QTemporaryDir* root = Root();
    const auto point = [&](const char* var, const char* sub) {
        const QString path = root->path() + "/" + sub;
        QDir().mkpath(path);
        ::chmod(path.toLocal8Bit().constData(), 0700);
        ::setenv(var, path.toLocal8Bit().constData(), 1);
    };
    point("HOME", "home");
    point("XDG_CONFIG_HOME", "config");
    point("XDG_STATE_HOME", "state");
    point("XDG_CACHE_HOME", "cache");
    point("XDG_RUNTIME_DIR", "runtime");
    point("XDG_DATA_HOME", "data");
    point("ORV_RESOURCE_DIR", "resources");
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "orv_fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the targets' objects may use Qt until then.
    new QApplication(argc, argv);
    RegisterShapeClasses();
    RegisterEndObjectClasses();
    RegisterModelClasses();
}

QImage Surface() {
    QImage image(SurfaceSize, SurfaceSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void DrawPage(CFODataModel& model) {
    QImage image = Surface();
    platform::DeviceContext dc(&image);
    const platform::Rect whole(0, 0, SurfaceSize, SurfaceSize);
    model.DrawBackground(&dc, whole);
    model.Draw(&dc, whole);
}

void PasteShape(CFODrawShape& shape, int dx, int dy) {
    shape.UpdateArea();
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(&shape))
        pPorts->UpdatePorts();
    shape.Offset(dx, dy);
    shape.UpdateArea();
}

QString TempFolder() {
    return Root()->path();
}

} // namespace fuzz
