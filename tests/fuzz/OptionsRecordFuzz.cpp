// The options record (AppOption.data): read as a load does (a damaged record gives the defaults).
#include "FuzzSupport.h"

#include "shared/COptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    COptions options;
    try {
        platform::Archive ar(fuzz::Bytes(data, size));
        options.Serialize(ar);
    } catch (const platform::ArchiveException&) {
    }
    return 0;
}
