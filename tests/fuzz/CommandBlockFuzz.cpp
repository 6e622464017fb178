// The viewer's command blocks: the first byte picks the block (Start, SwitchtoMonitor, AreaChange, SetPointer), the
// rest are its bytes as the viewer copies them out of shared memory. A block that is accepted must encode again into
// a block that is accepted again.
#include "shared/ViewerCommandBlocks.h"

#include <cstdlib>

namespace {

template <class Decode, class Encode> void RoundTrip(Decode decode, Encode encode, const uint8_t* data, size_t size) {
    const auto params = decode(data, size);
    if (!params)
        return;
    const auto again = encode(*params);
    if (!decode(again.data(), again.size()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* block = data + 1;
    const size_t blockSize = size - 1;
    using namespace ViewerChannel;
    switch (data[0] % 4) {
    case 0:
        RoundTrip(DecodeStart, EncodeStart, block, blockSize);
        break;
    case 1:
        RoundTrip(DecodeSwitchtoMonitor, EncodeSwitchtoMonitor, block, blockSize);
        break;
    case 2:
        RoundTrip(DecodeAreaChange, EncodeAreaChange, block, blockSize);
        break;
    default:
        if (const auto params = DecodeSetPointer(block, blockSize)) {
            const auto again = EncodeSetPointer(*params);
            if (!again || !DecodeSetPointer(again->data(), again->size()))
                std::abort();
        }
        break;
    }
    return 0;
}
