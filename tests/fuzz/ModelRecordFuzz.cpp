// Model records (a document's one page): read into a model as a load does, then the model drawn.
#include "FuzzSupport.h"

#include "annotation/model/CFODataModel.h"
#include "platform/DeviceContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    CFODataModel model;
    try {
        platform::Archive ar(fuzz::Bytes(data, size));
        model.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return 0;
    }
    QImage image = fuzz::Surface();
    platform::DeviceContext dc(&image);
    model.Draw(&dc, platform::Rect(0, 0, fuzz::SurfaceSize, fuzz::SurfaceSize));
    return 0;
}
