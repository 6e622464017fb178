// Shape records (files of one shape, the clipboard, a model's shape list): any registered shape class read by its
// class tag, then its hit areas built and hit, and the shape drawn. A record that loads must store again into bytes
// that load and store to the same bytes; so must the shape once pasted (its area rebuilt, moved by a paste offset,
// also by one far past the coordinate bound, which the move stops at). Built a second time with ORV_FUZZ_VIEWER_SHAPES
// for the viewer's own shapes (text box and numbered markers), which a clipboard may bring as well.
#include "FuzzSupport.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFODrawShape.h"
#include "platform/DeviceContext.h"

#ifdef ORV_FUZZ_VIEWER_SHAPES
#include "viewer/ViewerClasses.h"
#endif

#include <climits>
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
#ifdef ORV_FUZZ_VIEWER_SHAPES
    RegisterViewerClasses();
#endif
    ShapePtr shape = Read(fuzz::Bytes(data, size));
    if (!shape)
        return 0;
    shape->UpdateArea();
    if (const std::unique_ptr<CFOArea> area = shape->BuildCloseArea())
        area->HitTest(fuzz::SurfaceSize / 2, fuzz::SurfaceSize / 2, 3);
    shape->HitTestArea(1, fuzz::SurfaceSize / 2, fuzz::SurfaceSize / 2, 8);
    shape->GetAreaBoundRect();
    QImage image = fuzz::Surface();
    {
        platform::DeviceContext dc(&image);
        shape->OnDraw(&dc);
    }

    const auto expectReadsBack = [](CFODrawShape* pShape) {
        const QByteArray stored = Store(pShape);
        ShapePtr again = Read(stored);
        if (!again || Store(again.get()) != stored)
            std::abort();
    };
    expectReadsBack(shape.get());
    fuzz::PasteShape(*shape, 12, 12);
    expectReadsBack(shape.get());
    fuzz::PasteShape(*shape, INT_MAX, INT_MIN);
    expectReadsBack(shape.get());
    return 0;
}
