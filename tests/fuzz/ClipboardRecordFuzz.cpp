// The clipboard's private record "Annotation Shape", which any X client can offer: read all or nothing, every shape
// read has its hit area built and is drawn; a record that reads must write again into bytes that read and write to
// the same bytes.
#include "FuzzSupport.h"

#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFODrawShape.h"
#include "platform/DeviceContext.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    CFOCompList shapes;
    if (!FOReadShapeRecord(fuzz::Bytes(data, size), shapes))
        return 0;
    QImage image = fuzz::Surface();
    {
        platform::DeviceContext dc(&image);
        CFOCompList::POSITION pos = shapes.GetHeadPosition();
        while (pos) {
            auto* shape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
            shape->UpdateArea();
            shape->OnDraw(&dc);
        }
    }
    const QByteArray written = FOWriteShapeRecord(shapes);
    CFOCompList again;
    if (!FOReadShapeRecord(written, again) || FOWriteShapeRecord(again) != written)
        std::abort();
    return 0;
}
