// Model records (a document's one page): read into a model as a load does, then the page drawn, background and
// shapes. A record that loads must store again into bytes that load and store to the same bytes.
#include "FuzzSupport.h"

#include "annotation/model/CFODataModel.h"

#include <cstdlib>
#include <memory>

namespace {

// The model the record loaded into, or null when the record was refused.
std::unique_ptr<CFODataModel> Read(const QByteArray& bytes) {
    auto model = std::make_unique<CFODataModel>();
    try {
        platform::Archive ar(bytes);
        model->Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return nullptr;
    }
    return model;
}

QByteArray Store(CFODataModel& model) {
    platform::Archive ar;
    model.Serialize(ar);
    return ar.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::unique_ptr<CFODataModel> model = Read(fuzz::Bytes(data, size));
    if (!model)
        return 0;
    fuzz::DrawPage(*model);

    const QByteArray stored = Store(*model);
    const std::unique_ptr<CFODataModel> again = Read(stored);
    if (!again || Store(*again) != stored)
        std::abort();
    return 0;
}
