#include "platform/ScreenCapture.h"

#include "platform/NullScreenCapture.h"
#include "platform/X11ScreenCapture.h"

namespace platform {

std::unique_ptr<ScreenCapture> ScreenCapture::Create() {
    if (std::unique_ptr<X11ScreenCapture> capture = X11ScreenCapture::Open())
        return capture;
    return std::make_unique<NullScreenCapture>();
}

} // namespace platform
