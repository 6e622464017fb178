// A screen capture that captures nothing: used when there is no display, and by tests that need no screen.
#pragma once

#include "platform/ScreenCapture.h"

namespace platform {

class NullScreenCapture final : public ScreenCapture {
public:
    Frame Capture(const Rect&) override { return {}; }
    Rect ScreenRect() override { return {}; }
};

} // namespace platform
