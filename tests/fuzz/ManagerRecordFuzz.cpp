// Multi-page document records: read into a manager as a load does, then the current page drawn, background and
// shapes.
#include "FuzzSupport.h"

#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    CFOMultiPageModelManager manager;
    try {
        platform::Archive ar(fuzz::Bytes(data, size));
        manager.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return 0;
    }
    if (CFOMultiPageModel* page = manager.GetCurrentModel())
        fuzz::DrawPage(*page);
    return 0;
}
