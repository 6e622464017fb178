// Model records (a document's one page): read into a model as a load does, then the page drawn, background and
// shapes.
#include "FuzzSupport.h"

#include "annotation/model/CFODataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    CFODataModel model;
    try {
        platform::Archive ar(fuzz::Bytes(data, size));
        model.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return 0;
    }
    fuzz::DrawPage(model);
    return 0;
}
