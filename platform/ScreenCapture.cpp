#include "platform/ScreenCapture.h"

#include "platform/NullScreenCapture.h"
#include "platform/X11ScreenCapture.h"

namespace platform {

std::unique_ptr<ScreenCapture> ScreenCapture::Create() {
    if (std::unique_ptr<X11ScreenCapture> capture = X11ScreenCapture::Open())
        return capture;
    return std::make_unique<NullScreenCapture>();
}

ScreenCapture::Frame ScreenCapture::CaptureParts(const Rect& area, const std::vector<Rect>&,
                                                 std::vector<Rect>& copied) {
    Frame frame = Capture(area);
    copied.clear();
    if (!frame.IsNull())
        copied.push_back(frame.area);
    return frame;
}

} // namespace platform
