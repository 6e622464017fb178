// Property records (a shape's style record and the model's canvas, page and form records): any registered property
// class read by its class tag, its font made, and stored again.
#include "FuzzSupport.h"

#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "platform/DeviceContext.h"

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CFOBaseProperties> Read(const QByteArray& bytes) {
    try {
        platform::Archive ar(bytes);
        return std::unique_ptr<CFOBaseProperties>(ar.ReadObjectAs<CFOBaseProperties>());
    } catch (const platform::ArchiveException&) {
        return nullptr;
    }
}

QByteArray Store(CFOBaseProperties* props) {
    platform::Archive ar;
    ar.WriteObject(props);
    return ar.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    std::unique_ptr<CFOBaseProperties> props = Read(fuzz::Bytes(data, size));
    if (!props)
        return 0;
    if (auto* style = dynamic_cast<CFOCompProperties*>(props.get())) {
        QImage image = fuzz::Surface();
        platform::DeviceContext dc(&image);
        style->GetFont(&dc);
    }
    const QByteArray stored = Store(props.get());
    std::unique_ptr<CFOBaseProperties> again = Read(stored);
    if (!again || Store(again.get()) != stored)
        std::abort();
    return 0;
}
