// Point files (a shape's ImportPoints): the input written to a file and read into a polyline and a polygon, each then
// hit, drawn and stored. A shape made from a file must store into a record that loads again.
#include "FuzzSupport.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "platform/DeviceContext.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>

namespace {

void ImportAndUse(CFODrawShape& shape, const QString& path) {
    if (!shape.ImportPoints(path))
        std::abort(); // the file is there: it must be read
    if (shape.GetPointCount() > CFODrawShape::MaxImportPoints)
        std::abort();
    shape.GetArea(0).HitTest(fuzz::SurfaceSize / 2, fuzz::SurfaceSize / 2, 3);
    QImage image = fuzz::Surface();
    {
        platform::DeviceContext dc(&image);
        shape.OnDraw(&dc);
    }
    platform::Archive out;
    out.WriteObject(&shape);
    try {
        platform::Archive in(out.Bytes());
        std::unique_ptr<CFODrawShape> again(in.ReadObjectAs<CFODrawShape>());
        if (!again)
            std::abort();
    } catch (const platform::ArchiveException&) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const QString path = QDir(fuzz::TempFolder()).filePath(QStringLiteral("points.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(fuzz::Bytes(data, size));
    }
    CFOLineShape line;
    ImportAndUse(line, path);
    CFOPolygonShape polygon;
    ImportAndUse(polygon, path);
    return 0;
}
