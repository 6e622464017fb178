// The clipboard's private record "Annotation Shape", which any X client can offer: read all or nothing, every shape
// read has its hit area built and is drawn; a record that reads must write again into bytes that read and write to
// the same bytes, also once pasted on a page (moved by the paste offset the page allows, areas rebuilt, links
// joined to the pasted ports).
#include "FuzzSupport.h"

#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFODataModel.h"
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
    const auto expectReadsBack = [](const CFOCompList& list) {
        const QByteArray written = FOWriteShapeRecord(list);
        CFOCompList again;
        if (!FOReadShapeRecord(written, again) || FOWriteShapeRecord(again) != written)
            std::abort();
    };
    expectReadsBack(shapes);

    CFODataModel model;
    int dx = 12;
    int dy = 12;
    model.AdjustPasteOffset(shapes, dx, dy);
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos)
        fuzz::PasteShape(*static_cast<CFODrawShape*>(shapes.GetNext(pos)), dx, dy);
    model.RelinkPastedShapes(shapes);
    expectReadsBack(shapes);
    return 0;
}
