/*
 * Looks up a window's rectangle among those given to SetWindowRect; an unknown window yields no
 * value.
 */
#include "platform/FixedScreenSource.h"

namespace platform {

std::optional<Rect> FixedScreenSource::WindowRect(WindowId window) {
    const auto it = m_windows.find(window);
    if (it == m_windows.end())
        return std::nullopt;
    return it->second;
}

}  // namespace platform
