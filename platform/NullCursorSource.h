// A cursor source that knows no cursor: used when there is no display, and by tests that need no pointer.
#pragma once

#include "platform/CursorSource.h"

namespace platform {

class NullCursorSource final : public CursorSource {
public:
    uint32_t CurrentHandle() override { return 0; }
    Cursor Current() override { return {}; }
    std::optional<Point> Position() override { return std::nullopt; }
};

} // namespace platform
