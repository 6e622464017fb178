// Line-end records (the arrow heads of the line shapes, also files of one end): any registered end class read by its
// class tag, its outline computed for a line end in the middle of the surface, and drawn. The end with its outline
// computed must store into a record that reads back and stores to the same bytes.
#include "FuzzSupport.h"

#include "annotation/shapes/CFOBaseEndObject.h"
#include "platform/DeviceContext.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    std::unique_ptr<CFOBaseEndObject> end;
    try {
        platform::Archive ar(fuzz::Bytes(data, size));
        end.reset(ar.ReadObjectAs<CFOBaseEndObject>());
    } catch (const platform::ArchiveException&) {
        return 0;
    }
    if (!end)
        return 0;
    end->ComputeOutline();
    QImage image = fuzz::Surface();
    {
        platform::DeviceContext dc(&image);
        end->Draw(&dc);
    }

    platform::Archive out;
    out.WriteObject(end.get());
    try {
        platform::Archive in(out.Bytes());
        const std::unique_ptr<CFOBaseEndObject> again(in.ReadObjectAs<CFOBaseEndObject>());
        if (!again)
            std::abort();
        platform::Archive outAgain;
        outAgain.WriteObject(again.get());
        if (outAgain.Bytes() != out.Bytes())
            std::abort();
    } catch (const platform::ArchiveException&) {
        std::abort();
    }
    return 0;
}
