// Shape records (files of one shape, the clipboard, a model's shape list): any registered shape class read by its
// class tag, then its hit area built and hit, and the shape drawn. A record that loads must store again into bytes
// that load and store to the same bytes.
#include "FuzzSupport.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFODrawShape.h"
#include "platform/DeviceContext.h"

#include <cstdlib>
#include <memory>

namespace {

struct ShapeDeleter {
    void operator()(CFODrawShape* p) const { delete p; }
};
using ShapePtr = std::unique_ptr<CFODrawShape, ShapeDeleter>;

ShapePtr Read(const QByteArray& bytes) {
    try {
        platform::Archive ar(bytes);
        return ShapePtr(ar.ReadObjectAs<CFODrawShape>());
    } catch (const platform::ArchiveException&) {
        return nullptr;
    }
}

QByteArray Store(CFODrawShape* shape) {
    platform::Archive ar;
    ar.WriteObject(shape);
    return ar.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    ShapePtr shape = Read(fuzz::Bytes(data, size));
    if (!shape)
        return 0;
    shape->UpdateArea();
    if (const std::unique_ptr<CFOArea> area = shape->BuildCloseArea())
        area->HitTest(fuzz::SurfaceSize / 2, fuzz::SurfaceSize / 2, 3);
    QImage image = fuzz::Surface();
    {
        platform::DeviceContext dc(&image);
        shape->OnDraw(&dc);
    }

    const QByteArray stored = Store(shape.get());
    ShapePtr again = Read(stored);
    if (!again || Store(again.get()) != stored)
        std::abort();
    return 0;
}
